// Drawing: colours, fonts, pens and brushes that own their GDI objects, and a canvas over a
// device context it borrows (a window's, a printer's, or a TBitmap's for drawing off the
// screen).
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "Handles.h"

// A colour: 0x00BBGGRR, or a system colour (0x80000000 | COLOR_xxx), or clNone.
using TColor = int32_t;
inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000);
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                        clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                        clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                        clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor SystemColor(int Index) { return clSystemColor | Index; }
inline constexpr TColor clWindow = SystemColor(COLOR_WINDOW), clWindowText = SystemColor(COLOR_WINDOWTEXT),
                        clBtnFace = SystemColor(COLOR_BTNFACE), clBtnText = SystemColor(COLOR_BTNTEXT),
                        clBtnShadow = SystemColor(COLOR_BTNSHADOW), clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT),
                        clHighlight = SystemColor(COLOR_HIGHLIGHT), clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT),
                        clGrayText = SystemColor(COLOR_GRAYTEXT), clAppWorkSpace = SystemColor(COLOR_APPWORKSPACE),
                        clInfoBk = SystemColor(COLOR_INFOBK), clInfoText = SystemColor(COLOR_INFOTEXT);

// The RGB value of a colour (system colours looked up now).
COLORREF ColorToRGB(TColor Color);
// A colour by its name in form descriptions (clBtnFace, clNavy, ...).
bool IdentToColor(std::string_view Name, TColor& Color);

enum : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;
enum class TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

// A font description with its GDI font made on demand. OnChange runs after every change.
class TFont {
public:
  TFont();
  TFont(const TFont& Other) { Assign(Other); }
  TFont& operator=(const TFont& Other) {
    Assign(Other);
    return *this;
  }
  void Assign(const TFont& Other);  // takes every attribute (not OnChange)
  void AssignLogFont(const LOGFONTA& Font);

  const std::string& Name() const { return name_; }
  void SetName(const std::string& Name);
  // Height in pixels; negative values give the character height (as LOGFONT).
  int32_t Height() const { return height_; }
  void SetHeight(int32_t Height);
  int32_t Size() const;  // points at the screen's resolution
  void SetSize(int32_t Points);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles Style);
  TColor Color() const { return color_; }
  void SetColor(TColor Color);
  uint8_t Charset() const { return charset_; }
  void SetCharset(uint8_t Charset);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch Pitch);

  HFONT Handle() const;
  std::function<void()> OnChange;

private:
  void Changed();
  std::string name_;
  int32_t height_;
  TFontStyles style_ = 0;
  TColor color_ = clWindowText;
  uint8_t charset_ = DEFAULT_CHARSET;
  TFontPitch pitch_ = TFontPitch::fpDefault;
  mutable TFontHandle handle_;
};

enum class TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TPenMode : uint8_t { pmCopy, pmNot, pmXor, pmMerge, pmMask, pmNotXor };

class TPen {
public:
  TColor Color() const { return color_; }
  void SetColor(TColor Color);
  int32_t Width() const { return width_; }
  void SetWidth(int32_t Width);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle Style);
  TPenMode Mode = TPenMode::pmCopy;  // applied at each drawing call
  HPEN Handle() const;

private:
  TColor color_ = clBlack;
  int32_t width_ = 1;
  TPenStyle style_ = TPenStyle::psSolid;
  mutable TPenHandle handle_;
};

enum class TBrushStyle : uint8_t {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};

class TBrush {
public:
  TColor Color() const { return color_; }
  void SetColor(TColor Color);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle Style);
  bool Hatched() const { return style_ >= TBrushStyle::bsHorizontal; }
  HBRUSH Handle() const;  // the stock null brush for bsClear

private:
  TColor color_ = clWhite;
  TBrushStyle style_ = TBrushStyle::bsSolid;
  mutable TBrushHandle handle_;
};

// Drawing on a device context the canvas borrows. Each call selects the pen, brush and
// font it needs and puts the context's own objects back before it returns, so pens and
// brushes can change (and free their old GDI objects) at any time. Hatched brushes fill
// transparently: the gaps between the lines keep what was there.
class TCanvas {
public:
  TCanvas() = default;
  explicit TCanvas(HDC DC) : dc_(DC) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  HDC Handle() const { return dc_; }
  void SetHandle(HDC DC) { dc_ = DC; }

  TPen Pen;
  TBrush Brush;
  TFont Font;
  DWORD CopyMode = SRCCOPY;

  void MoveTo(int32_t X, int32_t Y);
  void LineTo(int32_t X, int32_t Y);
  POINT PenPos() const;
  void Rectangle(const RECT& R);       // pen outline, brush interior
  void FillRect(const RECT& R);        // brush only
  void FrameRect(const RECT& R);       // one-pixel frame in the brush colour
  void Ellipse(const RECT& R);
  void Polygon(std::span<const POINT> Points);
  void Polyline(std::span<const POINT> Points);
  void TextOut(int32_t X, int32_t Y, std::string_view Text);
  // Text clipped to R, drawn at (X, Y).
  void TextRect(const RECT& R, int32_t X, int32_t Y, std::string_view Text);
  SIZE TextExtent(std::string_view Text);
  int32_t TextWidth(std::string_view Text) { return TextExtent(Text).cx; }
  int32_t TextHeight(std::string_view Text) { return TextExtent(Text).cy; }
  // Block transfer from Source's rectangle into Dest (stretched when sizes differ).
  void CopyRect(const RECT& Dest, TCanvas& Source, const RECT& SourceRect);
  void CopyRect(const RECT& Dest, HDC Source, const RECT& SourceRect);
  TColor Pixel(int32_t X, int32_t Y);
  void SetPixel(int32_t X, int32_t Y, TColor Color);
  RECT ClipRect() const;

private:
  enum : uint8_t { NeedPen = 1, NeedBrush = 2, NeedFont = 4 };
  // The objects one call needs, selected for its duration.
  class TSelection {
  public:
    TSelection(TCanvas& Canvas, uint8_t What);
    ~TSelection();
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;

  private:
    HDC dc_;
    HGDIOBJ pen_ = nullptr, brush_ = nullptr, font_ = nullptr;
  };
  TSelection Select(uint8_t What) { return TSelection(*this, What); }
  void TextColors();  // after the font is selected
  HDC dc_ = nullptr;
};

// A raised or lowered edge Width pixels wide inside R, which shrinks by it.
void DrawBevel(TCanvas& Canvas, RECT& R, TColor TopLeft, TColor BottomRight, int32_t Width);
