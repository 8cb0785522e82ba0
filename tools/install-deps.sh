#!/usr/bin/env bash
# install-deps.sh: installs the Debian packages the build and the tests need, quietly and only
# when something is missing. Safe to run on every `make`; needs root (or sudo) and no terminal.
set -eu

packages=(
  cmake make ccache g++ clang libclang-rt-14-dev python3
  mingw-w64 g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  googletest
  wine wine32:i386 fonts-liberation xvfb xauth xdotool x11-utils imagemagick
)

missing=()
have_i386=$(dpkg --print-foreign-architectures 2>/dev/null | grep -c '^i386$' || true)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Where the kernel cannot run 32-bit Linux programs, the 32-bit Wine runs under qemu-user.
runs_i386() { [ ! -x /usr/lib/wine/wineserver32 ] || /usr/lib/wine/wineserver32 --version >/dev/null 2>&1; }
here=$(cd "$(dirname "$0")" && pwd)

if [ "${#missing[@]}" -eq 0 ] && [ "$have_i386" -eq 1 ] && runs_i386; then exit 0; fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo -n"
export DEBIAN_FRONTEND=noninteractive
echo "installing: ${missing[*]}"
if [ "$have_i386" -eq 0 ]; then $sudo dpkg --add-architecture i386; fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}" >/dev/null

runs_i386 || $sudo "$here/../tests/wine/qemu-setup.sh"
