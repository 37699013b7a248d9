#!/usr/bin/env python3
"""Finds include cycles among the program's own units: a unit is a header and the source files of
the same name (DisplayLabel.h and DisplayLabel.cpp), and it depends on every unit whose header
one of its files includes. A cycle means that neither unit can be understood, tested or moved
without the other. Prints each cycle found and ends with status 1; with none, says so and ends
with 0.

Usage: scripts/include-cycles.py [FOLDER...]   (lists and window unless given, from the project)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def units(folders):
    """Each unit's name, by the path of its header or source without the extension, and the
    files it is made of."""
    found = {}
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                stem, extension = os.path.splitext(name)
                if extension in (".h", ".cpp"):
                    found.setdefault(os.path.join(root, stem), []).append(os.path.join(root, name))
    return found


def dependencies(found):
    """For each unit, the units whose headers its files include, found beside the including file
    or in any folder searched (as the build's include paths do)."""
    by_header = {}
    for unit in found:
        by_header.setdefault(os.path.basename(unit) + ".h", []).append(unit)
    graph = {}
    for unit, files in found.items():
        graph[unit] = set()
        for path in files:
            with open(path, encoding="utf-8") as f:
                for included in INCLUDE.findall(f.read()):
                    beside = os.path.normpath(os.path.join(os.path.dirname(path),
                                                           os.path.splitext(included)[0]))
                    if beside in found:
                        target = beside
                    else:
                        named = by_header.get(os.path.basename(included), [])
                        if len(named) != 1:
                            continue
                        target = named[0]
                    if target != unit:
                        graph[unit].add(target)
    return graph


def cycles(graph):
    """The strongly connected parts of more than one unit (Tarjan's algorithm, without
    recursion)."""
    index, low, on_stack, stack, parts = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                if len(part) > 1:
                    parts.append(sorted(part))
    return parts


def main():
    if any(argument.startswith("-") for argument in sys.argv[1:]):
        raise SystemExit(__doc__)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folders = sys.argv[1:] or [os.path.join(root, "lists"), os.path.join(root, "window")]
    found_units = units(folders)
    found = cycles(dependencies(found_units))
    for part in found:
        print("include cycle: " + " <-> ".join(os.path.relpath(unit, root) for unit in part))
    if found:
        sys.exit(1)
    print("no include cycle among %d units" % len(found_units))


if __name__ == "__main__":
    main()
