// The GIF extension blocks and their registries.
#include "GIFExtensions.h"

#include <cstring>

#include "ByteOrder.h"
#include "ResStrings.h"

namespace {

template <typename T>
std::unique_ptr<TGIFExtension> Make(TGIFSubImage& Frame) {
  return std::make_unique<T>(Frame);
}

template <typename T>
TGIFExtensionClass Itself(TStream&) {
  return &T::ClassInfo;
}

// Skips Count bytes; a seek past the end stops there and the next read comes back short.
void Skip(TStream& Stream, int32_t Count) {
  if (Count > 0) Stream.Seek(Count, soFromCurrent);
}

constexpr uint8_t NetscapeIdentifier[11] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
constexpr uint8_t AnimextsIdentifier[11] = {'A', 'N', 'I', 'M', 'E', 'X', 'T', 'S', '1', '.', '0'};

}  // namespace

// Only the application base class looks past the label: the classes it refines to answer
// themselves, since the stream is then already past the identifier.
static TGIFExtensionClass ApplicationFindSubExtension(TStream& Stream) {
  const int32_t start = Stream.GetPosition();
  uint8_t size;
  if (!ReadByte(Stream, size)) return nullptr;
  uint8_t ident[11];
  if (size == 10) return Stream.Read(ident, 10) == 10 ? &TGIFUnknownAppExtension::ClassInfo : nullptr;
  if (size == 11 && Stream.Read(ident, 11) == 11) {
    const TGIFExtensionClass cls = FindAppExtensionClass(ident);
    return cls ? cls : &TGIFUnknownAppExtension::ClassInfo;
  }
  Stream.SetPosition(start);
  return &TGIFApplicationExtension::ClassInfo;
}

const TGIFExtensionClassInfo TGIFGraphicControlExtension::ClassInfo = {
    "TGIFGraphicControlExtension", Make<TGIFGraphicControlExtension>, Itself<TGIFGraphicControlExtension>};
const TGIFExtensionClassInfo TGIFTextExtension::ClassInfo = {"TGIFTextExtension", Make<TGIFTextExtension>,
                                                             Itself<TGIFTextExtension>};
const TGIFExtensionClassInfo TGIFCommentExtension::ClassInfo = {"TGIFCommentExtension", Make<TGIFCommentExtension>,
                                                                Itself<TGIFCommentExtension>};
const TGIFExtensionClassInfo TGIFApplicationExtension::ClassInfo = {
    "TGIFApplicationExtension", Make<TGIFApplicationExtension>, ApplicationFindSubExtension};
const TGIFExtensionClassInfo TGIFUnknownAppExtension::ClassInfo = {
    "TGIFUnknownAppExtension", Make<TGIFUnknownAppExtension>, Itself<TGIFUnknownAppExtension>};
const TGIFExtensionClassInfo TGIFAppExtNSLoop::ClassInfo = {"TGIFAppExtNSLoop", Make<TGIFAppExtNSLoop>,
                                                            Itself<TGIFAppExtNSLoop>};

TGIFExtensionClass FindExtensionClass(uint8_t Label) {
  static const std::pair<uint8_t, TGIFExtensionClass> registry[] = {
      {bsPlainTextExtension, &TGIFTextExtension::ClassInfo},
      {bsGraphicControlExtension, &TGIFGraphicControlExtension::ClassInfo},
      {bsCommentExtension, &TGIFCommentExtension::ClassInfo},
      {bsApplicationExtension, &TGIFApplicationExtension::ClassInfo},
  };
  for (auto it = std::rbegin(registry); it != std::rend(registry); ++it)
    if (it->first == Label) return it->second;
  return nullptr;
}

TGIFExtensionClass FindAppExtensionClass(const uint8_t* Identifier) {
  static const std::pair<const uint8_t*, TGIFExtensionClass> registry[] = {
      {NetscapeIdentifier, &TGIFAppExtNSLoop::ClassInfo},
      {AnimextsIdentifier, &TGIFAppExtNSLoop::ClassInfo},
  };
  for (auto it = std::rbegin(registry); it != std::rend(registry); ++it)
    if (std::memcmp(it->first, Identifier, 11) == 0) return it->second;
  return nullptr;
}

