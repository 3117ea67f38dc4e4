#include "win/GlimSetupWin.h"

#include "GlimSetup.h"

TSetupForm* SetupForm = nullptr;

TSetupForm::TSetupForm() {
  Bind("RadioGroup1", RadioGroup1);
  Bind("CheckBox1", CheckBox1);
  Bind("CheckBox2", CheckBox2);
  Bind("Label1", Label1);
  Bind("Edit1", Edit1);
  Bind("OkBtn", OkBtn);
  Bind("Button2", Button2);
  Bind("FormCreate", &TSetupForm::FormCreate);
  Bind("FormDestroy", &TSetupForm::FormDestroy);
  Bind("Edit1Change", &TSetupForm::Edit1Change);
}

TSetupForm::~TSetupForm() {
  if (SetupForm == this) SetupForm = nullptr;
}

void TSetupForm::FormCreate(TComponent&) { SetupForm = this; }

void TSetupForm::FormDestroy(TComponent&) {
  if (SetupForm == this) SetupForm = nullptr;
}

void TSetupForm::Edit1Change(TComponent&) { OkBtn->SetEnabled(ParseFrameCount(Edit1->Text()).has_value()); }

bool TSetupForm::Execute(TAnimationDef& Animation) {
  RadioGroup1->SetItemIndex(SetupTypeItem(Animation.AnimationType));
  Edit1->SetText(std::to_string(Animation.Frames));
  Edit1Change(*Edit1);  // also when the text did not change
  CheckBox1->SetChecked(Animation.AcceleratingPlay);
  CheckBox2->SetChecked(Animation.Antialiasing);
  if (ShowModal() != mrOk) return false;
  // OK is enabled only for a valid count; the check stays for a text changed after that.
  std::optional<int32_t> frames = ParseFrameCount(Edit1->Text());
  if (!frames) return false;
  Animation.AnimationType = SetupTypeResult(RadioGroup1->ItemIndex(), Animation.AnimationType);
  Animation.Frames = *frames;
  Animation.AcceleratingPlay = CheckBox1->Checked();
  Animation.Antialiasing = CheckBox2->Checked();
  return true;
}
