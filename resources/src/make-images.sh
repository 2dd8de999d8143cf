#!/usr/bin/env bash
# Redraws the program icon, tray frames, menu icons and welcome-window pictures into
# resources/images/ from resources/src/icons/make_images.cpp.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -fPIC -O1 -o "$tmp/make_images" "$top/resources/src/icons/make_images.cpp" \
  $(pkg-config --cflags --libs Qt6Gui)
"$tmp/make_images" "$top/resources/images"
