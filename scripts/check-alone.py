#!/usr/bin/env python3
"""Compiles source files of the tree each on its own (syntax only), as a build without unity
batches would, so that a file that compiles only beside the others of its batch (it uses a
name without including its header) is found. It reads the compile commands of a build folder
configured with -DDADA_UNITY=OFF -DDADA_PCH=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON, so that no
precompiled header brings what a file does not include (scripts/check-alone.sh prepares one).

usage: check-alone.py BUILD_FOLDER [JOBS] [--base REV] [--list] [--plain] [FILE ...]

Without FILE every source file is compiled. With FILEs (paths from the top of the tree), the
source files among them are compiled, and so is every source file that includes one of the
headers among them, directly or through other headers of the tree: a header that stops
bringing a name makes its includers fail, not itself. With --base, a header whose text differs
from REV's only in comments and spacing brings no includer in. --list names the files that
would be compiled, one a line, and compiles none. --plain compiles no precompiled header (see
plan_headers): every unit from its first line.
"""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HEADER_SUFFIXES = (".h", ".hpp", ".hh", ".hxx", ".inc")
INCLUDE = re.compile(rb'^[ \t]*#[ \t]*(?:include|include_next|import)[ \t]*([<"])([^>"\n]+)[>"]',
                     re.MULTILINE)


def compiler_args(entry):
    return shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])


def command_of(entry, extra=()):
    out = []
    skip = False
    args = compiler_args(entry)
    for a in args[:-1] if args and args[-1] == entry["file"] else args:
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
    return out[:1] + list(extra) + out[1:]


def syntax_only(entry, pch=None):
    extra = ["-fsyntax-only"] + (["-include-pch", pch] if pch else [])
    return subprocess.run(command_of(entry, extra) + [entry["file"]], cwd=entry["directory"],
                          capture_output=True, text=True)


class IncludeScan:
    """The headers of the tree a translation unit reads, found as the compiler finds them:
    a quoted name in the includer's own folder first, then along the unit's search path, the
    first folder that holds the name winning, in the tree or not. Every include line counts,
    those under an #if as well, so the scan may name a header the compiler skips, never the
    reverse (the tree includes by literal names only)."""

    def __init__(self, top, build):
        self.top = top + os.sep
        self.build = build + os.sep
        self.includes = {}   # file -> [(quoted, name)]
        self.texts = {}
        self.exists = {}

    def inside(self, path):
        return path.startswith(self.top) and not path.startswith(self.build)

    def file_includes(self, path):
        found = self.includes.get(path)
        if found is None:
            try:
                with open(path, "rb") as f:
                    text = f.read()
            except OSError:
                text = b""
            found = [(m.group(1) == b'"', m.group(2).decode("utf-8", "replace").strip())
                     for m in INCLUDE.finditer(text)]
            self.includes[path] = found
        return found

    def is_file(self, path):
        known = self.exists.get(path)
        if known is None:
            known = self.exists[path] = os.path.isfile(path)
        return known

    def resolve(self, includer, quoted, name, search):
        if os.path.isabs(name):
            return os.path.normpath(name) if self.is_file(name) else None
        dirs = ((os.path.dirname(includer),) if quoted else ()) + (search[0] if quoted else ()) \
            + search[1]
        for d in dirs:
            candidate = os.path.normpath(os.path.join(d, name))
            if self.is_file(candidate):
                return candidate
        return None

    def search_of(self, entry):
        """The unit's quoted and angle search paths, its forced includes, and its other flags."""
        args = command_of(entry)
        directory = entry["directory"]
        quote, angle, forced, flags = [], [], [], []
        i = 0
        while i < len(args):
            a = args[i]
            for flag, into in (("-iquote", quote), ("-I", angle), ("-isystem", angle),
                               ("-idirafter", angle), ("-include", forced)):
                if a == flag and i + 1 < len(args):
                    into.append(os.path.join(directory, args[i + 1]))
                    i += 1
                    break
                if a.startswith(flag) and len(a) > len(flag) and flag != "-include":
                    into.append(os.path.join(directory, a[len(flag):]))
                    break
            else:
                flags.append(a)
            i += 1
        return (tuple(quote), tuple(angle)), forced, tuple(flags)

    def headers_of(self, entry):
        search, forced, _ = self.search_of(entry)
        source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        seen = set()
        todo = [source] + [os.path.normpath(f) for f in forced if self.inside(os.path.normpath(f))]
        while todo:
            path = todo.pop()
            for quoted, name in self.file_includes(path):
                header = self.resolve(path, quoted, name, search)
                if header and header not in seen and self.inside(header):
                    seen.add(header)
                    todo.append(header)
        return seen

    def leading_outside(self, entry):
        """The headers from outside the tree that the unit reads before any code of the tree:
        the includes at its top, and at the top of the tree's headers included there, up to
        the first line that is neither an include nor #pragma once. As (written, path)."""
        search, forced, _ = self.search_of(entry)
        if forced:
            return []
        found, seen = [], set()

        def walk(path):
            text = self.texts.get(path)
            if text is None:
                try:
                    with open(path, encoding="utf-8", errors="surrogateescape") as f:
                        text = self.texts[path] = code_only(f.read()) or ""
                except OSError:
                    text = self.texts[path] = ""
            for line in text.split("\n"):
                if re.fullmatch(r"# ?pragma once", line):
                    continue
                m = re.fullmatch(r'# ?include ?(<[^<>"]+>|"[^<>"]+")', line)
                if not m:
                    return False
                header = self.resolve(path, m.group(1)[0] == '"', m.group(1)[1:-1], search)
                if header is None and m.group(1)[0] == '"':
                    return False
                # Not on the unit's own path: the compiler's (the standard library's) then.
                if header and self.inside(header):
                    if header not in seen:
                        seen.add(header)
                        if not walk(header):
                            return False
                else:
                    found.append((m.group(1), header))
            return True

        walk(os.path.normpath(os.path.join(entry["directory"], entry["file"])))
        return found


