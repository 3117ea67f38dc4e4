// The GIF extension blocks (graphic control, plain text, comment, application extensions
// with the looping one) and the two registries that tell a block's class from its label
// and, for application extensions, its 11-byte identifier.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GIFImage.h"

class TGIFExtension;

// What the registries map to: how to make an extension of the class, and how the class
// refines itself from the block (only the application base class looks further).
struct TGIFExtensionClassInfo {
  const char* Name;
  std::unique_ptr<TGIFExtension> (*Create)(TGIFSubImage& Frame);
  const TGIFExtensionClassInfo* (*FindSubExtension)(TStream& Stream);
};
using TGIFExtensionClass = const TGIFExtensionClassInfo*;

enum : uint8_t {
  bsExtensionIntroducer = 0x21,
  bsImageDescriptor = 0x2C,
  bsTrailer = 0x3B,
  bsPlainTextExtension = 0x01,
  bsGraphicControlExtension = 0xF9,
  bsCommentExtension = 0xFE,
  bsApplicationExtension = 0xFF,
};

class TGIFExtension : public TGIFItem {
public:
  // The extension is not put into the frame's list: the creator adds it.
  explicit TGIFExtension(TGIFSubImage& Frame);
  // Takes the extension out of its frame's list.
  ~TGIFExtension() override;

  TGIFVersion GetVersion() const override { return gv89a; }
  virtual uint8_t GetExtensionType() const = 0;
  virtual TGIFExtensionClass ClassOf() const = 0;
  // The class of the block at the stream (just after an introducer), the stream left where
  // it was; nullptr when the label cannot be read or is not registered.
  static TGIFExtensionClass FindExtension(TStream& Stream);

  void SaveToStream(TStream& Stream) override;
  void LoadFromStream(TStream& Stream) override;

  TGIFSubImage* SubImage;  // not owned

protected:
  // The introducer and this class's label; a mismatch raises.
  void LoadHeader(TStream& Stream);
};

class TGIFGraphicControlExtension : public TGIFExtension {
public:
  static const TGIFExtensionClassInfo ClassInfo;
  // Becomes the frame's graphic control extension when it has none yet.
  explicit TGIFGraphicControlExtension(TGIFSubImage& Frame);
  ~TGIFGraphicControlExtension() override;
  uint8_t GetExtensionType() const override { return bsGraphicControlExtension; }
  TGIFExtensionClass ClassOf() const override { return &ClassInfo; }
  void SaveToStream(TStream& Stream) override;
  // A short body only warns "Premature end of data".
  void LoadFromStream(TStream& Stream) override;

  bool Transparent() const { return (PackedFields & 0x01) != 0; }
  void SetTransparent(bool Value);
  // An index not below the active table's size (when it has entries) warns
  // "Invalid color index" and stores 0.
  void SetTransparentColorIndex(uint8_t Value);
  void SetDelay(uint16_t Value) { Delay = Value; }
  int32_t Disposal() const { return (PackedFields >> 2) & 7; }
  void SetDisposal(int32_t Value) { PackedFields = uint8_t((PackedFields & ~0x1C) | ((Value & 7) << 2)); }

  uint8_t BlockSize = 4;
  uint8_t PackedFields = 0;
  uint16_t Delay = 0;  // hundredths of a second
  uint8_t TransparentColorIndex = 0;
  uint8_t Terminator = 0;
};

class TGIFTextExtension : public TGIFExtension {
public:
  static const TGIFExtensionClassInfo ClassInfo;
  explicit TGIFTextExtension(TGIFSubImage& Frame);
  uint8_t GetExtensionType() const override { return bsPlainTextExtension; }
  TGIFExtensionClass ClassOf() const override { return &ClassInfo; }
  void SaveToStream(TStream& Stream) override;
  void LoadFromStream(TStream& Stream) override;

  // Block size (12), grid left, top, width, height, cell width, height, colours, as stored.
  std::array<uint8_t, 13> HeaderBytes{};
  std::vector<std::string> Lines;  // one per sub-block
};

class TGIFCommentExtension : public TGIFExtension {
public:
  static const TGIFExtensionClassInfo ClassInfo;
  using TGIFExtension::TGIFExtension;
  uint8_t GetExtensionType() const override { return bsCommentExtension; }
  TGIFExtensionClass ClassOf() const override { return &ClassInfo; }
  void SaveToStream(TStream& Stream) override;
  void LoadFromStream(TStream& Stream) override;

  std::vector<std::string> Lines;  // one per sub-block
};

class TGIFApplicationExtension : public TGIFExtension {
public:
  static const TGIFExtensionClassInfo ClassInfo;
  using TGIFExtension::TGIFExtension;
  uint8_t GetExtensionType() const override { return bsApplicationExtension; }
  TGIFExtensionClass ClassOf() const override { return &ClassInfo; }
  void SaveToStream(TStream& Stream) override;
  void LoadFromStream(TStream& Stream) override;
  // The data sub-blocks. This base class has no reader of its own: its LoadData raises
  // "Unsupported Application Extension", SaveData writes the bare terminator.
  virtual void SaveData(TStream& Stream);
  virtual void LoadData(TStream& Stream);

  // 8 identifier bytes, then 3 authentication bytes.
  std::array<uint8_t, 11> Identifier{};
};

class TGIFUnknownAppExtension : public TGIFApplicationExtension {
public:
  static const TGIFExtensionClassInfo ClassInfo;
  using TGIFApplicationExtension::TGIFApplicationExtension;
  TGIFExtensionClass ClassOf() const override { return &ClassInfo; }
  // The data kept byte for byte, one entry per sub-block (1 to 255 bytes each).
  void SaveData(TStream& Stream) override;
  void LoadData(TStream& Stream) override;

  std::vector<std::vector<uint8_t>> Blocks;
};

// The looping extension ("NETSCAPE2.0", also read for "ANIMEXTS1.0").
class TGIFAppExtNSLoop : public TGIFApplicationExtension {
public:
  static const TGIFExtensionClassInfo ClassInfo;
  explicit TGIFAppExtNSLoop(TGIFSubImage& Frame);
  TGIFExtensionClass ClassOf() const override { return &ClassInfo; }
  void SaveData(TStream& Stream) override;
  void LoadData(TStream& Stream) override;

  uint16_t Loops = 0;
  uint32_t BufferSize = 0;
};

// The label registry, searched from the last entry; nullptr when absent.
TGIFExtensionClass FindExtensionClass(uint8_t Label);
// The application identifier registry (all 11 bytes compared); nullptr when absent.
TGIFExtensionClass FindAppExtensionClass(const uint8_t* Identifier);
