#!/usr/bin/env python3
"""Checks the shipped language files against the program, and lists every fault:
- each resources/lang/NAME.lng translates every string of the program's src/**/*.rsd
  files, with the same printf conversions (kind and order) as the English text, and
  SVersionText exactly as the program's own;
- resources/lang/NAME/ holds a translated copy of every src/**/*.frm, and each copy still
  matches the program's form: the same components (name, class, order), the same
  handlers, shortcuts and other settings; only texts and layout may differ (list items
  keep their number, file-dialog filters their patterns, hints their "|" parts);
- within each menu and each dialog, program's or translated, no access key ("&x") is
  used twice.

Usage: check_langfiles.py ROOT   (the source tree). Exit status 1 when anything is wrong."""
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_langfile  # noqa: E402

# What a translation may change freely: the layout. Texts may change, but not vanish or
# appear (TEXTS); everything else must equal the program's form.
LAYOUT = {'Bounds', 'Left', 'Top', 'Width', 'Height', 'ClientSize', 'ClientWidth', 'ClientHeight',
          'AutoSize', 'WordWrap', 'ButtonWidth', 'ButtonHeight', 'DropDownCount'}
LAYOUT_PREFIXES = ('Constraints.', 'Font.')
TEXTS = {'Caption', 'Hint', 'Text', 'Title', 'Filter', 'Items', 'Lines'}
# Components that are no controls of the window: they take no part in its access keys.
MENUS = {'TMainMenu', 'TPopupMenu', 'TMenuItem'}
NOT_CONTROLS = MENUS | {'TActionList', 'TAction', 'TStatusBar', 'TStatusPanel', 'TToolBar', 'TToolButton',
                        'TImageList', 'TTimer', 'TOpenDialog', 'TSaveDialog', 'TColorDialog',
                        'TPrintDialog', 'TPrinterSetupDialog'}

# A printf conversion as Format (src/foundation/Format.cpp) reads it.
CONVERSION = re.compile(r'%[-+ #0]*\d{0,3}(?:\.\d{0,3})?(.)', re.S)


def conversions(text):
    """The conversion letters of a format text in order ("%%" and unknown types are text)."""
    return [m.group(1) for m in CONVERSION.finditer(text) if m.group(1) in 'sduxXfeEgGc']


# ---- Form descriptions (the format is told in src/foundation/FormDesc.h) ----

class FormError(Exception):
    pass


class Obj:
    def __init__(self, name, cls, line):
        self.name, self.cls, self.line = name, cls, line
        self.props = {}      # name -> (value, line)
        self.children = []

    def text(self, prop):
        v = self.props.get(prop)
        return v[0][1] if v and v[0][0] == 'str' else None

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()


TOKEN = re.compile(r'''
    (?P<blank>[ \t\r]+) | (?P<comment>\#[^\n]*) | (?P<nl>\n)
  | (?P<str>"(?:[^"\\\n]|\\.)*")
  | (?P<int>-?(?:0[xX][0-9A-Fa-f]+|\d+))
  | (?P<id>[A-Za-z_]\w*(?:\.[A-Za-z_]\w*)*)
  | (?P<punct>[:=,+\[\]])''', re.X)
ESCAPES = {'"': '"', '\\': '\\', 'n': '\n', 't': '\t'}


def unquote(s):
    out, i = [], 1
    while i < len(s) - 1:
        c = s[i]
        if c == '\\':
            e = s[i + 1]
            if e == 'x':
                out.append(bytes([int(s[i + 2:i + 4], 16)]).decode('cp1252', 'replace'))
                i += 4
                continue
            out.append(ESCAPES[e])
            i += 2
            continue
        out.append(c)
        i += 1
    return ''.join(out)


def items(text):
    """The logical items of a description: (line, tokens); an item goes on after a line
    that ends in ",", "+" or "["."""
    line, pos, current, start = 1, 0, [], 1
    result = []
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise FormError(f'line {line}: unexpected "{text[pos]}"')
        pos = m.end()
        kind = m.lastgroup
        if kind == 'nl':
            line += 1
            if current and not (current[-1][0] == 'punct' and current[-1][1] in ',+['):
                result.append((start, current))
                current = []
        elif kind not in ('blank', 'comment'):
            if not current:
                start = line
            current.append((kind, unquote(m.group()) if kind == 'str' else m.group()))
    if current:
        result.append((start, current))
    return result


