#!/usr/bin/env bash
# run-load.sh -- the load run: a private redis-server (append-only file on), two bastion-server
# instances sharing it, then bastion-loadgen with 1,000 virtual players for 60 s and
# redis-benchmark on the same Redis. Loopback only; everything stops at the end.
#   server/tools/loadgen/run-load.sh [--players N] [--seconds S] [--rate R] [--server-threads T]
#                                    [--threads G] [--server PATH] [--loadgen PATH]
#                                    [--server-arg ARG]... [--rate-player N] [--redis-arg ARG]...
# --rate is all players' requests a second together (0: closed loop); 75 % are score submits.
# The per-player rate limit is counted (--rate-player, above the players' pace; 0 turns it
# off); the per-address one is off, since every player comes from 127.0.0.1.
# Redis, each instance and the generator run on cores of their own (taskset), so they do not
# take each other's time; BASTION_CPUS_REDIS, _SERVER1, _SERVER2, _LOADGEN change the sets.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
bin="${BASTION_BUILD:-$root/build/release}"
server="$bin/server/app/bastion-server"
loadgen="$bin/server/tools/loadgen/bastion-loadgen"
players=1000 seconds=60 rate=27000 server_threads=16 threads=4
server_args=()
rate_player=6000
redis_args=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --players) players="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --rate) rate="$2"; shift 2 ;;
    --server-threads) server_threads="$2"; shift 2 ;;
    --threads) threads="$2"; shift 2 ;;
    --server) server="$2"; shift 2 ;;
    --loadgen) loadgen="$2"; shift 2 ;;
    --server-arg) server_args+=("$2"); shift 2 ;;
    --rate-player) rate_player="$2"; shift 2 ;;
    --redis-arg) redis_args+=("$2"); shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
cpus_redis="${BASTION_CPUS_REDIS:-0-1}"  # main thread on the first, fsync on the last
cpus_server=("${BASTION_CPUS_SERVER1:-2-4}" "${BASTION_CPUS_SERVER2:-5-7}")
cpus_loadgen="${BASTION_CPUS_LOADGEN:-8-11}"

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
taskset -c "$cpus_redis" redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$dir" --appendonly yes --save '' \
  --server_cpulist "${cpus_redis%%[-,]*}" --bio_cpulist "${cpus_redis##*[-,]}" ${redis_args[@]+"${redis_args[@]}"} \
  --daemonize no --logfile "$dir/redis.log" &
pids+=($!)
for _ in $(seq 50); do redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break; sleep 0.1; done

targets=()
for i in 1 2; do
  port="$(free_port)"
  taskset -c "${cpus_server[$((i - 1))]}" "$server" --listen "127.0.0.1:$port" --redis "127.0.0.1:$redis_port" \
    --key-file "$dir/server.key" --threads "$server_threads" \
    --rate-player "$rate_player" --rate-address 0 --log-level warning ${server_args[@]+"${server_args[@]}"} 2>"$dir/server$i.log" &
  pids+=($!)
  targets+=(--target "127.0.0.1:$port")
  for _ in $(seq 50); do curl -sf "127.0.0.1:$port/v1/health" >/dev/null 2>&1 && break; sleep 0.1; done
done
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "cores: redis $cpus_redis, instances ${cpus_server[*]} ($server_threads threads each)," \
  "generator and redis-benchmark $cpus_loadgen"
# CPU of Redis and the instances over the run's middle (past the start, before the end), and
# how long their threads stood runnable without a core (other work on the machine took it).
ticks() { for pid in "${pids[@]}"; do awk '{print $14 + $15}' "/proc/$pid/stat"; done; }
waits() {
  for pid in "${pids[@]}"; do
    cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{w += $2} END {printf "%d\n", w / 1e6}'
  done
}
cpu_sampler() {
  local span=$((seconds > 6 ? seconds - 4 : 1))
  sleep 2; local a=($(ticks)) wa=($(waits)); sleep "$span"; local b=($(ticks)) wb=($(waits))
  local hz; hz="$(getconf CLK_TCK)"
  {
    echo "CPU over ${span} s of the run: redis-server $(((b[0] - a[0]) * 100 / hz / span)) %," \
      "instance 1 $(((b[1] - a[1]) * 100 / hz / span)) %, instance 2 $(((b[2] - a[2]) * 100 / hz / span)) %" \
      "(100 % = one core)"
    echo "waiting for a core, ms a second: redis-server $(((wb[0] - wa[0]) / span))," \
      "instance 1 $(((wb[1] - wa[1]) / span)), instance 2 $(((wb[2] - wa[2]) / span))"
  } >"$dir/cpu.txt"
}
cpu_sampler &
sampler=$!
status=0
taskset -c "$cpus_loadgen" "$loadgen" "${targets[@]}" --players "$players" --seconds "$seconds" \
  --rate "$rate" --threads "$threads" --redis-port "$redis_port" || status=$?
wait "$sampler" || true
cat "$dir/cpu.txt" 2>/dev/null || true
# Redis says when the disk held its append-only file back (a stall every client sees).
grep -i "fsync is taking too long" "$dir/redis.log" | sed 's/^/redis: /' | tail -5 || true
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
