#include "StdControls.h"

#include <algorithm>

#include "FormReader.h"

namespace {

// Events that a change by code would raise are held back while a description builds the
// control and until its form's creation event has run.
bool Quiet(TControl& C) {
  TForm* f = C.ParentForm();
  return C.Loading() || (f && f->Loading());
}

TAlignment ReadAlignment(TFormReader& R, const TFormProperty& P) {
  return R.Enum<TAlignment>(P, {"taLeftJustify", "taRightJustify", "taCenter"});
}

}  // namespace

// Buttons.

TButtonControl::TButtonControl() { SetTabStop(true); }

void TButtonControl::CreateParams(TCreateParams& P) {
  TControl::CreateParams(P);
  P.WindowClass = "BUTTON";
}

void TButtonControl::CommandNotify(WORD Code) {
  if (Code == BN_CLICKED) Click();
}

void TButtonControl::Click() { ClickOrExecute(*this, OnClick); }

void TButtonControl::ActionChanged(TAction& A) {
  SetCaption(A.Caption());
  Hint = A.Hint();
  SetEnabled(A.Enabled());
  SetVisible(A.Visible());
}

void TButtonControl::Notification(TComponent& Gone) {
  TControl::Notification(Gone);
  ActionGone(Gone);
}

void TButtonControl::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "Action")
    R.Reference<TAction>(P, [this](TAction& a) { SetAction(&a); });
  else
    TControl::SetProperty(R, P);
}

void TButton::CreateParams(TCreateParams& P) {
  TButtonControl::CreateParams(P);
  shownAsDefault_ = Default;
  P.Style |= Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::Click() {
  if (ModalResult != mrNone)
    if (TForm* f = ParentForm()) f->ModalResult = ModalResult;
  TButtonControl::Click();
}

void TButton::ShowAsDefault(bool Value) {
  if (Value == shownAsDefault_ || !HandleAllocated()) return;
  shownAsDefault_ = Value;
  SendMessageA(Handle(), BM_SETSTYLE, Value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "Default")
    Default = R.Bool(P);
  else if (P.Name == "Cancel")
    Cancel = R.Bool(P);
  else if (P.Name == "ModalResult")
    ModalResult = R.Enum(P, {"mrNone", "mrOk", "mrCancel", "mrAbort", "mrRetry", "mrIgnore", "mrYes", "mrNo", "mrAll",
                             "mrNoToAll", "mrYesToAll"});
  else
    TButtonControl::SetProperty(R, P);
}

TCheckBox::TCheckBox() { SetParentColor(true); }

void TCheckBox::CreateParams(TCreateParams& P) {
  TButtonControl::CreateParams(P);
  P.Style |= AllowGrayed ? BS_3STATE : BS_CHECKBOX;
  if (Alignment == TAlignment::taLeftJustify) P.Style |= BS_LEFTTEXT;
}

void TCheckBox::InitWnd() {
  SendMessageA(Handle(), BM_SETCHECK, static_cast<WPARAM>(state_), 0);
}

void TCheckBox::SetState(TCheckBoxState Value) {
  if (Value == state_) return;
  state_ = Value;
  if (HandleAllocated()) SendMessageA(Handle(), BM_SETCHECK, static_cast<WPARAM>(Value), 0);
  if (!Quiet(*this)) Click();
}

void TCheckBox::CommandNotify(WORD Code) {
  if (Code != BN_CLICKED) return;
  // The box toggles itself (and so clicks once), cycling through grey when allowed.
  using enum TCheckBoxState;
  TCheckBoxState next = state_ == cbUnchecked ? cbChecked : state_ == cbChecked && AllowGrayed ? cbGrayed : cbUnchecked;
  SetState(next);
}

void TCheckBox::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "Checked")
    SetChecked(R.Bool(P));
  else if (P.Name == "State")
    SetState(R.Enum<TCheckBoxState>(P, {"cbUnchecked", "cbChecked", "cbGrayed"}));
  else if (P.Name == "AllowGrayed")
    AllowGrayed = R.Bool(P);
  else if (P.Name == "Alignment")
    Alignment = ReadAlignment(R, P);
  else
    TButtonControl::SetProperty(R, P);
}

TRadioButton::TRadioButton() { SetParentColor(true); }

void TRadioButton::CreateParams(TCreateParams& P) {
  TButtonControl::CreateParams(P);
  P.Style |= BS_RADIOBUTTON;
}

