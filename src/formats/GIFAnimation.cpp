#include "GIFAnimation.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

#include "GIFBitmaps.h"
#include "GIFExtensions.h"
#include "GIFOptimizer.h"
#include "GIFReduce.h"
#include "ResStrings.h"

void TGIFAnimationWriter::Open(const std::string& FileName, int32_t FrameRate, int32_t Flags) {
  if (FrameRate < 1) RaiseGIFError(SGIFBadFrameRate);
  gif_.reset();
  held_ = 0;
  fileName_ = FileName;
  auto gif = std::make_unique<TGIFImage>();
  gif->DitherMode = dmBurkes;
  gif->SetReductionBits(8);
  gif->SetAnimationSpeed(100 / FrameRate);
  Delay = gif->AnimationSpeed;
  LoopCount = Flags & 0xFFFF;
  GlobalPalette = (uint32_t(Flags) >> 16) == 1;
  palette_.reset();
  gif_ = std::move(gif);
}

void TGIFAnimationWriter::SetPalette(const uint8_t* Palette) {
  palette_ = std::make_shared<TGIFPalette>(PaletteFromBGR(Palette, 256));
  GlobalPalette = true;
}

void TGIFAnimationWriter::WriteFrame(const TLinearBitmap& Frame) {
  if (!gif_) RaiseGIFError(SGIFInvalidStreamOp);
  try {
    const int64_t bytes = int64_t(Frame.Width()) * Frame.Height();
    if (held_ + bytes > MemoryLimit) throw EOutOfMemory(LoadResString(SOutOfMemory));
    TGIFBitmap bitmap = ToGIFBitmap(Frame);
    if (palette_) bitmap = ReduceColors(bitmap, rmPalette, dmBurkes, 8, palette_.get());
    TGIFSubImage& frame = *gif_->Images.Images(AddBitmap(*gif_, std::move(bitmap)));
    held_ += bytes;
    auto gce = std::make_unique<TGIFGraphicControlExtension>(frame);
    gce->SetDelay(uint16_t(Delay));
    frame.Extensions.Add(std::move(gce));
    if (LoopCount > 0) {
      auto loop = std::make_unique<TGIFAppExtNSLoop>(frame);
      loop->Loops = uint16_t(LoopCount);
      frame.Extensions.Add(std::move(loop));
    }
  } catch (const std::bad_alloc&) {
    gif_.reset();
    throw EOutOfMemory(LoadResString(SOutOfMemory));
  } catch (const EOutOfMemory&) {
    gif_.reset();
    throw;
  }
}

void TGIFAnimationWriter::Close() {
  if (!gif_) return;
  std::unique_ptr<TGIFImage> gif = std::move(gif_);
  if (gif->Empty()) return;
  if (GlobalPalette) OptimizeColorMaps(*gif);
  namespace fs = std::filesystem;
  std::string temp;
  for (int32_t n = 0;; ++n) {
    temp = fileName_ + ".~" + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(temp, ec)) break;
  }
  try {
    gif->SaveToFile(temp);
    fs::rename(temp, fileName_);
  } catch (...) {
    std::error_code ec;
    fs::remove(temp, ec);
    throw;
  }
}
