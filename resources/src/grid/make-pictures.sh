#!/usr/bin/env bash
# Writes the grid's templated pictures (status dots and row images) as SVG files into
# resources/images/grid/ from the templates beside this script. The other pictures there
# are drawn by hand. Run it again after changing a template.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "$here/../../images" && pwd)/grid
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

render() { # template output-name: the program draws the SVGs itself
  cp "$1" "$out/$2.svg"
}

# Status dots: 0..4 the voice state (none, not sent, waiting, bad date, ready),
# 5..9 the learning level bar from red to green.
dots=(
  "#9a9a9a #e6e6e6 #6a6a6a"
  "#e08a1e #ffd9a0 #9c5a00"
  "#e2c21a #fff3a8 #9c8400"
  "#d42a2a #ffb0b0 #8a0f0f"
  "#2e9a3a #b8f0bf #16601e"
  "#d9412b #ffb7a8 #8f2414"
  "#ea8a1d #ffd6a3 #9b5508"
  "#e3c419 #fff2a3 #927d00"
  "#8cc22c #dcf5b0 #557a12"
  "#2f9e3e #b5efbe #17641f"
)
for i in "${!dots[@]}"; do
  read -r color light dark <<<"${dots[$i]}"
  sed -e "s/@COLOR@/$color/" -e "s/@LIGHT@/$light/" -e "s/@DARK@/$dark/" "$here/dot.svg.in" >"$tmp/dot.svg"
  render "$tmp/dot.svg" "category_$i"
done

# Row images of basic lists by their index in the shared image list.
podcast() { # index colour missing-opacity
  sed -e "s/@COLOR@/$2/g" -e "s/@MISSING@/$3/" "$here/podcast.svg.in" >"$tmp/p.svg"
  render "$tmp/p.svg" "row_$1"
}
podcast 132 "#3d6fb6" 0
podcast 133 "#9a9a9a" 1
check() { # index check-opacity exists-opacity
  sed -e "s/@CHECK@/$2/" -e "s/@EXISTS@/$3/" "$here/checkbox.svg.in" >"$tmp/c.svg"
  render "$tmp/c.svg" "row_$1"
}
check 134 0 0
check 135 1 0
check 136 0 1
check 137 1 1