void TRadioButton::InitWnd() { SendMessageA(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0); }

void TRadioButton::SetChecked(bool Value) {
  if (Value == checked_) return;
  checked_ = Value;
  if (HandleAllocated()) SendMessageA(Handle(), BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
  if (!Value) return;
  if (Parent())
    for (TControl* c : Parent()->Controls())
      if (auto* r = dynamic_cast<TRadioButton*>(c); r && r != this) r->SetChecked(false);
  if (!Quiet(*this)) Click();
}

void TRadioButton::CommandNotify(WORD Code) {
  if (Code == BN_CLICKED) SetChecked(true);
}

void TRadioButton::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "Checked")
    SetChecked(R.Bool(P));
  else
    TButtonControl::SetProperty(R, P);
}

// Group boxes.

TGroupBox::TGroupBox() { SetParentColor(true); }

void TGroupBox::CreateParams(TCreateParams& P) {
  TControl::CreateParams(P);
  P.WindowClass = "BUTTON";
  P.Style |= BS_GROUPBOX | WS_CLIPCHILDREN;
  P.ExStyle |= WS_EX_CONTROLPARENT;
}

void TGroupBox::WndProc(TMessage& M) {
  // The system's group box paints only its frame and caption, and its parent clips it out:
  // the inside is filled here.
  if (M.Msg == WM_ERASEBKGND) {
    RECT r = ClientRect();
    ::FillRect(reinterpret_cast<HDC>(M.WParam), &r, ColorBrush());
    M.Result = 1;
    return;
  }
  TControl::WndProc(M);
}

TBounds TGroupBox::AlignArea() {
  int32_t top = std::abs(Font().Height()) + 2;
  return {2, top, std::max(ClientWidth() - 4, 0), std::max(ClientHeight() - top - 2, 0)};
}

void TRadioGroup::SetItems(const std::vector<std::string>& Items) {
  items_ = Items;
  if (itemIndex_ >= static_cast<int32_t>(items_.size())) itemIndex_ = -1;
  MakeButtons();
}

void TRadioGroup::SetItemIndex(int32_t Value) {
  if (Value < -1 || Value >= static_cast<int32_t>(items_.size())) Value = -1;
  if (Value == itemIndex_) return;
  itemIndex_ = Value;
  updating_ = true;
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (static_cast<int32_t>(i) == Value) buttons_[i]->SetChecked(true);
  if (Value < 0)
    for (TRadioButton* b : buttons_) b->SetChecked(false);
  updating_ = false;
  if (!Quiet(*this)) Click();
}

void TRadioGroup::SetColumns(int32_t Value) {
  columns_ = std::clamp(Value, 1, 16);
  ArrangeButtons();
}

void TRadioGroup::MakeButtons() {
  for (TRadioButton* b : buttons_) FreeComponent(*b);
  buttons_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    TRadioButton& b = Create<TRadioButton>();
    b.SetCaption(items_[i]);
    b.SetEnabled(Enabled());
    b.OnClick = Event(this, &TRadioGroup::ButtonClick);
    b.SetParent(this);
    if (static_cast<int32_t>(i) == itemIndex_) {
      updating_ = true;
      b.SetChecked(true);
      updating_ = false;
    }
    buttons_.push_back(&b);
  }
  ArrangeButtons();
}

void TRadioGroup::ButtonClick(TComponent& Sender) {
  if (updating_) return;
  auto it = std::find(buttons_.begin(), buttons_.end(), &Sender);
  if (it != buttons_.end()) SetItemIndex(static_cast<int32_t>(it - buttons_.begin()));
}

void TRadioGroup::ArrangeButtons() {
  if (buttons_.empty()) return;
  int32_t count = static_cast<int32_t>(buttons_.size());
  int32_t perColumn = (count + columns_ - 1) / columns_;
  int32_t text = std::abs(Font().Height());
  int32_t width = std::max((Width() - 10) / columns_, 0);
  int32_t room = std::max(Height() - text - 5, 0);
  int32_t height = std::max(room / perColumn, 0);
  int32_t top = text + 1 + (room % perColumn) / 2;
  for (int32_t i = 0; i < count; ++i)
    buttons_[i]->SetBounds((i / perColumn) * width + 8, (i % perColumn) * height + top, width, height);
}

void TRadioGroup::InitWnd() {
  TGroupBox::InitWnd();
  ArrangeButtons();
}

