#!/usr/bin/env bash
# Sets up a fresh machine, builds the game in Release and runs it; every
# argument goes to the game (./game.sh --help lists them).
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 4)
cmake --preset release >/dev/null
cmake --build --preset release --target game -j"$jobs"

# The sign-in page sends the browser back to the game through a link of the
# game's own scheme: on a desktop session, register `game --deep-link URL` as
# its handler. Without a desktop (or its tools, or a plain path) nothing is touched.
register_link_scheme() {
  [ -z "${GAME_NO_DESKTOP_LINKS:-}" ] || return 0
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return 0
  command -v xdg-mime >/dev/null 2>&1 || return 0
  local scheme apps name=sidescroller-links.desktop game="$PWD/build/release/app/game"
  scheme=$(sed -n 's/.*"iOS_URL_Scheme"[[:space:]]*:[[:space:]]*"\([^"]*\)".*/\1/p' data/assets/DataLoginGoogle.json | head -n 1)
  [[ "$scheme" =~ ^[A-Za-z][A-Za-z0-9+.-]*$ ]] || return 0
  [[ "$game" =~ ^[A-Za-z0-9/._+-]+$ ]] || return 0  # nothing a desktop entry would have to quote
  apps="${XDG_DATA_HOME:-${HOME:?}/.local/share}/applications"
  mkdir -p "$apps" || return 0
  printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Side-scroller sign-in links' \
    "Exec=$game --deep-link %u" 'NoDisplay=true' "MimeType=x-scheme-handler/$scheme;" >"$apps/$name" || return 0
  xdg-mime default "$name" "x-scheme-handler/$scheme" >/dev/null 2>&1 || true
  if command -v update-desktop-database >/dev/null 2>&1; then update-desktop-database "$apps" >/dev/null 2>&1 || true; fi
}
register_link_scheme || true
exec ./build/release/app/game "$@"
