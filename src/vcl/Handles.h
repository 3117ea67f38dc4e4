// Every platform handle is owned by exactly one of these small objects; the rest of the
// code never calls DeleteObject, DestroyWindow's relatives or CloseHandle itself. GDI
// objects and memory device contexts are GdiHandles.h's; the others are here.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <utility>

#include "GdiHandles.h"

// A move-only owner of one handle; Traits::Close frees it, Traits::Invalid is "none".
template <class H, class Traits>
class TUniqueHandle {
public:
  constexpr TUniqueHandle() = default;
  explicit TUniqueHandle(H Handle) : h_(Handle) {}
  TUniqueHandle(TUniqueHandle&& Other) noexcept : h_(Other.Release()) {}
  TUniqueHandle& operator=(TUniqueHandle&& Other) noexcept {
    if (this != &Other) Reset(Other.Release());
    return *this;
  }
  TUniqueHandle(const TUniqueHandle&) = delete;
  TUniqueHandle& operator=(const TUniqueHandle&) = delete;
  ~TUniqueHandle() { Reset(); }

  H Get() const { return h_; }
  explicit operator bool() const { return h_ != Traits::Invalid(); }
  // Gives the handle up without freeing it.
  H Release() { return std::exchange(h_, Traits::Invalid()); }
  void Reset(H Handle = Traits::Invalid()) {
    H old = std::exchange(h_, Handle);
    if (old != Traits::Invalid()) Traits::Close(old);
  }

private:
  H h_ = Traits::Invalid();
};

template <class H, BOOL(WINAPI* CloseFn)(H)>
struct TNullHandleTraits {
  static constexpr H Invalid() { return nullptr; }
  static void Close(H h) { CloseFn(h); }
};
struct TKernelTraits {
  static constexpr HANDLE Invalid() { return nullptr; }
  static void Close(HANDLE h) { CloseHandle(h); }
};
struct TGlobalTraits {
  static constexpr HGLOBAL Invalid() { return nullptr; }
  static void Close(HGLOBAL h) { GlobalFree(h); }
};
struct TFindTraits {
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { FindClose(h); }
};
struct TImageListTraits {
  static constexpr HIMAGELIST Invalid() { return nullptr; }
  static void Close(HIMAGELIST h) { ImageList_Destroy(h); }
};

using TPenHandle = TGdiObject<HPEN>;
using TBrushHandle = TGdiObject<HBRUSH>;
using TFontHandle = TGdiObject<HFONT>;
using TRegionHandle = TGdiObject<HRGN>;
// A device context made by CreateDC (a printer's).
using TDCHandle = TUniqueHandle<HDC, TNullHandleTraits<HDC, DeleteDC>>;
using TIconHandle = TUniqueHandle<HICON, TNullHandleTraits<HICON, DestroyIcon>>;
using TMenuHandle = TUniqueHandle<HMENU, TNullHandleTraits<HMENU, DestroyMenu>>;
using TModuleHandle = TUniqueHandle<HMODULE, TNullHandleTraits<HMODULE, FreeLibrary>>;
using TKernelHandle = TUniqueHandle<HANDLE, TKernelTraits>;
using TGlobalHandle = TUniqueHandle<HGLOBAL, TGlobalTraits>;
using TImageListHandle = TUniqueHandle<HIMAGELIST, TImageListTraits>;
using TFindHandle = TUniqueHandle<HANDLE, TFindTraits>;  // FindFirstFile

// The client-area device context of a window, for drawing outside WM_PAINT.
class TWindowDC {
public:
  explicit TWindowDC(HWND Window, bool WholeWindow = false)
      : wnd_(Window), dc_(WholeWindow ? GetWindowDC(Window) : GetDC(Window)) {}
  ~TWindowDC() {
    if (dc_) ReleaseDC(wnd_, dc_);
  }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC Get() const { return dc_; }

private:
  HWND wnd_;
  HDC dc_;
};

// The device context of one WM_PAINT.
class TPaintDC {
public:
  explicit TPaintDC(HWND Window) : wnd_(Window) { dc_ = BeginPaint(Window, &ps_); }
  ~TPaintDC() { EndPaint(wnd_, &ps_); }
  TPaintDC(const TPaintDC&) = delete;
  TPaintDC& operator=(const TPaintDC&) = delete;
  HDC Get() const { return dc_; }
  const RECT& PaintRect() const { return ps_.rcPaint; }

private:
  HWND wnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// Selects an object into a device context and puts the previous one back.
class TSelectObject {
public:
  TSelectObject(HDC DC, HGDIOBJ Object) : dc_(DC), old_(SelectObject(DC, Object)) {}
  ~TSelectObject() {
    if (old_) SelectObject(dc_, old_);
  }
  TSelectObject(const TSelectObject&) = delete;
  TSelectObject& operator=(const TSelectObject&) = delete;

private:
  HDC dc_;
  HGDIOBJ old_;
};

// Global memory locked for access while the object lives.
template <class T = void>
class TGlobalLock {
public:
  explicit TGlobalLock(HGLOBAL Memory) : mem_(Memory), p_(static_cast<T*>(GlobalLock(Memory))) {}
  ~TGlobalLock() {
    if (p_) GlobalUnlock(mem_);
  }
  TGlobalLock(const TGlobalLock&) = delete;
  TGlobalLock& operator=(const TGlobalLock&) = delete;
  T* Get() const { return p_; }

private:
  HGLOBAL mem_;
  T* p_;
};
