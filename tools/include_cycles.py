#!/usr/bin/env python3
"""Fails, naming each one, if the quoted includes under src/ form a cycle.

A header and the source file of the same name are one component: a.cpp including b.h while
b.cpp includes a.h is a cycle, since neither pair can be understood, built or tested without the
other. A quoted include is looked for beside the including file first, then under src/; angle
includes and files not found (Qt, the system) are outside the graph.
"""

import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def component(path, root):
    return path.relative_to(root).with_suffix("").as_posix()


def include_graph(root):
    graph = {}
    for path in sorted(root.rglob("*")):
        if path.suffix not in SUFFIXES or not path.is_file():
            continue
        node = component(path, root)
        edges = graph.setdefault(node, set())
        for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            for base in (path.parent, root):
                target = (base / name).resolve()
                if target.is_file() and root in target.parents:
                    other = component(target, root)
                    if other != node:
                        edges.add(other)
                    break
    return graph


def cycles(graph):
    """The strongly connected components with more than one member (Tarjan), each sorted."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(start):
        # Iterative, so that a deep include chain cannot exhaust Python's recursion limit.
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            else:
                work.pop()
                if work:
                    parent = work[-1][0]
                    low[parent] = min(low[parent], low[node])
                if low[node] == index[node]:
                    members = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        members.append(member)
                        if member == node:
                            break
                    if len(members) > 1:
                        found.append(sorted(members))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(found)


def path_within(graph, members):
    """One closed include path through a cycle's members, for the message."""
    inside = set(members)
    start = members[0]
    path, seen = [start], {start}
    node = start
    while True:
        nexts = sorted(graph[node] & inside)
        if start in nexts and len(path) > 1:
            return path + [start]
        step = next((n for n in nexts if n not in seen), None)
        if step is None:
            return path + [nexts[0]]
        path.append(step)
        seen.add(step)
        node = step


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=pathlib.Path(__file__).parent.parent / "src",
                        type=pathlib.Path, help="the source tree (default: the project's src/)")
    args = parser.parse_args()
    root = args.root.resolve()
    graph = include_graph(root)
    found = cycles(graph)
    for members in found:
        print(f"include cycle among {', '.join(members)}: "
              + " -> ".join(path_within(graph, members)), file=sys.stderr)
    if found:
        return 1
    print(f"{len(graph)} components under {root}, no include cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
