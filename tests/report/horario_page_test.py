#!/usr/bin/env python3
"""The timetable page as a person sees it: `tpdconsola horario` writes the page of the sample
school (or of a copy with planted faults), headless Chromium renders it, and the tests read what the
browser shows: the grid cells, the clash list, the changes, and the printed pages.

Usage: horario_page_test.py SOURCE_DIR PROGRAM [PROGRAM ARGS...]
PROGRAM is the console program, or an emulator followed by it (the Windows build runs under Wine).
Needs Debian's chromium and poppler-utils (scripts/deps all).
"""
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE = sys.argv[1] if len(sys.argv) > 2 else '.'
PROGRAM = sys.argv[2:]
SCHOOL = os.path.join(SOURCE, 'examples', 'escuela')
GOLDEN = os.path.join(SOURCE, 'tests', 'timetable', 'data', 'escuela_horario.txt')
UNDER_WINE = any('wine' in os.path.basename(p) for p in PROGRAM[:-1])
A4_LANDSCAPE = (841.89, 595.28)  # points
MARGIN = 28.35                   # the page's 10 mm
DAYS = ['Lunes', 'Martes', 'Miércoles', 'Jueves', 'Viernes', 'Sábado', 'Domingo']


def sample_lines():
    """The sample's timetable file as the import writes it, with a date and time."""
    with open(GOLDEN, encoding='cp1252', newline='') as f:
        return f.read().replace('ddmmyyyyhhnn', '010920260800').split('\r\n')[:-1]


def record(period, day, teacher, group, task, subject, room, suffix=''):
    pad = lambda v, w: v.ljust(w)
    return ('1' + pad(period, 4) + pad(day, 1) + pad(teacher, 4) + pad(group, 10) + pad(task, 4) +
            pad(subject, 20) + pad(room, 10) + suffix)


def with_records(lines, *records):
    """The file with `records` added before its trailer, and the trailer's count made right."""
    body = lines[1:-1] + list(records)
    trailer = lines[-1][:71] + str(len(body))
    return [lines[0]] + body + [trailer]


class Folder:
    """The sample school's DRUV files and a DRUV_HORARIO.TXT in a folder removed afterwards."""

    def __init__(self, lines):
        self.root = tempfile.mkdtemp(prefix='tpd-horario-')
        self.path = os.path.join(self.root, 'carpeta')
        os.makedirs(self.path)
        for name in os.listdir(SCHOOL):
            if name.lower().endswith('.txt'):
                shutil.copy(os.path.join(SCHOOL, name), self.path)
        if lines is not None:
            self.write('DRUV_HORARIO.TXT', lines)

    def write(self, name, lines):
        with open(os.path.join(self.path, name), 'w', encoding='cp1252', newline='') as f:
            f.write(''.join(line + '\r\n' for line in lines))

    def page(self):
        return os.path.join(self.path, 'horario.html')

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.root, ignore_errors=True)


def contents(path):
    """Every file of a folder by name, with its bytes."""
    out = {}
    for name in os.listdir(path):
        with open(os.path.join(path, name), 'rb') as f:
            out[name] = f.read()
    return out


def run(*args, env=None):
    p = subprocess.run(PROGRAM + list(args), capture_output=True, timeout=600,
                       stdin=subprocess.DEVNULL, env=env)
    out = p.stdout.decode('utf-8').replace('\r\n', '\n')
    err = p.stderr.decode('utf-8').replace('\r\n', '\n')
    return p.returncode, out.splitlines(), err.splitlines()


def chromium(root, *args):
    """Headless Chromium with a profile of its own; never left running."""
    profile = tempfile.mkdtemp(prefix='profile-', dir=root)
    # The page needs no network, and the browser is kept from reaching out on its own.
    cmd = ['chromium', '--headless', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
           '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--disable-quic', '--user-data-dir=' + profile] + list(args)
    p = subprocess.run(cmd, capture_output=True, timeout=180, stdin=subprocess.DEVNULL)
    if p.returncode != 0:
        raise AssertionError('chromium failed: ' + p.stderr.decode('utf-8', 'replace')[-2000:])
    return p.stdout.decode('utf-8')


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent, self.children = tag, dict(attrs), parent, []

    def text(self):
        parts = [c if isinstance(c, str) else c.text() for c in self.children]
        return re.sub(r'\s+', ' ', ''.join(parts)).strip()

    def all(self, tag):
        for c in self.children:
            if isinstance(c, Node):
                if c.tag == tag:
                    yield c
                yield from c.all(tag)


