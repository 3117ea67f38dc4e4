// The export settings window: the codec and frame rate of a video, or the loop and
// palette of an animated GIF, asked for when an export starts. One instance, AVISetupForm,
// is made at start-up and reused, so its controls keep the user's last choices.
#pragma once
#include "StdControls.h"
#include "win/AVICompr.h"
#include "win/StyleFormWin.h"

// The four-character code of codec list item Index; "CVID" when none is selected.
const char* CodecFourCC(int32_t Index);

class TAVISetupForm : public TStyleForm {
public:
  TAVISetupForm();
  ~TAVISetupForm() override;

  TLabel* Label1 = nullptr;
  TListBox* ListBox1 = nullptr;
  TLabel* Label3 = nullptr;
  TCheckBox* OptimizePalBox = nullptr;
  TLabel* Label2 = nullptr;
  TEdit* Edit1 = nullptr;
  TCheckBox* MakeLoop = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;

  // Filled from the defaults and the controls when the user presses OK; left as it was
  // otherwise.
  TAVIOptions Options;

  // Video: the codec and the frame rate. True when the user pressed OK.
  bool ExecuteAVI();
  // Animated GIF: the frame rate, and in Flags the loop count (0x75FF with "Make loop")
  // plus 0x10000 for "Global palette". True when the user pressed OK.
  bool ExecuteGIF();

  void FormCreate(TComponent& Sender);
  // OK is enabled exactly when Edit1 holds a whole number greater than 0.
  void Edit1Change(TComponent& Sender);

private:
  bool Execute(bool Video);
};

extern TAVISetupForm* AVISetupForm;
