#!/usr/bin/env bash
# DownloadToFile of a 2 MB file over TLS on loopback (the program's client, under Wine) against
# curl --cacert of the same address (native), in the same run. Usage: tls_download_measure.sh [RUNS]
# Prints the median and the fastest run of each, in milliseconds, and their ratio.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
runs=${1:-20}
server=$root/tests/wine/net/tls_web_server.sh
dir=/tmp/glimmerfall-tls-bench-$$
source "$root/scripts/wine-env.sh"
cleanup() { sh "$server" stop "$dir"; wine_env_stop; }
trap cleanup EXIT

sh "$server" start "$dir" || { cat "$dir/failed" 2>/dev/null; exit 1; }
url=https://localhost:$(awk '$1 == "good" { print $2 }' "$dir/ports")/big.bin

prefix=$build/wine-bench
rm -rf "$prefix"
cp -a "$build/wine-template" "$prefix" 2>/dev/null || cp -a /work/main/build/wine-template "$prefix"
wine_env_start "$prefix"
timeout 60 wine "$build/windows/trust_test_ca.exe" "Z:$dir/ca.der"

stats() {  # median and minimum of the first column
  sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                      printf "%.1f %.1f\n", m, v[1] }'
}
: > "$dir/curl.txt"
for _ in $(seq "$runs"); do
  curl --cacert "$dir/ca.pem" -s -o /dev/null -w '%{time_total}\n' "$url" | awk '{ printf "%.3f\n", $1 * 1000 }' \
    >> "$dir/curl.txt"
done
timeout 600 wine "$build/windows/tls_download_bench.exe" "$url" "$runs" "Z:$dir/ours.txt" || { echo "DownloadToFile failed:"; cat "$dir/ours.txt"; exit 1; }
read -r curl_median curl_min < <(stats < "$dir/curl.txt")
cp "$dir/ours.txt" "$build/tls_ours.txt"; read -r ours_median ours_min < <(tr -d '\r' < "$dir/ours.txt" | awk '$2 == 200 { print $1 }' | stats)
echo "2 MB over TLS on loopback, $runs runs each (median / fastest, ms)"
echo "  curl --cacert (native):        $curl_median / $curl_min"
echo "  DownloadToFile (under Wine):   $ours_median / $ours_min"
awk -v o="$ours_median" -v c="$curl_median" 'BEGIN { printf "  ratio of the medians:          %.2f\n", o / c }'
