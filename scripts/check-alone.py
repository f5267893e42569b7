#!/usr/bin/env python3
"""Compiles every source file of the tree on its own (syntax only), as a build without unity
batches would, so that a file that compiles only beside the others of its batch (it uses a
name without including its header) is found. It reads the compile commands of a build folder
configured with -DDADA_UNITY=OFF -DDADA_PCH=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON, so that no
precompiled header brings what a file does not include (scripts/check-alone.sh prepares one).

usage: check-alone.py BUILD_FOLDER [JOBS] [FILE ...]   (files: only these, from the top)
"""
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def syntax_only(entry):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a == "-o":
            skip = True
            continue
        if a == "-c":
            continue
        out.append(a)
    # The launcher (ccache through cmake -E env) is not wanted for a check that writes nothing.
    while out and not out[0].endswith(("clang++", "g++", "c++", "clang", "gcc", "cc")):
        out.pop(0)
    out.insert(1, "-fsyntax-only")
    return subprocess.run(out, cwd=entry["directory"], capture_output=True, text=True)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count()
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    wanted = {os.path.join(top, f) for f in sys.argv[3:]}
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    entries = [e for e in entries
               if e["file"].startswith(top + os.sep) and not e["file"].startswith(build + os.sep)
               and (not wanted or e["file"] in wanted)]
    failed = 0
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for entry, done in zip(entries, pool.map(syntax_only, entries)):
            if done.returncode != 0:
                failed += 1
                print(f"--- {os.path.relpath(entry['file'], top)} does not compile on its own:")
                print(done.stderr, end="")
    print(f"{len(entries) - failed} files compile on their own, {failed} do not")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
