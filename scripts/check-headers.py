#!/usr/bin/env python3
"""Compiles every header of the project on its own, a few at once.

Each header is compiled alone (clang++ -fsyntax-only) with the warnings of
the build made errors: a header that leans on what an earlier include brought
along compiles in a unity batch but stops a build without batches
(-DVORKAND_UNITY=OFF, ccache builds). Core headers (src/ outside the windows,
tests/support/ outside ui/) are compiled without Qt's include paths, so one
that reaches for Qt fails too.

Parsing Qt's headers is most of the work, and most headers read the same
ones. So the system headers (<...>) that a header's own include tree names
are read once into a precompiled header where several headers share them:
a header is checked with the largest such set that its tree includes
anyway, so it sees nothing it would not see alone.

Usage: scripts/check-headers.py [jobs]; CXX_CHECK names another compiler.
"""
import concurrent.futures
import os
import re
import shlex
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
QT_HEADER = re.compile(r'^(src/platform/|src/[^/]+/ui/|tests/[^/]+/ui/|bench/ui/)')
# A shared set pays for its precompiled header once this many headers use it.
SHARERS = 2


def listed_headers():
    try:
        out = subprocess.run(['git', 'ls-files', '--', 'src/*.h', 'tests/*.h', 'bench/*.h', 'app/*.h'],
                             cwd=ROOT, check=True, capture_output=True, text=True).stdout
        names = out.split()
    except (OSError, subprocess.CalledProcessError):
        names = []
    if not names:
        names = sorted(str(p.relative_to(ROOT)) for d in ('src', 'tests', 'bench', 'app')
                       for p in (ROOT / d).rglob('*.h'))
    return names


class IncludeTree:
    """The project's own include graph, read as text."""

    def __init__(self):
        self.direct = {}

    def _resolve(self, name, including):
        for folder in (Path(including).parent, Path('src'), Path('tests'), Path('.')):
            candidate = folder / name
            if (ROOT / candidate).is_file():
                return os.path.normpath(str(candidate))
        return None

    def _includes(self, path):
        if path not in self.direct:
            text = (ROOT / path).read_text(errors='replace')
            local, system = [], set()
            for kind, name in INCLUDE.findall(text):
                resolved = self._resolve(name, path) if kind == '"' else None
                if resolved:
                    local.append(resolved)
                else:
                    system.add(name)
            self.direct[path] = (local, system)
        return self.direct[path]

    def system_headers(self, path):
        """The <...> headers that the project files of path's tree name."""
        seen, todo, system = set(), [path], set()
        while todo:
            current = todo.pop()
            if current in seen:
                continue
            seen.add(current)
            local, names = self._includes(current)
            system |= names
            todo.extend(local)
        return frozenset(system)


def compiler_flags():
    common = shlex.split(
        '-std=c++20 -Wall -Wextra -Wno-unused-parameter -Wshadow -Wnon-virtual-dtor '
        '-Woverloaded-virtual -Wold-style-cast -Werror -Isrc -Itests') + [
        '-DVORKAND_SOURCE_DIR="/vorkand"', '-DVORKAND_PATH="/vorkand/vorkand"', '-DTURNKIT_PATH="/vorkand/turnkit"']
    qt = subprocess.run(['pkg-config', '--cflags', 'Qt6Widgets', 'Qt6Network', 'Qt6Test'],
                        check=True, capture_output=True, text=True).stdout
    qt_flags = ['-fPIC', '-DQT_NO_KEYWORDS'] + shlex.split(qt.replace('-I', '-isystem '))
    return {False: common, True: common + qt_flags}


def choose_shared_sets(sets_by_header):
    """Maps each header to the largest shared set its own set holds, if any."""
    counts = {}
    for key in sets_by_header.values():
        counts[key] = counts.get(key, 0) + 1
    candidates = {key for key, n in counts.items() if n >= SHARERS and key[1]}
    while True:
        chosen = {}
        for header, (qt, names) in sets_by_header.items():
            fitting = [c for c in candidates if c[0] == qt and c[1] <= names]
            if fitting:
                chosen[header] = max(fitting, key=lambda c: (len(c[1]), sorted(c[1])))
        users = {}
        for key in chosen.values():
            users[key] = users.get(key, 0) + 1
        unused = {c for c in candidates if users.get(c, 0) < SHARERS}
        if not unused:
            return chosen
        candidates -= unused


class Checker:
    def __init__(self, compiler, flags, workdir):
        self.compiler = compiler
        self.flags = flags
        self.workdir = workdir
        self.lock = threading.Lock()
        self.failures = []

    def run(self, args, stdin=''):
        return subprocess.run([self.compiler] + args, cwd=ROOT, input=stdin, capture_output=True, text=True)

    def precompile(self, index, key):
        qt, names = key
        source = Path(self.workdir) / f'shared{index}.h'
        source.write_text(''.join(f'#include <{n}>\n' for n in sorted(names)))
        pch = str(source) + '.pch'
        said = self.run(self.flags[qt] + ['-x', 'c++-header', str(source), '-o', pch])
        return pch if said.returncode == 0 else None

    def check(self, header, qt, pch):
        args = self.flags[qt] + ['-fsyntax-only', '-x', 'c++', '-', '-o', '/dev/null']
        if pch:
            args = ['-include-pch', pch] + args
        said = self.run(args, f'#include "{ROOT / header}"\n')
        if said.returncode != 0:
            complaint = '\n'.join((said.stdout + said.stderr).splitlines()[:20])
            with self.lock:
                self.failures.append(header)
                print(f'header does not compile on its own: {header}\n{complaint}', flush=True)


def main():
    jobs = int(sys.argv[1]) if len(sys.argv) > 1 else os.cpu_count()
    compiler = os.environ.get('CXX_CHECK', 'clang++')
    headers = listed_headers()
    tree = IncludeTree()
    sets = {h: (bool(QT_HEADER.match(h)), tree.system_headers(h)) for h in headers}
    chosen = choose_shared_sets(sets)
    shared = sorted(set(chosen.values()), key=lambda k: (-len(k[1]), sorted(k[1])))
    with tempfile.TemporaryDirectory(prefix='vorkand-headers-') as workdir, \
            concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        checker = Checker(compiler, compiler_flags(), workdir)
        built = {key: pool.submit(checker.precompile, i, key) for i, key in enumerate(shared)}
        pending = [pool.submit(checker.check, h, sets[h][0], None) for h in headers if h not in chosen]
        for key, future in built.items():
            # A set that does not precompile only costs time: its headers are checked without it.
            pch = future.result()
            pending += [pool.submit(checker.check, h, sets[h][0], pch)
                        for h in headers if chosen.get(h) == key]
        for future in pending:
            future.result()
    if checker.failures:
        print('check-headers: headers above do not compile on their own (include what they use)', file=sys.stderr)
        return 1
    print(f'check-headers: all {len(headers)} headers compile on their own '
          f'({len(shared)} shared sets of system headers precompiled)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
