// The standard controls: buttons, check boxes, radio buttons and groups, group boxes,
// labels, edits, list and combo boxes. Each is the system's window class, subclassed, with
// its state kept by the object so that it can be set before the window exists.
#pragma once
#include <string>
#include <vector>

#include "Actions.h"
#include "Controls.h"
#include "Forms.h"

enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

// Push buttons, check boxes and radio buttons: the BUTTON class with its click.
class TButtonControl : public TControl, public TActionClient {
public:
  TButtonControl();
  void SetAction(TAction* Value) { LinkAction(*this, Value); }
  void ActionChanged(TAction& Action) override;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;
  void Click() override;

protected:
  void CreateParams(TCreateParams& P) override;
  void CommandNotify(WORD Code) override;
  void Notification(TComponent& Gone) override;
};

class TButton : public TButtonControl {
public:
  // Enter presses the default button (unless another button has the focus), Escape the
  // cancel button. A non-zero ModalResult closes a modal form with that result.
  bool Default = false;
  bool Cancel = false;
  TModalResult ModalResult = mrNone;
  void Click() override;
  // Drawn with the heavy frame of the button Enter presses.
  void ShowAsDefault(bool Value);
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void CreateParams(TCreateParams& P) override;

private:
  bool shownAsDefault_ = false;
};

enum class TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TButtonControl {
public:
  TCheckBox();
  bool Checked() const { return state_ == TCheckBoxState::cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
  TCheckBoxState State() const { return state_; }
  // A change made here also runs OnClick, as a click by the user does.
  void SetState(TCheckBoxState Value);
  bool AllowGrayed = false;
  TAlignment Alignment = TAlignment::taRightJustify;  // the text right of the box
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void CreateParams(TCreateParams& P) override;
  void InitWnd() override;
  void CommandNotify(WORD Code) override;

private:
  TCheckBoxState state_ = TCheckBoxState::cbUnchecked;
};

// Radio buttons with the same parent form one group: checking one unchecks the others.
class TRadioButton : public TButtonControl {
public:
  TRadioButton();
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void CreateParams(TCreateParams& P) override;
  void InitWnd() override;
  void CommandNotify(WORD Code) override;

private:
  bool checked_ = false;
};

class TGroupBox : public TControl {
public:
  TGroupBox();
  void WndProc(TMessage& M) override;

protected:
  void CreateParams(TCreateParams& P) override;
  TBounds AlignArea() override;
};

// A group box of radio buttons made from Items, in Columns; ItemIndex is the checked one
// (-1 for none). OnClick runs when it changes.
class TRadioGroup : public TGroupBox {
public:
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(const std::vector<std::string>& Items);
  int32_t ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int32_t Value);
  int32_t Columns() const { return columns_; }
  void SetColumns(int32_t Value);
  TRadioButton* Buttons(size_t Index) const { return Index < buttons_.size() ? buttons_[Index] : nullptr; }
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void InitWnd() override;
  void Resize() override;
  void SetEnabled(bool Value) override;

private:
  void MakeButtons();
  void ArrangeButtons();
  void ButtonClick(TComponent& Sender);
  std::vector<std::string> items_;
  std::vector<TRadioButton*> buttons_;
  int32_t itemIndex_ = -1;
  int32_t columns_ = 1;
  bool updating_ = false;
};

class TLabel : public TControl {
public:
  TLabel();
  // The label takes the size of its text (the height only, when it wraps words).
  bool AutoSize = true;
  bool WordWrap = false;
  TAlignment Alignment = TAlignment::taLeftJustify;
  // "&" marks the accelerator (the next control gets the focus); off: "&" shows as is.
  bool ShowAccelChar = true;
  void SetCaption(const std::string& Value) override;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;
  void Loaded() override;

protected:
  void CreateParams(TCreateParams& P) override;
  void InitWnd() override;
  void FontChanged() override;

private:
  void AdjustSize();
};

