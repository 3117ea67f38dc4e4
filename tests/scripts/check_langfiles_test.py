#!/usr/bin/env python3
"""The language-file check finds each kind of fault in a small source tree, and nothing in
a complete translation."""
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / 'scripts'))
import check_langfiles  # noqa: E402

RSD = '''SVersionText 65057 "1.55.0"
SSaved 100 "%s saved (%d bytes)"
SPercent 101 "%d%%"
'''
FORM = '''object BoxForm: TBoxForm
  Caption = "Box"
  ClientSize = 200, 100
  OnCreate = FormCreate
  object Group: TRadioGroup
    Bounds = 8, 8, 100, 60
    Caption = "&Kind"
    Items = "&One", "&Two"
  end
  object OkBtn: TButton
    Bounds = 120, 8, 75, 25
    Caption = "OK"
    Hint = "Accept|Accept the box"
    ModalResult = mrOk
    OnClick = OkBtnClick
  end
  object Menu: TMainMenu
    object FileItem: TMenuItem
      Caption = "&File"
      object OpenItem: TMenuItem
        Caption = "&Open"
        ShortCut = "Ctrl+O"
      end
      object Line: TMenuItem
        Caption = "-"
      end
      object SaveItem: TMenuItem
        Action = SaveAction
      end
    end
  end
  object Actions: TActionList
    object SaveAction: TAction
      Caption = "&Save"
    end
  end
  object OpenDialog: TOpenDialog
    Filter = "Boxes (*.box)|*.box"
  end
end
'''
LNG = '''SVersionText "1.55.0"
SSaved       "%s gespeichert (%d Bytes)"
SPercent     "%d %%"
'''
GERMAN = (FORM.replace('"Box"', '"Kiste"').replace('"&Kind"', '"&Art"')
          .replace('"&One", "&Two"', '"&Eins", "&Zwei"').replace('100, 60', '140, 60')
          .replace('"Accept|Accept the box"', '"Annehmen|Die Kiste annehmen"')
          .replace('"&File"', '"&Datei"').replace('"&Open"', '"&\xd6ffnen"').replace('"&Save"', '"&Speichern"')
          .replace('"Boxes (*.box)|*.box"', '"Kisten (*.box)|*.box"'))

# (what to change: file, old text, new text), a fragment of the expected fault.
CASES = [
    (('lng', 'SPercent     "%d %%"\n', ''), 'SPercent (101) not translated'),
    (('lng', '"%s gespeichert (%d Bytes)"', '"%d Bytes gespeichert: %s"'), 'SSaved: the conversions'),
    (('lng', '"%s gespeichert (%d Bytes)"', '"%s gespeichert"'), 'SSaved: the conversions'),
    (('lng', '"%d %%"', '"%d % fertig"'), 'SPercent: the conversions'),
    (('lng', '"1.55.0"', '"1.55.2004"'), 'SVersionText must be the program\'s "1.55.0"'),
    (('lng', 'SPercent ', 'SPercentage '), 'SPercentage is no string of the program'),
    (('de', 'object OkBtn: TButton', 'object OkButton: TButton'), 'OkBtn: TButton is missing'),
    (('de', '    OnClick = OkBtnClick\n', '    OnClick = OkClick\n'), 'OnClick is OkClick, the program has OkBtnClick'),
    (('de', '    ModalResult = mrOk\n', ''), 'ModalResult missing'),
    (('de', '"Ctrl+O"', '"Strg+O"'), 'ShortCut is "Strg+O"'),
    (('de', '"&Eins", "&Zwei"', '"&Eins"'), 'Items has 1 entries, the program 2'),
    (('de', '"&Eins", "&Zwei"', '"&Eins", "&Zwei", "&Drei"'), 'Items has 3 entries, the program 2'),
    (('de', '"Kisten (*.box)|*.box"', '"Kisten (*.kiste)|*.kiste"'), 'Filter patterns'),
    (('de', '"Annehmen|Die Kiste annehmen"', '"Annehmen"'), 'Hint "Annehmen" has not the "|" parts'),
    (('de', '"-"', '"Linie"'), 'a menu line stays "-"'),
    (('de', '"&Speichern"', '"&\xf6ffnen"'), 'menu FileItem: access key "\xf6"'),
    (('de', '"&Art"', '"&Zahl"'), 'window BoxForm: access key "z"'),
    (('de', '  object OpenDialog: TOpenDialog\n', '  object Extra: TButton\n  end\n  object OpenDialog: TOpenDialog\n'),
     "Extra: not in the program's form"),
    (('frm', '"&Save"', '"&Open all"'), 'src/Box.frm: menu FileItem: access key "o"'),
    (('rm', '', ''), 'no translation of src/Box.frm (TBoxForm)'),
]


class CheckLangfiles(unittest.TestCase):
    def tree(self, change=None):
        files = {'rsd': RSD, 'frm': FORM, 'lng': LNG, 'de': GERMAN}
        where = {'rsd': 'src/Box.rsd', 'frm': 'src/Box.frm', 'lng': 'resources/lang/Deutsch.lng',
                 'de': 'resources/lang/Deutsch/Box.frm'}
        if change and change[0] == 'rm':
            del files['de']
        elif change:
            key, old, new = change
            self.assertIn(old, files[key])
            files[key] = files[key].replace(old, new)
        root = Path(self.enterContext(tempfile.TemporaryDirectory()))
        for key, text in files.items():
            path = root / where[key]
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding='cp1252')
        return root

    def test_complete_translation_passes(self):
        self.assertEqual(check_langfiles.check(self.tree()), [])

    def test_each_fault_is_found(self):
        for change, expected in CASES:
            with self.subTest(expected=expected):
                faults = check_langfiles.check(self.tree(change))
                self.assertTrue(any(expected in f for f in faults), faults)


if __name__ == '__main__':
    unittest.main()
