#!/usr/bin/env bash
# Installs the build into a scratch prefix with cmake --install and checks the tree.
# Usage: check-install.sh BUILD_DIR APP_ID
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$1" --prefix "$scratch/opt/tamrel" >/dev/null
bash "$here/check-tree.sh" "$scratch" /opt/tamrel "$2"
