#!/usr/bin/env python3
"""The console program on Windows machines of other ANSI code pages, under Wine.

Usage: code_pages_test.py PROGRAM PROBE [EMULATOR...]
PROGRAM is tpdconsola.exe, PROBE a program that prints the ANSI code page it runs with, EMULATOR
the command that runs a Windows program (our wine-run).

A school whose codes and names are written in a script (Greek on 1253, Lithuanian on 1257, Spanish
with Greek and Cyrillic on 65001) goes through export and import, and so does the same school in
plain Latin letters on 1252. The two must come out the same but for the letters: every table's
text reads back as written, every look-up that succeeds in the Latin school succeeds (the run
summaries are equal), and DRUV_HORARIO.TXT holds the school's text in the machine's code page.
Wine picks the code page from LC_ALL; UTF-8 (65001) from a manifest beside the program.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

PROGRAM, PROBE = sys.argv[1], sys.argv[2]
EMULATOR = sys.argv[3:]
TABLES = ['ASIGNOMT', 'PROFT', 'AULAT', 'GRUPOST', 'ASIGT', 'DIASHORAST']
LATIN = 'ABCDEFGHIJKLMNOPQRSTUVWX'

UTF8_MANIFEST = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly manifestVersion="1.0" xmlns="urn:schemas-microsoft-com:asm.v1">
  <application xmlns="urn:schemas-microsoft-com:asm.v3">
    <windowsSettings>
      <activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>
    </windowsSettings>
  </application>
</assembly>
'''


class Machine:
    """A code page: how Wine is made to run with it, its letters for A-X, and its table byte."""

    def __init__(self, code_page, locale, upper, lower, driver, manifest=False):
        self.code_page, self.locale, self.driver, self.manifest = code_page, locale, driver, manifest
        self.letters = dict(zip(LATIN + LATIN.lower(), upper + lower))
        self.encoding = 'utf-8' if code_page == 65001 else 'cp%d' % code_page

    def script(self, text):
        return ''.join(self.letters.get(c, c) for c in text)

    def latin(self, text):
        """The text with this machine's letters back in Latin ones (the program's own texts,
        such as "*LEC", are Latin on every machine)."""
        back = {v: k for k, v in self.letters.items()}
        return ''.join(back.get(c, c) for c in text)

    def holds(self, stored, latin, width):
        """Whether a table field holds the Latin school's value in this machine's letters: the
        same text, or, where it outgrows the field in this code page, the characters that fit
        whole (never half of one)."""
        if self.latin(stored) == latin:
            return True
        text = self.script(latin)
        while len(text.encode(self.encoding)) > width:
            text = text[:-1]
        return stored == text.rstrip(' ')  # reading drops the blanks at a field's end

CONTROL = Machine(1252, 'en_US.UTF-8', LATIN, LATIN.lower(), 0x57)
MACHINES = [
    Machine(1253, 'el_GR.UTF-8', 'ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ', 'αβγδεζηθικλμνξοπρστυφχψω', 0xCB),
    Machine(1257, 'lt_LT.UTF-8', 'ĄBČDĘFGHĮJKLMNOPQRŠTŲŪŽŹ', 'ąbčdęfghįjklmnopqrštųūžź', 0xCC),
    # In UTF-8 a few letters take two bytes, and codes seldom have them: a code must fit its
    # field in bytes, and DRUV's codes are as long in characters as the fields are in bytes.
    Machine(65001, 'es_ES.UTF-8', 'AБCDEΦGHIJKLMÑOPQRSTUΛΩЖ', 'aбcdeφghijklmñopqrstuλωж', 0x00,
            manifest=True),
]

# ---- The school, in Latin letters A-X; each machine writes it in its own letters ----

SUBJECTS = [('MATE', 'Matematicas', ''), ('LENGUA', 'Lengua y literatura', ''),
            ('INGLES', 'Ingles', 'BIL'), ('INGLES', 'Ingles', ''),
            ('HISTORIAGEO', 'Historia y geografia', ''), ('HISTORIAGEN', 'Historia general', ''),
            ('FISICA', 'Fisica y quimica ' + 'bfnvwx ' * 12, '')]
ACTIVITIES = [('GUAR', 'Guardia de patio', 'GUA'), ('REDE', 'Reunion de departamento', 'RDP')]
TEACHERS = [('ANA', 'Alonso Nieto, Ana', 'Matematicas'), ('BEA', 'Bravo Esteban, Bea', 'Lengua'),
            ('CEL', 'Castro Leon, Celia', 'Ingles'), ('ANA', 'Alonso repetida', 'Otro'),
            ('ana', 'Alonso en minusculas', 'Otro')]
ROOMS = [('AULAA', 'Aula', 'Primera planta'), ('LABO', 'Laboratorio', ''), ('GIMNA', 'Gimnasio', 'B')]
GROUPS = [('AESOA', 'ESO', '1', 'M'), ('AESOB', 'ESO', '1', 'T'), ('BBACH', 'BAC', '2', 'M')]
ASSIGNMENTS = [('AESOA', 'MATE', ''), ('AESOA', 'LENGUA', ''), ('AESOA', 'INGLES', 'BIL'),
               ('AESOB', 'INGLES', ''), ('AESOB', 'HISTORIAGEO', ''), ('BBACH', 'HISTORIAGEN', ''),
               ('BBACH', 'FISICA', ''), ('NOGRUPO', 'MATE', ''), ('AESOA', 'NOASIG', '')]
HOURS = [('ESO', 'M', '1', 'MATE', '4', ''), ('ESO', 'M', '1', 'INGLES', '3', 'BIL'),
         ('ESO', 'T', '1', 'HISTORIAGEO', '2,5', ''), ('BAC', 'M', '2', 'FISICA', '4', '')]
SESSIONS = [('LA', 'L', '0800', '0900'), ('LB', 'L', '0900', '1000'), ('MA', 'M', '0800', '0900'),
            ('MB', 'M', '0900', '1000'), ('XA', 'X', '0800', '0900')]


def cols(*fields):
    """A data record: "1", then each (column, value) at its 1-based column."""
    line = '1'
    for column, value in fields:
        line = line.ljust(column - 1) + value
    return line


def frame(kind, name):
    return kind + name.ljust(50) + '28001234' + '010920260800'


def school_files(m):
    s = m.script
    files = {
        'druv_asignat.txt': [cols((2, s(c)), (22, s(n)), (172, s(x))) for c, n, x in SUBJECTS],
        'DRUV_ACTIVIDADES.TXT': [cols((2, s(c)), (6, s(n)), (66, s(t))) for c, n, t in ACTIVITIES],
        'druv_prof.txt': [cols((2, s(c)), (6, s(n)), (96, s(d))) for c, n, d in TEACHERS],
        'druv_aulas.txt': [cols((2, s(c)), (12, s(n)), (82, s(p))) for c, n, p in ROOMS],
        'druv_grupo.txt': [cols((2, s(c)), (15, l), (21, k), (24, '[' + s(c) + ']'), (34, t))
                           for c, l, k, t in GROUPS],
        'druv_asignatgrupo.txt': [cols((2, s(g)), (12, s(a)), (32, s(x))) for g, a, x in ASSIGNMENTS],
        'druv_asignatcurso.txt': [cols((2, l), (5, t), (8, k), (24, s(a)), (44, h), (50, s(x)))
                                  for l, t, k, a, h, x in HOURS],
        'druv_sesiones.txt': [cols((5, s(c)), (9, d), (10, a), (14, b)) for c, d, a, b in SESSIONS],
    }
    out = {}
    for name, lines in files.items():
        record = 'DRUV_GRUPOS.TXT' if name == 'druv_grupo.txt' else name.upper()
        text = [frame('0', record)] + lines + [frame('9', record)]
        out[name] = ''.join(line + '\r\n' for line in text).encode(m.encoding)
    return out


# ---- Tables: a plain dBase III reader and the writer of the timetabler's SOLUC ----

def read_table(path, encoding):
    with open(path, 'rb') as f:
        data = f.read()
    count, header, length = struct.unpack('<IHH', data[4:12])
    fields, at = [], 32
    while data[at] != 0x0D:
        name = data[at:at + 11].split(b'\0')[0].decode('ascii')
        fields.append((name, chr(data[at + 11]), data[at + 16]))
        at += 32
    rows = []
    for r in range(count):
        record = data[header + r * length:header + (r + 1) * length]
        row, at = {}, 1
        for name, kind, width in fields:
            raw = record[at:at + width]
            row[name] = raw.decode(encoding).rstrip(' ') if kind == 'C' else raw.decode('ascii').strip()
            at += width
        rows.append(row)
    return data[29], fields, rows


def write_soluc(path, rows, encoding, driver):
    fields = [('DIA', 'N', 1), ('HORA', 'N', 2), ('MARCO', 'C', 1), ('PROF', 'C', 4),
              ('CODGRUPO', 'C', 10), ('TAREA', 'C', 10), ('ASIG', 'C', 10), ('AULA', 'C', 10)]
    length = 1 + sum(w for _, _, w in fields)
    head = struct.pack('<BBBBIHH', 3, 126, 9, 1, len(rows), 32 + 32 * len(fields) + 1, length)
    head += b'\0' * 17 + bytes([driver]) + b'\0\0'
    for name, kind, width in fields:
        head += name.encode('ascii').ljust(11, b'\0') + kind.encode('ascii') + b'\0' * 4
        head += bytes([width, 0]) + b'\0' * 14
    body = b''
    for row in rows:
        body += b' '
        for name, kind, width in fields:
            value = str(row[name])
            stored = value.rjust(width).encode('ascii') if kind == 'N' else \
                value.encode(encoding).ljust(width, b' ')
            assert len(stored) == width, (name, value)
            body += stored
    with open(path, 'wb') as f:
        f.write(head + b'\r' + body + b'\x1a')


def soluc_rows(tables, m):
    """One placed entry per ASIGT row at the sessions in turn, then an activity, an entry in an
    unknown room and one not placed: the codes as the machine's tables hold them, as the
    timetabler takes them from there."""
    periods = [(r['DIA'], r['HORA'], r['MARCO']) for r in tables['DIASHORAST']]
    teachers = [r['ABREV'] for r in tables['PROFT']]
    rooms = [r['ABREV'] for r in tables['AULAT']]
    rows = []
    for i, a in enumerate(tables['ASIGT']):
        dia, hora, marco = periods[i % len(periods)]
        rows.append(dict(DIA=dia, HORA=hora, MARCO=marco, PROF=teachers[i % len(teachers)],
                         CODGRUPO=a['CGRUP'], TAREA='', ASIG=a['CASIG'],
                         AULA=rooms[i % len(rooms)]))
    task = next(r['COD'] for r in tables['ASIGNOMT'] if r['COD'].startswith('*'))
    rows.append(dict(DIA=periods[0][0], HORA=periods[0][1], MARCO='0', PROF=teachers[0],
                     CODGRUPO='', TAREA=task, ASIG='', AULA=rooms[0]))
    rows.append(dict(DIA=periods[1][0], HORA=periods[1][1], MARCO='0', PROF=teachers[1],
                     CODGRUPO=m.script('AESOA'), TAREA='', ASIG=m.script('MATE'),
                     AULA=m.script('PATIO')))
    rows.append(dict(DIA=0, HORA=0, MARCO='0', PROF=teachers[2], CODGRUPO=m.script('AESOB'),
                     TAREA='', ASIG=m.script('MATE'), AULA=rooms[1]))
    return rows


class Run:
    """One school through export and import on one machine, in a folder of its own."""

    def __init__(self, root, m):
        self.m = m
        self.folder = os.path.join(root, 'cp%d' % m.code_page)
        self.ptemp = os.path.join(self.folder, 'PTEMP')
        os.makedirs(self.ptemp)
        self.program, self.probe = PROGRAM, PROBE
        if m.manifest:  # the program and the probe beside a manifest of their own
            bin_dir = os.path.join(self.folder, 'bin')
            os.makedirs(bin_dir)
            for exe in (PROGRAM, PROBE):
                copy = os.path.join(bin_dir, os.path.basename(exe))
                shutil.copy(exe, copy)
                with open(copy + '.manifest', 'w') as f:
                    f.write(UTF8_MANIFEST)
            self.program = os.path.join(bin_dir, os.path.basename(PROGRAM))
            self.probe = os.path.join(bin_dir, os.path.basename(PROBE))
        for name, data in school_files(m).items():
            with open(os.path.join(self.folder, name), 'wb') as f:
                f.write(data)

    def run(self, exe, *args):
        env = dict(os.environ, LC_ALL=self.m.locale)
        p = subprocess.run(EMULATOR + [exe] + list(args), capture_output=True, env=env,
                           timeout=600)
        return p.returncode, p.stdout.decode('utf-8', 'replace').replace('\r\n', '\n')

    def code_page(self):
        return int(self.run(self.probe)[1].strip())

    def console(self, command):
        return self.run(self.program, command, '--carpeta', self.folder, '--ptemp', self.ptemp,
                        '--resumen')

    def tables(self):
        return {t: read_table(os.path.join(self.ptemp, t + '.DBF'), self.m.encoding) for t in TABLES}

    def timetable(self):
        with open(os.path.join(self.folder, 'DRUV_HORARIO.TXT'), 'rb') as f:
            lines = f.read().decode(self.m.encoding).split('\r\n')
        return [line[:59] + line[71:] if line[:1] in '09' else line for line in lines]


class CodePages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix='tpd-code-pages-')
        cls.control = Run(cls.root, CONTROL)
        assert cls.control.code_page() == 1252, 'the control machine is not on 1252'
        cls.control_export = cls.control.console('exportar')
        cls.control_tables = cls.control.tables()
        rows = {t: cls.control_tables[t][2] for t in TABLES}
        write_soluc(os.path.join(cls.control.ptemp, 'SOLUC.DBF'), soluc_rows(rows, CONTROL),
                    'cp1252', CONTROL.driver)
        cls.control_import = cls.control.console('importar')
        assert cls.control_export[0] == 0 and cls.control_import[0] == 0, 'the control failed'

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def test_each_code_page(self):
        control_rows = {t: self.control_tables[t][2] for t in TABLES}
        for m in MACHINES:
            with self.subTest(code_page=m.code_page):
                run = Run(self.root, m)
                self.assertEqual(run.code_page(), m.code_page, 'Wine did not take the code page')
                # The same rows, look-ups and fallbacks as the Latin school.
                self.assertEqual(run.console('exportar'), self.control_export)
                tables = run.tables()
                for t in TABLES:
                    driver, fields, rows = tables[t]
                    self.assertEqual(driver, m.driver, t)
                    self.assertEqual(len(rows), len(control_rows[t]), t)
                    for n, (row, latin) in enumerate(zip(rows, control_rows[t])):
                        for name, kind, width in fields:
                            self.assertTrue(m.holds(row[name], latin[name], width),
                                            '%s row %d %s: %r for %r' % (t, n + 1, name,
                                                                          row[name], latin[name]))
                own_rows = {t: tables[t][2] for t in TABLES}
                write_soluc(os.path.join(run.ptemp, 'SOLUC.DBF'), soluc_rows(own_rows, m),
                            m.encoding, m.driver)
                self.assertEqual(run.console('importar'), self.control_import)
                self.assertEqual([m.latin(line) for line in run.timetable()],
                                 self.control.timetable())


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