class Tree(html.parser.HTMLParser):
    VOID = {'meta', 'col', 'br', 'img', 'link', 'hr', 'input'}

    def __init__(self, text):
        super().__init__()
        self.root = self.at = Node('document', [], None)
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.at)
        self.at.children.append(node)
        if tag not in self.VOID:
            self.at = node

    def handle_endtag(self, tag):
        node = self.at
        while node is not self.root and node.tag != tag:
            node = node.parent
        if node is not self.root:
            self.at = node.parent

    def handle_data(self, data):
        self.at.children.append(data)


def rendered(folder):
    """The page's DOM after Chromium has laid it out."""
    return Tree(chromium(folder.root, '--dump-dom', 'file://' + folder.page())).root


def grids(dom):
    """Each grid by its caption: its header row and, per row, the row's heading and cells."""
    out = {}
    for table in dom.all('table'):
        caption = next(table.all('caption')).text()
        rows = [[cell for cell in tr.children if isinstance(cell, Node)] for tr in table.all('tr')]
        out[caption] = rows
    return out


def cell(rows, period, day):
    head = [c.text() for c in rows[0]]
    for row in rows[1:]:
        if row[0].text() == period:
            return row[head.index(day)]
    raise AssertionError('no row ' + period)


def warnings(dom, title):
    """The items listed under the heading that starts with `title`."""
    for h3 in dom.all('h3'):
        if h3.text().startswith(title):
            siblings = [c for c in h3.parent.children if isinstance(c, Node)]
            following = siblings[siblings.index(h3) + 1:]
            if following and following[0].tag == 'ol':
                return [(li.attrs.get('id'), li.text()) for li in following[0].all('li')]
            return []
    raise AssertionError('no heading ' + title)