// --- the base -----------------------------------------------------------------------------

TGIFExtension::TGIFExtension(TGIFSubImage& Frame) : TGIFItem(*Frame.Image), SubImage(&Frame) {}

TGIFExtension::~TGIFExtension() { SubImage->Extensions.Remove(this).release(); }

TGIFExtensionClass TGIFExtension::FindExtension(TStream& Stream) {
  const int32_t start = Stream.GetPosition();
  uint8_t label;
  if (!ReadByte(Stream, label)) return nullptr;
  TGIFExtensionClass cls = FindExtensionClass(label);
  while (cls) {
    const TGIFExtensionClass refined = cls->FindSubExtension(Stream);
    if (refined == cls) break;
    cls = refined;
  }
  Stream.SetPosition(start);
  return cls;
}

void TGIFExtension::LoadHeader(TStream& Stream) {
  uint8_t head[2];
  ReadExact(Stream, head, 2);
  if (head[0] != bsExtensionIntroducer) RaiseGIFError(SGIFBadIntroducer);
  if (head[1] != GetExtensionType()) RaiseGIFError(SGIFExtensionMismatch);
}

void TGIFExtension::LoadFromStream(TStream& Stream) { LoadHeader(Stream); }

void TGIFExtension::SaveToStream(TStream& Stream) {
  const uint8_t head[2] = {bsExtensionIntroducer, GetExtensionType()};
  Stream.Write(head, 2);
}

// --- graphic control ----------------------------------------------------------------------

TGIFGraphicControlExtension::TGIFGraphicControlExtension(TGIFSubImage& Frame) : TGIFExtension(Frame) {
  if (!Frame.GraphicControlExtension) Frame.GraphicControlExtension = this;
}

TGIFGraphicControlExtension::~TGIFGraphicControlExtension() {
  if (Transparent()) SubImage->Transparent = false;
  if (SubImage->GraphicControlExtension == this) SubImage->GraphicControlExtension = nullptr;
}

void TGIFGraphicControlExtension::LoadFromStream(TStream& Stream) {
  LoadHeader(Stream);
  uint8_t body[6];
  const int32_t n = Stream.Read(body, 6);
  // A short body keeps the bytes that came.
  uint8_t fields[6] = {BlockSize, PackedFields, uint8_t(Delay), uint8_t(Delay >> 8), TransparentColorIndex, Terminator};
  std::memcpy(fields, body, size_t(std::max(n, 0)));
  BlockSize = fields[0];
  PackedFields = fields[1];
  Delay = GetLE16(fields + 2);
  TransparentColorIndex = fields[4];
  Terminator = fields[5];
  if (n < 6)
    Warning(1, LoadResString(SGIFPrematureEnd));
  else if (Transparent())
    SubImage->Transparent = true;
}

void TGIFGraphicControlExtension::SaveToStream(TStream& Stream) {
  TGIFExtension::SaveToStream(Stream);
  uint8_t body[6] = {BlockSize, PackedFields, 0, 0, TransparentColorIndex, Terminator};
  PutLE16(body + 2, Delay);
  Stream.Write(body, 6);
}

void TGIFGraphicControlExtension::SetTransparent(bool Value) {
  SubImage->Transparent = Value;
  PackedFields = Value ? uint8_t(PackedFields | 1) : uint8_t(PackedFields & ~1);
}

void TGIFGraphicControlExtension::SetTransparentColorIndex(uint8_t Value) {
  const int32_t count = SubImage->ActiveColorMap().Count();
  if (count > 0 && Value >= count) {
    Warning(1, LoadResString(SGIFInvalidColorIndex));
    Value = 0;
  }
  TransparentColorIndex = Value;
}

// --- text and comment ---------------------------------------------------------------------

TGIFTextExtension::TGIFTextExtension(TGIFSubImage& Frame) : TGIFExtension(Frame) { HeaderBytes[0] = 12; }

