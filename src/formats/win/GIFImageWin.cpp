#include "GIFImageWin.h"

#include <memory>

#include "Clipboard.h"
#include "GIFImage.h"
#include "GIFLoader.h"
#include "GdiHandles.h"
#include "PictureFormats.h"
#include "Threads.h"

namespace {

// Never does work: the module holds one from start-up to shut-down.
class TDummyThread : public TThread {
protected:
  void Execute() override {}
};

UINT ClipboardFormat = 0;
std::unique_ptr<TDummyThread> IdleThread;

}  // namespace

bool IsPaletteDisplay(int BitsPerPixel, int Planes) { return BitsPerPixel * Planes < 9; }

void InitGIFImage() {
  if (IdleThread) return;
  // The name is shared with other programs, so it is never translated.
  ClipboardFormat = RegisterClipboardFormatByName("GIF Image");
  if (ClipboardFormat) PictureFormats().RegisterClipboardGraphic(ClipboardFormat, MakeGraphic<TGIFGraphic>);
  {
    const TScreenDC screen;
    GIFPaletteDisplay = IsPaletteDisplay(GetDeviceCaps(screen.Get(), BITSPIXEL), GetDeviceCaps(screen.Get(), PLANES));
  }
  IdleThread = std::make_unique<TDummyThread>();
}

void DoneGIFImage() {
  if (!IdleThread) return;
  PictureFormats().UnregisterClipboardGraphic(ClipboardFormat);
  IdleThread.reset();
  ClipboardFormat = 0;
}

UINT GIFClipboardFormat() { return ClipboardFormat; }

bool GIFIdleThreadExists() { return IdleThread != nullptr; }
