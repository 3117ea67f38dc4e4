// Actions: one command's caption, hint, shortcut, enabled and checked state, shared by the
// menu items and buttons linked to it (their Action property). Changing the action
// changes them all; its shortcut works wherever the form's keys go, and may move at run
// time.
#pragma once
#include <string>
#include <vector>

#include "Controls.h"
#include "ShortCuts.h"

class TAction;

// A menu item or button that shows an action's state and runs it when clicked.
class TActionClient {
public:
  virtual ~TActionClient() = default;
  TAction* Action() const { return action_; }
  // Takes the action's caption, hint, shortcut and states (whichever the client shows).
  virtual void ActionChanged(TAction& Action) = 0;

protected:
  // Links Self (this client) to Value, or to none, and takes its state.
  void LinkAction(TComponent& Self, TAction* Value);
  // From Self's Notification: forgets the action that goes.
  void ActionGone(const TComponent& Gone);
  // OnClick when set, else the action's execution.
  void ClickOrExecute(TComponent& Self, const TNotifyEvent& OnClick);

private:
  TAction* action_ = nullptr;
};

class TAction : public TComponent {
public:
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& Value);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut Value);
  std::vector<TShortCut> SecondaryShortCuts;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  bool AutoCheck = false;
  int32_t ImageIndex = -1;
  TNotifyEvent OnExecute;

  // Runs OnExecute when enabled; false when nothing ran.
  bool Execute();
  bool HandlesShortCut(TShortCut Value) const;

  // Clients register themselves; both sides forget the other when one goes.
  void AddClient(TComponent& Client);
  void RemoveClient(TComponent& Client);

  void SetProperty(TFormReader& Reader, const TFormProperty& Property) override;

protected:
  void Notification(TComponent& Gone) override;

private:
  void Changed();
  std::string caption_, hint_;
  TShortCut shortCut_ = scNone;
  bool enabled_ = true, checked_ = false, visible_ = true;
  std::vector<TComponent*> clients_;
};

// Groups actions in a description; the actions belong to the form.
class TActionList : public TComponent {
public:
  const std::vector<TAction*>& Actions() const { return actions_; }
  void AddChild(TFormReader& Reader, TComponent& Child, const TFormObject& Description) override;

protected:
  void Notification(TComponent& Gone) override;

private:
  std::vector<TAction*> actions_;
};

// Runs the enabled action owned (directly or further down) by Root whose shortcut is
// ShortCut; true when one ran.
bool DispatchActionShortCut(TComponent& Root, TShortCut ShortCut);
