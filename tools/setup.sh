# Sourced by ./run and ./test: installs the Debian packages the build needs, when any is missing.
robots_packages=(cmake ninja-build g++ clang libclang-rt-14-dev zlib1g-dev libgtest-dev libgmock-dev
                 libbenchmark-dev libsdl2-dev libpng-dev zip xorriso lld libmpeg2-4-dev pkg-config ffmpeg)

robots_setup() {
  local missing=()
  for p in "${robots_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing ${missing[*]}…"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

# robots_build <preset> [build options…]: configure and build one preset (options such as -j N go to the build).
robots_build() {
  local preset=$1
  shift
  echo "configuring ($preset)…"
  cmake --preset "$preset" >/dev/null
  echo "building ($preset)…"
  cmake --build --preset "$preset" "$@"
}

# robots_display_note [game flags…]: without a display the game runs headless. Says so once, with the way to a
# window, unless the flags ask for headless or for the help.
robots_display_note() {
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then return 0; fi
  local flag
  for flag in "$@"; do
    case "$flag" in --headless | --help | -h) return 0 ;; esac
  done
  echo "no display, so the game runs headless (no window); to see one, run it on a desktop or under xvfb-run" \
    "(docs/running.md)"
}
