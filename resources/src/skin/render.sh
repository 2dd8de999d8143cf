#!/usr/bin/env bash
# Draws the skin pictures of the tool windows, the popup and the alert into
# resources/images/skin/. Run it again after changing skinpaint.cpp.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O1 -fPIC "$here/skinpaint.cpp" -o "$tmp/skinpaint" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$tmp/skinpaint" "$top/resources/images/skin"
