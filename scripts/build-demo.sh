#!/usr/bin/env bash
# Installs what is missing, builds the program and lays out the demo program
# folder demo/: the demo database (created once), avrelon.ini, the report
# files and a copy of the program beside them (the program folder is the
# executable's folder). The run command and CI's start-up check both use it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
. scripts/compiler-cache.sh
cmake -S . -B build-run -G Ninja -DBUILD_TESTING=OFF -DAVRELON_BENCHMARKS=OFF
cmake --build build-run -j "$(nproc)"

demo="$PWD/demo"
if [ ! -f "$demo/GESTION.sqlite" ]; then
  mkdir -p "$demo"
  build-run/data/avrelon_demodata "$demo"
fi
cp build-run/src/app/avrelon "$demo/avrelon"
cp data/reports/*.json "$demo/"
