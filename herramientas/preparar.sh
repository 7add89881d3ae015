#!/bin/sh
# Installs what building and testing need on Debian 12, then builds,
# unless given --sin-construir. Safe to run again: it installs only what
# is missing.
set -eu
cd "$(dirname "$0")/.."

PAQUETES="build-essential cmake ninja-build pkg-config git
  libwebkit2gtk-4.1-dev libgtk-3-dev libcurl4-openssl-dev nlohmann-json3-dev
  libbrotli-dev brotli libsodium-dev libasio-dev libcpp-httplib-dev libssl-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils webkit2gtk-driver imagemagick poppler-utils adb minisign openssl curl jq sqlite3 chromium chromium-headless-shell xdg-utils
  clang-format nodejs python3 ${MORVASTA_PAQUETES_EXTRA:-}"

faltan=""
for p in $PAQUETES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || faltan="$faltan $p"
done
if [ -n "$faltan" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $faltan
fi

# Vite 8 needs Node.js 20.19 or newer.
if ! node -e 'const [a,b]=process.versions.node.split(".").map(Number); process.exit(a>20||(a===20&&b>=19)?0:1)'; then
  echo "Morvasta needs Node.js 20.19 or newer (found $(node --version)); install it and run this again." >&2
  exit 1
fi

# npm ci again when the lock changed since the last install. A first
# install is the build's own, which runs it beside the compiler.
if [ -d interfaz/node_modules ] &&
   [ interfaz/package-lock.json -nt interfaz/node_modules/.package-lock.json ]; then
  echo "Installing the interface packages again (npm ci): the lock changed; no output until it ends."
  (cd interfaz && npm ci --no-audit --no-fund)
fi

[ "${1:-}" = --sin-construir ] && exit 0
cmake --preset predeterminado >/dev/null
cmake --build --preset predeterminado
