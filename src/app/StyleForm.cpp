#include "StyleForm.h"

#include <algorithm>
#include <cstdlib>

#include "ResStrings.h"

namespace {

int32_t Channel(TRGB c, int shift) { return static_cast<int32_t>((c >> shift) & 0xFF); }

// n * Unit / Per to the nearest integer, halves to even (the dialog-unit conversion).
int32_t DialogUnits(int32_t n, int32_t Unit, int32_t Per) {
  int64_t num = static_cast<int64_t>(n) * Unit;
  int64_t q = num / Per, r = num % Per;
  if (r < 0) {
    r += Per;
    --q;
  }
  if (2 * r > Per || (2 * r == Per && (q & 1))) ++q;
  return static_cast<int32_t>(q);
}

}  // namespace

int32_t ColorBrightness(TRGB Color) { return 2 * Channel(Color, 0) + 3 * Channel(Color, 8) + Channel(Color, 16); }

TRGB BlendColors(TRGB A, TRGB B, int32_t Pos, int32_t Max) {
  if (Max <= 0) return A & 0xFFFFFF;
  TRGB out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int64_t v = (static_cast<int64_t>(Channel(A, shift)) * Pos + static_cast<int64_t>(Channel(B, shift)) * (Max - Pos)) / Max;
    out |= static_cast<TRGB>(std::clamp<int64_t>(v, 0, 255)) << shift;
  }
  return out;
}

bool CheckCustomCaptions(bool Current, int32_t MajorVersion, int32_t MinorVersion, int32_t CaptionHeight,
                         int32_t ColorDepth) {
  if (!Current) return false;
  // Versions compare as pairs: 6.0 and 10.0 are later than 5.1.
  bool themedVersion = MajorVersion > 5 || (MajorVersion == 5 && MinorVersion >= 1);
  if (themedVersion && CaptionHeight > 20) return false;
  return ColorDepth > 4;
}

TEdges CaptionRect(const TCaptionRectInput& In) {
  using enum TFormBorderStyle;
  if (In.Style == bsNone) return {};
  TEdges r{0, 0, In.WindowWidth, In.WindowHeight};
  bool sizing = (In.Style == bsSizeable || In.Style == bsSizeToolWin) && !In.Minimized;
  int32_t fx = sizing ? In.SizeFrameX : In.FixedFrameX;
  int32_t fy = sizing ? In.SizeFrameY : In.FixedFrameY;
  r.Left += fx;
  r.Right -= fx;
  r.Top += fy;
  r.Bottom = r.Top + (IsToolWindowStyle(In.Style) ? In.SmallCaptionHeight : In.CaptionHeight) - 1;
  return r;
}

int32_t CaptionTabWidth(int32_t TextWidth, bool HasIcon, int32_t CaptionWidth, int32_t WindowWidth) {
  int32_t t = TextWidth + 21 + (HasIcon ? 19 : 0);
  if (t <= CaptionWidth - 60) return std::max(t, CaptionWidth / 3);
  return WindowWidth;
}

