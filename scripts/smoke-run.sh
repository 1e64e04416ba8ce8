#!/usr/bin/env bash
# Start-up check of what the run command builds: the program opens on the demo
# data (offscreen), shows its main window and ends cleanly when told to close.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build-demo.sh

shot="$(mktemp -d)/ventana.png"
status=0
AVRELON_CAPTURA="$shot" AVRELON_CIERRE_MS=1500 QT_QPA_PLATFORM=offscreen \
  timeout 60 demo/avrelon "$(bash scripts/demo-login.sh)" </dev/null || status=$?

if [ "$status" -ne 0 ]; then
  echo "start-up check: the program ended with status $status" >&2
  exit 1
fi
if [ ! -s "$shot" ]; then
  echo "start-up check: the main window was never shown" >&2
  exit 1
fi
echo "start-up check: the main window opened on the demo data and the program closed cleanly"
