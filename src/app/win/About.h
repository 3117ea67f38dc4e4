// The about box, the support reminder and the feature-description window.
#pragma once

#include <string>

#include "ExtControls.h"
#include "Menus.h"
#include "StdControls.h"
#include "win/StyleFormWin.h"

// The about box's info text; the main window sets it before showing the box.
extern std::string AboutThanksText;

class TAboutBox : public TStyleForm {
public:
  TAboutBox();
  TPanel* Panel1 = nullptr;
  TLabel* HollowfenImage = nullptr;
  TPaintBox* ProgramIcon = nullptr;
  TLabel* ProductName = nullptr;
  TLabel* Version = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* InfoLabel = nullptr;
  TButton* OKButton = nullptr;
  void FormShow(TComponent& Sender);
  void ProgramIconPaint(TComponent& Sender);
};

void ShowAboutBox();

class TPleaseSupportForm : public TStyleForm {
public:
  TPleaseSupportForm();
  TLabel* Label4 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TButton* CloseButton = nullptr;
};

// The support reminder, when the setting "ShowPleaseSupport" (default true) or Force says
// so; Url is the page that "Click here to see how" opens. The box's state is stored.
void ShowPleaseSupport(const std::string& Url, bool Force);

// Every command of the menu with its long hint, in a read-only rich-text window.
void ShowFeatureDescription(TMenuItem& MenuItems);
// The lines of that window ("§" marks the bold ones).
std::vector<std::string> FeatureDescriptionLines(TMenuItem& MenuItems);