void TRadioGroup::Resize() {
  ArrangeButtons();
  TGroupBox::Resize();
}

void TRadioGroup::SetEnabled(bool Value) {
  TGroupBox::SetEnabled(Value);
  for (TRadioButton* b : buttons_) b->SetEnabled(Value);
}

void TRadioGroup::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "Items")
    SetItems(R.Strings(P));
  else if (P.Name == "ItemIndex")
    SetItemIndex(R.Int(P));
  else if (P.Name == "Columns")
    SetColumns(R.Int(P));
  else
    TGroupBox::SetProperty(R, P);
}

// Labels.

TLabel::TLabel() { SetParentColor(true); }

void TLabel::CreateParams(TCreateParams& P) {
  TControl::CreateParams(P);
  P.WindowClass = "STATIC";
  P.Style |= Alignment == TAlignment::taCenter ? SS_CENTER : Alignment == TAlignment::taRightJustify ? SS_RIGHT
             : WordWrap                         ? SS_LEFT
                                                : SS_LEFTNOWORDWRAP;
  if (!ShowAccelChar) P.Style |= SS_NOPREFIX;
  P.Style |= SS_NOTIFY;  // clicks reach the label
}

void TLabel::InitWnd() { AdjustSize(); }

void TLabel::Loaded() { AdjustSize(); }

void TLabel::SetCaption(const std::string& Value) {
  TControl::SetCaption(Value);
  AdjustSize();
}

void TLabel::FontChanged() {
  TControl::FontChanged();
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!AutoSize || Loading()) return;
  TWindowDC screen(nullptr);
  TSelectObject font(screen.Get(), Font().Handle());
  std::string text = Caption();
  if (text.empty()) text = " ";
  RECT r{0, 0, WordWrap ? std::max(Width(), 1) : 0, 0};
  UINT flags = DT_CALCRECT | DT_EXPANDTABS | (WordWrap ? DT_WORDBREAK : DT_SINGLELINE) | (ShowAccelChar ? 0 : DT_NOPREFIX);
  DrawTextA(screen.Get(), text.c_str(), static_cast<int>(text.size()), &r, flags);
  SetBounds(Left(), Top(), WordWrap ? Width() : r.right, r.bottom);
}

void TLabel::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "AutoSize")
    AutoSize = R.Bool(P);
  else if (P.Name == "WordWrap")
    WordWrap = R.Bool(P);
  else if (P.Name == "Alignment")
    Alignment = ReadAlignment(R, P);
  else if (P.Name == "ShowAccelChar")
    ShowAccelChar = R.Bool(P);
  else
    TControl::SetProperty(R, P);
}

// Edits.

TEdit::TEdit() {
  SetTabStop(true);
  SetColor(clWindow);
}

TScrollBar::TScrollBar() { SetBounds(0, 0, 121, 17); }

void TScrollBar::CreateParams(TCreateParams& P) {
  TControl::CreateParams(P);
  P.WindowClass = "SCROLLBAR";
  P.Style |= Kind == TScrollBarKind::sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::InitWnd() { UpdateInfo(); }

void TScrollBar::UpdateInfo() {
  if (!HandleAllocated()) return;
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL, min_, max_, 0, position_, 0};
  SetScrollInfo(Handle(), SB_CTL, &si, TRUE);
}

void TScrollBar::SetMax(int32_t Value) {
  max_ = std::max(min_, Value);
  const int32_t old = position_;
  position_ = std::clamp(position_, min_, max_);
  UpdateInfo();
  if (position_ != old && OnChange && !Quiet(*this)) OnChange(*this);
}

void TScrollBar::SetPosition(int32_t Value) {
  Value = std::clamp(Value, min_, max_);
  if (Value == position_) return;
  position_ = Value;
  UpdateInfo();
  if (OnChange && !Quiet(*this)) OnChange(*this);
}

void TScrollBar::ScrollReflected(WORD Code, WORD) {
  int32_t pos = position_;
  switch (Code) {
    case SB_LINEUP: pos -= SmallChange; break;
    case SB_LINEDOWN: pos += SmallChange; break;
    case SB_PAGEUP: pos -= LargeChange; break;
    case SB_PAGEDOWN: pos += LargeChange; break;
    case SB_TOP: pos = min_; break;
    case SB_BOTTOM: pos = max_; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The 32-bit track position; the message carries only 16 bits.
      SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      if (GetScrollInfo(Handle(), SB_CTL, &si)) pos = si.nTrackPos;
      break;
    }
    default: return;
  }
  SetPosition(pos);
}

