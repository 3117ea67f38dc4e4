// Owners of GDI handles: each handle belongs to exactly one of these small objects.
#pragma once
#include <windows.h>

#include <utility>

// One GDI object (bitmap, palette, pen, brush, font, region), deleted when the owner goes.
template <typename H>
class TGdiObject {
public:
  TGdiObject() = default;
  explicit TGdiObject(H Handle) : handle_(Handle) {}
  TGdiObject(TGdiObject&& Other) noexcept : handle_(Other.Release()) {}
  TGdiObject& operator=(TGdiObject&& Other) noexcept {
    Reset(Other.Release());
    return *this;
  }
  ~TGdiObject() { Reset(); }

  H Get() const { return handle_; }
  H Release() { return std::exchange(handle_, nullptr); }
  void Reset(H Handle = nullptr) {
    if (handle_ && handle_ != Handle) DeleteObject(handle_);
    handle_ = Handle;
  }
  explicit operator bool() const { return handle_ != nullptr; }

private:
  H handle_ = nullptr;
};

using TPaletteHandle = TGdiObject<HPALETTE>;
using TBitmapHandle = TGdiObject<HBITMAP>;

// A memory device context compatible with the screen. The bitmap selected into it is taken
// out again before the context is deleted, so that it can be deleted afterwards.
class TMemoryDC {
public:
  TMemoryDC();  // raises "Out of system resources"
  ~TMemoryDC();
  TMemoryDC(const TMemoryDC&) = delete;
  TMemoryDC& operator=(const TMemoryDC&) = delete;

  HDC Get() const { return dc_; }
  void SelectBitmap(HBITMAP Bitmap);

private:
  HDC dc_;
  HGDIOBJ original_ = nullptr;
};

// The screen's device context, released when the owner goes.
class TScreenDC {
public:
  TScreenDC() : dc_(GetDC(nullptr)) {}
  ~TScreenDC() { ReleaseDC(nullptr, dc_); }
  TScreenDC(const TScreenDC&) = delete;
  TScreenDC& operator=(const TScreenDC&) = delete;
  HDC Get() const { return dc_; }
  int Caps(int Index) const { return GetDeviceCaps(dc_, Index); }

private:
  HDC dc_;
};
