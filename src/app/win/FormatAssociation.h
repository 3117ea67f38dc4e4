// The file-type registration window: which extensions of a file-dialog filter open in this
// program. The registry work is AssociateFileType and IsFileTypeAssociated (FileUtils.h).
#pragma once

#include <string>
#include <vector>

#include "CommonControls.h"
#include "ExtControls.h"
#include "StdControls.h"
#include "win/StyleFormWin.h"

class TFormatAssociateForm : public TStyleForm {
public:
  TFormatAssociateForm();
  TPanel* Panel = nullptr;
  TScrollBox* ScrollBox = nullptr;
  TButton* AssociateButton = nullptr;
  TButton* CloseButton = nullptr;
  TCheckBox* DescriptionBox = nullptr;
  TButton* AllButton = nullptr;
  TButton* NoneButton = nullptr;
  TLabel* Label1 = nullptr;
  int32_t IconIndex = 0;
  // The check boxes, one per extension, in the filter's order.
  std::vector<TCheckBox*> Boxes;

  void SelectButtonClick(TComponent& Sender);
  void AssociateButtonClick(TComponent& Sender);
};

// Shows the window for the extensions of Filter (none: no window); CheckAll checks every
// box (the first run), otherwise a box is checked when its extension is this program's.
void ShowFormatAssociation(const std::string& Filter, int32_t IconIndex, bool CheckAll);
