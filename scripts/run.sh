#!/usr/bin/env bash
# Installs what is missing, builds the program, creates the demo database in
# demo/ (once) and opens the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build-demo.sh
exec demo/avrelon "$(bash scripts/demo-login.sh)"
