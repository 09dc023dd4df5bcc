#!/usr/bin/env bash
# run-local.sh -- a private redis-server on a free loopback port in a temporary folder (append-
# only file on) and bastion-server beside it. Ctrl-C stops both and removes the folder.
#   server/scripts/run-local.sh [--port N] [extra bastion-server flags...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
server="${BASTION_SERVER:-$root/build/release/server/app/bastion-server}"
port=8080
if [[ "${1:-}" == "--port" ]]; then
  port="$2"
  shift 2
fi
[[ -x "$server" ]] || { echo "build it first: cmake --build --preset release --target bastion-server" >&2; exit 1; }

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

dir="$(mktemp -d -t bastion-local.XXXXXX)"
redis_port="$(free_port)"
redis_pid=""
server_pid=""
cleanup() {
  [[ -n "$server_pid" ]] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [[ -n "$redis_pid" ]] && kill -TERM "$redis_pid" 2>/dev/null && wait "$redis_pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT INT TERM

redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$dir" --appendonly yes --save '' \
  --daemonize no --logfile "$dir/redis.log" &
redis_pid=$!
for _ in $(seq 50); do
  redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break
  sleep 0.1
done
echo "redis-server on 127.0.0.1:$redis_port, data in $dir" >&2

"$server" --listen "127.0.0.1:$port" --redis "127.0.0.1:$redis_port" --key-file "$dir/server.key" "$@" &
server_pid=$!
echo "bastion-server on http://127.0.0.1:$port (Ctrl-C stops both)" >&2
wait "$server_pid"