def value(tokens, line):
    """(kind, payload) of a property value: str, int, id, set (sorted names) or list."""
    def scalar(i):
        kind, t = tokens[i]
        if kind == 'str':
            s = t
            while i + 2 < len(tokens) and tokens[i + 1] == ('punct', '+') and tokens[i + 2][0] == 'str':
                s += tokens[i + 2][1]
                i += 2
            return ('str', s), i + 1
        if kind == 'int':
            return ('int', int(t, 0)), i + 1
        if kind == 'id':
            return ('id', t), i + 1
        raise FormError(f'line {line}: value expected')

    if tokens and tokens[0] == ('punct', '['):
        names = [t for k, t in tokens[1:-1] if k == 'id']
        return ('set', tuple(sorted(names)))
    values, i = [], 0
    while True:
        v, i = scalar(i)
        values.append(v)
        if i >= len(tokens):
            break
        if tokens[i] != ('punct', ','):
            raise FormError(f'line {line}: "," expected')
        i += 1
    return values[0] if len(values) == 1 else ('list', tuple(values))


def parse_form(path):
    stack, root = [], None
    for line, toks in items(Path(path).read_text(encoding='cp1252')):
        kinds = [k for k, _ in toks]
        if toks[0] == ('id', 'object'):
            if kinds[1:] == ['id', 'punct', 'id'] and toks[2][1] == ':':
                obj = Obj(toks[1][1], toks[3][1], line)
            elif kinds[1:] == ['id']:
                obj = Obj('', toks[1][1], line)
            else:
                raise FormError(f'line {line}: "object Name: TClass" expected')
            if stack:
                stack[-1].children.append(obj)
            elif root:
                raise FormError(f'line {line}: a second root object')
            else:
                root = obj
            stack.append(obj)
        elif toks == [('id', 'end')]:
            if not stack:
                raise FormError(f'line {line}: "end" without "object"')
            stack.pop()
        elif len(toks) >= 3 and kinds[0] == 'id' and toks[1] == ('punct', '=') and stack:
            stack[-1].props[toks[0][1]] = (value(toks[2:], line), line)
        else:
            raise FormError(f'line {line}: bad line')
    if not root or stack:
        raise FormError('the description is not closed' if root else 'no object')
    return root


# ---- Access keys ----

def access_key(caption):
    i = 0
    while i < len(caption) - 1:
        if caption[i] == '&':
            if caption[i + 1] != '&':
                return caption[i + 1].lower()
            i += 1
        i += 1
    return None


def access_key_faults(root):
    actions = {o.name: o for o in root.walk() if o.cls == 'TAction'}

    def caption(o):
        c = o.text('Caption')
        if c is None and 'Action' in o.props:
            a = actions.get(o.props['Action'][0][1])
            c = a.text('Caption') if a else None
        return c

    def duplicates(where, captions):
        seen = {}
        for c in captions:
            k = access_key(c) if c else None
            if k and k in seen:
                yield f'{where}: access key "{k}" in both "{seen[k]}" and "{c}"'
            elif k:
                seen[k] = c

    for o in root.walk():
        if o.cls in MENUS:
            yield from duplicates(f'menu {o.name or o.cls}',
                                  [caption(c) for c in o.children if c.cls == 'TMenuItem'])

    def controls(o):
        for c in o.children:
            if c.cls not in NOT_CONTROLS:
                yield c
                yield from controls(c)

    texts = []
    for c in controls(root):
        texts.append(caption(c))
        if c.cls == 'TRadioGroup' and 'Items' in c.props:
            texts += [t for k, t in entries(c.props['Items'][0]) if k == 'str']
    yield from duplicates(f'window {root.name}', texts)


# ---- A translated form against the program's ----

def show(v):
    kind, p = v
    if kind == 'str':
        return '"' + p + '"'
    if kind == 'set':
        return '[' + ', '.join(p) + ']'
    if kind == 'list':
        return ', '.join(show(x) for x in p)
    return str(p)


def entries(v):
    """The scalars of a list value; a single scalar is a list of one."""
    return list(v[1]) if v[0] == 'list' else [v]


def text_fault(prop, english, translated):
    """What is wrong with a translated text property, or None."""
    if prop == 'Items':
        e, t = entries(english), entries(translated)
        return None if len(e) == len(t) else f'Items has {len(t)} entries, the program {len(e)}'
    if english[0] != translated[0]:
        return f'{prop} is {show(translated)}, the program has {show(english)}'
    if english[0] != 'str':
        return None
    e, t = english[1], translated[1]
    if prop == 'Caption' and (e == '-') != (t == '-'):
        return f'Caption is "{t}", the program has "{e}" (a menu line stays "-")'
    if prop == 'Filter' and e.split('|')[1::2] != t.split('|')[1::2]:
        return f'Filter patterns of "{t}" differ from the program\'s "{e}"'
    if prop == 'Hint' and e.count('|') != t.count('|'):
        return f'Hint "{t}" has not the "|" parts of the program\'s "{e}"'
    return None


