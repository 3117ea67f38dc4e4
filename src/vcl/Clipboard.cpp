#include "Clipboard.h"

#include <cstring>

#include "Exceptions.h"
#include "Forms.h"
#include "ResStrings.h"

TClipboard::TClipboard() {
  HWND owner = Application().UtilityWindow();
  for (int attempt = 0; !OpenClipboard(owner); ++attempt) {
    if (attempt == 10) throw Exception(LoadResString(SCannotOpenClipboard));
    Sleep(10);
  }
}

TClipboard::~TClipboard() { CloseClipboard(); }

void TClipboard::Clear() { EmptyClipboard(); }

bool TClipboard::HasFormat(UINT Format) const { return IsClipboardFormatAvailable(Format) != 0; }

HANDLE TClipboard::GetAsHandle(UINT Format) const { return GetClipboardData(Format); }

void TClipboard::SetAsHandle(UINT Format, TGlobalHandle Data) {
  if (!SetClipboardData(Format, Data.Get())) throw Exception(LoadResString(SCannotOpenClipboard));
  (void)Data.Release();  // the clipboard owns it now
}

std::string TClipboard::AsText() const {
  HANDLE h = GetClipboardData(CF_TEXT);
  if (!h) return {};
  TGlobalLock<char> text(h);
  if (!text.Get()) return {};
  return std::string(text.Get(), strnlen(text.Get(), GlobalSize(h)));
}

void TClipboard::SetAsText(const std::string& Text) {
  TGlobalHandle data(GlobalAlloc(GMEM_MOVEABLE, Text.size() + 1));
  if (!data) throw EOutOfMemory(LoadResString(SOutOfMemory));
  {
    TGlobalLock<char> p(data.Get());
    std::memcpy(p.Get(), Text.c_str(), Text.size() + 1);
  }
  Clear();
  SetAsHandle(CF_TEXT, std::move(data));
}

UINT RegisterClipboardFormatByName(const char* Name) { return RegisterClipboardFormatA(Name); }
