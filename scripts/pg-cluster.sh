#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the ODBC tests: a temporary folder,
# reached through a Unix socket only (no TCP port), trust authentication for
# the one role "avrelon" (the folder is readable by its owner only).
#   scripts/pg-cluster.sh start STATEFILE   starts it; STATEFILE gets the socket folder
#   scripts/pg-cluster.sh stop STATEFILE    stops it and removes the folder
# As root the server runs as the "postgres" user (initdb refuses root).
set -euo pipefail

action=${1:?start or stop}
state=${2:?state file}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bindir" ] || { echo "PostgreSQL is not installed (Debian package postgresql)" >&2; exit 1; }

as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop() {
  [ -f "$state" ] || return 0
  local dir
  dir=$(cat "$state")
  if [ -d "$dir/data" ]; then
    as_server "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  case "$dir" in /tmp/avrelon-pg.*) rm -rf "$dir" ;; esac
  rm -f "$state"
}

start() {
  stop
  local dir
  dir=$(mktemp -d /tmp/avrelon-pg.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$dir"; fi
  as_server "$bindir/initdb" -D "$dir/data" -U avrelon --auth=trust -E UTF8 --locale=C.UTF-8 \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; rm -rf "$dir"; exit 1; }
  as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off -c max_connections=200" \
    start >/dev/null || { cat "$dir/server.log" >&2; rm -rf "$dir"; exit 1; }
  echo "$dir" >"$state"
  echo "PostgreSQL cluster at $dir"
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop STATEFILE" >&2; exit 2 ;;
esac
