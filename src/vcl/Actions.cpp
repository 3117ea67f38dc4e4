#include "Actions.h"

#include <algorithm>

#include "FormReader.h"

void TActionClient::LinkAction(TComponent& Self, TAction* Value) {
  if (action_) action_->RemoveClient(Self);
  action_ = Value;
  if (Value) {
    Value->AddClient(Self);
    ActionChanged(*Value);
  }
}

void TActionClient::ActionGone(const TComponent& Gone) {
  if (&Gone == action_) action_ = nullptr;
}

void TActionClient::ClickOrExecute(TComponent& Self, const TNotifyEvent& OnClick) {
  if (OnClick)
    OnClick(Self);
  else if (action_)
    action_->Execute();
}

void TAction::Changed() {
  for (TComponent* c : std::vector<TComponent*>(clients_))
    if (auto* client = dynamic_cast<TActionClient*>(c)) client->ActionChanged(*this);
}

void TAction::SetCaption(const std::string& Value) {
  caption_ = Value;
  Changed();
}
void TAction::SetHint(const std::string& Value) {
  hint_ = Value;
  Changed();
}
void TAction::SetShortCut(TShortCut Value) {
  shortCut_ = Value;
  Changed();
}
void TAction::SetEnabled(bool Value) {
  enabled_ = Value;
  Changed();
}
void TAction::SetChecked(bool Value) {
  checked_ = Value;
  Changed();
}
void TAction::SetVisible(bool Value) {
  visible_ = Value;
  Changed();
}

bool TAction::Execute() {
  if (!enabled_) return false;
  if (AutoCheck) SetChecked(!checked_);
  if (!OnExecute) return false;
  OnExecute(*this);
  return true;
}

bool TAction::HandlesShortCut(TShortCut Value) const {
  return Value != scNone && (Value == shortCut_ || std::find(SecondaryShortCuts.begin(), SecondaryShortCuts.end(), Value) !=
                                                      SecondaryShortCuts.end());
}

void TAction::AddClient(TComponent& Client) {
  if (std::find(clients_.begin(), clients_.end(), &Client) == clients_.end()) clients_.push_back(&Client);
  FreeNotification(Client);
}

void TAction::RemoveClient(TComponent& Client) { std::erase(clients_, &Client); }

void TAction::Notification(TComponent& Gone) {
  TComponent::Notification(Gone);
  std::erase(clients_, &Gone);
}

void TAction::SetProperty(TFormReader& R, const TFormProperty& P) {
  const std::string& n = P.Name;
  if (n == "Caption") {
    caption_ = R.String(P);
  } else if (n == "Hint") {
    hint_ = R.String(P);
  } else if (n == "ShortCut") {
    shortCut_ = R.ShortCut(P);
  } else if (n == "SecondaryShortCuts") {
    SecondaryShortCuts.clear();
    for (const std::string& s : R.Strings(P)) {
      TShortCut sc = TextToShortCut(s);
      if (sc == scNone) R.Fail(P, "unknown shortcut \"" + s + "\"");
      SecondaryShortCuts.push_back(sc);
    }
  } else if (n == "Enabled") {
    enabled_ = R.Bool(P);
  } else if (n == "Checked") {
    checked_ = R.Bool(P);
  } else if (n == "Visible") {
    visible_ = R.Bool(P);
  } else if (n == "AutoCheck") {
    AutoCheck = R.Bool(P);
  } else if (n == "ImageIndex") {
    ImageIndex = R.Int(P);
  } else if (n == "OnExecute") {
    OnExecute = R.Handler<TNotifyEvent>(P);
  } else {
    TComponent::SetProperty(R, P);
  }
}

void TActionList::AddChild(TFormReader& Reader, TComponent& Child, const TFormObject& Description) {
  auto* a = dynamic_cast<TAction*>(&Child);
  if (!a) return TComponent::AddChild(Reader, Child, Description);
  actions_.push_back(a);
  FreeNotification(*a);
}

void TActionList::Notification(TComponent& Gone) {
  TComponent::Notification(Gone);
  std::erase(actions_, &Gone);
}

bool DispatchActionShortCut(TComponent& Root, TShortCut ShortCut) {
  for (size_t i = 0; i < Root.ComponentCount(); ++i) {
    TComponent& c = Root.Component(i);
    if (auto* a = dynamic_cast<TAction*>(&c); a && a->HandlesShortCut(ShortCut) && a->Enabled()) return a->Execute();
    if (!dynamic_cast<TControl*>(&c) && DispatchActionShortCut(c, ShortCut)) return true;
  }
  return false;
}

void RegisterActionClasses() {
  RegisterComponentClass<TAction>("TAction");
  RegisterComponentClass<TActionList>("TActionList");
}