void TGIFTextExtension::LoadFromStream(TStream& Stream) {
  LoadHeader(Stream);
  ReadExact(Stream, HeaderBytes.data(), 13);
  ReadSubBlockStrings(Stream, Lines);
}

void TGIFTextExtension::SaveToStream(TStream& Stream) {
  TGIFExtension::SaveToStream(Stream);
  Stream.Write(HeaderBytes.data(), 13);
  WriteSubBlockStrings(Stream, Lines);
}

void TGIFCommentExtension::LoadFromStream(TStream& Stream) {
  LoadHeader(Stream);
  ReadSubBlockStrings(Stream, Lines);
}

void TGIFCommentExtension::SaveToStream(TStream& Stream) {
  TGIFExtension::SaveToStream(Stream);
  WriteSubBlockStrings(Stream, Lines);
}

// --- application extensions ---------------------------------------------------------------

void TGIFApplicationExtension::LoadFromStream(TStream& Stream) {
  LoadHeader(Stream);
  const uint8_t size = ReadByteFrom(Stream);
  if (size < 10) RaiseGIFError(SGIFBadAppExtSize);
  if (size == 10) {
    ReadExact(Stream, Identifier.data(), 10);
    Identifier[10] = 0;
  } else {
    ReadExact(Stream, Identifier.data(), 11);
    Skip(Stream, size - 11);
  }
  LoadData(Stream);
}

void TGIFApplicationExtension::SaveToStream(TStream& Stream) {
  TGIFExtension::SaveToStream(Stream);
  WriteByteTo(Stream, 11);
  Stream.Write(Identifier.data(), 11);
  SaveData(Stream);
}

void TGIFApplicationExtension::LoadData(TStream&) { RaiseGIFError(SGIFUnsupportedAppExt); }

void TGIFApplicationExtension::SaveData(TStream& Stream) { WriteByteTo(Stream, 0); }

void TGIFUnknownAppExtension::LoadData(TStream& Stream) {
  Blocks.clear();
  uint8_t size;
  while (ReadByte(Stream, size) && size > 0) {
    std::vector<uint8_t> block(size);
    ReadExact(Stream, block.data(), size);
    Blocks.push_back(std::move(block));
  }
}

void TGIFUnknownAppExtension::SaveData(TStream& Stream) {
  for (const auto& block : Blocks) {
    WriteByteTo(Stream, uint8_t(block.size()));
    Stream.Write(block.data(), int32_t(block.size()));
  }
  WriteByteTo(Stream, 0);
}

TGIFAppExtNSLoop::TGIFAppExtNSLoop(TGIFSubImage& Frame) : TGIFApplicationExtension(Frame) {
  std::memcpy(Identifier.data(), NetscapeIdentifier, 11);
}

void TGIFAppExtNSLoop::LoadData(TStream& Stream) {
  int32_t length = ReadByteFrom(Stream);
  while (length != 0) {
    const int32_t id = ReadByteFrom(Stream);
    int32_t rest = length - 1;
    uint8_t bytes[4];
    if ((id & 7) == 1) {
      if (rest < 2) RaiseGIFError(SGIFInvalidData);
      ReadExact(Stream, bytes, 2);
      Loops = GetLE16(bytes);
      rest = length - 3;
    } else if ((id & 7) == 2) {
      if (rest < 4) RaiseGIFError(SGIFInvalidData);
      ReadExact(Stream, bytes, 4);
      BufferSize = GetLE32(bytes);
      rest = length - 5;
    }
    Skip(Stream, rest);
    length = ReadByteFrom(Stream);
  }
}

void TGIFAppExtNSLoop::SaveData(TStream& Stream) {
  uint8_t bytes[12] = {3, 1};
  PutLE16(bytes + 2, Loops);
  int32_t n = 4;
  if (BufferSize != 0) {
    bytes[4] = 5;
    bytes[5] = 2;
    PutLE32(bytes + 6, BufferSize);
    n = 10;
  }
  bytes[n++] = 0;
  Stream.Write(bytes, n);
}
