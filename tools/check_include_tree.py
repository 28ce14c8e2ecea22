#!/usr/bin/env python3
"""Checks that the folders of src/ include each other as a tree: no cycle between folders.

A forward declaration of a type that another folder defines counts as an include of that folder:
it is a dependency just the same, only one that no include shows. So a lower folder that names a
higher folder's type without including it closes a circle here as an include would.

helper/ is the floor (it includes no other folder of src/), game/ the top (no folder includes it)
and stage/ sits above character/. `-v` prints each folder's level (the longest include chain
down to the floor) and what it includes, as src/README.md lays them out.
"""
import os, re, sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# `class Name;`, `struct Name;`, `enum class Name : int;` on a line of their own.
FORWARD = re.compile(r'^\s*(?:class|struct|enum\s+class|enum\s+struct)\s+([A-Za-z_]\w*)\s*(?::\s*[\w:]+\s*)?;')
# A definition: the name followed by a base list or its body (`class Name final : public X {`).
DEFINITION = re.compile(r'^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct|enum\s+class|enum\s+struct|enum)\s+([A-Za-z_]\w*)\b(?:\s+final)?\s*(?:[:{]|$)')
NAMED_ENUM = re.compile(r'^\s*ENGINE_NAMED_ENUM\(\s*([A-Za-z_]\w*)')


def source_files(src, folder):
    for dirpath, dirs, files in os.walk(os.path.join(src, folder)):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(('.h', '.hpp', '.cpp')):
                yield os.path.join(dirpath, name)


def defining_folders(src, folders):
    """{type name: the one folder whose headers define it}; a name defined in two folders is left
    out (a forward declaration of it cannot be told apart)."""
    where = {}
    for folder in folders:
        for path in source_files(src, folder):
            if not path.endswith(('.h', '.hpp')):
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                for line in f:
                    m = DEFINITION.match(line) or NAMED_ENUM.match(line)
                    if m and not FORWARD.match(line):
                        where.setdefault(m.group(1), set()).add(folder)
    return {name: next(iter(fs)) for name, fs in where.items() if len(fs) == 1}


def folder_graph(src):
    """{folder: {included folder: the first file and include that make the edge}}."""
    folders = {d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d))}
    edges = {f: {} for f in folders}
    defined_in = defining_folders(src, folders)
    for folder in sorted(folders):
        for path in source_files(src, folder):
            with open(path, encoding='utf-8', errors='replace') as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if m:
                        target = m.group(1).split('/')
                        if target[0] == 'src':
                            target = target[1:]
                        if len(target) > 1 and target[0] in folders and target[0] != folder:
                            edges[folder].setdefault(target[0], os.path.relpath(path, src) + ' includes ' + m.group(1))
                        continue
                    m = FORWARD.match(line)
                    if m and defined_in.get(m.group(1), folder) != folder:
                        target = defined_in[m.group(1)]
                        edges[folder].setdefault(target, f'{os.path.relpath(path, src)} forward-declares {m.group(1)} of {target}/')
    return edges


def find_path(edges, start, goal):
    """A path of folders from start to goal, or None."""
    previous, queue = {start: None}, [start]
    while queue:
        n = queue.pop(0)
        if n == goal:
            path = []
            while n is not None:
                path.append(n)
                n = previous[n]
            return path[::-1]
        for m in sorted(edges[n]):
            if m not in previous:
                previous[m] = n
                queue.append(m)
    return None


def levels(edges):
    """{folder: the length of its longest include chain}; only for a graph without cycles."""
    level = {}
    def of(f):
        if f not in level:
            level[f] = 1 + max((of(t) for t in edges[f]), default=-1)
        return level[f]
    for f in edges:
        of(f)
    return level


def main(argv):
    args = [a for a in argv if not a.startswith('-')]
    src = args[0] if args else os.path.join(os.path.dirname(__file__), '..', 'src')
    edges = folder_graph(src)
    bad = False
    # An edge out of the floor or into the top is told once here and left out of the circles
    # below, each of which it would otherwise close.
    for target, why in sorted(edges.get('helper', {}).items()):
        print(f'helper/ is the floor of src/ but {why}')
        bad = True
    if 'helper' in edges:
        edges['helper'] = {}
    for folder, targets in sorted(edges.items()):
        if 'game' in targets:
            print(f'game/ is the top of src/ but {targets.pop("game")}')
            bad = True
    if 'stage' in edges.get('character', {}):
        print(f'stage/ sits above character/ but {edges["character"]["stage"]}')
        bad = True
    # An edge lies on a cycle when its target reaches its source; each cycle is told once.
    told = set()
    for a in sorted(edges):
        for b in sorted(edges[a]):
            path = find_path(edges, b, a)
            if not path:
                continue
            cycle = [a] + path
            key = frozenset(zip(cycle, cycle[1:]))
            if key in told:
                continue
            told.add(key)
            print('folders of src/ include each other in a circle: ' + ' -> '.join(cycle))
            for x, y in zip(cycle, cycle[1:]):
                print(f'  {x} -> {y}: {edges[x][y]}')
            bad = True
    if '-v' in argv and not told:
        level = levels(edges)
        for f in sorted(edges, key=lambda f: (level[f], f)):
            print(f'{level[f]} {f}/ ->', ' '.join(sorted(edges[f])))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