def plan_headers(entries, scan, folder):
    """Precompiled headers that save the units the parsing of what they include first: a run
    of headers from outside the tree that two or more units with the same flags read, in the
    same order, before their first line of code, each unit on the longest such run it shares
    with a few others. A unit on such a header reads exactly what it would read alone, in the
    same order, before its own first line of code: no name reaches it that it does not include
    itself (the headers of the tree are never precompiled). Clang only."""
    buckets = {}
    for e in entries:
        if not os.path.basename(command_of(e)[0]).startswith("clang"):
            continue
        lead = scan.leading_outside(e)
        if lead:
            buckets.setdefault((scan.search_of(e)[2], lead[0]), []).append((e, lead))
    shutil.rmtree(folder, ignore_errors=True)
    plans = []

    def plan(members):
        common = members[0][1]
        for _, lead in members[1:]:
            k = 0
            while k < min(len(common), len(lead)) and common[k] == lead[k]:
                k += 1
            common = common[:k]
        longer = {}
        for m in members:
            if len(m[1]) > len(common):
                longer.setdefault(m[1][len(common)], []).append(m)
        rest = members
        for group in longer.values():
            # A header of its own pays for itself once a few units share the longer run.
            if len(group) >= 4:
                plan(group)
                rest = [m for m in rest if m not in group]
        if len(rest) >= 2:
            os.makedirs(folder, exist_ok=True)
            header = os.path.join(folder, f"lead{len(plans)}.h")
            with open(header, "w") as f:
                f.write("".join(f"#include {written}\n" for written, _ in common))
            plans.append((header, header + ".pch", rest[0][0], [e for e, _ in rest]))

    for members in buckets.values():
        if len(members) >= 2:
            plan(members)
    return plans


def precompile(plan):
    header, pch, entry, _ = plan
    done = subprocess.run(command_of(entry, ["-x", "c++-header"]) + [header, "-o", pch],
                          cwd=entry["directory"], capture_output=True, text=True)
    return done.returncode == 0


