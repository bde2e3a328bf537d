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
a header is checked with the costliest such set that its tree includes
anyway, so it sees nothing it would not see alone. A set is precompiled
only while the parsing it spares its headers outweighs building it, as
guessed from what it reaches for (Qt Widgets costs more than Qt Core,
which costs more than a few standard headers): a precompiled header costs
about as much as a few checks.

Headers are checked in chains, one compiler run a chain: a header follows
one that its own include tree holds (and that holds nothing it does not), so
it sees exactly what it would see alone, only some of it earlier, and the
shared part is parsed once. A header whose includes do not all come before
its code starts a chain of its own, where it is alone. A chain that fails is
checked again a header at a time, and those that fail alone are named.

Usage: scripts/check-headers.py [jobs]; CXX_CHECK names another compiler.
"""
import concurrent.futures
import functools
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

    @functools.cache
    def text(self, path):
        """A project file's text, read once."""
        return (ROOT / path).read_text(errors='replace')

    def _includes(self, path):
        if path not in self.direct:
            local, system = [], set()
            for kind, name in INCLUDE.findall(self.text(path)):
                resolved = self._resolve(name, path) if kind == '"' else None
                if resolved:
                    local.append(resolved)
                else:
                    system.add(name)
            self.direct[path] = (local, system)
        return self.direct[path]

    @functools.cache
    def tree(self, path):
        """The project files of path's include tree (path too) and the <...>
        headers they name."""
        seen, todo, system = set(), [path], set()
        while todo:
            current = todo.pop()
            if current in seen:
                continue
            seen.add(current)
            local, names = self._includes(current)
            system |= names
            todo.extend(local)
        return frozenset(seen), frozenset(system)

    def system_headers(self, path):
        """The <...> headers that the project files of path's tree name."""
        return self.tree(path)[1]

    def project_files(self, path):
        """The project files of path's include tree, path among them."""
        return self.tree(path)[0]


def includes_come_first(text):
    """Whether every #include of a header's text comes before its first line
    of code (comments, blank lines and other directives are no code)."""
    in_comment, code_seen = False, False
    for line in text.splitlines():
        stripped = line.strip()
        if in_comment:
            if '*/' not in stripped:
                continue
            stripped = stripped.split('*/', 1)[1].strip()
            in_comment = False
        if stripped.startswith('/*'):
            in_comment = '*/' not in stripped
            continue
        if not stripped or stripped.startswith('//'):
            continue
        if stripped.startswith('#'):
            if code_seen and INCLUDE.match(stripped):
                return False
            continue
        code_seen = True
    return True


@functools.cache
def qt_cflags():
    """Qt's compiler flags, as pkg-config gives them."""
    return shlex.split(subprocess.run(['pkg-config', '--cflags', 'Qt6Widgets', 'Qt6Network', 'Qt6Test'],
                                      check=True, capture_output=True, text=True).stdout)


def compiler_flags():
    common = shlex.split(
        '-std=c++20 -Wall -Wextra -Wno-unused-parameter -Wshadow -Wnon-virtual-dtor '
        '-Woverloaded-virtual -Wold-style-cast -Werror -Isrc -Itests') + [
        '-DVORKAND_SOURCE_DIR="/vorkand"', '-DVORKAND_PATH="/vorkand/vorkand"', '-DTURNKIT_PATH="/vorkand/turnkit"']
    qt_flags = ['-fPIC', '-DQT_NO_KEYWORDS'] + [part for flag in qt_cflags()
                                                 for part in (['-isystem', flag[2:]] if flag.startswith('-I') else [flag])]
    return {False: common, True: common + qt_flags}


def qt_include_dirs():
    return [Path(flag[2:]) for flag in qt_cflags() if flag.startswith('-I')]


# What parsing costs, in seconds of a slow machine: a Qt module with the
# modules it builds on, a further Qt header of it, GoogleTest, the standard
# headers; and loading and building a precompiled header. Only their
# proportions matter.
QT_MODULE_COST = {'QtCore': 1.0, 'QtGui': 1.6, 'QtWidgets': 2.6}
QT_EXTRA_MODULE_COST = {'QtTest': 0.8, 'QtNetwork': 0.6}
QT_HEADER_COST = 0.05
GTEST_COST = 1.5
STD_COST, STD_HEADER_COST = 0.3, 0.04
LOAD_COST, BUILD_COST = 0.1, 0.5


def parse_cost(names, qt_dirs):
    """A guess at what parsing a set of system headers costs."""
    modules, qt_headers = set(), 0
    for name in names:
        found = {m for m in list(QT_MODULE_COST) + list(QT_EXTRA_MODULE_COST)
                 if any((folder / m / name).is_file() for folder in qt_dirs)}
        modules |= found
        qt_headers += bool(found)
    cost = max((QT_MODULE_COST[m] for m in modules if m in QT_MODULE_COST), default=0.0)
    cost += sum(QT_EXTRA_MODULE_COST[m] for m in modules if m in QT_EXTRA_MODULE_COST)
    cost += QT_HEADER_COST * qt_headers
    if any(n.startswith(('gtest/', 'gmock/')) for n in names):
        cost += GTEST_COST
    std = [n for n in names if '/' not in n and not n.startswith('Q')]
    return cost + (STD_COST + STD_HEADER_COST * len(std) if std else 0.0)


