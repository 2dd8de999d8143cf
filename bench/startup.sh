#!/usr/bin/env bash
# Start-up of the whole program on an idle X server with a tray host: the time from
# starting `verbosaurian -minimize` until its icon is embedded in the tray, and the resident
# memory once it idles. Targets: under 300 ms and under 60 MB.
#   bench/startup.sh [runs]     (uses $DISPLAY when set, else starts Xvfb and trayer)
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VERBO_BUILD_DIR:-$top/build}
program=$build/src/verbosaurian
runs=${1:-10}
[ -x "$program" ] || { echo "build the program first: scripts/build --target verbosaurian" >&2; exit 1; }

tmp=$(mktemp -d /tmp/verbo-bench.XXXXXX)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$tmp"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  n=95
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  export DISPLAY=":$n"
  trayer --edge bottom --align right --widthtype request --height 24 >"$tmp/trayer.log" 2>&1 &
  pids+=($!)
  sleep 1
fi

export XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# The icon is a window of class "verbosaurian" nested inside the tray host's panel.
tray_icon_shown() {
  xwininfo -root -tree 2>/dev/null | grep -qE '^ {10,}0x[0-9a-f]+ .*\("verbosaurian" '
}

now_ms() { date +%s%3N; }

run_once() {
  local start pid t
  start=$(now_ms)
  "$program" -minimize >/dev/null 2>&1 &
  pid=$!
  until tray_icon_shown; do
    if ! kill -0 "$pid" 2>/dev/null; then echo "the program ended early" >&2; return 1; fi
    if [ $(( $(now_ms) - start )) -gt 10000 ]; then echo "no tray icon after 10 s" >&2; kill "$pid"; return 1; fi
  done
  t=$(( $(now_ms) - start ))
  echo "$t $pid"
}

# The first start creates the data folders and the desktop files; it is not counted.
read -r _ first < <(run_once) || exit 1
kill "$first"; wait "$first" 2>/dev/null
sleep 0.3

times=()
for i in $(seq "$runs"); do
  read -r t pid < <(run_once) || exit 1
  times+=("$t")
  if [ "$i" -eq "$runs" ]; then
    sleep 5  # idle: the alert has gone and memory has been released
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  fi
  kill "$pid"; wait "$pid" 2>/dev/null
  sleep 0.3
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(echo "$sorted" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
best=$(echo "$sorted" | head -1)
worst=$(echo "$sorted" | tail -1)
echo "start to tray icon (-minimize), $runs runs: median ${median} ms, best ${best} ms, worst ${worst} ms (target < 300 ms)"
echo "resident memory when idle: $((rss / 1024)) MB (${rss} kB; target < 60 MB)"
