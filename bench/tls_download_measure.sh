#!/usr/bin/env bash
# A 2 MB download over TLS on loopback, from the same nginx and file, in interleaved rounds:
#   curl      native, pinned to TLS 1.2 and the cipher Schannel gets here (Wine's Schannel does
#             TLS 1.2 only), HTTP/1.0 with a new connection and a full handshake per transfer
#             (no session reuse), the body into a file;
#   floor     tls_download_floor.exe under Wine: the least a Schannel client does (handshake,
#             certificate check, one GET, records decrypted where they lie, body to a file);
#   fetch     the HTTP client's Fetch into one file under Wine (tls_download_bench.exe fetch): the
#             same work as the floor;
#   ours      DownloadToFile under Wine (tls_download_bench.exe): also the ".tmp" file and its
#             rename, the files beside the copy and the log line;
#   other     optionally a tls_download_bench.exe of another build (before/after in one run).
# Usage: tls_download_measure.sh [RUNS] [ROUNDS] [OTHER_BENCH_EXE]   (defaults 20, 3)
# Per program: the median wall ms of one download over all rounds; the median over the rounds of
# the client CPU ms per download (curl's process; for the Wine programs their own process and
# our wineserver); the ratios of the medians; the phases of curl (its handshake includes the
# certificate check) and of the floor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
runs=${1:-20}
rounds=${2:-3}
other=${3:-}
server=$root/tests/wine/net/tls_web_server.sh
dir=/tmp/glimmerfall-tls-bench-$$
prefix=$build/wine-bench
rm -rf "$prefix"
cp -a "$build/wine-template" "$prefix" 2>/dev/null || cp -a /work/main/build/wine-template "$prefix"
source "$root/bench/wine_measure_common.sh"
cleanup() { sh "$server" stop "$dir"; wine_env_stop; }
trap cleanup EXIT

sh "$server" start "$dir" || { cat "$dir/failed" 2>/dev/null; exit 1; }
url=https://localhost:$(awk '$1 == "good" { print $2 }' "$dir/ports")/big.bin
mkdir -p "$dir/results"
wine_env_start "$prefix"
# One wineserver for the whole measurement, so that its CPU can be sampled around each program.
timeout 60 wineserver -w || true
wineserver -p
timeout 60 wine "$build/windows/trust_test_ca.exe" "Z:$dir/ca.der"
timeout 60 wine "$build/windows/tls_download_floor.exe" "$url" 1 "Z:$dir/probe.txt" &
probe=$!
for gate in warm done; do
  for _ in $(seq 6000); do [ -e "$dir/probe.txt.$gate" ] && break; sleep 0.01; done
  : > "$dir/probe.txt.$gate.go"
done
wait "$probe"
# The cipher Schannel negotiated, in OpenSSL's name, for curl.
cipher=$(tr -d '\r' < "$dir/probe.txt" | awk '$1 == "#" {
  c = $5; h = $9; x = $11
  k = (x == "0xae06") ? "ECDHE" : (x == "0xaa02") ? "DHE" : ""
  s = (c == "0x6610") ? "AES256" : (c == "0x660e") ? "AES128" : ""
  m = (h == "0x800d") ? "SHA384" : (h == "0x800c") ? "SHA256" : ""
  print k "-RSA-" s "-GCM-" m }')
protocol=$(tr -d '\r' < "$dir/probe.txt" | awk '$1 == "#" { print $3 }')
[ "$protocol" = 0x800 ] || { echo "Schannel did not negotiate TLS 1.2: $(cat "$dir/probe.txt")"; exit 1; }

# Every program makes one warm-up download more than it counts: the first loads the TLS and
# certificate code. curl's CPU per download is the difference between RUNS + 1 transfers and
# one, taken from the kernel's accounting of the finished child (getrusage, in microseconds).
curl_run() {  # count output: prints curl's CPU milliseconds
  local args=() i
  for i in $(seq "$1"); do args+=(-o "$dir/curl.bin" "$url"); done
  python3 -c 'import resource, subprocess, sys
with open(sys.argv[1], "w") as out: subprocess.run(sys.argv[2:], stdout=out, check=True)
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.3f" % ((r.ru_utime + r.ru_stime) * 1000))' "$2" curl -s -0 -H 'Connection: close' --no-sessionid \
    --tlsv1.2 --tls-max 1.2 --ciphers "$cipher" --cacert "$dir/ca.pem" \
    -w '%{time_total} %{http_code} %{size_download} %{time_connect} %{time_appconnect}\n' "${args[@]}"
  [ "$(awk '$2 == 200 && $3 == 2097152' "$2" | wc -l)" -eq "$1" ] || { echo "curl failed:"; cat "$2" >&2; exit 1; }
}
curl_round() {
  local one all
  one=$(curl_run 1 "$dir/curl1.txt")
  all=$(curl_run $((runs + 1)) "$dir/curl.txt")
  sed 1d "$dir/curl.txt" | awk '{ printf "%.3f\n", $1 * 1000 }' >> "$dir/results/curl.wall"
  sed 1d "$dir/curl.txt" | awk '{ printf "%.3f %.3f 0 %.3f\n", $4 * 1000, ($5 - $4) * 1000, ($1 - $5) * 1000 }' \
    >> "$dir/results/curl.phases"
  awk -v a="$all" -v o="$one" -v n="$runs" 'BEGIN { printf "%.3f\n", (a - o) / n }' >> "$dir/results/curl.cpu"
  echo 0 >> "$dir/results/curl.server"
}

