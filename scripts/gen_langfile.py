#!/usr/bin/env python3
"""Writes the .rc source of one language file: the translated string table and the
translated form descriptions.

A translation (.lng) holds lines   Name "text"   naming strings of the program's .rsd
files (C escapes as there; blank lines and # comments skipped). Strings it leaves out
fall back to the program's built-in texts. It must translate SVersionText, the version
the file was made for. The forms are the *.frm files of the folder named like the .lng
file (Deutsch.lng: Deutsch/), each a translated copy of a program form.

Usage: gen_langfile.py [--test] OUTPUT.rc TRANSLATION.lng PROGRAM.rsd ...
--test allows a file without SVersionText (to test that the program refuses it)."""
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_forms  # noqa: E402
import gen_resstrings  # noqa: E402

LINE = re.compile(r'^\s*([A-Za-z_][A-Za-z0-9_]*)\s+"((?:[^"\\]|\\.)*)"\s*$')


def main():
    args = sys.argv[1:]
    test = args[0] == '--test'
    if test:
        args = args[1:]
    out, lng, rsd = Path(args[0]), Path(args[1]), args[2:]
    ids = {}
    for path in rsd:
        for line in Path(path).read_text(encoding='cp1252').splitlines():
            m = gen_resstrings.LINE.match(line)
            if m:
                ids[m.group(1)] = int(m.group(2))
    strings = {}
    for n, line in enumerate(lng.read_text(encoding='cp1252').splitlines(), 1):
        if not line.strip() or line.lstrip().startswith('#'):
            continue
        m = LINE.match(line)
        where = f'{lng}:{n}'
        if not m:
            sys.exit(f'{where}: bad translation line')
        name = m.group(1)
        if name not in ids:
            sys.exit(f'{where}: {name} is no string of the program')
        if ids[name] in strings:
            sys.exit(f'{where}: {name} translated twice')
        strings[ids[name]] = gen_resstrings.unescape(m.group(2))
    if not test and ('SVersionText' not in ids or ids['SVersionText'] not in strings):
        sys.exit(f'{lng}: SVersionText (the program version the file is made for) is missing')

    lines = ['// Generated from ' + lng.name + '; do not edit.', 'STRINGTABLE', 'BEGIN']
    lines += [f'  {i}, {gen_resstrings.rc_literal(strings[i])}' for i in sorted(strings)]
    lines.append('END')
    for frm in sorted(lng.with_suffix('').glob('*.frm')):
        lines.append(f'{gen_forms.root_class(frm).upper()} RCDATA {gen_forms.rc_path(frm)}')
    text = '\n'.join(lines) + '\n'
    out.parent.mkdir(parents=True, exist_ok=True)
    if not out.exists() or out.read_text(encoding='cp1252') != text:
        out.write_text(text, encoding='cp1252')


if __name__ == '__main__':
    main()
