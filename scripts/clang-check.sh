#!/usr/bin/env bash
# Compiles every unit of src/ with clang as well, syntax only, with the flags
# the build folder's compile_commands.json gives it (the build must have run:
# Qt's generated headers come from it). Any error fails the check.
#   scripts/clang-check.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
clang=$(command -v clang++ || command -v clang++-14)
python3 - "$build/compile_commands.json" "$PWD/src/" <<'PY' > "$build/clang-check.cmds"
import json, shlex, sys
commands, src = sys.argv[1], sys.argv[2]
for unit in json.load(open(commands)):
    if not unit["file"].startswith(src):
        continue
    args = shlex.split(unit["command"])
    while args and not args[0].startswith("-"):
        args.pop(0)  # the launcher and the compiler
    kept, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-MT", "-MF"):
            skip = True
        elif a not in ("-MD", "-c") and a != unit["file"]:
            kept.append(a)
    print(shlex.quote(unit["directory"]) + " " + " ".join(shlex.quote(a) for a in kept + [unit["file"]]))
PY
units=$(wc -l < "$build/clang-check.cmds")
if [ "$units" -eq 0 ]; then
  echo "clang: no unit of src/ in $build/compile_commands.json" >&2
  exit 1
fi
# One line a unit: the folder to run in, then the flags and the file.
run_one() { dir=$1; shift; cd "$dir" && "$CLANG" -fsyntax-only -w "$@"; }
export -f run_one
export CLANG="$clang"
if xargs -r -P "$(nproc)" -L 1 bash -c 'run_one "$@"' _ < "$build/clang-check.cmds"; then
  echo "clang: $units units of src/ compile"
else
  echo "clang: a unit of src/ does not compile (above)" >&2
  exit 1
fi
