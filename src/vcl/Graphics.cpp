#include "Graphics.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Exceptions.h"

COLORREF ColorToRGB(TColor Color) {
  if (Color & clSystemColor) return GetSysColor(Color & 0xFF);
  if (Color == clNone) return 0;
  return static_cast<COLORREF>(Color) & 0xFFFFFF;
}

namespace {

struct TColorName {
  const char* Name;
  TColor Color;
};

constexpr TColorName ColorNames[] = {
    {"clBlack", clBlack},   {"clMaroon", clMaroon},  {"clGreen", clGreen},     {"clOlive", clOlive},
    {"clNavy", clNavy},     {"clPurple", clPurple},  {"clTeal", clTeal},       {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed},        {"clLime", clLime},       {"clYellow", clYellow},
    {"clBlue", clBlue},     {"clFuchsia", clFuchsia}, {"clAqua", clAqua},      {"clWhite", clWhite},
    {"clNone", clNone},
    {"clScrollBar", SystemColor(COLOR_SCROLLBAR)}, {"clBackground", SystemColor(COLOR_BACKGROUND)},
    {"clActiveCaption", SystemColor(COLOR_ACTIVECAPTION)}, {"clInactiveCaption", SystemColor(COLOR_INACTIVECAPTION)},
    {"clMenu", SystemColor(COLOR_MENU)}, {"clWindow", clWindow}, {"clWindowFrame", SystemColor(COLOR_WINDOWFRAME)},
    {"clMenuText", SystemColor(COLOR_MENUTEXT)}, {"clWindowText", clWindowText},
    {"clCaptionText", SystemColor(COLOR_CAPTIONTEXT)}, {"clActiveBorder", SystemColor(COLOR_ACTIVEBORDER)},
    {"clInactiveBorder", SystemColor(COLOR_INACTIVEBORDER)}, {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText}, {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText}, {"clBtnText", clBtnText},
    {"clInactiveCaptionText", SystemColor(COLOR_INACTIVECAPTIONTEXT)}, {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", SystemColor(COLOR_3DDKSHADOW)}, {"cl3DLight", SystemColor(COLOR_3DLIGHT)},
    {"clInfoText", clInfoText}, {"clInfoBk", clInfoBk},
};

int ScreenPixelsPerInch() {
  TWindowDC screen(nullptr);
  return GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

}  // namespace

bool IdentToColor(std::string_view Name, TColor& Color) {
  for (const TColorName& c : ColorNames)
    if (Name == c.Name) {
      Color = c.Color;
      return true;
    }
  return false;
}

// Fonts.

TFont::TFont() : name_("MS Sans Serif"), height_(-11) {}

void TFont::Assign(const TFont& Other) {
  name_ = Other.name_;
  height_ = Other.height_;
  style_ = Other.style_;
  color_ = Other.color_;
  charset_ = Other.charset_;
  pitch_ = Other.pitch_;
  Changed();
}

void TFont::AssignLogFont(const LOGFONTA& F) {
  name_ = F.lfFaceName;
  height_ = F.lfHeight;
  style_ = static_cast<TFontStyles>((F.lfWeight >= FW_BOLD ? fsBold : 0) | (F.lfItalic == 1 ? fsItalic : 0) |
                                    (F.lfUnderline == 1 ? fsUnderline : 0) | (F.lfStrikeOut == 1 ? fsStrikeOut : 0));
  charset_ = F.lfCharSet;
  int pitch = F.lfPitchAndFamily & 3;
  pitch_ = pitch == FIXED_PITCH ? TFontPitch::fpFixed : pitch == VARIABLE_PITCH ? TFontPitch::fpVariable : TFontPitch::fpDefault;
  Changed();
}

void TFont::SetName(const std::string& Name) {
  if (Name == name_) return;
  name_ = Name;
  Changed();
}
void TFont::SetHeight(int32_t Height) {
  if (Height == height_) return;
  height_ = Height;
  Changed();
}
int32_t TFont::Size() const { return -MulDiv(height_, 72, ScreenPixelsPerInch()); }
void TFont::SetSize(int32_t Points) { SetHeight(-MulDiv(Points, ScreenPixelsPerInch(), 72)); }
void TFont::SetStyle(TFontStyles Style) {
  if (Style == style_) return;
  style_ = Style;
  Changed();
}
void TFont::SetColor(TColor Color) {
  if (Color == color_) return;
  color_ = Color;
  if (OnChange) OnChange();  // the GDI font stays
}
void TFont::SetCharset(uint8_t Charset) {
  if (Charset == charset_) return;
  charset_ = Charset;
  Changed();
}
void TFont::SetPitch(TFontPitch Pitch) {
  if (Pitch == pitch_) return;
  pitch_ = Pitch;
  Changed();
}

void TFont::Changed() {
  handle_.Reset();
  if (OnChange) OnChange();
}

HFONT TFont::Handle() const {
  if (!handle_) {
    LOGFONTA f{};
    f.lfHeight = height_;
    f.lfWeight = style_ & fsBold ? FW_BOLD : FW_NORMAL;
    f.lfItalic = style_ & fsItalic ? 1 : 0;
    f.lfUnderline = style_ & fsUnderline ? 1 : 0;
    f.lfStrikeOut = style_ & fsStrikeOut ? 1 : 0;
    f.lfCharSet = charset_;
    f.lfOutPrecision = OUT_DEFAULT_PRECIS;
    f.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    f.lfQuality = DEFAULT_QUALITY;
    f.lfPitchAndFamily = static_cast<BYTE>(pitch_ == TFontPitch::fpFixed ? FIXED_PITCH
                                           : pitch_ == TFontPitch::fpVariable ? VARIABLE_PITCH
                                                                              : DEFAULT_PITCH);
    std::strncpy(f.lfFaceName, name_.c_str(), LF_FACESIZE - 1);
    handle_.Reset(CreateFontIndirectA(&f));
    if (!handle_) handle_.Reset(static_cast<HFONT>(nullptr));
  }
  return handle_ ? handle_.Get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Pens and brushes.

void TPen::SetColor(TColor Color) {
  if (Color != color_) handle_.Reset();
  color_ = Color;
}
void TPen::SetWidth(int32_t Width) {
  if (Width != width_) handle_.Reset();
  width_ = std::max(Width, 0);
}
void TPen::SetStyle(TPenStyle Style) {
  if (Style != style_) handle_.Reset();
  style_ = Style;
}

HPEN TPen::Handle() const {
  if (!handle_) {
    static constexpr int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    handle_.Reset(CreatePen(styles[static_cast<int>(style_)], width_, ColorToRGB(color_)));
  }
  return handle_.Get();
}

void TBrush::SetColor(TColor Color) {
  if (Color != color_) handle_.Reset();
  color_ = Color;
}
void TBrush::SetStyle(TBrushStyle Style) {
  if (Style != style_) handle_.Reset();
  style_ = Style;
}

HBRUSH TBrush::Handle() const {
  if (style_ == TBrushStyle::bsClear) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  if (!handle_) {
    static constexpr int hatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
    COLORREF c = ColorToRGB(color_);
    handle_.Reset(Hatched() ? CreateHatchBrush(hatches[static_cast<int>(style_) - static_cast<int>(TBrushStyle::bsHorizontal)], c)
                            : CreateSolidBrush(c));
  }
  return handle_.Get();
}

// The canvas.

TCanvas::TSelection::TSelection(TCanvas& C, uint8_t What) : dc_(C.dc_) {
  if (!dc_) throw Exception("Canvas does not allow drawing");
  if (What & NeedPen) {
    pen_ = SelectObject(dc_, C.Pen.Handle());
    static constexpr int rops[] = {R2_COPYPEN, R2_NOT, R2_XORPEN, R2_MERGEPEN, R2_MASKPEN, R2_NOTXORPEN};
    SetROP2(dc_, rops[static_cast<int>(C.Pen.Mode)]);
  }
  if (What & NeedBrush) {
    brush_ = SelectObject(dc_, C.Brush.Handle());
    SetBkMode(dc_, TRANSPARENT);  // hatched brushes keep the background between their lines
  }
  if (What & NeedFont) font_ = SelectObject(dc_, C.Font.Handle());
}

TCanvas::TSelection::~TSelection() {
  if (pen_) SelectObject(dc_, pen_);
  if (brush_) SelectObject(dc_, brush_);
  if (font_) SelectObject(dc_, font_);
}

void TCanvas::TextColors() {
  SetTextColor(dc_, ColorToRGB(Font.Color()));
  if (Brush.Style() == TBrushStyle::bsClear) {
    SetBkMode(dc_, TRANSPARENT);
  } else {
    SetBkMode(dc_, OPAQUE);
    SetBkColor(dc_, ColorToRGB(Brush.Color()));
  }
}

void TCanvas::MoveTo(int32_t X, int32_t Y) {
  auto s = Select(0);
  MoveToEx(dc_, X, Y, nullptr);
}
void TCanvas::LineTo(int32_t X, int32_t Y) {
  auto s = Select(NeedPen);
  ::LineTo(dc_, X, Y);
}
POINT TCanvas::PenPos() const {
  POINT p{};
  if (dc_) GetCurrentPositionEx(dc_, &p);
  return p;
}
void TCanvas::Rectangle(const RECT& R) {
  auto s = Select(NeedPen | NeedBrush);
  ::Rectangle(dc_, R.left, R.top, R.right, R.bottom);
}
void TCanvas::FillRect(const RECT& R) {
  auto s = Select(NeedBrush);
  ::FillRect(dc_, &R, Brush.Handle());
}
void TCanvas::FrameRect(const RECT& R) {
  auto s = Select(NeedBrush);
  ::FrameRect(dc_, &R, Brush.Handle());
}
void TCanvas::Ellipse(const RECT& R) {
  auto s = Select(NeedPen | NeedBrush);
  ::Ellipse(dc_, R.left, R.top, R.right, R.bottom);
}
void TCanvas::Polygon(std::span<const POINT> Points) {
  auto s = Select(NeedPen | NeedBrush);
  ::Polygon(dc_, Points.data(), static_cast<int>(Points.size()));
}
void TCanvas::Polyline(std::span<const POINT> Points) {
  auto s = Select(NeedPen);
  ::Polyline(dc_, Points.data(), static_cast<int>(Points.size()));
}
void TCanvas::TextOut(int32_t X, int32_t Y, std::string_view Text) {
  auto s = Select(NeedFont);
  TextColors();
  ::TextOutA(dc_, X, Y, Text.data(), static_cast<int>(Text.size()));
}
void TCanvas::TextRect(const RECT& R, int32_t X, int32_t Y, std::string_view Text) {
  auto s = Select(NeedFont);
  TextColors();
  UINT opaque = Brush.Style() == TBrushStyle::bsClear ? 0 : ETO_OPAQUE;
  ExtTextOutA(dc_, X, Y, ETO_CLIPPED | opaque, &R, Text.data(), static_cast<UINT>(Text.size()), nullptr);
}
SIZE TCanvas::TextExtent(std::string_view Text) {
  auto s = Select(NeedFont);
  SIZE size{};
  GetTextExtentPoint32A(dc_, Text.data(), static_cast<int>(Text.size()), &size);
  return size;
}
void TCanvas::CopyRect(const RECT& Dest, TCanvas& Source, const RECT& SourceRect) {
  CopyRect(Dest, Source.Handle(), SourceRect);
}
void TCanvas::CopyRect(const RECT& Dest, HDC Source, const RECT& S) {
  auto s = Select(0);
  int dw = Dest.right - Dest.left, dh = Dest.bottom - Dest.top;
  int sw = S.right - S.left, sh = S.bottom - S.top;
  if (dw == sw && dh == sh)
    BitBlt(dc_, Dest.left, Dest.top, dw, dh, Source, S.left, S.top, CopyMode);
  else
    StretchBlt(dc_, Dest.left, Dest.top, dw, dh, Source, S.left, S.top, sw, sh, CopyMode);
}
TColor TCanvas::Pixel(int32_t X, int32_t Y) {
  auto s = Select(0);
  COLORREF c = GetPixel(dc_, X, Y);
  return c == CLR_INVALID ? clNone : static_cast<TColor>(c);
}
void TCanvas::SetPixel(int32_t X, int32_t Y, TColor Color) {
  auto s = Select(0);
  ::SetPixelV(dc_, X, Y, ColorToRGB(Color));
}
RECT TCanvas::ClipRect() const {
  RECT r{};
  if (dc_) GetClipBox(dc_, &r);
  return r;
}

void DrawBevel(TCanvas& Canvas, RECT& R, TColor TopLeft, TColor BottomRight, int32_t Width) {
  HDC dc = Canvas.Handle();
  TBrushHandle light(CreateSolidBrush(ColorToRGB(TopLeft)));
  TBrushHandle dark(CreateSolidBrush(ColorToRGB(BottomRight)));
  for (int32_t i = 0; i < Width && R.right > R.left && R.bottom > R.top; ++i) {
    RECT top{R.left, R.top, R.right - 1, R.top + 1}, left{R.left, R.top, R.left + 1, R.bottom - 1};
    RECT bottom{R.left, R.bottom - 1, R.right, R.bottom}, right{R.right - 1, R.top, R.right, R.bottom};
    ::FillRect(dc, &top, light.Get());
    ::FillRect(dc, &left, light.Get());
    ::FillRect(dc, &bottom, dark.Get());
    ::FillRect(dc, &right, dark.Get());
    InflateRect(&R, -1, -1);
  }
}
