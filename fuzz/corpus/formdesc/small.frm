object A: TForm
  Caption = "x"
  object B: TButton
    Items = (1, 2)
    Options = [a, b]
  end
end
