object A0: TPanel
object A1: TPanel
object A2: TPanel
object A3: TPanel
object A4: TPanel
object A5: TPanel
object A6: TPanel
object A7: TPanel
object A8: TPanel
object A9: TPanel
object A10: TPanel
object A11: TPanel
object A12: TPanel
object A13: TPanel
object A14: TPanel
object A15: TPanel
object A16: TPanel
object A17: TPanel
object A18: TPanel
object A19: TPanel
object A20: TPanel
object A21: TPanel
object A22: TPanel
object A23: TPanel
object A24: TPanel
object A25: TPanel
object A26: TPanel
object A27: TPanel
object A28: TPanel
object A29: TPanel
object A30: TPanel
object A31: TPanel
object A32: TPanel
object A33: TPanel
object A34: TPanel
object A35: TPanel
object A36: TPanel
object A37: TPanel
object A38: TPanel
object A39: TPanel
object A40: TPanel
object A41: TPanel
object A42: TPanel
object A43: TPanel
object A44: TPanel
object A45: TPanel
object A46: TPanel
object A47: TPanel
object A48: TPanel
object A49: TPanel
object A50: TPanel
object A51: TPanel
object A52: TPanel
object A53: TPanel
object A54: TPanel
object A55: TPanel
object A56: TPanel
object A57: TPanel
object A58: TPanel
object A59: TPanel
object A60: TPanel
object A61: TPanel
object A62: TPanel
object A63: TPanel
object A64: TPanel
object A65: TPanel
object A66: TPanel
object A67: TPanel
object A68: TPanel
object A69: TPanel
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
