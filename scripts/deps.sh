#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (run as root or through sudo).
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  libsqlite3-dev libcairo2-dev libedit-dev libpugixml-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  python3 python3-ezdxf python3-matplotlib clang \
  librecad-data parallel fonts-ipafont-gothic librecad poppler-utils \
  tmux
