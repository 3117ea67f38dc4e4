#include "FormDesc.h"

#include <cctype>
#include <map>

#include "Format.h"

EFormDescError::EFormDescError(int Line, const std::string& Detail)
    : Exception(Line > 0 ? Format("line %d: %s", Line, Detail) : Detail), Line(Line), Detail(Detail) {}

EFormDescError::EFormDescError(const std::string& Source, int Line, const std::string& Detail)
    : Exception("Form description " + Source + (Line > 0 ? Format(", line %d", Line) : std::string()) + ": " + Detail),
      Line(Line),
      Detail(Detail) {}

const TFormProperty* TFormObject::Find(std::string_view PropertyName) const {
  for (const TFormProperty& p : Properties)
    if (p.Name == PropertyName) return &p;
  return nullptr;
}

std::string FormResourceName(std::string_view ClassName) {
  std::string s(ClassName);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

namespace {

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one logical item (a line, or several joined by a trailing "," or "+") token by
// token. Errors name the physical line where the fault is.
class TLineReader {
public:
  explicit TLineReader(std::string_view Text) : text_(Text) {}

  // Moves to the start of the next line holding something; false at the end of the text.
  bool NextItem() {
    if (started_) SkipRestOfLine();
    started_ = true;
    for (;;) {
      SkipBlanks();
      if (pos_ >= text_.size()) return false;
      if (text_[pos_] != '\n' && text_[pos_] != '#') return true;
      SkipRestOfLine();
    }
  }

  int Line() const { return line_; }
  bool AtLineEnd() {
    SkipBlanks();
    return pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '#';
  }
  [[noreturn]] void Fail(const std::string& Detail) const { throw EFormDescError(line_, Detail); }

  char Peek() {
    SkipBlanks();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void Expect(char c) {
    if (Peek() != c) Fail(Format("\"%c\" expected", c));
    ++pos_;
  }
  // After "," or "+": the item may continue on the next line.
  void ContinueIfLineEnds() {
    if (!AtLineEnd()) return;
    if (pos_ >= text_.size()) Fail("value expected");
    SkipRestOfLine();
    if (AtLineEnd()) Fail("value expected");
  }

  std::string Ident() {
    if (!IsIdentStart(Peek())) Fail("name expected");
    size_t start = pos_;
    while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  std::string DottedIdent() {
    std::string name = Ident();
    while (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      if (pos_ >= text_.size() || !IsIdentStart(text_[pos_])) Fail("name expected after \".\"");
      name += '.';
      name += Ident();
    }
    return name;
  }

  TFormValue Scalar() {
    char c = Peek();
    TFormValue v;
    if (c == '"') {
      v.Kind = TFormValue::TKind::String;
      v.Text = String();
      while (Peek() == '+') {
        ++pos_;
        ContinueIfLineEnds();
        if (Peek() != '"') Fail("string expected after \"+\"");
        v.Text += String();
      }
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      v.Kind = TFormValue::TKind::Integer;
      v.Int = Integer();
    } else if (IsIdentStart(c)) {
      v.Kind = TFormValue::TKind::Ident;
      v.Text = Ident();
    } else {
      Fail("value expected");
    }
    return v;
  }

  TFormValue Set() {
    Expect('[');
    TFormValue v;
    v.Kind = TFormValue::TKind::Set;
    if (Peek() == ']') {
      ++pos_;
      return v;
    }
    for (;;) {
      ContinueIfLineEnds();
      TFormValue item;
      item.Kind = TFormValue::TKind::Ident;
      item.Text = Ident();
      v.Items.push_back(std::move(item));
      if (Peek() == ']') break;
      Expect(',');
    }
    ++pos_;
    return v;
  }

private:
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r')) ++pos_;
  }
  // Past the end of the current line (and its comment).
  void SkipRestOfLine() {
    while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    if (pos_ < text_.size()) {
      ++pos_;
      ++line_;
    }
  }

  int64_t Integer() {
    bool negative = false;
    if (text_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    uint64_t value = 0;
    int digits = 0;
    bool hex = pos_ + 1 < text_.size() && text_[pos_] == '0' && (text_[pos_ + 1] == 'x' || text_[pos_ + 1] == 'X');
    if (hex) pos_ += 2;
    for (; pos_ < text_.size(); ++pos_, ++digits) {
      int d = hex ? HexDigit(text_[pos_]) : (std::isdigit(static_cast<unsigned char>(text_[pos_])) ? text_[pos_] - '0' : -1);
      if (d < 0) break;
      value = value * (hex ? 16 : 10) + static_cast<uint64_t>(d);
      if (value > 0xFFFFFFFFull) Fail("number out of range");
    }
    if (digits == 0) Fail("number expected");
    if (pos_ < text_.size() && IsIdentChar(text_[pos_])) Fail("bad number");
    // Signed values down to -2^31; unsigned ones (colours, flags) up to 2^32 - 1.
    if (negative && value > 0x80000000ull) Fail("number out of range");
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
  }

  std::string String() {
    ++pos_;  // opening quote
    std::string s;
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("string not closed");
      char c = text_[pos_++];
      if (c == '"') break;
      if (c != '\\') {
        s += c;
        continue;
      }
      if (pos_ >= text_.size()) Fail("string not closed");
      char e = text_[pos_++];
      switch (e) {
        case '"': s += '"'; break;
        case '\\': s += '\\'; break;
        case 'n': s += '\n'; break;
        case 't': s += '\t'; break;
        case 'x': {
          int hi = pos_ < text_.size() ? HexDigit(text_[pos_]) : -1;
          int lo = pos_ + 1 < text_.size() ? HexDigit(text_[pos_ + 1]) : -1;
          if (hi < 0 || lo < 0) Fail("two hexadecimal digits expected after \\x");
          s += static_cast<char>(hi * 16 + lo);
          pos_ += 2;
          break;
        }
        default: Fail(Format("unknown escape \\%c", e));
      }
    }
    return s;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  bool started_ = false;
};

TFormValue ParseValue(TLineReader& r) {
  if (r.AtLineEnd()) r.Fail("value expected");
  if (r.Peek() == '[') return r.Set();
  TFormValue first = r.Scalar();
  if (r.Peek() != ',') return first;
  TFormValue list;
  list.Kind = TFormValue::TKind::List;
  list.Items.push_back(std::move(first));
  while (r.Peek() == ',') {
    r.Expect(',');
    r.ContinueIfLineEnds();
    list.Items.push_back(r.Scalar());
  }
  return list;
}

}  // namespace

TFormObject ParseFormDesc(std::string_view Text) {
  TLineReader r(Text);
  TFormObject root;
  bool haveRoot = false;
  std::vector<TFormObject*> open;  // innermost last
  std::map<std::string, int> names;

  while (r.NextItem()) {
    int line = r.Line();
    std::string word = r.DottedIdent();
    if (word == "object") {
      if (haveRoot && open.empty()) r.Fail("text after the end of the root object");
      TFormObject obj;
      obj.Line = line;
      std::string first = r.Ident();
      if (r.Peek() == ':') {
        r.Expect(':');
        obj.Name = first;
        obj.ClassName = r.Ident();
      } else {
        obj.ClassName = first;
      }
      if (!obj.Name.empty()) {
        auto [it, fresh] = names.emplace(obj.Name, line);
        if (!fresh) r.Fail(Format("component name %s used twice (first in line %d)", obj.Name, it->second));
      }
      if (open.empty()) {
        root = std::move(obj);
        haveRoot = true;
        open.push_back(&root);
      } else {
        if (open.size() >= size_t(MaxFormNesting)) r.Fail(Format("objects nested deeper than %d", MaxFormNesting));
        open.back()->Children.push_back(std::move(obj));
        open.push_back(&open.back()->Children.back());
      }
    } else if (word == "end") {
      if (open.empty()) r.Fail("\"end\" without an open object");
      open.pop_back();
    } else {
      if (open.empty()) r.Fail(haveRoot ? "text after the end of the root object" : "\"object\" expected");
      TFormObject& obj = *open.back();
      if (!obj.Children.empty()) r.Fail(Format("property %s after the first child object", word));
      if (obj.Find(word)) r.Fail(Format("property %s set twice", word));
      r.Expect('=');
      TFormProperty prop;
      prop.Name = std::move(word);
      prop.Line = line;
      prop.Value = ParseValue(r);
      obj.Properties.push_back(std::move(prop));
    }
    if (!r.AtLineEnd()) r.Fail("unexpected text");
  }
  if (!haveRoot) throw EFormDescError(0, "empty form description");
  if (!open.empty()) {
    const TFormObject& o = *open.back();
    throw EFormDescError(o.Line, Format("object %s not closed by \"end\"", o.Name.empty() ? o.ClassName : o.Name));
  }
  return root;
}
