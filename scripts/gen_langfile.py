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


def program_strings(rsd):
    """{name: (id, English text)} of the given .rsd files."""
    strings = {}
    for path in rsd:
        for line in Path(path).read_text(encoding='cp1252').splitlines():
            m = gen_resstrings.LINE.match(line)
            if m:
                strings[m.group(1)] = (int(m.group(2)), gen_resstrings.unescape(m.group(3)))
    return strings


def translation(lng, program):
    """({name: (text, line number)}, faults) of a translation: the faults are the lines
    that are no translation of a string of the program (program: from program_strings)."""
    strings, faults = {}, []
    for n, line in enumerate(Path(lng).read_text(encoding='cp1252').splitlines(), 1):
        if not line.strip() or line.lstrip().startswith('#'):
            continue
        m = LINE.match(line)
        where = f'{lng}:{n}'
        if not m:
            faults.append(f'{where}: bad translation line')
        elif m.group(1) not in program:
            faults.append(f'{where}: {m.group(1)} is no string of the program')
        elif m.group(1) in strings:
            faults.append(f'{where}: {m.group(1)} translated twice')
        else:
            strings[m.group(1)] = (gen_resstrings.unescape(m.group(2)), n)
    return strings, faults


def main():
    args = sys.argv[1:]
    test = args[0] == '--test'
    if test:
        args = args[1:]
    out, lng, rsd = Path(args[0]), Path(args[1]), args[2:]
    program = program_strings(rsd)
    translated, faults = translation(lng, program)
    if faults:
        sys.exit('\n'.join(faults))
    strings = {program[name][0]: text for name, (text, _) in translated.items()}
    if not test and ('SVersionText' not in program or program['SVersionText'][0] not in strings):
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
