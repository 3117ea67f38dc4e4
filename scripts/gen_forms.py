#!/usr/bin/env python3
"""Writes a .rc file with one RCDATA resource per form description (*.frm), named by the
class of the description's root object in upper case.

Usage: gen_forms.py OUTPUT.rc FILE.frm ..."""
import re
import sys
from pathlib import Path

ROOT = re.compile(r'^\s*object\s+(?:[A-Za-z_][A-Za-z0-9_]*\s*:\s*)?([A-Za-z_][A-Za-z0-9_]*)\s*(?:#.*)?$')


def root_class(path):
    for n, line in enumerate(Path(path).read_text(encoding='cp1252').splitlines(), 1):
        if not line.strip() or line.lstrip().startswith('#'):
            continue
        m = ROOT.match(line)
        if not m:
            sys.exit(f'{path}:{n}: the description must start with "object Name: TClass"')
        return m.group(1)
    sys.exit(f'{path}: empty form description')


def rc_path(path):
    return '"' + str(Path(path).resolve()).replace('\\', '/') + '"'


def main():
    out = Path(sys.argv[1])
    seen = {}
    lines = ['// Generated from the form descriptions; do not edit.']
    for path in sorted(sys.argv[2:]):
        name = root_class(path).upper()
        if name in seen:
            sys.exit(f'{path}: {name} also described in {seen[name]}')
        seen[name] = path
        lines.append(f'{name} RCDATA {rc_path(path)}')
    text = '\n'.join(lines) + '\n'
    out.parent.mkdir(parents=True, exist_ok=True)
    if not out.exists() or out.read_text() != text:
        out.write_text(text)


if __name__ == '__main__':
    main()