void TScrollBar::SetProperty(TFormReader& R, const TFormProperty& P) {
  const std::string& n = P.Name;
  if (n == "Kind") Kind = R.Enum<TScrollBarKind>(P, {"sbHorizontal", "sbVertical"});
  else if (n == "Max") max_ = R.Int(P);
  else if (n == "Position") position_ = R.Int(P);
  else if (n == "SmallChange") SmallChange = R.Int(P);
  else if (n == "LargeChange") LargeChange = R.Int(P);
  else if (n == "OnChange") OnChange = R.Handler<TNotifyEvent>(P);
  else TControl::SetProperty(R, P);
}

void TEdit::CreateParams(TCreateParams& P) {
  TControl::CreateParams(P);
  P.WindowClass = "EDIT";
  P.Style |= ES_AUTOHSCROLL | (readOnly_ ? ES_READONLY : 0);
  P.Style |= Alignment == TAlignment::taCenter ? ES_CENTER : Alignment == TAlignment::taRightJustify ? ES_RIGHT : ES_LEFT;
  if (PasswordChar) P.Style |= ES_PASSWORD;
  P.ExStyle |= WS_EX_CLIENTEDGE;
}

void TEdit::InitWnd() {
  if (maxLength_ > 0) SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
  if (PasswordChar) SendMessageA(Handle(), EM_SETPASSWORDCHAR, static_cast<unsigned char>(PasswordChar), 0);
}

void TEdit::SetMaxLength(int32_t Value) {
  maxLength_ = std::max(Value, 0);
  if (HandleAllocated()) SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

void TEdit::SetReadOnly(bool Value) {
  readOnly_ = Value;
  if (HandleAllocated()) SendMessageA(Handle(), EM_SETREADONLY, Value, 0);
}

void TEdit::SelectAll() { SetSelection(0, -1); }

int32_t TEdit::SelStart() {
  DWORD start = 0;
  SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return static_cast<int32_t>(start);
}

int32_t TEdit::SelLength() {
  DWORD start = 0, end = 0;
  SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int32_t>(end - start);
}

void TEdit::SetSelection(int32_t Start, int32_t Length) {
  SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(Start), Length < 0 ? -1 : Start + Length);
}

void TEdit::CommandNotify(WORD Code) {
  if (Code == EN_CHANGE && OnChange && !Quiet(*this)) OnChange(*this);
}

void TEdit::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "MaxLength")
    SetMaxLength(R.Int(P));
  else if (P.Name == "ReadOnly")
    SetReadOnly(R.Bool(P));
  else if (P.Name == "PasswordChar")
    PasswordChar = R.String(P).empty() ? 0 : R.String(P)[0];
  else if (P.Name == "Alignment")
    Alignment = ReadAlignment(R, P);
  else if (P.Name == "OnChange")
    OnChange = R.Handler<TNotifyEvent>(P);
  else
    TControl::SetProperty(R, P);
}

// Lists.

namespace {
bool LessNoCase(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                        static_cast<int>(b.size())) == CSTR_LESS_THAN;
}
}  // namespace

int32_t TListItems::Add(const std::string& S) {
  int32_t index = static_cast<int32_t>(items_.size());
  if (sorted_) index = static_cast<int32_t>(std::upper_bound(items_.begin(), items_.end(), S, LessNoCase) - items_.begin());
  Insert(index, S);
  return index;
}

void TListItems::Insert(int32_t Index, const std::string& S) {
  Index = std::clamp(Index, 0, static_cast<int32_t>(items_.size()));
  items_.insert(items_.begin() + Index, S);
  if (control_.HandleAllocated())
    SendMessageA(control_.Handle(), Msg(LB_INSERTSTRING, CB_INSERTSTRING), static_cast<WPARAM>(Index),
                 reinterpret_cast<LPARAM>(S.c_str()));
}

void TListItems::Delete(int32_t Index) {
  if (Index < 0 || Index >= static_cast<int32_t>(items_.size())) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  items_.erase(items_.begin() + Index);
  if (control_.HandleAllocated()) SendMessageA(control_.Handle(), Msg(LB_DELETESTRING, CB_DELETESTRING), static_cast<WPARAM>(Index), 0);
}