# CPU nanoseconds of every thread of a process (the ticks of /proc/PID/stat are too coarse for
# a few milliseconds per download).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%d\n", t }'; }
wait_for() { local i; for i in $(seq 6000); do [ -e "$1" ] && return 0; sleep 0.01; done; return 1; }
# The Wine programs stop at their gates "warm" (after the warm-up) and "done" (after the counted
# runs) until the samples of them and of our wineserver are taken.
wine_round() {  # name exe [mode]
  local name=$1 exe=$2 mode=${3:-} out ws pid program p0 s0 p1 s1
  out=$dir/$name.txt
  ws=$(own_wineserver)
  rm -f "$out".*
  timeout 600 wine "$exe" "$url" "$runs" "Z:$out" $mode &
  pid=$!
  wait_for "$out.warm" || { echo "$name: no warm-up"; exit 1; }
  program=$(pgrep -P "$pid" | head -n 1)  # the program under timeout
  p0=$(cpu_ns "$program"); s0=$(cpu_ns "$ws")
  : > "$out.warm.go"
  wait_for "$out.done" || { echo "$name: not done"; exit 1; }
  p1=$(cpu_ns "$program"); s1=$(cpu_ns "$ws")
  : > "$out.done.go"
  wait "$pid" || { echo "$name failed:"; cat "$out"; exit 1; }
  # Floor lines: ms status bytes phases...; bench lines: ms status.
  tr -d '\r' < "$out" | awk -v name="$name" -v d="$dir/results" '$1 != "#" && $2 == 200 {
    print $1 >> (d "/" name ".wall")
    if (name == "floor") print $4, $5, $6, $7 >> (d "/floor.phases") }'
  awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v n="$runs" -v d="$dir/results" -v name="$name" 'BEGIN {
    printf "%.3f\n", p / 1e6 / n >> (d "/" name ".cpu"); printf "%.3f\n", s / 1e6 / n >> (d "/" name ".server") }'
}

load0=$(cut -d' ' -f1-3 /proc/loadavg)
for round in $(seq "$rounds"); do
  curl_round
  wine_round floor "$build/windows/tls_download_floor.exe"
  wine_round fetch "$build/windows/tls_download_bench.exe" fetch
  wine_round ours "$build/windows/tls_download_bench.exe"
  [ -n "$other" ] && wine_round other "$other"
  echo "round $round done (load $(cut -d' ' -f1-3 /proc/loadavg))"
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "2 MB over TLS 1.2 ($cipher) on loopback, $rounds rounds of $runs downloads each; ms per download"
echo "(wall: median of all downloads; CPU: median of the rounds' means; load at the start $load0)"
printf '  %-6s %8s %8s %12s %10s\n' "" wall cpu wineserver cpu+server
names="curl floor fetch ours"
[ -n "$other" ] && names="$names other"
for name in $names; do
  w=$(median "$dir/results/$name.wall"); c=$(median "$dir/results/$name.cpu")
  s=$(median "$dir/results/$name.server")
  printf '  %-6s %8s %8s %12s %10.2f\n' "$name" "$w" "$c" "$s" "$(awk -v c="$c" -v s="$s" 'BEGIN { print c + s }')"
  eval "wall_$name=$w; total_$name=$(awk -v c="$c" -v s="$s" 'BEGIN { print c + s }')"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "  wall ratios:  ours/curl $(ratio "$wall_ours" "$wall_curl")  ours/floor $(ratio "$wall_ours" "$wall_floor")  fetch/floor $(ratio "$wall_fetch" "$wall_floor")  floor/curl $(ratio "$wall_floor" "$wall_curl")"
echo "  CPU ratios:   ours/curl $(ratio "$total_ours" "$total_curl")  ours/floor $(ratio "$total_ours" "$total_floor")  fetch/floor $(ratio "$total_fetch" "$total_floor")  floor/curl $(ratio "$total_floor" "$total_curl")"
column_median() { awk -v c="$2" '{ print $c }' "$1" | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", v[int((NR + 1) / 2)] }'; }
for name in curl floor; do
  echo "  $name phases: connect $(column_median "$dir/results/$name.phases" 1)  handshake $(column_median \
    "$dir/results/$name.phases" 2)  certificate check $(column_median "$dir/results/$name.phases" 3)  request and body \
    $(column_median "$dir/results/$name.phases" 4)"
done
if [ -n "$other" ]; then
  echo "  other:        wall other/ours $(ratio "$wall_other" "$wall_ours")  CPU other/ours $(ratio "$total_other" "$total_ours")"
fi
