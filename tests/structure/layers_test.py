#!/usr/bin/env python3
"""Checks the layering of the build: every folder under src/ feeds exactly
one target, and the links between the project's libraries have no cycle.

Arguments: the source folder and the build folder (which holds
compile_commands.json). The link graph is read from `cmake --graphviz`.
"""
import json
import os
import re
import subprocess
import sys
import tempfile


def targets_by_folder(source, build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    src = os.path.join(os.path.realpath(source), "src") + os.sep
    folders = {}
    for entry in commands:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if not path.startswith(src) or "_autogen" in path:
            continue
        # The object's own path names its target; the command may name
        # another's too (a precompiled header reused from it).
        output = entry.get("output")
        if output is None:
            command = entry.get("command") or " ".join(entry.get("arguments", []))
            found = re.search(r"(?:^|\s)-o\s+(\S+)", command)
            output = found.group(1) if found else ""
        target = re.search(r"CMakeFiles/([^/ ]+)\.dir/", output)
        if not target:
            raise SystemExit("no target for %s" % path)
        folders.setdefault(os.path.dirname(path)[len(src):], set()).add(target.group(1))
    return folders


def link_graph(source, build):
    with tempfile.TemporaryDirectory() as tmp:
        dot = os.path.join(tmp, "graph.dot")
        subprocess.run(["cmake", "--graphviz=" + dot, "."], cwd=build, check=True,
                       stdout=subprocess.DEVNULL)
        text = open(dot, encoding="utf-8").read()
    names = dict(re.findall(r'"(node\d+)" \[ label = "([^"]+)"', text))
    graph = {}
    for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text):
        if names[a].startswith("zunt") and names[b].startswith("zunt"):
            graph.setdefault(names[a], set()).add(names[b])
    return graph


def find_cycle(graph):
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return path + [node, nxt]
            if nxt not in state:
                found = visit(nxt, path + [node])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def main():
    source, build = sys.argv[1], sys.argv[2]
    failures = []
    folders = targets_by_folder(source, build)
    if not folders:
        failures.append("no sources under src/ in the compile commands")
    for folder, targets in sorted(folders.items()):
        if len(targets) != 1:
            failures.append("src/%s feeds %s" % (folder, ", ".join(sorted(targets))))
    graph = link_graph(source, build)
    if "zunt_commands" not in graph:
        failures.append("the link graph has no zunt_commands")
    cycle = find_cycle(graph)
    if cycle:
        failures.append("link cycle: " + " -> ".join(cycle))
    for line in failures:
        print("FAIL:", line)
    print("%d folders, %d libraries linked" % (len(folders), len(graph)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
