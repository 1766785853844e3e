#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the asset generators and the package checks
# need. As root it installs them; as a user it goes through sudo, and without sudo it says what
# to run as root instead of failing half-way.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev librsvg2-dev libpng-dev libdeflate-dev libbox2d-dev
  nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  espeak-ng sox fonts-sil-andika fonts-sil-scheherazade
  xvfb xauth xdotool x11-utils
  clang libclang-rt-dev clang-format
  desktop-file-utils appstream lintian groff-base
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo > /dev/null 2>&1; then
    # sudo drops the environment; the variable is passed on by name so apt asks no questions.
    as_root=(sudo "DEBIAN_FRONTEND=$DEBIAN_FRONTEND")
  else
    {
      echo "install-deps: these Debian packages are missing and installing them needs root:"
      echo "  ${missing[*]}"
      echo "There is no sudo here. Install them as root, for example with"
      echo "  su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'"
      echo "then run this script again."
    } >&2
    exit 1
  fi
fi
echo "install-deps: installing ${#missing[@]} packages: ${missing[*]}" >&2
"${as_root[@]}" apt-get update
# Progress stays on screen: the first install downloads several hundred megabytes.
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
