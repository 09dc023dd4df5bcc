#!/usr/bin/env bash
# run-load.sh -- the load run: a private redis-server (append-only file on), two bastion-server
# instances sharing it, then bastion-loadgen with 1,000 virtual players for 60 s and
# redis-benchmark on the same Redis. Loopback only; everything stops at the end.
#   server/tools/loadgen/run-load.sh [--players N] [--seconds S] [--server-threads T] [--threads G]
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
bin="${BASTION_BUILD:-$root/build/release}"
players=1000 seconds=60 server_threads=6 threads=4
while [[ $# -gt 0 ]]; do
  case "$1" in
    --players) players="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --server-threads) server_threads="$2"; shift 2 ;;
    --threads) threads="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}
dir="$(mktemp -d -t bastion-load.XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT INT TERM

redis_port="$(free_port)"
redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$dir" --appendonly yes --save '' \
  --daemonize no --logfile "$dir/redis.log" &
pids+=($!)
for _ in $(seq 50); do redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break; sleep 0.1; done

targets=()
for i in 1 2; do
  port="$(free_port)"
  "$bin/server/app/bastion-server" --listen "127.0.0.1:$port" --redis "127.0.0.1:$redis_port" \
    --key-file "$dir/server.key" --threads "$server_threads" --rate-player 0 --rate-address 0 \
    --log-level warning 2>"$dir/server$i.log" &
  pids+=($!)
  targets+=(--target "127.0.0.1:$port")
  for _ in $(seq 50); do curl -sf "127.0.0.1:$port/v1/health" >/dev/null 2>&1 && break; sleep 0.1; done
done
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
"$bin/server/tools/loadgen/bastion-loadgen" "${targets[@]}" --players "$players" --seconds "$seconds" \
  --threads "$threads" --redis-port "$redis_port"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
