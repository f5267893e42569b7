#!/usr/bin/env python3
"""The choice of scripts/check-alone.py: which source files read a changed header, and which
header changes are more than comments."""
import importlib.util
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-alone.py")
spec = importlib.util.spec_from_file_location("check_alone", SCRIPT)
check_alone = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_alone)


class IncludeScanTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.top = os.path.realpath(self.dir.name)
        self.build = os.path.join(self.top, "build")
        self.addCleanup(self.dir.cleanup)

    def write(self, path, text=""):
        full = os.path.join(self.top, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
        return full

    def entry(self, source, *search, compiler="clang++"):
        command = f"{compiler} -std=c++20 " \
            + " ".join(f"-I{os.path.join(self.top, d)}" for d in search) \
            + f" -o {source}.o -c {os.path.join(self.top, source)}"
        return {"directory": self.build, "command": command, "file": os.path.join(self.top, source)}

    def headers(self, source, *search):
        scan = check_alone.IncludeScan(self.top, self.build)
        return {os.path.relpath(h, self.top) for h in scan.headers_of(self.entry(source, *search))}

    def leading(self, source):
        scan = check_alone.IncludeScan(self.top, self.build)
        return [written for written, _ in scan.leading_outside(self.entry(source, "src"))]

    def test_headers_through_other_headers_under_every_branch_and_in_loops(self):
        self.write("src/a/A.h", '#include "B.h"\n#include <QString>\n')
        self.write("src/a/B.h", '#if 0\n  #  include "c/C.h"\n#endif\n#include "a/A.h"\n')
        self.write("src/c/C.h", '#include "c/D.h" // the clock\n')
        self.write("src/c/D.h")
        self.write("src/x.cpp", '#include "a/A.h"\n')
        self.assertEqual(self.headers("src/x.cpp", "src"), {"src/a/A.h", "src/a/B.h", "src/c/C.h",
                                                           "src/c/D.h"})

    def test_a_name_is_the_first_the_compiler_finds(self):
        # Quoted: the includer's own folder first; angle brackets: the search path only.
        self.write("src/a/Same.h")
        self.write("src/Same.h")
        self.write("src/a/Q.h", '#include "Same.h"\n')
        self.write("src/a/R.h", "#include <Same.h>\n")
        self.write("src/q.cpp", '#include "a/Q.h"\n')
        self.write("src/r.cpp", '#include "a/R.h"\n')
        self.assertEqual(self.headers("src/q.cpp", "src"), {"src/a/Q.h", "src/a/Same.h"})
        self.assertEqual(self.headers("src/r.cpp", "src"), {"src/a/R.h", "src/Same.h"})
        # A generated header of the build folder earlier on the search path hides the tree's.
        self.write("build/gen/Same.h")
        self.write("tests/t.cpp", '#include "Same.h"\n')
        self.assertEqual(self.headers("tests/t.cpp", "build/gen", "src"), set())
        self.assertEqual(self.headers("tests/t.cpp", "src"), {"src/Same.h"})


    def test_what_a_unit_reads_before_its_first_code(self):
        self.write("src/a/A.h", "#pragma once\n// the A\n#include <string>\nstruct A {};\n"
                   "#include <map>\n")
        self.write("src/a/B.h", "#pragma once\n#include <set>\n#include \"a/A.h\"\n")
        self.write("src/x.cpp", '#include "a/A.h"\n#include <vector>\nint x;\n')
        self.write("src/y.cpp", '/* y */\n#include <gtest/gtest.h>\n#include "a/B.h"\n'
                   '#include <vector>\n')
        self.write("src/z.cpp", '#define Z 1\n#include <vector>\n')
        self.assertEqual(self.leading("src/x.cpp"), ["<string>"])
        self.assertEqual(self.leading("src/y.cpp"), ["<gtest/gtest.h>", "<set>", "<string>"])
        self.assertEqual(self.leading("src/z.cpp"), [])

    @unittest.skipUnless(shutil.which("clang++"), "clang++ is not installed")
    def test_a_header_that_misses_an_include_fails_in_every_includer(self):
        # The units share what they read first, so it is precompiled; what the header uses
        # comes only after it and must not reach it.
        self.write("src/H.h", "#pragma once\n#include <string>\n"
                   "struct H { std::vector<int> v; std::string s; };\n")
        self.write("src/G.h", "#pragma once\n#include <string>\n#include <vector>\n"
                   "struct G { std::vector<int> v; std::string s; };\n")
        sources = {"src/u1.cpp": "H.h", "src/u2.cpp": "H.h", "src/v1.cpp": "G.h",
                   "src/v2.cpp": "G.h"}
        for source, header in sources.items():
            self.write(source, f'#include "{header}"\n#include <vector>\nint f() {{ return 1; }}\n')
        os.makedirs(os.path.join(self.top, "scripts"))
        shutil.copy(SCRIPT, os.path.join(self.top, "scripts"))
        os.makedirs(self.build, exist_ok=True)
        with open(os.path.join(self.build, "compile_commands.json"), "w") as f:
            json.dump([self.entry(source, "src") for source in sources], f)
        done = subprocess.run([sys.executable, os.path.join(self.top, "scripts/check-alone.py"),
                               self.build, "2", "src/H.h", "src/G.h"],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        failed = {line.split()[1] for line in done.stdout.splitlines() if line.startswith("---")}
        self.assertEqual(failed, {"src/u1.cpp", "src/u2.cpp"}, done.stdout)
        self.assertTrue(os.listdir(os.path.join(self.build, "check-alone")))


class CodeOnlyTest(unittest.TestCase):
    SAME = [
        ("int a; // one\n", "int a; // two\n"),
        ("int a; /* one\n two */ int b;\n", "int a; /* three */ int b;\n"),
        ("int a;\n\n  int   b;\n", "int a;\n// a word\nint b;\n"),
        ("int n = 1'000; // x\n", "int n = 1'000;\n"),
        ("char c = '\"'; // x\n", "char c = '\"';\n"),
        ("#define A(x) \\\n    (x) // x\n", "#define A(x) \\\n    (x)\n"),
    ]
    DIFFERENT = [
        ("int a;\n", "int b;\n"),
        ('const char* s = "a  b";\n', 'const char* s = "a b";\n'),
        ('const char* s = "// a";\n', 'const char* s = "// b";\n'),
        ("char c = '/'; // a\n", "char c = '/'; // b\nint x;\n"),
        ("int n = 1'000; int c = 'a';\n", "int n = 1'000; int c = 'b';\n"),
        ("#define A 1\nint x;\n", "#define A 1 int x;\n"),
        ("#define A 1 \\\n\nint x;\n", "#define A 1 \\\nint x;\n"),
        ("int a = b - -c;\n", "int a = b --c;\n"),
        ("#include \"a/A.h\"\n", "// #include \"a/A.h\"\n"),
    ]

    def test_comments_and_spacing_only(self):
        for before, after in self.SAME:
            with self.subTest(before=before):
                self.assertEqual(check_alone.code_only(before), check_alone.code_only(after))

    def test_changes_of_code(self):
        for before, after in self.DIFFERENT:
            with self.subTest(before=before):
                self.assertNotEqual(check_alone.code_only(before), check_alone.code_only(after))

    def test_raw_strings(self):
        self.assertEqual(check_alone.code_only('auto s = R"x(a "// b)" )x"; // c\n'),
                         'auto s = R"x(a "// b)" )x";')
        self.assertNotEqual(check_alone.code_only('auto s = u8R"(// a)";\n'),
                            check_alone.code_only('auto s = u8R"(// b)";\n'))
        # Spliced lines are not spliced inside a raw string: no guess is made.
        self.assertIsNone(check_alone.code_only('#define A 1 \\\nauto s = R"(a)";\n'))

if __name__ == "__main__":
    sys.exit(unittest.main())
