#!/bin/bash
# For kernels that cannot run 32-bit x86 Linux programs (ia32 emulation off), which the
# 32-bit Wine is: runs them under qemu-user instead, registered with binfmt_misc.
# Usage (as root, after wine32 is installed): tests/wine/qemu-setup.sh   (no-op where not needed)
set -eu

runs_i386() {
    /usr/lib/wine/wine --version >/dev/null 2>&1 || /lib/ld-linux.so.2 --version >/dev/null 2>&1
}

if runs_i386; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "qemu-setup.sh: 32-bit programs cannot run here; run this as root to set up qemu-user" >&2
    exit 1
fi

# qemu 7.2 (bookworm) runs Wine too slowly to be usable and crashes it now and then; the
# backport (10.x) makes a prefix in about 40 s and starts a program in about 0.3 s.
export DEBIAN_FRONTEND=noninteractive
qemu=/usr/bin/qemu-i386
if ! "$qemu" --version 2>/dev/null | grep -Eq 'version ([89]|[1-9][0-9])\.'; then
    . /etc/os-release
    if [ "${VERSION_CODENAME:-}" = bookworm ]; then
        if ! grep -rqs bookworm-backports /etc/apt/sources.list /etc/apt/sources.list.d/; then
            echo "deb http://deb.debian.org/debian bookworm-backports main" \
                >/etc/apt/sources.list.d/bookworm-backports.list
        fi
        apt-get update -qq
        apt-get install -y -qq -t bookworm-backports qemu-user >/dev/null
    else
        apt-get update -qq
        apt-get install -y -qq qemu-user >/dev/null
    fi
fi

if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
fi
# Register afresh: with the F flag the kernel keeps the qemu binary it opened at registration,
# so an entry made before an upgrade would go on running the old one.
entry=/proc/sys/fs/binfmt_misc/qemu-i386
if [ -e "$entry" ]; then
    echo -1 >"$entry"
fi
# i386 ELF executables and shared objects (e_type 2 or 3, e_machine 3)
printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$qemu"':F' \
    >/proc/sys/fs/binfmt_misc/register

runs_i386 || { echo "qemu-setup.sh: 32-bit programs still do not run" >&2; exit 1; }
echo "qemu-setup.sh: 32-bit programs now run under $("$qemu" --version | head -n 1)"