void TListItems::Clear() {
  items_.clear();
  if (control_.HandleAllocated()) SendMessageA(control_.Handle(), Msg(LB_RESETCONTENT, CB_RESETCONTENT), 0, 0);
}

void TListItems::Assign(const std::vector<std::string>& Items) {
  Clear();
  for (const std::string& s : Items) Add(s);
}

int32_t TListItems::IndexOf(const std::string& S) const {
  auto it = std::find(items_.begin(), items_.end(), S);
  return it == items_.end() ? -1 : static_cast<int32_t>(it - items_.begin());
}

void TListItems::SetSorted(bool Value) {
  sorted_ = Value;
  if (Value) {
    std::vector<std::string> items = items_;
    std::stable_sort(items.begin(), items.end(), LessNoCase);
    Assign(items);
  }
}

void TListItems::Fill() {
  HWND h = control_.Handle();
  SendMessageA(h, Msg(LB_RESETCONTENT, CB_RESETCONTENT), 0, 0);
  for (const std::string& s : items_) SendMessageA(h, Msg(LB_ADDSTRING, CB_ADDSTRING), 0, reinterpret_cast<LPARAM>(s.c_str()));
}

TCustomListControl::TCustomListControl(bool Combo) : combo_(Combo), items_(*this, Combo) {
  SetTabStop(true);
  SetColor(clWindow);
}

void TCustomListControl::InitWnd() {
  items_.Fill();
  SendMessageA(Handle(), combo_ ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
}

int32_t TCustomListControl::ItemIndex() {
  if (!HandleAllocated()) return itemIndex_;
  return static_cast<int32_t>(SendMessageA(Handle(), combo_ ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

void TCustomListControl::SetItemIndex(int32_t Value) {
  itemIndex_ = Value >= 0 && Value < static_cast<int32_t>(items_.Count()) ? Value : -1;
  if (HandleAllocated()) SendMessageA(Handle(), combo_ ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
}

void TCustomListControl::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "Items")
    items_.Assign(R.Strings(P));
  else if (P.Name == "Sorted")
    SetSorted(R.Bool(P));
  else if (P.Name == "ItemIndex")
    SetItemIndex(R.Int(P));
  else
    TControl::SetProperty(R, P);
}

TListBox::TListBox() : TCustomListControl(false) {}

void TListBox::CreateParams(TCreateParams& P) {
  TControl::CreateParams(P);
  P.WindowClass = "LISTBOX";
  P.Style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
  P.ExStyle |= WS_EX_CLIENTEDGE;
}

void TListBox::CommandNotify(WORD Code) {
  if (Code != LBN_SELCHANGE) return;
  SelectionChanged();
  if (!Quiet(*this)) Click();
}

TComboBox::TComboBox() : TCustomListControl(true) {}

void TComboBox::CreateParams(TCreateParams& P) {
  TControl::CreateParams(P);
  P.WindowClass = "COMBOBOX";
  P.Style |= WS_VSCROLL | CBS_AUTOHSCROLL | (Style == TComboBoxStyle::csDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN);
  // The window's height includes the dropped-down list.
  P.Height += DropDownCount * (std::abs(Font().Height()) + 4);
}

void TComboBox::CommandNotify(WORD Code) {
  if (Code != CBN_SELCHANGE && Code != CBN_EDITCHANGE) return;
  SelectionChanged();
  if (OnChange && !Quiet(*this)) OnChange(*this);
}

void TComboBox::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "Style")
    Style = R.Enum<TComboBoxStyle>(P, {"csDropDown", "csDropDownList"});
  else if (P.Name == "DropDownCount")
    DropDownCount = R.Int(P);
  else if (P.Name == "OnChange")
    OnChange = R.Handler<TNotifyEvent>(P);
  else
    TCustomListControl::SetProperty(R, P);
}

void RegisterStdControls() {
  RegisterComponentClass<TButton>("TButton");
  RegisterComponentClass<TCheckBox>("TCheckBox");
  RegisterComponentClass<TRadioButton>("TRadioButton");
  RegisterComponentClass<TGroupBox>("TGroupBox");
  RegisterComponentClass<TRadioGroup>("TRadioGroup");
  RegisterComponentClass<TLabel>("TLabel");
  RegisterComponentClass<TEdit>("TEdit");
  RegisterComponentClass<TScrollBar>("TScrollBar");
  RegisterComponentClass<TListBox>("TListBox");
  RegisterComponentClass<TComboBox>("TComboBox");
}
