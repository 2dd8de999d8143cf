#!/usr/bin/env bash
# Makes the four short answer sounds of the Learning Centre into resources/sounds/:
# 8100 correct (a rising two-note chime), 8101 wrong (a low falling buzz), 8102 skipped
# (a soft double knock) and 8103 task completed (a short fanfare). Needs sox and lame.
set -euo pipefail
top=$(cd "$(dirname "$0")/../../.." && pwd)
out="$top/resources/sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
rate=22050

note() { # file frequency seconds [wave]
  sox -n -r $rate -c 1 "$1" synth "$3" "${4:-sine}" "$2" fade q 0.01 "$3" 0.08 vol 0.6
}

# correct: E5 then A5
note "$tmp/c1.wav" 659 0.14
note "$tmp/c2.wav" 880 0.26
sox "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/8100.wav"

# wrong: two low square-ish notes falling
note "$tmp/w1.wav" 220 0.16 square
note "$tmp/w2.wav" 165 0.30 square
sox "$tmp/w1.wav" "$tmp/w2.wav" "$tmp/8101.wav" vol 0.5

# skipped: two short soft knocks
note "$tmp/s1.wav" 392 0.08 triangle
sox -n -r $rate -c 1 "$tmp/gap.wav" trim 0 0.07
sox "$tmp/s1.wav" "$tmp/gap.wav" "$tmp/s1.wav" "$tmp/8102.wav"

# task completed: C5 E5 G5 C6
note "$tmp/f1.wav" 523 0.12
note "$tmp/f2.wav" 659 0.12
note "$tmp/f3.wav" 784 0.12
note "$tmp/f4.wav" 1047 0.45
sox "$tmp/f1.wav" "$tmp/f2.wav" "$tmp/f3.wav" "$tmp/f4.wav" "$tmp/8103.wav"

for id in 8100 8101 8102 8103; do
  lame --quiet -m m -b 48 --resample 22.05 "$tmp/$id.wav" "$out/$id.mp3"
done