def choose_shared_sets(sets_by_header):
    """Maps each header to the set it is checked with, if any. Sets are
    taken one at a time, the one that saves most first, while one saves
    more than it costs to build; a header takes the costliest taken set
    that its own set holds."""
    qt_dirs = qt_include_dirs()
    candidates = {key for key in sets_by_header.values() if key[1]}
    cost = {key: parse_cost(key[1], qt_dirs) for key in candidates}
    users = {key: [h for h, own in sets_by_header.items() if own[0] == key[0] and key[1] <= own[1]]
             for key in candidates}
    chosen = {}

    def saving(key):
        now = lambda h: cost[chosen[h]] if h in chosen else LOAD_COST
        return sum(max(0.0, cost[key] - now(h)) for h in users[key]) - cost[key] - BUILD_COST

    while candidates:
        best = max(candidates, key=lambda key: (saving(key), sorted(key[1])))
        if saving(best) <= 0:
            break
        candidates.discard(best)
        for h in users[best]:
            if cost[best] > (cost[chosen[h]] if h in chosen else LOAD_COST):
                chosen[h] = best
    return chosen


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
        # The templates its headers use are instantiated once, here: left to
        # each check, they would cost each one more than half a second.
        said = self.run(self.flags[qt] + ['-fpch-instantiate-templates', '-x', 'c++-header', str(source), '-o', pch])
        return pch if said.returncode == 0 else None

    def compile(self, headers, qt, pch):
        args = self.flags[qt] + ['-fsyntax-only', '-x', 'c++', '-', '-o', '/dev/null']
        if pch:
            args = ['-include-pch', pch] + args
        return self.run(args, ''.join(f'#include "{ROOT / header}"\n' for header in headers))

    def check(self, chain, qt, pch):
        if self.compile(chain, qt, pch).returncode == 0:
            return
        for header in chain:
            said = self.compile([header], qt, pch)
            if said.returncode != 0:
                complaint = '\n'.join((said.stdout + said.stderr).splitlines()[:20])
                with self.lock:
                    self.failures.append(header)
                    print(f'header does not compile on its own: {header}\n{complaint}', flush=True)


def chains_of(headers, tree, qt_of, pch_of):
    """The headers in chains, each header after one that its own tree holds,
    checked with the same compiler flags and precompiled set; every header
    in exactly one chain. Taken from the smallest trees up, each header goes
    after the deepest chain end its tree holds."""
    chains = []
    for header in sorted(headers, key=lambda h: (len(tree.project_files(h)), h)):
        own = tree.project_files(header)
        fits = [chain for chain in chains
                if chain[-1] in own and qt_of[chain[-1]] == qt_of[header] and pch_of.get(chain[-1]) == pch_of.get(header)]
        if fits and includes_come_first(tree.text(header)):
            max(fits, key=lambda chain: (len(tree.project_files(chain[-1])), chain[-1])).append(header)
        else:
            chains.append([header])
    return chains


def main():
    jobs = int(sys.argv[1]) if len(sys.argv) > 1 else os.cpu_count()
    compiler = os.environ.get('CXX_CHECK', 'clang++')
    headers = listed_headers()
    tree = IncludeTree()
    sets = {h: (bool(QT_HEADER.match(h)), tree.system_headers(h)) for h in headers}
    chosen = choose_shared_sets(sets)
    shared = sorted(set(chosen.values()), key=lambda k: (-len(k[1]), sorted(k[1])))
    chains = chains_of(headers, tree, {h: sets[h][0] for h in headers}, chosen)
    with tempfile.TemporaryDirectory(prefix='vorkand-headers-') as workdir, \
            concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        checker = Checker(compiler, compiler_flags(), workdir)
        built = {key: pool.submit(checker.precompile, i, key) for i, key in enumerate(shared)}
        pending = [pool.submit(checker.check, c, sets[c[0]][0], None) for c in chains if c[0] not in chosen]
        for key, future in built.items():
            # A set that does not precompile only costs time: its headers are checked without it.
            pch = future.result()
            pending += [pool.submit(checker.check, c, sets[c[0]][0], pch)
                        for c in chains if chosen.get(c[0]) == key]
        for future in pending:
            future.result()
    if checker.failures:
        print('check-headers: headers above do not compile on their own (include what they use)', file=sys.stderr)
        return 1
    print(f'check-headers: all {len(headers)} headers compile on their own '
          f'({len(chains)} chains; {len(shared)} shared sets of system headers precompiled)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