class TEdit : public TControl {
public:
  TEdit();
  int32_t MaxLength() const { return maxLength_; }
  void SetMaxLength(int32_t Value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  char PasswordChar = 0;
  TAlignment Alignment = TAlignment::taLeftJustify;
  void SelectAll();
  int32_t SelStart();
  int32_t SelLength();
  void SetSelection(int32_t Start, int32_t Length);
  // OnChange runs after every change of the text, by the user or by code.
  TNotifyEvent OnChange;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void CreateParams(TCreateParams& P) override;
  void InitWnd() override;
  void CommandNotify(WORD Code) override;

private:
  int32_t maxLength_ = 0;
  bool readOnly_ = false;
};

enum class TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

// A scroll bar control of its own (not a window's bars). Max is the last position.
class TScrollBar : public TControl {
public:
  TScrollBar();
  TScrollBarKind Kind = TScrollBarKind::sbHorizontal;
  int32_t SmallChange = 1;
  int32_t LargeChange = 1;
  int32_t Min() const { return min_; }
  int32_t Max() const { return max_; }
  // The position is kept within the new range.
  void SetMax(int32_t Value);
  int32_t Position() const { return position_; }
  // OnChange runs when the position changes, by the user or by code.
  void SetPosition(int32_t Value);
  TNotifyEvent OnChange;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void CreateParams(TCreateParams& P) override;
  void InitWnd() override;
  void ScrollReflected(WORD Code, WORD Position) override;

private:
  void UpdateInfo();
  int32_t min_ = 0, max_ = 100, position_ = 0;
};

// The strings of a list or combo box, kept in step with its window. Sorted lists keep
// their order by a case-blind comparison, as the system's sorted lists do.
class TListItems {
public:
  TListItems(TControl& Control, bool Combo) : control_(Control), combo_(Combo) {}
  size_t Count() const { return items_.size(); }
  const std::string& operator[](size_t Index) const { return items_.at(Index); }
  // Returns the index it went to.
  int32_t Add(const std::string& S);
  void Insert(int32_t Index, const std::string& S);
  void Delete(int32_t Index);
  void Clear();
  void Assign(const std::vector<std::string>& Items);
  // The index of an entry equal to S (exact comparison), or -1.
  int32_t IndexOf(const std::string& S) const;
  bool Sorted() const { return sorted_; }
  void SetSorted(bool Value);
  // Puts the strings into a newly made window.
  void Fill();

private:
  UINT Msg(UINT ListMsg, UINT ComboMsg) const { return combo_ ? ComboMsg : ListMsg; }
  TControl& control_;
  bool combo_;
  bool sorted_ = false;
  std::vector<std::string> items_;
};

// What list and combo boxes share: the items and the selected one (-1 for none).
class TCustomListControl : public TControl {
public:
  TListItems& Items() { return items_; }
  int32_t ItemIndex();
  void SetItemIndex(int32_t Value);
  bool Sorted() const { return items_.Sorted(); }
  void SetSorted(bool Value) { items_.SetSorted(Value); }
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  explicit TCustomListControl(bool Combo);
  void InitWnd() override;
  // The selection changed in the window.
  void SelectionChanged() { itemIndex_ = ItemIndex(); }

private:
  bool combo_;
  TListItems items_;
  int32_t itemIndex_ = -1;
};

class TListBox : public TCustomListControl {
public:
  TListBox();

protected:
  void CreateParams(TCreateParams& P) override;
  void CommandNotify(WORD Code) override;
};

enum class TComboBoxStyle : uint8_t { csDropDown, csDropDownList };

class TComboBox : public TCustomListControl {
public:
  TComboBox();
  TComboBoxStyle Style = TComboBoxStyle::csDropDown;
  int32_t DropDownCount = 8;
  // Runs when the user picks an item or edits the text.
  TNotifyEvent OnChange;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void CreateParams(TCreateParams& P) override;
  void CommandNotify(WORD Code) override;
};
