#!/usr/bin/env bash
# Installs what is missing, builds the program, creates the demo database in
# demo/ (once) and opens the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
cmake --build build -j "$(nproc)"

demo="$PWD/demo"
if [ ! -f "$demo/GESTION.sqlite" ]; then
  mkdir -p "$demo"
  build/data/avrelon_demodata "$demo"
fi

# The program folder is the executable's folder: run a copy that sits beside
# the demo database, its avrelon.ini and the report files.
cp build/src/app/avrelon "$demo/avrelon"
cp data/reports/*.json "$demo/"
exec "$demo/avrelon" "@Server=DEMO;@DbName=GESTION;@Usuario=compras;@Password=;@UsuarioLogeado=compras;@Caja=1;"
