#include "PNGLoader.h"

#include <memory>

#include "PNGCodec.h"
#include "PictureFormats.h"
#include "ResStrings.h"

namespace {

std::unique_ptr<TPNGLoader> Instance;
std::mutex InstanceLock;

}  // namespace

bool ValidPNGFormat(int ColorType, int BitDepth) {
  switch (ColorType) {
    case 0: return BitDepth == 1 || BitDepth == 2 || BitDepth == 4 || BitDepth == 8 || BitDepth == 16;
    case 3: return BitDepth == 1 || BitDepth == 2 || BitDepth == 4 || BitDepth == 8;
    case 2:
    case 4:
    case 6: return BitDepth == 8 || BitDepth == 16;
    default: return false;
  }
}

bool TPNGLoader::CanLoad(const std::string& Ext) const {
  const std::string ext = UpperCaseExt(Ext);
  return ext == "PNG" || ext == "MNG";
}

bool TPNGLoader::CanSave(const std::string& Ext) const { return CanLoad(Ext); }

std::string TPNGLoader::GetLoadFilter() const {
  return LoadResString(SPNGDescription) + " (*.png)|*.png|" + LoadResString(SMNGDescription) + " (*.mng)|*.mng";
}

TPNGState TPNGLoader::State() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_;
}

void TPNGLoader::SetState(const TPNGState& Value) const {
  std::lock_guard<std::mutex> guard(lock_);
  state_ = Value;
}

void TPNGLoader::LoadFromStream(TBaseStream& Stream, const std::string&, TLinearBitmap& Bitmap) const {
  Bitmap.Deallocate();
  const bool owner = OnOwnerThread();
  TPNGState state;
  try {
    png::ReadPNG(Stream, Bitmap, owner, state);
  } catch (...) {
    if (owner) SetState(state);
    throw;
  }
  if (owner) SetState(state);
}

void TPNGLoader::SaveToStream(TBaseStream& Stream, const std::string& Ext, const TLinearBitmap& Bitmap) const {
  png::WritePNG(Stream, Bitmap, UpperCaseExt(Ext) == "MNG", State());
}

void TPNGGraphic::LoadFromStream(TBaseStream& Stream) { Image.LoadFromStream(Stream, "PNG"); }

void TPNGGraphic::SaveToStream(TBaseStream& Stream) const { Image.SaveToStream(Stream, "PNG"); }

void TMNGGraphic::LoadFromStream(TBaseStream& Stream) { Image.LoadFromStream(Stream, "MNG"); }

void TMNGGraphic::SaveToStream(TBaseStream& Stream) const { Image.SaveToStream(Stream, "MNG"); }

void InitPNGLoader() {
  std::lock_guard<std::mutex> guard(InstanceLock);
  if (Instance) return;
  Instance = std::make_unique<TPNGLoader>();
  RegisterBitmapLoader(*Instance);
  PictureFormats().RegisterFileFormat("PNG", LoadResString(SPNGDescription), MakeGraphic<TPNGGraphic>);
  PictureFormats().RegisterFileFormat("MNG", LoadResString(SMNGDescription), MakeGraphic<TMNGGraphic>);
}

void DonePNGLoader() {
  std::lock_guard<std::mutex> guard(InstanceLock);
  if (!Instance) return;
  PictureFormats().UnregisterGraphicClass(MakeGraphic<TPNGGraphic>);
  PictureFormats().UnregisterGraphicClass(MakeGraphic<TMNGGraphic>);
  BitmapLoaders().Remove(*Instance);
  Instance.reset();
}

TPNGLoader& PNGLoader() {
  std::lock_guard<std::mutex> guard(InstanceLock);
  return *Instance;
}
