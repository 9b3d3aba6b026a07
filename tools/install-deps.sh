#!/usr/bin/env bash
# Installs what the build and the tests need and is missing: Debian packages (as root) and
# the capture page's npm packages.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config clang clang-format libclang-rt-14-dev ccache
  nlohmann-json3-dev libicu-dev libbrotli-dev brotli
  libgtest-dev libgmock-dev libbenchmark-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  xvfb xauth xdotool xclip x11-utils dbus dbus-x11 xcompmgr trayer imagemagick
  chromium python3 python3-gi gir1.2-glib-2.0 gir1.2-atspi-2.0 at-spi2-core faketime
)
# The machine's Node.js (20) ships its own npm; Debian's npm package would pull in an older
# Node.js, so each is installed only when its command is missing.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" != 0 ]; then
    echo "missing Debian packages (run as root to install): ${missing[*]}" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ -f desktop/package-lock.json ]; then
  if [ ! -d desktop/node_modules ] || [ desktop/package-lock.json -nt desktop/node_modules/.package-lock.json ]; then
    (cd desktop && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
