# An image window in German.
object MDIChild: TMDIChild
  Caption = "MDIChild"
  ClientSize = 300, 200
  FormStyle = fsMDIChild
  Position = poDefault
  HorzScrollBar.Increment = 16
  HorzScrollBar.Tracking = True
  VertScrollBar.Increment = 16
  VertScrollBar.Tracking = True
  OnCreate = FormCreate
  OnResize = FormResize
  OnPaint = FormPaint
  OnActivate = FormActivate
  OnKeyDown = FormKeyDown
  OnMouseWheel = FormMouseWheel
  OnMouseDown = FormMouseDown
  OnMouseMove = FormMouseMove
  OnCloseQuery = FormCloseQuery
  OnClose = FormClose
  OnDestroy = FormDestroy
  object SaveDialog: TSaveDialog
    Title = "Bild speichern unter..."
    DefaultExt = "png"
    Options = [ofHideReadOnly, ofOverwritePrompt, ofEnableSizing]
  end
end
