#include "win/FormatAssociation.h"

#include "FileUtils.h"
#include "FormatAssociationFilter.h"
#include "Forms.h"
#include "win/EventUtils.h"

TFormatAssociateForm::TFormatAssociateForm() {
  Bind("Panel", Panel);
  Bind("ScrollBox", ScrollBox);
  Bind("AssociateButton", AssociateButton);
  Bind("CloseButton", CloseButton);
  Bind("DescriptionBox", DescriptionBox);
  Bind("AllButton", AllButton);
  Bind("NoneButton", NoneButton);
  Bind("Label1", Label1);
  Bind("SelectButtonClick", &TFormatAssociateForm::SelectButtonClick);
  Bind("AssociateButtonClick", &TFormatAssociateForm::AssociateButtonClick);
}

void TFormatAssociateForm::SelectButtonClick(TComponent& Sender) {
  for (TCheckBox* box : Boxes) box->SetChecked(&Sender == AllButton);
}

void TFormatAssociateForm::AssociateButtonClick(TComponent&) {
  const std::string title = Application().Title;
  for (TCheckBox* box : Boxes) {
    const std::string ext = CaptionExtension(box->Caption());
    if (box->Checked()) {
      const std::string description = DescriptionBox->Checked() ? CaptionDescription(box->Caption()) : "";
      AssociateFileType(ext, title, description, "", IconIndex);
    } else if (IsFileTypeAssociated(ext, title)) {
      AssociateFileType(ext, "", "", "", 0);
    }
  }
  ModalResult = mrOk;
}

void ShowFormatAssociation(const std::string& Filter, int32_t IconIndex, bool CheckAll) {
  const std::vector<TFormatChoice> choices = FilterFormatChoices(Filter);
  if (choices.empty()) return;
  auto form = NewForm<TFormatAssociateForm>();
  form->SetCaption(form->Caption() + " " + Application().Title);
  ResetAnchors(*form);
  int32_t y = 4;
  for (const TFormatChoice& choice : choices) {
    TCheckBox& box = form->Create<TCheckBox>();
    box.SetCaption(choice.Caption);
    box.SetParent(form->ScrollBox);
    box.SetBounds(6, y, form->ScrollBox->ClientWidth(), box.Height());
    box.SetChecked(CheckAll || IsFileTypeAssociated(choice.Ext, Application().Title));
    y += box.Height() + 4;
    form->Boxes.push_back(&box);
  }
  if (form->Boxes.size() == 1) {
    form->AllButton->Hide();
    form->NoneButton->Hide();
  }
  form->IconIndex = IconIndex;
  form->ShowModal();
}
