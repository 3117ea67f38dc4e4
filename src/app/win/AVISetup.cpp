#include "win/AVISetup.h"

#include "AnimExport.h"

TAVISetupForm* AVISetupForm = nullptr;

namespace {

// A loop count of 30207 for the animated-GIF writer, in the low 16 bits of Flags.
constexpr int32_t GIFLoopFlags = 0x75FF;
// The request for one palette over all frames, above the loop count.
constexpr int32_t GIFGlobalPaletteFlag = 0x10000;

}  // namespace

const char* CodecFourCC(int32_t Index) {
  static const char* const Codes[] = {"CVID", "IV32", "IV50", "MSVC", "    "};
  return Index >= 0 && Index < int32_t(std::size(Codes)) ? Codes[Index] : "CVID";
}

TAVISetupForm::TAVISetupForm() {
  Bind("Label1", Label1);
  Bind("ListBox1", ListBox1);
  Bind("Label3", Label3);
  Bind("OptimizePalBox", OptimizePalBox);
  Bind("Label2", Label2);
  Bind("Edit1", Edit1);
  Bind("MakeLoop", MakeLoop);
  Bind("Button1", Button1);
  Bind("Button2", Button2);
  Bind("FormCreate", &TAVISetupForm::FormCreate);
  Bind("Edit1Change", &TAVISetupForm::Edit1Change);
  AVISetupForm = this;
}

TAVISetupForm::~TAVISetupForm() {
  if (AVISetupForm == this) AVISetupForm = nullptr;
}

void TAVISetupForm::FormCreate(TComponent&) {
  ListBox1->SetItemIndex(2);
  Edit1Change(*Edit1);
}

void TAVISetupForm::Edit1Change(TComponent&) {
  int32_t rate;
  Button1->SetEnabled(ParseFrameRate(Edit1->Text(), rate));
}

bool TAVISetupForm::ExecuteAVI() { return Execute(true); }
bool TAVISetupForm::ExecuteGIF() { return Execute(false); }

bool TAVISetupForm::Execute(bool Video) {
  // The GIF settings lie under the list: they show only while it is hidden.
  ListBox1->SetVisible(Video);
  Label3->SetVisible(!Video);
  OptimizePalBox->SetVisible(!Video);
  if (ShowModal() != mrOk) return false;
  TAVIOptions options;
  ResetAVIOptions(options);
  if (!ParseFrameRate(Edit1->Text(), options.FrameRate)) return false;
  if (Video) {
    options.FourCC = CodecFourCC(ListBox1->ItemIndex());
  } else {
    options.Flags = (MakeLoop->Checked() ? GIFLoopFlags : 0) + (OptimizePalBox->Checked() ? GIFGlobalPaletteFlag : 0);
  }
  Options = options;
  return true;
}
