#!/usr/bin/env python3
"""Turns the *.rsd resource-string files into the id header, the built-in English table
and the program's STRINGTABLE.

An .rsd line is:  Name  Id  "text"   with C escapes (\\" \\\\ \\n \\t) in the text;
blank lines and lines starting with # are skipped."""
import re
import sys
from pathlib import Path

LINE = re.compile(r'^\s*([A-Za-z_][A-Za-z0-9_]*)\s+(\d+)\s+"((?:[^"\\]|\\.)*)"\s*$')


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == '\\':
            i += 1
            e = text[i]
            out.append({'n': '\n', 't': '\t', '\\': '\\', '"': '"'}.get(e))
            if out[-1] is None:
                raise ValueError('unknown escape \\' + e)
        else:
            out.append(c)
        i += 1
    return ''.join(out)


def c_literal(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n').replace('\t', '\\t') + '"'


def rc_literal(s):
    # The resource compiler doubles quotes and knows \n, \t and \\.
    return '"' + s.replace('\\', '\\\\').replace('"', '""').replace('\n', '\\n').replace('\t', '\\t') + '"'


def main():
    out_dir = Path(sys.argv[1])
    entries, names, ids = [], {}, {}
    for path in sorted(sys.argv[2:]):
        for n, line in enumerate(Path(path).read_text(encoding='cp1252').splitlines(), 1):
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            m = LINE.match(line)
            where = f'{path}:{n}'
            if not m:
                sys.exit(f'{where}: bad resource string line')
            name, ident, text = m.group(1), int(m.group(2)), unescape(m.group(3))
            if not 0 < ident < 65536:
                sys.exit(f'{where}: id {ident} out of range')
            if name in names:
                sys.exit(f'{where}: {name} also defined at {names[name]}')
            if ident in ids:
                sys.exit(f'{where}: id {ident} also used at {ids[ident]}')
            names[name], ids[ident] = where, where
            entries.append((ident, name, text))
    entries.sort()
    out_dir.mkdir(parents=True, exist_ok=True)

    def write(name, text):
        p = out_dir / name
        if not p.exists() or p.read_text(encoding='cp1252') != text:
            p.write_text(text, encoding='cp1252', newline='\n')

    write('ResStringIds.h', '// Generated from the .rsd files; do not edit.\n#pragma once\n#include <cstdint>\n\n'
          + ''.join(f'inline constexpr int32_t {name} = {ident};\n' for ident, name, _ in entries))
    write('ResStringTable.inc', '// Generated from the .rsd files; do not edit.\n'
          + ''.join(f'{{{ident}, {c_literal(text)}}},\n' for ident, _, text in entries))
    write('ResStrings.rc', '// Generated from the .rsd files; do not edit.\nSTRINGTABLE\nBEGIN\n'
          + ''.join(f'  {ident}, {rc_literal(text)}\n' for ident, _, text in entries) + 'END\n')


if __name__ == '__main__':
    main()