def code_only(text):
    """The text as the compiler sees its tokens: lines spliced, comments gone, spacing collapsed
    outside the literals. None where a raw string literal makes that guess unsafe."""
    if re.search(r"\\\r?\n", text) and re.search(r'(?<![A-Za-z0-9_])(?:u8|u|U|L)?R"', text):
        return None   # a raw string keeps its backslashes before a line's end: not spliced
    text = text.replace("\\\r\n", "").replace("\\\n", "")
    out, literals = [], []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
            out.append(" ")
        elif c == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            out.append(" ")
        elif c == '"' and re.fullmatch(r"(?:u8|u|U|L)?R", pp_token_start(text, i)):
            raw = re.compile(r'([^()\\\s]{0,16})\(').match(text, i + 1)
            if raw is None:
                return None
            end = text.find(")" + raw.group(1) + '"', raw.end())
            if end < 0:
                return None
            end += len(raw.group(1)) + 2
            literals.append(text[i:end])
            out.append("\0")
            i = end
        elif c == '"' or (c == "'" and not re.match(r"[0-9.]", pp_token_start(text, i))):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            # Kept apart from the spacing collapsed below: a literal's spaces are its value.
            literals.append(text[i:j + 1])
            out.append("\0")
            i = j + 1
        else:
            out.append(c)
            i += 1
    lines = (re.sub(r"[ \t\f\v\r]+", " ", line).strip() for line in "".join(out).split("\n"))
    kept = iter(literals)
    return re.sub("\0", lambda _: next(kept), "\n".join(line for line in lines if line))


def pp_token_start(text, i):
    """The part before i of the token a quote at i stands in: 1'000 is no character literal,
    R"x(...)x" a raw string."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] in "_.'"):
        j -= 1
    return text[j:i] or " "


def code_changed(top, base, path):
    old = subprocess.run(["git", "show", f"{base}:{path}"], cwd=top, capture_output=True)
    if old.returncode != 0:
        return True
    try:
        with open(os.path.join(top, path), encoding="utf-8", errors="surrogateescape") as f:
            new = f.read()
    except OSError:
        return True
    before = code_only(old.stdout.decode("utf-8", "surrogateescape"))
    after = code_only(new)
    return before is None or after is None or before != after


def main():
    argv = sys.argv[1:]
    base = None
    if "--base" in argv:
        at = argv.index("--base")
        base = argv[at + 1]
        del argv[at:at + 2]
    listing = "--list" in argv
    if listing:
        argv.remove("--list")
    plain = "--plain" in argv
    if plain:
        argv.remove("--plain")
    if not argv:
        print(__doc__)
        return 2
    build = os.path.abspath(argv[0])
    jobs = int(argv[1]) if len(argv) > 1 else os.cpu_count()
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    named = argv[2:]
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    entries = [e for e in entries
               if e["file"].startswith(top + os.sep) and not e["file"].startswith(build + os.sep)]
    if named:
        sources = {os.path.join(top, f) for f in named if not f.endswith(HEADER_SUFFIXES)}
        headers = [f for f in named if f.endswith(HEADER_SUFFIXES)]
        comments_only = [h for h in headers if base and not code_changed(top, base, h)]
        headers = {os.path.join(top, h) for h in headers if h not in comments_only}
        if comments_only and not listing:
            print(f"{len(comments_only)} changed headers differ in comments or spacing only")
        scan = IncludeScan(top, build)
        includers = set()
        if headers:
            for e in entries:
                if e["file"] not in sources and scan.headers_of(e) & headers:
                    includers.add(e["file"])
        if not listing:
            print(f"{len(sources & {e['file'] for e in entries})} changed source files, "
                  f"{len(includers)} more that include {len(headers)} changed headers")
        entries = [e for e in entries if e["file"] in sources or e["file"] in includers]
    if listing:
        for e in entries:
            print(os.path.relpath(e["file"], top))
        return 0
    failed = 0
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        plans = [] if plain else plan_headers(entries, IncludeScan(top, build),
                                              os.path.join(build, "check-alone"))
        pch_of = {}
        for plan, made in zip(plans, pool.map(precompile, plans)):
            for e in plan[3] if made else ():
                pch_of[id(e)] = plan[1]

        def check(entry):
            done = syntax_only(entry, pch_of.get(id(entry)))
            # A failure is told as the compiler tells it without the precompiled header.
            return done if done.returncode == 0 or id(entry) not in pch_of else syntax_only(entry)

        for entry, done in zip(entries, pool.map(check, entries)):
            if done.returncode != 0:
                failed += 1
                print(f"--- {os.path.relpath(entry['file'], top)} does not compile on its own:")
                print(done.stderr, end="")
    print(f"{len(entries) - failed} files compile on their own, {failed} do not")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