def form_faults(english, translated):
    def where(o):
        return f'line {o.line}: {o.name or o.cls}'

    def key(o, i):
        return (o.name, o.cls) if o.name else ('', o.cls, i)

    def compare(e, t):
        for prop in sorted(set(e.props) | set(t.props)):
            if prop in LAYOUT or prop.startswith(LAYOUT_PREFIXES):
                continue
            if prop not in t.props:
                yield f'{where(t)}: {prop} missing (the program has {show(e.props[prop][0])})'
            elif prop not in e.props:
                yield f'line {t.props[prop][1]}: {prop} is not in the program\'s form'
            elif prop in TEXTS:
                fault = text_fault(prop, e.props[prop][0], t.props[prop][0])
                if fault:
                    yield f'line {t.props[prop][1]}: {fault}'
            elif e.props[prop][0] != t.props[prop][0]:
                yield (f'line {t.props[prop][1]}: {prop} is {show(t.props[prop][0])}, '
                       f'the program has {show(e.props[prop][0])}')
        ek = [key(c, i) for i, c in enumerate(e.children)]
        tk = [key(c, i) for i, c in enumerate(t.children)]
        for k in ek:
            if k not in tk:
                yield f'{where(t)}: {k[0] or k[1]}: {k[1]} is missing'
        for k, c in zip(tk, t.children):
            if k not in ek:
                yield f'{where(c)}: not in the program\'s form'
        if [k for k in ek if k in tk] != [k for k in tk if k in ek]:
            yield f'{where(t)}: the components stand in another order than in the program\'s form'
        for k, c in zip(tk, t.children):
            if k in ek:
                yield from compare(e.children[ek.index(k)], c)

    if (english.name, english.cls) != (translated.name, translated.cls):
        yield f'{where(translated)}: the program\'s form is "object {english.name}: {english.cls}"'
    else:
        yield from compare(english, translated)


# ---- The whole check ----

def check(root):
    root = Path(root)
    faults = []

    def rel(p):
        return str(Path(p).relative_to(root))

    def readable_forms(pattern, folder=root):
        """(path, form) of the descriptions that parse; the faults of each go to faults."""
        for path in sorted(folder.glob(pattern)):
            try:
                form = parse_form(path)
            except FormError as e:
                faults.append(f'{rel(path)}: {e}')
                continue
            faults.extend(f'{rel(path)}: {f}' for f in access_key_faults(form))
            yield path, form

    program = gen_langfile.program_strings(sorted(root.glob('src/**/*.rsd')))
    forms = {form.cls.upper(): (path, form) for path, form in readable_forms('src/**/*.frm')}

    for lng in sorted(root.glob('resources/lang/*.lng')):
        strings, bad = gen_langfile.translation(lng, program)
        faults += [f.replace(str(lng), rel(lng)) for f in bad]
        for name, (ident, text) in sorted(program.items(), key=lambda s: s[1][0]):
            if name not in strings:
                faults.append(f'{rel(lng)}: {name} ({ident}) not translated: "{text}"')
                continue
            translated, line = strings[name]
            if conversions(translated) != conversions(text):
                faults.append(f'{rel(lng)}:{line}: {name}: the conversions of "{translated}" '
                              f'differ from those of the English "{text}"')
        version = strings.get('SVersionText')
        if version and 'SVersionText' in program and version[0] != program['SVersionText'][1]:
            faults.append(f'{rel(lng)}:{version[1]}: SVersionText must be the program\'s '
                          f'"{program["SVersionText"][1]}"')

        folder = lng.with_suffix('')
        done = set()
        for path, form in readable_forms('*.frm', folder):
            res = form.cls.upper()
            if res not in forms:
                faults.append(f'{rel(path)}: the program has no form of class {form.cls}')
                continue
            if res in done:
                faults.append(f'{rel(path)}: {form.cls} is translated twice')
            done.add(res)
            faults += [f'{rel(path)}: {f}' for f in form_faults(forms[res][1], form)]
        for res, (path, form) in sorted(forms.items()):
            if res not in done:
                faults.append(f'{rel(folder)}/: no translation of {rel(path)} ({form.cls})')
    return faults


def main():
    faults = check(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    for f in faults:
        print(f)
    if faults:
        print(f'{len(faults)} fault(s) in the language files')
        sys.exit(1)


if __name__ == '__main__':
    main()
