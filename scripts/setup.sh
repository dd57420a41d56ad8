# Shared by scripts/run and scripts/test: installs what is missing and builds.
# Sourced, not run.

PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev libxcb1-dev qt6-webengine-dev qt6-multimedia-dev qt6-svg-dev qt6-tools-dev
  qt6-l10n-tools qt6-translations-l10n libqt6sql6-sqlite
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly gstreamer1.0-libav
  xvfb xauth xdotool x11-utils xdg-utils
  sway wtype grim qt6-wayland
  desktop-file-utils appstream
  vorbis-tools poppler-utils
  dbus-daemon openssl
  python3
)

skyloft_install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  # From Debian 13 on, Qt SVG's icon and image plug-ins are a package of
  # their own; without them no toolbar picture or window icon shows. Debian
  # 12 has them in the library and no such package.
  if ! dpkg-query -W -f='${Status}' qt6-svg-plugins 2>/dev/null | grep -q 'install ok installed' &&
    apt-cache show qt6-svg-plugins >/dev/null 2>&1; then
    missing+=(qt6-svg-plugins)
  fi
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
    # A fresh machine's package lists arrive only with the update above.
    if apt-cache show qt6-svg-plugins >/dev/null 2>&1; then
      apt-get install -y -qq --no-install-recommends qt6-svg-plugins
    fi
  else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

skyloft_configure() {
  cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
}

# Arguments go to cmake --build, such as --target NAME...
skyloft_build() {
  skyloft_configure
  cmake --build "$ROOT/build" -j"$(nproc)" "$@"
}

# Chromium refuses to run as root with its sandbox on; only scripts switch it
# off, and only for root.
skyloft_sandbox_env() {
  if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
}