void RenderCaptionBackground(std::span<TRGB> Pixels, int32_t W, int32_t H, int32_t TabWidth,
                             const TCaptionColors& C) {
  if (W <= 0 || H <= 0 || Pixels.size() < static_cast<size_t>(W) * static_cast<size_t>(H)) return;
  // Drawing clipped to the bitmap, as the device context clips it.
  auto pixel = [&](int32_t x, int32_t y, TRGB c) {
    if (x >= 0 && x < W && y >= 0 && y < H) Pixels[static_cast<size_t>(y) * W + x] = c;
  };
  auto hline = [&](int32_t x0, int32_t x1, int32_t y, TRGB c) {  // x0 .. x1 - 1
    for (int32_t x = std::max(x0, 0); x < std::min(x1, W); ++x) pixel(x, y, c);
  };
  auto bevelBox = [&](int32_t x0, int32_t y0, int32_t s, TRGB fill) {
    for (int32_t y = y0; y < y0 + s; ++y)
      for (int32_t x = x0; x < x0 + s; ++x) {
        bool dark = x == x0 + s - 1 || y == y0 + s - 1;
        bool light = x == x0 || y == y0;
        pixel(x, y, dark ? C.Dark : light ? C.Light : fill);
      }
  };

  const int32_t step = H / 4 + 1;
  const int32_t steps = H / step + 1;
  int32_t x = H + TabWidth;
  for (int32_t i = 1; i <= steps; ++i) {
    int32_t y0 = H - i * step;
    for (int32_t y = std::max(0, y0); y < y0 + step; ++y) {
      hline(0, x, y, BlendColors(C.Dark, C.Light, y, H - 1));
      hline(x, W, y, BlendColors(C.FaceDark, C.Face, y, H - 1));
    }
    hline(x - step - 1, x - 1, y0, C.Light);  // the tread
    for (int32_t y = y0; y < y0 + step; ++y) pixel(x - 1, y, C.Dark);  // the riser
    if (y0 > 0) {
      TRGB fill = BlendColors(C.Dark, C.Light, y0 + step / 2, H - 1);
      bevelBox(x + step, y0, step, fill);
      if (i == 1) bevelBox(x + 3 * step, y0, step, fill);
    }
    x -= step;
  }
}

bool CaptionHasIcon(TFormBorderStyle Style, TBorderIcons Icons) {
  return (Icons & biSystemMenu) && (Style == TFormBorderStyle::bsSingle || Style == TFormBorderStyle::bsSizeable);
}

std::vector<TCaptionButtonPlace> PlaceCaptionButtons(const TCaptionButtonInput& In, TEdges& Rect) {
  using enum TFormBorderStyle;
  std::vector<TCaptionButtonPlace> out;
  const int32_t top = Rect.Top + 2, bottom = Rect.Bottom - 2;
  // Each button stands at the shrunk rectangle's right edge, 2 pixels inside Rect.
  auto place = [&](TCaptionButton kind, int32_t width, bool inactive) {
    int32_t right = Rect.Right - 2;
    out.push_back({kind, {right - width, top, right, bottom}, inactive});
  };
  if (IsToolWindowStyle(In.Style)) {
    int32_t width = In.SmallButtonWidth - 2;
    place(TCaptionButton::Close, width, In.NoClose);
    Rect.Right = out.back().Rect.Left - 5;
    return out;
  }
  int32_t b = In.SmallIconWidth - 2;
  if ((b & 1) != (In.CaptionHeight & 1)) ++b;
  if (In.Icons & biSystemMenu) {
    place(TCaptionButton::Close, b + 2, In.NoClose);
    Rect.Right -= b + 4;
  }
  bool framed = In.Style == bsSingle || In.Style == bsSizeable;
  bool minMax = In.Icons & (biMinimize | biMaximize);
  if (framed && minMax) {
    place(In.Maximized ? TCaptionButton::Restore : TCaptionButton::Maximize, b + 2, !(In.Icons & biMaximize));
    Rect.Right -= b + 2;
    place(In.Minimized ? TCaptionButton::Restore : TCaptionButton::Minimize, b + 2, !(In.Icons & biMinimize));
    Rect.Right -= b + 2;
  }
  if ((In.Icons & biHelp) && (In.Style == bsDialog || (framed && !minMax))) {
    place(TCaptionButton::Help, b + 2, false);
    Rect.Right -= b + 2;
  }
  Rect.Right -= 3;
  return out;
}

int32_t MsgDlgCaptionId(TMsgDlgType Type) {
  switch (Type) {
    case TMsgDlgType::mtWarning: return SMsgDlgWarning;
    case TMsgDlgType::mtError: return SMsgDlgError;
    case TMsgDlgType::mtInformation: return SMsgDlgInformation;
    case TMsgDlgType::mtConfirmation: return SMsgDlgConfirm;
    case TMsgDlgType::mtCustom: return 0;
  }
  return 0;
}

