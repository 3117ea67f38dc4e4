// The animation setup window: the record's type, frame count, accelerating play and
// antialiasing, shown modally from the main window. One instance, SetupForm, is made at
// start-up and reused. What it accepts is in GlimSetup.h.
#pragma once
#include "AnimDef.h"
#include "StdControls.h"
#include "win/StyleFormWin.h"

class TSetupForm : public TStyleForm {
public:
  TSetupForm();
  ~TSetupForm() override;

  TRadioGroup* RadioGroup1 = nullptr;
  TCheckBox* CheckBox1 = nullptr;  // accelerating play
  TCheckBox* CheckBox2 = nullptr;  // antialiasing
  TLabel* Label1 = nullptr;
  TEdit* Edit1 = nullptr;  // the frame count
  TButton* OkBtn = nullptr;
  TButton* Button2 = nullptr;

  // Shows Animation's settings; on OK they are taken back. Whether OK was pressed. A type
  // that the window does not offer shows no item and is kept unless one is chosen.
  bool Execute(TAnimationDef& Animation);

  void FormCreate(TComponent& Sender);
  void FormDestroy(TComponent& Sender);
  // OK only for a valid frame count.
  void Edit1Change(TComponent& Sender);
};

// The setup window while it exists.
extern TSetupForm* SetupForm;
