#include "win/EventUtils.h"

#include <shellapi.h>

#include "AboutTexts.h"
#include "Exceptions.h"
#include "Format.h"
#include "ResStrings.h"
#include "Streams.h"

void OpenLink(const std::string& Address) {
  if (!IsLinkAddress(Address)) throw Exception(Format(LoadResString(SNotALinkAddress), Address));
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.lpVerb = "open";
  info.lpFile = Address.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExA(&info)) throw Exception(LastErrorMessage());
}

void TLinkExecute::Click(TComponent& Sender) {
  if (auto* control = dynamic_cast<TControl*>(&Sender)) OpenLink(control->Hint);
}

void MakeLinkLabel(TLabel& Label) {
  Label.Font().SetColor(clBlue);
  Label.Font().SetStyle(Label.Font().Style() | fsUnderline);
  Label.Cursor = crHandPoint;
  Label.OnClick = [](TComponent& Sender) { TLinkExecute::Click(Sender); };
}

void ResetAnchors(TControl& Control) {
  Control.SetAnchors(akLeft | akTop);
  for (TControl* child : Control.Controls()) ResetAnchors(*child);
}
