#include "Menus.h"

#include <algorithm>

#include "FormReader.h"
#include "Forms.h"

// Items.

TMenuItem::~TMenuItem() {
  if (parent_) parent_->Remove(*this);
  for (TMenuItem* item : items_) item->parent_ = nullptr;
}

TMenu* TMenuItem::RootMenu() const {
  const TMenuItem* i = this;
  while (i->parent_) i = i->parent_;
  return i->menu_;
}

void TMenuItem::Changed(bool Structure) {
  TMenu* menu = RootMenu();
  if (!menu || !menu->handle_ || menu->Destroying()) return;
  if (Structure || !container_ || command_ == 0) {
    menu->Rebuild();
    return;
  }
  std::string text = Text();
  MENUITEMINFOA mi{};
  mi.cbSize = sizeof mi;
  mi.fMask = MIIM_STATE | MIIM_STRING | MIIM_FTYPE;
  mi.fType = IsLine() ? MFT_SEPARATOR : RadioItem ? MFT_RADIOCHECK : MFT_STRING;
  mi.fState = (enabled_ ? 0 : MFS_GRAYED) | (checked_ ? MFS_CHECKED : 0) | (Default ? MFS_DEFAULT : 0);
  mi.dwTypeData = text.data();
  SetMenuItemInfoA(container_, command_, FALSE, &mi);
  menu->Attach(nullptr);  // the menu bar redraws
}

std::string TMenuItem::Text() const {
  std::string key = ShortCutToText(shortCut_);
  return key.empty() ? caption_ : caption_ + "\t" + key;
}

void TMenuItem::SetCaption(const std::string& Value) {
  bool structure = (Value == "-") != IsLine();
  caption_ = Value;
  Changed(structure);
}
void TMenuItem::SetShortCut(TShortCut Value) {
  shortCut_ = Value;
  Changed(false);
}
void TMenuItem::SetEnabled(bool Value) {
  enabled_ = Value;
  Changed(false);
}
void TMenuItem::SetChecked(bool Value) {
  checked_ = Value;
  Changed(false);
}
void TMenuItem::SetVisible(bool Value) {
  if (Value == visible_) return;
  visible_ = Value;
  Changed(true);
}

void TMenuItem::ActionChanged(TAction& A) {
  caption_ = A.Caption();
  Hint = A.Hint();
  shortCut_ = A.ShortCut();
  enabled_ = A.Enabled();
  checked_ = A.Checked();
  bool structure = visible_ != A.Visible();
  visible_ = A.Visible();
  Changed(structure);
}

void TMenuItem::Notification(TComponent& Gone) {
  TComponent::Notification(Gone);
  ActionGone(Gone);
}

void TMenuItem::Click() {
  if (!enabled_) return;
  if (AutoCheck) SetChecked(!checked_);
  ClickOrExecute(*this, OnClick);
}

void TMenuItem::Add(TMenuItem& Item) { Insert(items_.size(), Item); }

void TMenuItem::Insert(size_t Index, TMenuItem& Item) {
  if (Item.parent_) Item.parent_->Remove(Item);
  Item.parent_ = this;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(Index, items_.size())), &Item);
  Changed(true);
}

void TMenuItem::Remove(TMenuItem& Item) {
  if (Item.parent_ != this) return;
  std::erase(items_, &Item);
  Item.parent_ = nullptr;
  Item.container_ = nullptr;
  Item.command_ = 0;
  Changed(true);
}

HMENU TMenuItem::SubmenuHandle() {
  if (TMenu* m = RootMenu()) m->Handle();
  return submenu_;
}

void TMenuItem::SetProperty(TFormReader& R, const TFormProperty& P) {
  const std::string& n = P.Name;
  if (n == "Caption") caption_ = R.String(P);
  else if (n == "ShortCut") shortCut_ = R.ShortCut(P);
  else if (n == "Enabled") enabled_ = R.Bool(P);
  else if (n == "Checked") checked_ = R.Bool(P);
  else if (n == "Visible") visible_ = R.Bool(P);
  else if (n == "RadioItem") RadioItem = R.Bool(P);
  else if (n == "AutoCheck") AutoCheck = R.Bool(P);
  else if (n == "Default") Default = R.Bool(P);
  else if (n == "Hint") Hint = R.String(P);
  else if (n == "Action") R.Reference<TAction>(P, [this](TAction& a) { SetAction(&a); });
  else if (n == "OnClick") OnClick = R.Handler<TNotifyEvent>(P);
  else TComponent::SetProperty(R, P);
}

void TMenuItem::AddChild(TFormReader& Reader, TComponent& Child, const TFormObject& Description) {
  auto* item = dynamic_cast<TMenuItem*>(&Child);
  if (!item) return TComponent::AddChild(Reader, Child, Description);
  Add(*item);
}

// Menus.

TMenu::TMenu() : root_(std::make_unique<TMenuItem>()) { root_->menu_ = this; }

TMenu::~TMenu() {
  for (TMenuItem* item : std::vector<TMenuItem*>(root_->items_)) item->parent_ = nullptr;
  root_->items_.clear();
}