class SamplePage(unittest.TestCase):
    def test_the_grids_show_the_sample_school(self):
        with Folder(sample_lines()) as folder:
            rc, out, err = run('horario', '--carpeta', folder.path)
            self.assertEqual(rc, 1, err)  # the sample carries faults: unknown group and room
            self.assertEqual(out[:4], ['Entradas: 306', 'Grupos: 12; profesores: 36; aulas: 22',
                                       'Choques: 0', 'Avisos: 15'])
            dom = rendered(folder)
            g = grids(dom)
            group = g['Grupo 1ESOA · 1º ESO A']
            self.assertEqual([c.text() for c in group[0]], ['Hora'] + DAYS[:5])
            self.assertEqual([r[0].text() for r in group[1:]],
                             ['08:30–09:25', '09:25–10:20', '10:20–11:15', '11:45–12:40',
                              '12:40–13:35', '13:35–14:30'])
            self.assertEqual(cell(group, '08:30–09:25', 'Lunes').text(), 'LCL P004 A101')
            self.assertEqual(cell(group, '08:30–09:25', 'Martes').text(), 'MUS P019 MUS')
            self.assertEqual(next(cell(group, '08:30–09:25', 'Lunes').all('b')).attrs['title'],
                             'Lengua Castellana y Literatura')
            teacher = g['Profesor P004 · Díaz Peñalver, Andrés']
            self.assertEqual(cell(teacher, '08:30–09:25', 'Lunes').text(), 'LCL 1ESOA A101')
            room = g['Aula A101 · Aula 101 Primera planta']
            self.assertEqual(cell(room, '08:30–09:25', 'Lunes').text(), 'LCL P004 1ESOA')
            # A group's tutorial is a task without subject: its task code stands for it.
            self.assertEqual(cell(group, '12:40–13:35', 'Viernes').text(), 'TUT P004 A101')
            self.assertEqual(warnings(dom, 'Choques'), [])
            self.assertIn('Sin choques.', [p.text() for p in dom.all('p')])
            untranslated = [t for _, t in warnings(dom, 'Lo que la importación')]
            self.assertEqual(untranslated, [
                'DRUV_HORARIO.TXT:288: el grupo «3ESOZ», que druv_grupo.txt no tiene; el aula '
                '«HUERTO», que druv_aulas.txt no tiene',
                'DRUV_HORARIO.TXT:300: el grupo «3ESOZ», que druv_grupo.txt no tiene; el aula '
                '«HUERTO», que druv_aulas.txt no tiene'])
            # Every grid is linked from the head.
            links = {a.attrs['href'] for a in dom.all('a') if a.parent.parent.tag == 'nav'}
            ids = {s.attrs['id'] for s in dom.all('section') if 'rejilla' in s.attrs.get('class', '')}
            self.assertEqual(links, {'#' + i for i in ids})
            self.assertEqual(len(ids), 12 + 36 + 22)

    def test_the_clash_list_holds_the_clashes_and_their_cells_link_to_them(self):
        lines = with_records(
            sample_lines(),
            # P004 teaches 1ESOA in A101 on Monday at 0001, and now 1ESOB in A102 as well.
            record('0001', 'L', 'P004', '1ESOB', 'LEC', 'MAT', 'A102'),
            # A101 holds 1ESOA's LCL then; another group's ING there is a clash of the room.
            record('0001', 'L', 'P095', '2ESOA', 'LEC', 'ING', 'A101'),
            # Not clashes: a second teacher with 1ESOA's MAT, P033's lesson of 1BACA for 2BACA
            # as well (a joint lesson), and three teachers on one guard.
            record('0002', 'L', 'P099', '1ESOA', 'LEC', 'MAT', 'A101'),
            record('0025', 'V', 'P033', '2BACA', 'LEC', 'MATEMATICASI', 'A107', 'CCSS'),
            record('0021', 'J', 'P096', '', 'GUA', '', 'PATIO'),
            record('0021', 'J', 'P097', '', 'GUA', '', 'PATIO'),
            record('0021', 'J', 'P098', '', 'GUA', '', 'PATIO'))
        with Folder(lines) as folder:
            rc, out, err = run('horario', '--carpeta', folder.path)
            self.assertEqual(rc, 1, err)
            self.assertIn('Choques: 2', out)
            dom = rendered(folder)
            clashes = warnings(dom, 'Choques (2)')
            self.assertEqual([t for _, t in clashes], [
                'el profesor P004 está en dos sitios el Lunes, periodo 0001: DRUV_HORARIO.TXT:2 '
                '(LCL, 1ESOA, P004, A101); DRUV_HORARIO.TXT:308 (MAT, 1ESOB, P004, A102)',
                'el aula A101 tiene a la vez clases distintas de grupos distintos el Lunes, '
                'periodo 0001: DRUV_HORARIO.TXT:2 (LCL, 1ESOA, P004, A101); '
                'DRUV_HORARIO.TXT:309 (ING, 2ESOA, P095, A101)'])
            marked = cell(grids(dom)['Grupo 1ESOB · 1º ESO B'], '08:30–09:25', 'Lunes')
            clash_items = [d for d in marked.all('div') if 'choque' in d.attrs['class']]
            self.assertEqual([d.text() for d in clash_items], ['MAT P004 A102 choque'])
            link = next(a for a in clash_items[0].all('a'))
            self.assertEqual(link.attrs['href'], '#' + clashes[0][0])
            # Two teachers with one group and subject share the cell, neither marked; a joint
            # lesson names its groups once in its teacher's and its room's cells.
            shared = cell(grids(dom)['Grupo 1ESOA · 1º ESO A'], '09:25–10:20', 'Lunes')
            self.assertEqual([d.text() for d in shared.all('div')],
                             ['MAT P001 A101', 'MAT P099 A101'])
            teacher = grids(dom)['Profesor P033 · León Carrasco, Gonzalo']
            self.assertEqual(cell(teacher, '08:30–09:25', 'Viernes').text(),
                             'MATEMATICASI CCSS 1BACA 2BACA A107')
            room = grids(dom)['Aula A107 · Aula 107 Primera planta']
            self.assertEqual(cell(room, '08:30–09:25', 'Viernes').text(),
                             'MATEMATICASI CCSS P033 1BACA 2BACA')

    def test_printing_gives_each_grid_a_page_and_cuts_nothing(self):
        # Codes at their full widths and a lesson on the weekend, so that the grids have seven
        # day columns of long values.
        lines = with_records(
            sample_lines(),
            record('9999', 'S', 'WWWW', '1ESOA', 'LEC', 'W' * 20, 'W' * 10, 'WWWWWW'),
            record('9999', 'D', 'WWWW', '1ESOA', 'LEC', 'M' * 20, 'M' * 10, 'MMMMMM'))
        with Folder(lines) as folder:
            run('horario', '--carpeta', folder.path)
            pdf = os.path.join(folder.root, 'horario.pdf')
            chromium(folder.root, '--no-pdf-header-footer', '--print-to-pdf=' + pdf,
                     'file://' + folder.page())
            info = subprocess.run(['pdfinfo', pdf], capture_output=True, text=True,
                                  check=True).stdout
            size = re.search(r'Page size:\s+([\d.]+) x ([\d.]+) pts', info)
            self.assertAlmostEqual(float(size.group(1)), A4_LANDSCAPE[0], delta=1)
            self.assertAlmostEqual(float(size.group(2)), A4_LANDSCAPE[1], delta=1)
            pages = int(re.search(r'Pages:\s+(\d+)', info).group(1))

            captions = re.compile(r'^\s*(Grupo|Profesor|Aula) (\S+)( · .*)?$')
            grid_pages = {}
            for number in range(1, pages + 1):
                text = subprocess.run(['pdftotext', '-layout', '-f', str(number), '-l', str(number),
                                       pdf, '-'], capture_output=True, text=True,
                                      check=True).stdout
                found = [m.group(0).strip() for m in map(captions.match, text.splitlines()) if m]
                self.assertLessEqual(len(found), 1, 'page %d holds %s' % (number, found))
                if found:
                    grid_pages[found[0]] = number
                    for day in DAYS:
                        self.assertIn(day, text, '%s on page %d' % (day, number))
            self.assertEqual(len(grid_pages), 12 + 36 + 22 + 3)  # and the weekend's teacher and rooms
            self.assertEqual(sorted(grid_pages.values()),
                             list(range(pages - len(grid_pages) + 1, pages + 1)))

            # Every word lies inside the page's printable width.
            boxes = os.path.join(folder.root, 'boxes.html')
            subprocess.run(['pdftotext', '-bbox', pdf, boxes], check=True)
            with open(boxes, encoding='utf-8') as f:
                right = max(float(x) for x in re.findall(r'xMax="([\d.]+)"', f.read()))
            self.assertLessEqual(right, A4_LANDSCAPE[0] - MARGIN + 1)


