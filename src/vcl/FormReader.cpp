#include "FormReader.h"

#include <map>

#include "ClassName.h"
#include "Forms.h"
#include "ResStringsWin.h"

namespace {

// Filled by the explicit registrations of the layer's and the program's start-up.
std::map<std::string, TComponentFactory>* Classes = nullptr;

std::string ResourceText(HMODULE Module, const std::string& Name) {
  HRSRC res = FindResourceA(Module, Name.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (!res) return {};
  HGLOBAL data = LoadResource(Module, res);
  DWORD size = SizeofResource(Module, res);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return {};
  return std::string(static_cast<const char*>(bytes), size);
}

}  // namespace

void RegisterComponentClass(const std::string& ClassName, TComponentFactory Factory) {
  if (!Classes) Classes = new std::map<std::string, TComponentFactory>;
  (*Classes)[ClassName] = Factory;
}

TComponentFactory FindComponentClass(const std::string& ClassName) {
  if (!Classes) return nullptr;
  auto it = Classes->find(ClassName);
  return it == Classes->end() ? nullptr : it->second;
}

void UnregisterComponentClasses() {
  delete Classes;
  Classes = nullptr;
}

std::string LoadFormResource(const std::string& ResourceName) {
  // A language file's copy first; a description it lacks comes from the program.
  HMODULE program = GetModuleHandleA(nullptr);
  HMODULE module = ResourceModule();
  std::string text = ResourceText(module, ResourceName);
  if (text.empty() && module != program) text = ResourceText(program, ResourceName);
  // Resource data may be padded with zeros.
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

TFormReader::TFormReader(TForm& Form, std::string Source) : form_(Form), source_(std::move(Source)) {}

void TFormReader::Fail(int Line, const std::string& Detail) const { throw EFormDescError(source_, Line, Detail); }

void TFormReader::Fail(const TFormProperty& P, const std::string& Detail) const { Fail(P.Line, Detail); }

void TFormReader::UnknownProperty(const TComponent& Component, const TFormProperty& P) const {
  Fail(P, "unknown property " + P.Name + " of " + ClassNameOf(Component));
}

const TFormValue& TFormReader::Scalar(const TFormProperty& P, TFormValue::TKind Kind, const char* What) const {
  if (P.Value.Kind != Kind) Fail(P, P.Name + " needs " + What);
  return P.Value;
}

int32_t TFormReader::Int(const TFormProperty& P) {
  int64_t v = Scalar(P, TFormValue::TKind::Integer, "a number").Int;
  if (v > INT32_MAX) v -= int64_t{1} << 32;  // unsigned spellings of 32-bit values
  return static_cast<int32_t>(v);
}

bool TFormReader::Bool(const TFormProperty& P) {
  return Enum(P, {"False", "True"}) == 1;
}

std::string TFormReader::String(const TFormProperty& P) { return Scalar(P, TFormValue::TKind::String, "a string").Text; }

std::string TFormReader::Ident(const TFormProperty& P) { return Scalar(P, TFormValue::TKind::Ident, "a name").Text; }

int TFormReader::Enum(const TFormProperty& P, std::initializer_list<const char*> Names) {
  std::string name = Ident(P);
  int i = 0;
  for (const char* n : Names) {
    if (name == n) return i;
    ++i;
  }
  std::string all;
  for (const char* n : Names) all += (all.empty() ? "" : ", ") + std::string(n);
  Fail(P, name + " is not a value of " + P.Name + " (" + all + ")");
}

uint32_t TFormReader::Set(const TFormProperty& P, std::initializer_list<const char*> Names) {
  if (P.Value.Kind != TFormValue::TKind::Set) Fail(P, P.Name + " needs a set [...]");
  uint32_t bits = 0;
  for (const TFormValue& item : P.Value.Items) {
    int i = 0;
    bool found = false;
    for (const char* n : Names) {
      if (item.Text == n) {
        bits |= 1u << i;
        found = true;
      }
      ++i;
    }
    if (!found) Fail(P, item.Text + " is not a member of " + P.Name);
  }
  return bits;
}

TColor TFormReader::Color(const TFormProperty& P) {
  if (P.Value.Kind == TFormValue::TKind::Integer) return Int(P);
  TColor c;
  if (!IdentToColor(Ident(P), c)) Fail(P, P.Value.Text + " is not a colour");
  return c;
}

TShortCut TFormReader::ShortCut(const TFormProperty& P) {
  std::string text = String(P);
  TShortCut sc = TextToShortCut(text);
  if (sc == scNone && !text.empty()) Fail(P, "unknown shortcut \"" + text + "\"");
  return sc;
}

std::vector<std::string> TFormReader::Strings(const TFormProperty& P) {
  if (P.Value.Kind == TFormValue::TKind::String) return {P.Value.Text};
  if (P.Value.Kind != TFormValue::TKind::List) Fail(P, P.Name + " needs strings");
  std::vector<std::string> out;
  for (const TFormValue& v : P.Value.Items) {
    if (v.Kind != TFormValue::TKind::String) Fail(P, P.Name + " needs strings");
    out.push_back(v.Text);
  }
  return out;
}

std::vector<int32_t> TFormReader::Ints(const TFormProperty& P, size_t Count) {
  std::vector<int32_t> out;
  if (P.Value.Kind == TFormValue::TKind::Integer && Count == 1) return {Int(P)};
  if (P.Value.Kind == TFormValue::TKind::List)
    for (const TFormValue& v : P.Value.Items) {
      if (v.Kind != TFormValue::TKind::Integer) break;
      out.push_back(static_cast<int32_t>(v.Int));
    }
  if (out.size() != Count || P.Value.Items.size() != Count) Fail(P, P.Name + " needs " + std::to_string(Count) + " numbers");
  return out;
}

bool TFormReader::FontProperty(TFont& Font, const TFormProperty& P) {
  const std::string& n = P.Name;
  if (!n.starts_with("Font.")) return false;
  if (n == "Font.Name") Font.SetName(String(P));
  else if (n == "Font.Height") Font.SetHeight(Int(P));
  else if (n == "Font.Size") Font.SetSize(Int(P));
  else if (n == "Font.Color") Font.SetColor(Color(P));
  else if (n == "Font.Charset") {
    static constexpr uint8_t sets[] = {ANSI_CHARSET, DEFAULT_CHARSET, SYMBOL_CHARSET, OEM_CHARSET};
    Font.SetCharset(P.Value.Kind == TFormValue::TKind::Integer
                        ? static_cast<uint8_t>(Int(P))
                        : sets[Enum(P, {"ANSI_CHARSET", "DEFAULT_CHARSET", "SYMBOL_CHARSET", "OEM_CHARSET"})]);
  }
  else if (n == "Font.Style") Font.SetStyle(static_cast<TFontStyles>(Set(P, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"})));
  else Fail(P, "unknown property " + n);
  return true;
}

const std::any* TFormReader::FindHandler(const TFormProperty& P) {
  std::string name = Ident(P);
  const std::any* h = form_.FindHandler(name);
  if (!h) Fail(P, ClassNameOf(form_) + " has no handler " + name);
  return h;
}

void TFormReader::AddFixup(const TFormProperty& P, std::function<bool(TComponent&)> Assign) {
  fixups_.push_back({Ident(P), P.Line, P.Name, std::move(Assign)});
}

void TFormReader::ReadObject(TComponent& Component, const TFormObject& Object) {
  Component.SetLoading(true);
  built_.push_back(&Component);
  for (const TFormProperty& p : Object.Properties) Component.SetProperty(*this, p);
  for (const TFormObject& child : Object.Children) {
    TComponentFactory make = FindComponentClass(child.ClassName);
    if (!make) Fail(child.Line, "unknown class " + child.ClassName);
    TComponentPtr<TComponent> made = make();
    made->Name = child.Name;
    TComponent& c = form_.Adopt(std::move(made));
    ReadObject(c, child);
    Component.AddChild(*this, c, child);
  }
}

void TFormReader::Build(const TFormObject& Root) {
  form_.Name = Root.Name;
  ReadObject(form_, Root);
  for (const TFixup& f : fixups_) {
    TComponent* target = f.Name == form_.Name ? &form_ : form_.FindComponent(f.Name);
    if (!target) Fail(f.Line, "no component " + f.Name + " for " + f.Property);
    if (!f.Assign(*target)) Fail(f.Line, f.Name + " does not fit " + f.Property);
  }
  for (TComponent* c : built_)
    if (c != &form_) c->SetLoading(false);
  for (TComponent* c : built_) c->Loaded();
}
