# The file-type registration window: one check box per extension, made by code.
object FormatAssociateForm: TFormatAssociateForm
  Caption = "Associate file formats with"
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientSize = 398, 264
  ShowHint = True
  object Panel: TPanel
    Bounds = 4, 8, 293, 207
    BevelOuter = bvLowered
    object ScrollBox: TScrollBox
      Align = alClient
      BorderStyle = bsNone
      HorzScrollBar.Visible = False
      VertScrollBar.Tracking = True
    end
  end
  object AssociateButton: TButton
    Bounds = 308, 8, 84, 25
    Caption = "&OK"
    Hint = "Associate program with selected file formats"
    OnClick = AssociateButtonClick
  end
  object CloseButton: TButton
    Bounds = 308, 40, 84, 25
    Caption = "Cancel"
    Cancel = True
    ModalResult = mrCancel
  end
  object DescriptionBox: TCheckBox
    Bounds = 308, 88, 97, 17
    Caption = "Description"
    Checked = True
    Hint = "Include format description in file views instead of just \"XYZ File\""
  end
  object AllButton: TButton
    Bounds = 308, 162, 84, 25
    Caption = "&Select all"
    OnClick = SelectButtonClick
  end
  object NoneButton: TButton
    Bounds = 308, 190, 84, 25
    Caption = "&Deselect all"
    OnClick = SelectButtonClick
  end
  object Label1: TLabel
    Bounds = 8, 220, 289, 42
    Caption = "Note that this action cannot be undone, and file format registrations will NOT be restored to the previous setting if the program is uninstalled."
    Font.Style = [fsBold]
    WordWrap = True
  end
end
