#!/bin/sh
# Runs a Windows program under Wine in the Windows build's own prefix
# (build-windows/wine unless MORVASTA_WINEPREFIX names another), quietly
# unless WINEDEBUG asks otherwise.
# CTest runs every Windows test through this.
set -eu
aqui=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX="${MORVASTA_WINEPREFIX:-$aqui/build-windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer prompts in a new prefix: nothing here uses them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Debian's Wine has no preloader to claim the low address ranges Windows
# programs need before the system places libraries at random: once in a few
# thousand starts a program then ended at once with no output. Without
# address randomization every start finds the same layout.
exec setarch "$(uname -m)" -R wine "$@"
