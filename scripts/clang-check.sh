#!/usr/bin/env bash
# Compiles every unit of src/ with clang as well, syntax only, with the flags
# the build folder's compile_commands.json gives it (the build must have run:
# Qt's generated headers come from it). Any error fails the check.
#   scripts/clang-check.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
clang=$(command -v clang++ || command -v clang++-14)
mkdir -p "$build/clang-pch"
python3 - "$build/compile_commands.json" "$PWD/src/" "$build/clang-pch" \
  "$build/clang-check.pch" "$build/clang-check.cmds" <<'PY'
import json, os, shlex, sys
commands, src, pchdir, pchlist, unitlist = sys.argv[1:]
pchdir = os.path.abspath(pchdir)
# A unit the build compiles with a precompiled header (-include of CMake's
# cmake_pch.hxx) gets clang's own of that header, built once for each set of
# definitions that includes it: clang refuses one built with other macros.
pchs = {}
with open(pchlist, "w") as pch_out, open(unitlist, "w") as unit_out:
    for unit in json.load(open(commands)):
        if not unit["file"].startswith(src):
            continue
        args = shlex.split(unit["command"])
        while args and not args[0].startswith("-"):
            args.pop(0)  # the launcher and the compiler
        kept, skip, header = [], False, None
        for i, a in enumerate(args):
            if skip:
                skip = False
            elif a in ("-o", "-MT", "-MF"):
                skip = True
            elif a == "-include" and args[i + 1].endswith("cmake_pch.hxx"):
                header, skip = args[i + 1], True
            elif a not in ("-MD", "-c") and a != unit["file"]:
                kept.append(a)
        if header:
            key = (header, tuple(sorted(a for a in kept if a.startswith("-D"))))
            if key not in pchs:
                pchs[key] = "%s/%d.pch" % (pchdir, len(pchs))
                pch_out.write(shlex.quote(unit["directory"]) + " " + " ".join(
                    shlex.quote(a) for a in kept + ["-x", "c++-header", header, "-o", pchs[key]]) + "\n")
            kept += ["-include-pch", pchs[key]]
        unit_out.write(shlex.quote(unit["directory"]) + " " + " ".join(shlex.quote(a) for a in kept + [unit["file"]]) + "\n")
PY
units=$(wc -l < "$build/clang-check.cmds")
if [ "$units" -eq 0 ]; then
  echo "clang: no unit of src/ in $build/compile_commands.json" >&2
  exit 1
fi
# One line a unit or header: the folder to run in, then the flags and the file.
run_one() { dir=$1; shift; cd "$dir" && "$CLANG" -fsyntax-only -w "$@"; }
make_pch() { dir=$1; shift; cd "$dir" && "$CLANG" -w "$@"; }
export -f run_one make_pch
export CLANG="$clang"
if ! xargs -r -P "$(nproc)" -L 1 bash -c 'make_pch "$@"' _ < "$build/clang-check.pch"; then
  echo "clang: a precompiled header of src/ does not compile (above)" >&2
  exit 1
fi
if xargs -r -P "$(nproc)" -L 1 bash -c 'run_one "$@"' _ < "$build/clang-check.cmds"; then
  echo "clang: $units units of src/ compile"
else
  echo "clang: a unit of src/ does not compile (above)" >&2
  exit 1
fi