class Comparison(unittest.TestCase):
    def test_changes_are_listed_first_and_marked_in_the_grids(self):
        before = sample_lines()
        after = list(before)
        moved = after[2]                       # 0002 L P001 1ESOA MAT A101
        after[2] = '1' + '0006' + moved[5:]    # the same lesson at Monday's sixth period
        del after[3]                           # ING of 1ESOA on Monday: removed
        after = with_records(after, record('0030', 'V', 'P004', '1ESOA', 'LEC', 'LCL', 'A101'))
        with Folder(after) as folder:
            folder.write('ANTERIOR.TXT', before)
            rc, out, err = run('horario', '--carpeta', folder.path, '--comparar',
                               os.path.join(folder.path, 'ANTERIOR.TXT'))
            self.assertIn('Cambios: 3', out)
            dom = rendered(folder)
            section = next(s for s in dom.all('section') if s.attrs.get('id') == 'cambios')
            sections = [s for s in dom.all('section')]
            self.assertIs(sections[0], section)  # before the warnings and the grids
            self.assertEqual([li.text() for li in section.all('li')], [
                'Movida P001 · 1ESOA · MAT: de Lunes 09:25–10:20 A101 (ANTERIOR.TXT:3) a Lunes '
                '13:35–14:30 A101 (DRUV_HORARIO.TXT:3)',
                'Añadida P004 · 1ESOA · LCL: Viernes 13:35–14:30 A101 (DRUV_HORARIO.TXT:307)',
                'Quitada P007 · 1ESOA · ING: Lunes 10:20–11:15 A101 (ANTERIOR.TXT:4)'])
            group = grids(dom)['Grupo 1ESOA · 1º ESO A']
            moved_cell = cell(group, '13:35–14:30', 'Lunes')
            self.assertEqual([d.text() for d in moved_cell.all('div') if 'movido' in d.attrs['class']],
                             ['MAT P001 A101 movida'])

    def test_a_missing_comparison_file_is_an_error_naming_it(self):
        with Folder(sample_lines()) as folder:
            missing = os.path.join(folder.path, 'NO_ESTA.TXT')
            rc, out, err = run('horario', '--carpeta', folder.path, '--comparar', missing)
            self.assertEqual(rc, 2)
            self.assertEqual(len(err), 1)
            self.assertTrue(err[0].startswith('No existe el horario que comparar '), err)
            self.assertIn('NO_ESTA.TXT', err[0])
            self.assertFalse(os.path.exists(folder.page()))


