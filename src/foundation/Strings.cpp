#include "Strings.h"

#include <algorithm>
#include <array>

#include "Exceptions.h"
#include "ResStrings.h"
#include "Streams.h"

namespace {

// Lower case of the Windows-1252 letters: ASCII, the Latin-1 capitals and the four
// capitals in the 0x80-0x9F block.
constexpr std::array<uint8_t, 256> MakeLowerTable() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<uint8_t>(c);
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<uint8_t>(c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) t[c] = static_cast<uint8_t>(c + 32);
  t[0x8A] = 0x9A;
  t[0x8C] = 0x9C;
  t[0x8E] = 0x9E;
  t[0x9F] = 0xFF;
  return t;
}
constexpr std::array<uint8_t, 256> LowerTable = MakeLowerTable();

}  // namespace

TObject* TStrings::GetObject(int32_t) const { return nullptr; }

void TStrings::PutObject(int32_t, TObject*) {}

void TStrings::Put(int32_t Index, const std::string& S) {
  TObject* obj = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, obj);
}

int32_t TStrings::GetCapacity() const { return GetCount(); }

void TStrings::SetCapacity(int32_t) {}

int32_t TStrings::Add(const std::string& S) {
  const int32_t index = GetCount();
  Insert(index, S);
  return index;
}

int32_t TStrings::AddObject(const std::string& S, TObject* Obj) {
  const int32_t index = Add(S);
  PutObject(index, Obj);
  return index;
}

void TStrings::InsertObject(int32_t Index, const std::string& S, TObject* Obj) {
  Insert(Index, S);
  PutObject(Index, Obj);
}

void TStrings::Exchange(int32_t Index1, int32_t Index2) {
  TStringsUpdate update(*this);
  const std::string s1 = Get(Index1);
  TObject* o1 = GetObject(Index1);
  Put(Index1, Get(Index2));
  PutObject(Index1, GetObject(Index2));
  Put(Index2, s1);
  PutObject(Index2, o1);
}

int32_t TStrings::IndexOf(const std::string& S) const {
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

int32_t TStrings::IndexOfName(const std::string& Name) const {
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    const std::string s = Get(i);
    const size_t eq = s.find('=');
    if (eq != std::string::npos && CompareStrings(std::string_view(s).substr(0, eq), Name) == 0) return i;
  }
  return -1;
}

int32_t TStrings::IndexOfObject(const TObject* Obj) const {
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i)
    if (GetObject(i) == Obj) return i;
  return -1;
}

std::string TStrings::GetName(int32_t Index) const {
  std::string s = Get(Index);
  const size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStrings::GetValue(const std::string& Name) const {
  const int32_t i = IndexOfName(Name);
  if (i < 0) return std::string();
  std::string s = Get(i);
  return s.substr(s.find('=') + 1);
}

void TStrings::SetValue(const std::string& Name, const std::string& Value) {
  const int32_t i = IndexOfName(Name);
  if (Value.empty()) {
    if (i >= 0) Delete(i);
  } else if (i < 0) {
    Add(Name + '=' + Value);  // one Add, so that sorted lists take new names too
  } else {
    Put(i, Name + '=' + Value);
  }
}

void TStrings::AddStrings(const TStrings& Strings) {
  TStringsUpdate update(*this);
  const int32_t count = Strings.GetCount();  // once: adding a list to itself ends
  for (int32_t i = 0; i < count; ++i) AddObject(Strings.Get(i), Strings.GetObject(i));
}

void TStrings::Assign(const TStrings& Source) {
  if (&Source == this) return;
  TStringsUpdate update(*this);
  Clear();
  AddStrings(Source);
}

std::string TStrings::GetText() const {
  std::string text;
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    text += Get(i);
    text += "\r\n";
  }
  return text;
}

void TStrings::SetText(std::string_view Text) {
  TStringsUpdate update(*this);
  Clear();
  size_t pos = 0;
  while (pos < Text.size()) {
    const size_t end = std::min(Text.find_first_of("\r\n", pos), Text.size());
    Add(std::string(Text.substr(pos, end - pos)));
    pos = end;
    if (pos < Text.size() && Text[pos] == '\r') ++pos;
    if (pos < Text.size() && Text[pos] == '\n') ++pos;
  }
}

namespace {

// Collects what a stream copies into it.
class TStringSink : public TBaseStream {
public:
  explicit TStringSink(std::string& Text) : Text(Text) {}
  int32_t Write(const void* Buffer, int32_t Count) override {
    Text.append(static_cast<const char*>(Buffer), static_cast<size_t>(Count));
    return Count;
  }
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Available() override { return 0; }

private:
  std::string& Text;
};

}  // namespace

void TStrings::LoadFromStream(TBaseStream& Stream) {
  std::string text;
  TStringSink sink(text);
  sink.CopyFrom(Stream);  // to the end of the stream, strict I/O off meanwhile
  SetText(text);
}

void TStrings::SaveToStream(TBaseStream& Stream) const {
  const std::string text = GetText();
  // Written in pieces that an int32 count can describe.
  constexpr size_t Chunk = 1 << 30;
  for (size_t pos = 0; pos < text.size(); pos += Chunk) {
    const size_t n = std::min(Chunk, text.size() - pos);
    Stream.Write(text.data() + pos, static_cast<int32_t>(n));
  }
}

void TStrings::BeginUpdate() {
  if (UpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  if (--UpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

int32_t TStrings::CompareStrings(std::string_view S1, std::string_view S2) const {
  const size_t n = std::min(S1.size(), S2.size());
  for (size_t i = 0; i < n; ++i) {
    const int a = LowerTable[static_cast<uint8_t>(S1[i])], b = LowerTable[static_cast<uint8_t>(S2[i])];
    if (a != b) return a - b;
  }
  return S1.size() < S2.size() ? -1 : S1.size() > S2.size() ? 1 : 0;
}

void TStrings::Error(int32_t MessageId, int32_t Data) { throw EListError(FormatRes(MessageId, Data)); }
