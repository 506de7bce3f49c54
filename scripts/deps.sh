#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (run as root or through sudo); does
# nothing when they are all installed already.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache time
  libsqlite3-dev libcairo2-dev libedit-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-ezdxf python3-matplotlib clang lld
  librecad-data parallel fonts-ipafont-gothic librecad poppler-utils libpango1.0-dev tmux
  libdime-dev mdbtools libboost-dev libfreexl-dev zlib1g-dev
)
installed=$(dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null | grep -c ' installed$' || true)
if [ "$installed" = "${#packages[@]}" ]; then exit 0; fi
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}"
