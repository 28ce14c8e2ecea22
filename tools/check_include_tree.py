#!/usr/bin/env python3
"""Checks that the folders of src/ include each other as a tree: no cycle between folders."""
import os, re, sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

# Folder edges that still lie on cycles: the goal sequence, shop, UI and service code landed
# calling each other's handlers directly. A cycle made only of these edges is reported, not
# failed; any other edge on a cycle fails. Untangle them the way the game manager was (an
# interface or an event below both sides) and take the edge off this list (the check fails
# while a listed edge is gone or on no cycle); never add one.
TANGLED = {
    ('camera_view', 'character'), ('character', 'shop'), ('goal', 'camera_view'),
    ('goal', 'character'), ('goal', 'shop'), ('goal', 'ui'), ('setting', 'goal'),
    ('setting', 'shop'), ('setting', 'ui'), ('shop', 'goal'), ('shop', 'ui'),
    ('stage', 'character'), ('stage', 'goal'), ('stage', 'shop'), ('ui', 'character'),
    ('ui', 'goal'), ('ui', 'setting'), ('ui', 'shop'), ('ui', 'stage'),
}

def folder_graph(src):
    folders = {d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d))}
    edges = {f: {} for f in folders}
    for folder in folders:
        for dirpath, _, files in os.walk(os.path.join(src, folder)):
            for name in files:
                if not name.endswith(('.h', '.hpp', '.cpp')):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1).split('/')
                        if target[0] == 'src':
                            target = target[1:]
                        if len(target) > 1 and target[0] in folders and target[0] != folder:
                            edges[folder].setdefault(target[0], os.path.relpath(path, src) + ' includes ' + m.group(1))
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


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'src')
    edges = folder_graph(src)
    bad = False
    floor = edges.get('helper', {})
    for target, why in sorted(floor.items()):
        print(f'helper/ is the floor of src/ but {why}')
        bad = True
    for a, b in sorted(TANGLED):
        if b in edges.get(a, {}) and find_path(edges, b, a):
            print(f'left to untangle: {a} -> {b} ({edges[a][b]})')
        else:
            # An edge that is gone, or that no cycle runs through any more, leaves the list, so
            # that it cannot come back unnoticed.
            print(f'{a} -> {b} is untangled: take it off the list in {os.path.basename(__file__)}')
            bad = True
    for folder, targets in sorted(edges.items()):
        if 'game' in targets and (folder, 'game') not in TANGLED:
            print(f'game/ is the top of src/ but {targets["game"]}')
            bad = True
    if 'stage' in edges.get('character', {}):
        print(f'stage/ sits above character/ but {edges["character"]["stage"]}')
        bad = True
    # Every edge outside the list must lie on no cycle: its target must not reach its source.
    for a in sorted(edges):
        for b in sorted(edges[a]):
            if (a, b) in TANGLED:
                continue
            path = find_path(edges, b, a)
            if path:
                cycle = [a] + path
                print('folders of src/ include each other in a circle: ' + ' -> '.join(cycle))
                for x, y in zip(cycle, cycle[1:]):
                    print(f'  {x} -> {y}: {edges[x][y]}')
                bad = True
    if '-v' in sys.argv:
        for f in sorted(edges):
            print(f, '->', ' '.join(sorted(edges[f])))
    return 1 if bad else 0

if __name__ == '__main__':
    sys.exit(main())
