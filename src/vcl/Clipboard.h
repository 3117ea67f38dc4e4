// The clipboard, open for the life of a TClipboard object.
#pragma once
#include <windows.h>

#include <string>

#include "Handles.h"

class TClipboard {
public:
  // Opens the clipboard (retrying a little while another program holds it); raises
  // "Cannot open clipboard" when it stays taken.
  TClipboard();
  ~TClipboard();
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;

  // Empties the clipboard and makes this program its owner.
  void Clear();
  bool HasFormat(UINT Format) const;
  // The data in Format, or nullptr; it belongs to the clipboard and is valid while open.
  HANDLE GetAsHandle(UINT Format) const;
  // Hands Data over to the clipboard (clear it first).
  void SetAsHandle(UINT Format, TGlobalHandle Data);
  std::string AsText() const;
  void SetAsText(const std::string& Text);
};

// A format registered by name (the same number in every program).
UINT RegisterClipboardFormatByName(const char* Name);
