# The file-type registration window in German.
object FormatAssociateForm: TFormatAssociateForm
  Caption = "Dateiformate verkn\xFCpfen mit"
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
    Hint = "Programm mit den gew\xE4hlten Dateiformaten verkn\xFCpfen"
    OnClick = AssociateButtonClick
  end
  object CloseButton: TButton
    Bounds = 308, 40, 84, 25
    Caption = "Abbrechen"
    Cancel = True
    ModalResult = mrCancel
  end
  object DescriptionBox: TCheckBox
    Bounds = 308, 88, 97, 17
    Caption = "Beschreibung"
    Checked = True
    Hint = "Formatbeschreibung in Dateiansichten statt nur \"XYZ-Datei\" anzeigen"
  end
  object AllButton: TButton
    Bounds = 308, 162, 84, 25
    Caption = "&Alle w\xE4hlen"
    OnClick = SelectButtonClick
  end
  object NoneButton: TButton
    Bounds = 308, 190, 84, 25
    Caption = "&Keine w\xE4hlen"
    OnClick = SelectButtonClick
  end
  object Label1: TLabel
    Bounds = 8, 220, 289, 42
    Caption = "Dieser Schritt kann nicht r\xFCckg\xE4ngig gemacht werden, und die Dateiformat-Verkn\xFCpfungen werden bei der Deinstallation des Programms NICHT wiederhergestellt."
    Font.Style = [fsBold]
    WordWrap = True
  end
end
