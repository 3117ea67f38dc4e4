// The common controls the windows use: track bars, up-down buttons, status bars, tool
// bars with their buttons and image lists, speed buttons with glyphs, scroll boxes and a
// rich-text box.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "Actions.h"
#include "Controls.h"
#include "Forms.h"

enum class TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
enum class TTickStyle : uint8_t { tsNone, tsAuto, tsManual };

class TTrackBar : public TControl {
public:
  TTrackBar();
  int32_t Min() const { return min_; }
  int32_t Max() const { return max_; }
  void SetRange(int32_t AMin, int32_t AMax);
  int32_t Position() const { return position_; }
  // OnChange runs when the position changes, by the user or by code.
  void SetPosition(int32_t Value);
  int32_t PageSize = 2;
  int32_t LineSize = 1;
  int32_t Frequency = 1;
  TTrackBarOrientation Orientation = TTrackBarOrientation::trHorizontal;
  TTickStyle TickStyle = TTickStyle::tsAuto;
  TNotifyEvent OnChange;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void CreateParams(TCreateParams& P) override;
  void InitWnd() override;
  void ScrollReflected(WORD Code, WORD Position) override;

private:
  int32_t min_ = 0, max_ = 10, position_ = 0;
};

enum class TUDBtnType : uint8_t { btNext, btPrev };
using TUDClickEvent = std::function<void(TComponent& Sender, TUDBtnType Button)>;
using TUDChangingEvent = std::function<void(TComponent& Sender, bool& AllowChange)>;

// Up-down arrows, optionally beside an edit (Associate) whose number they step.
class TUpDown : public TControl {
public:
  TUpDown();
  int32_t Min = 0, Max = 100, Increment = 1;
  bool Wrap = false;
  bool Thousands = true;
  bool Vertical = true;
  int32_t Position();
  void SetPosition(int32_t Value);
  TControl* Associate() const { return associate_; }
  void SetAssociate(TControl* Value);
  TUDClickEvent OnClick;
  TUDChangingEvent OnChanging;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void CreateParams(TCreateParams& P) override;
  void InitWnd() override;
  void NotifyReflected(NMHDR& Header, LRESULT& Result) override;
  void ScrollReflected(WORD Code, WORD Position) override;
  void Notification(TComponent& Gone) override;

private:
  int32_t position_ = 0;
  TControl* associate_ = nullptr;
};

enum class TStatusPanelBevel : uint8_t { pbLowered, pbNone, pbRaised };
class TStatusBar;

class TStatusPanel : public TComponent {
public:
  const std::string& Text() const { return text_; }
  void SetText(const std::string& Value);
  int32_t Width() const { return width_; }
  void SetWidth(int32_t Value);
  TStatusPanelBevel Bevel = TStatusPanelBevel::pbLowered;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

private:
  friend class TStatusBar;
  TStatusBar* bar_ = nullptr;
  std::string text_;
  int32_t width_ = 50;
};

class TStatusBar : public TControl {
public:
  TStatusBar();
  ~TStatusBar() override;
  size_t PanelCount() const { return panels_.size(); }
  TStatusPanel& Panels(size_t Index) const { return *panels_.at(Index); }
  // Adds a panel owned by the bar's owner (or the bar).
  TStatusPanel& AddPanel(int32_t Width);
  bool SizeGrip = true;
  void AddChild(TFormReader& Reader, TComponent& Child, const TFormObject& Description) override;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void CreateParams(TCreateParams& P) override;
  void InitWnd() override;
  void Notification(TComponent& Gone) override;

private:
  friend class TStatusPanel;
  void AttachPanel(TStatusPanel& Panel);
  void UpdateParts();
  void UpdateText(const TStatusPanel& Panel);
  std::vector<TStatusPanel*> panels_;
};