HMENU TMenu::Handle() {
  if (!handle_) {
    nextCommand_ = 0x100;
    TMenuHandle h(IsPopup() ? CreatePopupMenu() : CreateMenu());
    Fill(h.Get(), *root_);
    handle_ = std::move(h);
  }
  return handle_.Get();
}

void TMenu::Fill(HMENU Menu, TMenuItem& Parent) {
  UINT position = 0;
  for (TMenuItem* item : Parent.items_) {
    item->container_ = nullptr;
    item->submenu_ = nullptr;
    item->command_ = 0;
    if (!item->visible_) continue;
    std::string text = item->Text();
    MENUITEMINFOA mi{};
  mi.cbSize = sizeof mi;
    mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
    mi.fType = item->IsLine() ? MFT_SEPARATOR : item->RadioItem ? MFT_RADIOCHECK : MFT_STRING;
    mi.fState = (item->enabled_ ? 0 : MFS_GRAYED) | (item->checked_ ? MFS_CHECKED : 0) | (item->Default ? MFS_DEFAULT : 0);
    if (nextCommand_ >= 0xFF00) nextCommand_ = 0x100;  // the MDI window list starts at 0xFF00
    item->command_ = nextCommand_++;
    mi.wID = item->command_;
    mi.dwTypeData = text.data();
    if (!item->items_.empty()) {
      HMENU sub = CreatePopupMenu();
      Fill(sub, *item);
      mi.fMask |= MIIM_SUBMENU;
      mi.hSubMenu = sub;  // freed with its parent menu
      item->submenu_ = sub;
    }
    InsertMenuItemA(Menu, position++, TRUE, &mi);
    item->container_ = Menu;
  }
}

void TMenu::Rebuild() {
  if (!handle_) return;
  TMenuHandle old = std::move(handle_);
  Attach(Handle());
}

TMenuItem* TMenu::FindItem(UINT Command) {
  if (Command == 0) return nullptr;
  std::vector<TMenuItem*> stack{root_.get()};
  while (!stack.empty()) {
    TMenuItem* i = stack.back();
    stack.pop_back();
    if (i->command_ == Command && i != root_.get()) return i;
    stack.insert(stack.end(), i->items_.begin(), i->items_.end());
  }
  return nullptr;
}

TMenuItem* TMenu::FindItemBySubmenu(HMENU Submenu) {
  if (!Submenu) return nullptr;
  std::vector<TMenuItem*> stack{root_.get()};
  while (!stack.empty()) {
    TMenuItem* i = stack.back();
    stack.pop_back();
    if (i->submenu_ == Submenu && i != root_.get()) return i;
    stack.insert(stack.end(), i->items_.begin(), i->items_.end());
  }
  return nullptr;
}

bool TMenu::DispatchShortCut(TShortCut ShortCut) {
  // Only items whose whole path is visible and enabled count.
  std::vector<TMenuItem*> stack(root_->items_.rbegin(), root_->items_.rend());
  while (!stack.empty()) {
    TMenuItem* i = stack.back();
    stack.pop_back();
    if (!i->visible_ || !i->enabled_) continue;
    if (i->items_.empty()) {
      if (i->shortCut_ == ShortCut) {
        i->Click();
        return true;
      }
    } else {
      stack.insert(stack.end(), i->items_.rbegin(), i->items_.rend());
    }
  }
  return false;
}

void TMenu::AddChild(TFormReader& Reader, TComponent& Child, const TFormObject& Description) {
  auto* item = dynamic_cast<TMenuItem*>(&Child);
  if (!item) return TComponent::AddChild(Reader, Child, Description);
  root_->Add(*item);
}

void TMainMenu::Attach(HMENU Menu) {
  if (!window_ || !window_->HandleAllocated() || window_->Destroying()) return;
  HWND w = window_->Handle();
  if (Menu) {
    if (HWND client = window_->ClientHandle()) {
      HMENU list = window_->WindowMenu ? window_->WindowMenu->SubmenuHandle() : nullptr;
      SendMessageA(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(Menu), reinterpret_cast<LPARAM>(list));
    } else {
      ::SetMenu(w, Menu);
    }
  }
  DrawMenuBar(w);
}

void TMainMenu::Notification(TComponent& Gone) {
  TMenu::Notification(Gone);
  if (&Gone == window_) window_ = nullptr;
}

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  if (OnPopup) OnPopup(*this);
  HWND owner = GetActiveWindow();
  if (!owner) owner = Application().UtilityWindow();
  UINT command = TrackPopupMenu(Handle(), TPM_RETURNCMD | TPM_RIGHTBUTTON, X, Y, 0, owner, nullptr);
  if (TMenuItem* item = FindItem(command)) item->Click();
}

void TPopupMenu::SetProperty(TFormReader& R, const TFormProperty& P) {
  if (P.Name == "OnPopup")
    OnPopup = R.Handler<TNotifyEvent>(P);
  else
    TMenu::SetProperty(R, P);
}

void RegisterMenuClasses() {
  RegisterComponentClass<TMainMenu>("TMainMenu");
  RegisterComponentClass<TPopupMenu>("TPopupMenu");
  RegisterComponentClass<TMenuItem>("TMenuItem");
}