class Command(unittest.TestCase):
    def test_a_folder_without_the_file_is_an_error_naming_it(self):
        with Folder(None) as folder:
            before = sorted(os.listdir(folder.path))
            rc, out, err = run('horario', '--carpeta', folder.path)
            self.assertEqual(rc, 2)
            self.assertTrue(err[0].startswith('No existe el horario '), err)
            self.assertIn('DRUV_HORARIO.TXT', err[0])
            self.assertEqual(sorted(os.listdir(folder.path)), before)

    def test_it_writes_the_page_and_nothing_else(self):
        with Folder(sample_lines()) as folder:
            before = contents(folder.path)
            other = os.path.join(folder.root, 'otra.html')
            rc, out, err = run('horario', '--carpeta', folder.path, '--salida', other)
            self.assertEqual(rc, 1, err)
            self.assertTrue(os.path.exists(other))
            after = contents(folder.path)
            self.assertEqual(after, before)
            self.assertEqual(sorted(os.listdir(folder.root)), ['carpeta', 'otra.html'])

    def test_a_clean_timetable_exits_with_0(self):
        lines = sample_lines()
        keep = [l for l in lines[1:-1] if '3ESOZ' not in l]
        with Folder(with_records([lines[0]] + keep + [lines[-1]])) as folder:
            for name in ('druv_asignatgrupo.txt',):  # no plan: nothing to compare hours with
                os.remove(os.path.join(folder.path, name))
            rc, out, err = run('horario', '--carpeta', folder.path)
            self.assertEqual((rc, out[2:4]), (0, ['Choques: 0', 'Avisos: 0']), err)

    def test_bad_usage(self):
        rc, out, err = run('horario', '--nada')
        self.assertEqual(rc, 64)

    def test_a_dropped_folder_or_file_writes_its_page(self):
        with Folder(sample_lines()) as folder:
            for dropped in (folder.path, os.path.join(folder.path, 'DRUV_HORARIO.TXT')):
                os.path.exists(folder.page()) and os.remove(folder.page())
                rc, out, err = run(dropped)
                self.assertEqual(rc, 1, err)
                self.assertTrue(out[-1].startswith('Página: '), out)
                self.assertTrue(os.path.exists(folder.page()))

    @unittest.skipUnless(UNDER_WINE, 'only Windows opens the page in the browser')
    def test_a_dropped_folder_opens_its_page_in_the_browser(self):
        # Wine opens a web page with the system's xdg-open: one that notes what it was given
        # stands in for the browser.
        with Folder(sample_lines()) as folder:
            bin_dir = os.path.join(folder.root, 'bin')
            opened = os.path.join(folder.root, 'opened')
            os.makedirs(bin_dir)
            with open(os.path.join(bin_dir, 'xdg-open'), 'w') as f:
                f.write('#!/bin/sh\necho "$@" >> "%s"\n' % opened)
            os.chmod(os.path.join(bin_dir, 'xdg-open'), 0o755)
            env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ['PATH'])
            rc, out, err = run(folder.path, env=env)
            self.assertEqual((rc, err), (1, []))
            for _ in range(60):  # the browser is started, not waited for
                if os.path.exists(opened):
                    break
                time.sleep(0.5)
            with open(opened) as f:
                self.assertEqual(f.read().split(), ['file://' + folder.page()])


if __name__ == '__main__':
    for tool in ('chromium', 'pdfinfo', 'pdftotext'):
        if not shutil.which(tool):
            sys.exit('horario_page_test: %s is missing; scripts/deps all installs it' % tool)
    unittest.main(argv=sys.argv[:1], verbosity=2)
