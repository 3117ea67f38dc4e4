// Menus: a menu bar (TMainMenu) or a popup menu (TPopupMenu) over a tree of items. The
// items belong to the form; the menu builds its HMENU from them on demand and keeps it in
// step as items change (text, enabled and checked states in place; structure by rebuild).
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Actions.h"
#include "Controls.h"
#include "ShortCuts.h"

class TMenu;
class TForm;

class TMenuItem : public TComponent, public TActionClient {
public:
  TMenuItem() = default;
  ~TMenuItem() override;

  // "-" is a separator line.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut Value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  bool RadioItem = false;
  bool AutoCheck = false;
  bool Default = false;
  std::string Hint;
  void SetAction(TAction* Value) { LinkAction(*this, Value); }
  TNotifyEvent OnClick;

  // OnClick, else the action's execution.
  void Click();

  size_t Count() const { return items_.size(); }
  TMenuItem& Items(size_t Index) const { return *items_[Index]; }
  TMenuItem* Parent() const { return parent_; }
  // The items are borrowed: their owner (the form) frees them.
  void Add(TMenuItem& Item);
  void Insert(size_t Index, TMenuItem& Item);
  void Remove(TMenuItem& Item);
  bool IsLine() const { return caption_ == "-"; }
  // The menu's command id of this item (0 until the menu is built).
  UINT Command() const { return command_; }
  // The popup menu of the subitems, when the item has any and the menu is built.
  HMENU SubmenuHandle();

  void ActionChanged(TAction& Action) override;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;
  void AddChild(TFormReader& Reader, TComponent& Child, const TFormObject& Description) override;

protected:
  void Notification(TComponent& Gone) override;

private:
  friend class TMenu;
  TMenu* RootMenu() const;
  void Changed(bool Structure);
  std::string Text() const;
  std::string caption_;
  TShortCut shortCut_ = scNone;
  bool enabled_ = true, checked_ = false, visible_ = true;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
  TMenu* menu_ = nullptr;  // set on the root item only
  UINT command_ = 0;
  HMENU submenu_ = nullptr, container_ = nullptr;
};

class TMenu : public TComponent {
public:
  TMenu();
  ~TMenu() override;
  // The root of the items: its subitems are the menu's entries.
  TMenuItem& Items() { return *root_; }
  HMENU Handle();
  TMenuItem* FindItem(UINT Command);
  TMenuItem* FindItemBySubmenu(HMENU Submenu);
  // Clicks the enabled, visible item with this shortcut; true when one ran.
  bool DispatchShortCut(TShortCut ShortCut);
  // Makes the HMENU again from the items.
  void Rebuild();

  void AddChild(TFormReader& Reader, TComponent& Child, const TFormObject& Description) override;

protected:
  virtual bool IsPopup() const = 0;
  // After the HMENU was made again: put it where it shows.
  virtual void Attach(HMENU Menu) {}

private:
  friend class TMenuItem;
  void Fill(HMENU Menu, TMenuItem& Parent);
  std::unique_ptr<TMenuItem> root_;
  TMenuHandle handle_;
  UINT nextCommand_ = 0x100;  // below are IDOK, IDCANCEL and control ids
};

class TMainMenu : public TMenu {
public:
  // The form whose menu bar this is (TForm::SetMenu sets it).
  void SetWindow(TForm* Form) { window_ = Form; }

protected:
  bool IsPopup() const override { return false; }
  void Attach(HMENU Menu) override;
  void Notification(TComponent& Gone) override;

private:
  TForm* window_ = nullptr;
};

class TPopupMenu : public TMenu {
public:
  // Shows the menu at a screen position and clicks the chosen item.
  void Popup(int32_t X, int32_t Y);
  TNotifyEvent OnPopup;
  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  bool IsPopup() const override { return true; }
};
