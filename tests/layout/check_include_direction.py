#!/usr/bin/env python3
"""Fails when a source file includes a header from a folder layered above its own.

Layers, lowest first; a file may include from its own layer or any lower one:
  document < data < data/registry < web < web/network < output (WaitCursor) < output/reportdata < output/{reports,richtext,directprint,worddoc} < ui/controls < ui/common
  < ui/dialogs < ui/mainwindow < ui (start-up) < app
Folders that sit beside each other on one layer (output/reports, output/richtext, output/directprint, output/worddoc) may not include
each other.
"""
import re
import sys
from pathlib import Path

LAYERS = [
    ["document"],
    ["data"],
    ["data/registry"],
    ["web"],
    ["web/network"],  # the runtime-loaded network module: built on web's interface, never included by it
    ["output"],
    ["output/reportdata"],
    ["output/reports", "output/richtext", "output/directprint", "output/worddoc"],
    ["ui/controls"],
    ["ui/common"],
    ["ui/dialogs"],
    ["ui/mainwindow"],
    ["ui"],
    ["app"],
]


def folder_of(relative: str) -> str:
    parts = relative.split("/")[:-1]
    # The deepest folder that names a layer.
    for depth in range(len(parts), 0, -1):
        candidate = "/".join(parts[:depth])
        if any(candidate in layer for layer in LAYERS):
            return candidate
    return ""


def rank(folder: str) -> int:
    for index, layer in enumerate(LAYERS):
        if folder in layer:
            return index
    return -1


def main() -> int:
    src = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "src")
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        own = folder_of(path.relative_to(src).as_posix())
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = include.match(line)
            if not match or "/" not in match.group(1):
                continue
            target = folder_of(match.group(1))
            if not own or not target or target == own:
                continue
            if rank(target) > rank(own) or (rank(target) == rank(own) and own != target):
                faults.append(f"{path.relative_to(src)}:{number}: {own} includes {match.group(1)}")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} include(s) against the layer order")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