// Images of equal size cut from one bitmap resource, for tool bars.
class TImageList : public TComponent {
public:
  int32_t Width = 16, Height = 16;
  // A bitmap resource of the program whose left-top colour is transparent.
  std::string ResourceName;
  HIMAGELIST Handle();
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

private:
  TImageListHandle handle_;
};

enum class TToolButtonStyle : uint8_t { tbsButton, tbsCheck, tbsSeparator, tbsDivider };
class TToolBar;

class TToolButton : public TComponent, public TActionClient {
public:
  TToolButtonStyle Style = TToolButtonStyle::tbsButton;
  int32_t ImageIndex = -1;
  bool Grouped = false;
  std::string Hint;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  bool Down() const { return down_; }
  void SetDown(bool Value);
  void SetAction(TAction* Value) { LinkAction(*this, Value); }
  TNotifyEvent OnClick;
  void Click();
  void ActionChanged(TAction& Action) override;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void Notification(TComponent& Gone) override;

private:
  friend class TToolBar;
  TToolBar* bar_ = nullptr;
  int32_t id_ = 0;
  bool enabled_ = true, down_ = false;
};

class TToolBar : public TControl {
public:
  TToolBar();
  ~TToolBar() override;
  bool Flat = true;
  int32_t ButtonWidth = 23, ButtonHeight = 22;
  TImageList* Images = nullptr;
  size_t ButtonCount() const { return buttons_.size(); }
  TToolButton& Buttons(size_t Index) const { return *buttons_.at(Index); }
  void AddButton(TToolButton& Button);
  void AddChild(TFormReader& Reader, TComponent& Child, const TFormObject& Description) override;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;
  std::string MouseHint(POINT P) override;

protected:
  void CreateParams(TCreateParams& P) override;
  void InitWnd() override;
  void CommandReflected(WORD Id, WORD Code) override;
  bool ForeignNotify(NMHDR& Header, LRESULT& Result) override;
  void Notification(TComponent& Gone) override;

private:
  friend class TToolButton;
  void InsertButton(TToolButton& Button);
  void UpdateState(TToolButton& Button);
  TToolButton* ButtonById(int32_t Id);
  std::vector<TToolButton*> buttons_;
  int32_t nextId_ = 1;
  std::vector<std::string> tips_;  // kept while the tool tip shows the text
};

// A flat button with a glyph (a bitmap resource whose left-bottom colour is transparent)
// that never takes the focus. Buttons with the same GroupIndex (not 0) and parent form a
// group: one of them stays down.
class TSpeedButton : public TCustomControl {
public:
  TSpeedButton();
  bool Flat = false;
  int32_t GroupIndex = 0;
  bool AllowAllUp = false;
  bool Down() const { return down_; }
  void SetDown(bool Value);
  void SetGlyph(const std::string& ResourceName);
  void Click() override;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;
  void WndProc(TMessage& M) override;

protected:
  void CreateParams(TCreateParams& P) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

private:
  TBitmapHandle glyph_;
  bool down_ = false, pressed_ = false, hot_ = false;
};

// A container that scrolls its children; the range follows their extent.
class TScrollBox : public TScrollingControl {
public:
  TScrollBox();
  bool BorderSingle = true;
  // Sets the scroll ranges to the children's extent.
  void RecalcRange();
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;
  void WndProc(TMessage& M) override;

protected:
  void CreateParams(TCreateParams& P) override;
  void Resize() override;
};

enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TRichEdit : public TControl {
public:
  TRichEdit();
  bool ReadOnly = false;
  bool WordWrap = true;
  bool PlainText = false;
  TScrollStyle ScrollBars = TScrollStyle::ssNone;
  // The text's lines (joined with CR LF in the window).
  void SetLines(const std::vector<std::string>& Lines);
  std::vector<std::string> Lines();
  void SetSelection(int32_t Start, int32_t Length);
  // Sets the selected text bold or not.
  void SetSelBold(bool Bold);
  bool SelBold();
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void CreateParams(TCreateParams& P) override;
  void InitWnd() override;
};