int32_t MsgDlgButtonCaptionId(TMsgDlgBtn Button) {
  static constexpr int32_t ids[MsgDlgBtnCount] = {SMsgDlgYes,   SMsgDlgNo,    SMsgDlgYesToAll, SMsgDlgNoToAll,
                                                  SMsgDlgAll,   SMsgDlgOK,    SMsgDlgAbort,    SMsgDlgRetry,
                                                  SMsgDlgIgnore, SMsgDlgCancel, SMsgDlgHelp};
  return ids[Button];
}

int32_t MsgDlgButtonResult(TMsgDlgBtn Button) {
  static constexpr int32_t results[MsgDlgBtnCount] = {6, 7, 10, 9, 8, 1, 3, 4, 5, 2, 0};
  return results[Button];
}

int DefaultMsgDlgButton(TMsgDlgButtons Buttons) {
  for (TMsgDlgBtn b : {mbOK, mbYes, mbRetry})
    if (Buttons & (1u << b)) return b;
  return -1;
}

int CancelMsgDlgButton(TMsgDlgButtons Buttons) {
  for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
    if (Buttons & (1u << b)) return b;
  return -1;
}

int32_t ClampCancelNumber(int32_t CancelNumber, int32_t Count) { return std::clamp(CancelNumber, 1, std::max(1, Count)); }

int32_t CustomButtonResult(int32_t ModalResult) { return ModalResult < 0 ? -ModalResult : 0; }

TMessageDialogLayout LayoutMessageDialog(const TMessageDialogInput& In) {
  auto h = [&](int32_t n) { return DialogUnits(n, In.CharWidth, 4); };
  auto v = [&](int32_t n) { return DialogUnits(n, In.CharHeight, 8); };
  const int32_t hMargin = h(8), vMargin = v(8), hSpacing = h(10), vSpacing = v(10);
  const int32_t buttonSpacing = h(4);

  TMessageDialogLayout out;
  out.ButtonWidth = h(50);
  for (int32_t w : In.CaptionWidths) out.ButtonWidth = std::max(out.ButtonWidth, w + 8);
  out.ButtonHeight = v(14);

  int32_t iconTextWidth = In.TextWidth, iconTextHeight = In.TextHeight;
  if (In.HasIcon) {
    iconTextWidth += 32 + hSpacing;
    iconTextHeight = std::max(iconTextHeight, 32);
  }
  const int32_t count = static_cast<int32_t>(In.CaptionWidths.size());
  const int32_t groupWidth = count > 0 ? count * out.ButtonWidth + (count - 1) * buttonSpacing : 0;
  out.ClientWidth = std::max(iconTextWidth, groupWidth) + 2 * hMargin;
  out.ClientHeight = iconTextHeight + out.ButtonHeight + vSpacing + 2 * vMargin;

  if (In.HasIcon) out.Icon = {hMargin, vMargin, 32, 32};
  out.Text = {iconTextWidth - In.TextWidth + hMargin, vMargin, In.TextWidth, In.TextHeight};
  int32_t x = (out.ClientWidth - groupWidth) / 2;
  const int32_t y = iconTextHeight + vMargin + vSpacing;
  for (int32_t i = 0; i < count; ++i) {
    out.Buttons.push_back({x, y, out.ButtonWidth, out.ButtonHeight});
    x += out.ButtonWidth + buttonSpacing;
  }
  return out;
}

std::string WithFullStop(std::string Text) {
  if (!Text.empty() && static_cast<unsigned char>(Text.back()) > static_cast<unsigned char>('.')) Text += '.';
  return Text;
}

std::string AccessViolationText(const TAccessViolation& Fault) {
  // Addresses near zero come from nil pointers (and offsets into what they point at).
  auto isNil = [](int32_t a) { return std::llabs(static_cast<long long>(a)) < 1024; };
  std::string text = LoadResString(SInvalidMemoryAccess);
  if (!Fault.Module.empty()) text += LoadResString(SInModule) + Fault.Module + "'";
  std::string kind = LoadResString(Fault.Read ? SMemoryRead : SMemoryWrite);
  if (isNil(Fault.CodeAddress)) return text + ". " + LoadResString(SNilMethodCall);
  if (isNil(Fault.TargetAddress)) return text + ". " + kind + LoadResString(SOfNilPointer);
  return text + ": " + kind;
}
