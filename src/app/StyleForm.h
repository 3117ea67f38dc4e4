// The rules of the program's window base class and message dialogs that need no platform:
// colour blending and the geometry of the painted tab caption, the layout arithmetic of
// the message dialog, the dialog kinds and buttons, and the texts of the exception handler.
// The windows themselves are in win/StyleFormWin.h.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FormLayout.h"

// Colours here are plain 24-bit RGB values, red in the low byte; computed ones have a zero
// top byte.
using TRGB = uint32_t;

// 2R + 3G + B.
int32_t ColorBrightness(TRGB Color);
// Per channel (A * Pos + B * (Max - Pos)) div Max; A when Max is 0 or less.
TRGB BlendColors(TRGB A, TRGB B, int32_t Pos, int32_t Max);

// Whether the windows paint their own caption, re-checked at every window's construction
// and colour change; once off it stays off.
bool CheckCustomCaptions(bool Current, int32_t MajorVersion, int32_t MinorVersion, int32_t CaptionHeight,
                         int32_t ColorDepth);

// The caption bar's rectangle in window coordinates (Left, Top, Right, Bottom as edges).
struct TCaptionRectInput {
  TFormBorderStyle Style = TFormBorderStyle::bsSizeable;
  bool Minimized = false;
  int32_t WindowWidth = 0, WindowHeight = 0;
  int32_t SizeFrameX = 0, SizeFrameY = 0;    // the sizing frame
  int32_t FixedFrameX = 0, FixedFrameY = 0;  // the fixed dialog frame
  int32_t CaptionHeight = 0, SmallCaptionHeight = 0;
};
struct TEdges {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool operator==(const TEdges&) const = default;
};
TEdges CaptionRect(const TCaptionRectInput& In);

// The width of the tab that holds icon and text in a caption CaptionWidth wide.
int32_t CaptionTabWidth(int32_t TextWidth, bool HasIcon, int32_t CaptionWidth, int32_t WindowWidth);

struct TCaptionColors {
  TRGB Light = 0, Dark = 0;     // of the active or inactive caption
  TRGB Face = 0, FaceDark = 0;  // button face, and it half mixed with black
};
// Paints the caption background into Pixels (W x H, rows top-down): the tab in a gradient
// from Light at the top to Dark at the bottom, ending at the right in a staircase that
// rises to the left, trailed by small raised blocks, and the face gradient right of it.
void RenderCaptionBackground(std::span<TRGB> Pixels, int32_t W, int32_t H, int32_t TabWidth,
                             const TCaptionColors& Colors);

enum class TCaptionButton : uint8_t { Close, Maximize, Restore, Minimize, Help };
struct TCaptionButtonPlace {
  TCaptionButton Kind;
  TEdges Rect;
  bool Inactive;
};
struct TCaptionButtonInput {
  TFormBorderStyle Style = TFormBorderStyle::bsSizeable;
  TBorderIcons Icons = biSystemMenu | biMinimize | biMaximize;
  bool Maximized = false, Minimized = false;
  bool NoClose = false;           // the window class has the no-close style
  int32_t SmallButtonWidth = 0;   // the system's small caption-button width
  int32_t SmallIconWidth = 0;     // the system's small-icon width
  int32_t CaptionHeight = 0;
};
// The caption buttons from Rect's right edge leftwards; Rect.Right moves left of them.
std::vector<TCaptionButtonPlace> PlaceCaptionButtons(const TCaptionButtonInput& In, TEdges& Rect);

// Whether the caption shows the window's icon.
bool CaptionHasIcon(TFormBorderStyle Style, TBorderIcons Icons);

// Message dialogs.
enum class TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : uint8_t { mbYes, mbNo, mbYesToAll, mbNoToAll, mbAll, mbOK, mbAbort, mbRetry, mbIgnore, mbCancel, mbHelp };
inline constexpr int MsgDlgBtnCount = 11;
using TMsgDlgButtons = uint16_t;  // bit n for TMsgDlgBtn n
constexpr TMsgDlgButtons MsgButtons(std::initializer_list<TMsgDlgBtn> Buttons) {
  TMsgDlgButtons set = 0;
  for (TMsgDlgBtn b : Buttons) set = static_cast<TMsgDlgButtons>(set | (1u << b));
  return set;
}

// Resource-string ids of the dialog caption (0 for mtCustom: the application title) and of
// a button's caption; a button's modal result (0 for Help, which opens help instead).
int32_t MsgDlgCaptionId(TMsgDlgType Type);
int32_t MsgDlgButtonCaptionId(TMsgDlgBtn Button);
int32_t MsgDlgButtonResult(TMsgDlgBtn Button);
// Default: OK, else Yes, else Retry. Cancel: Cancel, else No, else OK. -1 for none.
int DefaultMsgDlgButton(TMsgDlgButtons Buttons);
int CancelMsgDlgButton(TMsgDlgButtons Buttons);
// A custom dialog's cancel button, 1-based, clamped to 1..Count (0 or less: the first).
int32_t ClampCancelNumber(int32_t CancelNumber, int32_t Count);
// The result of a custom dialog from its modal result: button n closes with -n.
int32_t CustomButtonResult(int32_t ModalResult);

struct TMessageDialogInput {
  int32_t CharWidth = 0, CharHeight = 0;  // average character width and height of the font
  int32_t TextWidth = 0, TextHeight = 0;  // the message, laid out in half the screen width
  bool HasIcon = false;
  std::vector<int32_t> CaptionWidths;     // each button's caption, left to right
};
struct TMessageDialogLayout {
  int32_t ClientWidth = 0, ClientHeight = 0;
  TBounds Icon, Text;
  int32_t ButtonWidth = 0, ButtonHeight = 0;
  std::vector<TBounds> Buttons;
};
TMessageDialogLayout LayoutMessageDialog(const TMessageDialogInput& In);

// The exception handler's texts.
// Appends "." when Text is not empty and its last byte sorts after ".".
std::string WithFullStop(std::string Text);

struct TAccessViolation {
  std::string Module;    // empty when none is known
  int32_t CodeAddress = 0;
  bool Read = true;      // else a write
  int32_t TargetAddress = 0;
};
// The reworded message of a memory access violation (before WithFullStop).
std::string AccessViolationText(const TAccessViolation& Fault);
