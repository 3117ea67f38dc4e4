// The program's window base class with its painted tab caption, the message dialogs
// through which every question, notice and error is shown, the application-wide exception
// handler and the MDI client without scroll bars. The arithmetic is in StyleForm.h.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "Graphics.h"
#include "StyleForm.h"

// When true, TStyleForm windows paint their caption bar themselves; it can only go from
// true to false during a run.
bool CustomCaptions();

class TStyleForm : public TForm {
public:
  // Installs the exception handler, checks the caption style and, while custom captions
  // are on, makes the caption font and colours. Built in code, or from a description by
  // NewForm of a derived class.
  TStyleForm();

  std::unique_ptr<TFont> CaptionFont;
  TRGB ActiveLightColor = 0, ActiveDarkColor = 0, InactiveLightColor = 0, InactiveDarkColor = 0;
  TRGB FaceColor = 0, FaceDarkColor = 0;

  void UpdateCaptionColors();
  void UpdateCaptionFont();
  // Recomputes the frame (SWP_FRAMECHANGED) when the window exists and captions are ours.
  void RefreshFrame();
  bool IsCaptionActive();
  void RepaintCaption(bool Active);

  // The caption bar in window coordinates.
  virtual void GetCaptionRect(RECT& R);
  // Paints the whole caption bar into DC; R receives where.
  virtual void PaintCaption(HDC DC, bool Active, RECT& R);
  // Each moves R's edge past what it drew.
  virtual void DrawCaptionIcon(HDC DC, RECT& R);
  virtual void DrawCaptionText(HDC DC, RECT& R, const std::string& Text, bool Active);
  virtual void DrawCaptionButtons(HDC DC, RECT& R);

  void WndProc(TMessage& M) override;

protected:
  // Forms that are not scaled and use the default character set get "Arial".
  void DoCreate() override;

private:
  void WMNCPaint(TMessage& M);
  void WMNCActivate(TMessage& M);
  void WMSize(TMessage& M);
  void WMNCLButtonDown(TMessage& M);
  void WMSysCommand(TMessage& M);
  void WMEnterIdle(TMessage& M);
  void WMSetText(TMessage& M);
  bool WMSetCursor(TMessage& M);
  void WMSysColorChange(TMessage& M);
  void WMSettingChange(TMessage& M);
  void WMEndSession(TMessage& M);
  void SysColorsChanged();
  bool MaximizedMDIChild();
};

// A message dialog: a TStyleForm in the platform's message font, with an icon.
class TMessageForm : public TStyleForm {
public:
  TMessageForm();
  HICON DialogIcon = nullptr;  // a shared system icon
  TBounds IconBounds;
  void HelpButtonClick(TComponent& Sender);

protected:
  void Paint() override;
};

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx);
TModalResult MessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx,
                           int32_t X, int32_t Y, const std::string& HelpFileName = {});
void ShowMessage(const std::string& Msg);
// One button per caption; returns the 1-based number of the button pressed, 0 when
// closed without one. The first is the default button, CancelNumber (clamped) the cancel.
int32_t CustomButtonDlg(const std::string& Msg, TMsgDlgType DlgType, const std::vector<std::string>& Captions,
                        int32_t CancelNumber);
TComponentPtr<TMessageForm> CreateMessageDialog(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
TComponentPtr<TMessageForm> CreateCustomButtonDialog(const std::string& Msg, TMsgDlgType DlgType,
                                                     const std::vector<std::string>& Captions, int32_t CancelNumber);

// The application's exception event: the message with its full stop in the error dialog.
void ShowExceptionMessage(TComponent& Sender, const std::exception& E);

// An access violation cannot be resumed from: the program shows the reworded fault in the
// error dialog and then ends. Every TStyleForm construction installs this.
void InstallAccessViolationHandler();
// The parts of a fault as the system reports it.
TAccessViolation AccessViolationParts(const EXCEPTION_RECORD& Record);

// Keeps the scroll bars out of an MDI frame's client area (called once by the main window).
void SubclassMDIClient(TForm& Form);
