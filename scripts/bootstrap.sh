#!/usr/bin/env bash
# Installs the Debian 12 packages that build, test and run the ZRT programs.
# Idempotent and quick when everything is already there.
#   scripts/bootstrap.sh [PACKAGE...]    (further packages to install with the project's own)
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev
    libqt6sql6-sqlite libqt6sql6-psql # the event archive's database drivers
    postgresql                        # initdb/pg_ctl: the archive tests start their own server
    libgl-dev libxkbcommon-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-format
    xvfb xauth
    fonts-dejavu-core # the text of the help document
    dpkg-dev file     # cpack: the dependencies of the Debian package
    systemd           # systemd-analyze: the tests verify the site units
    poppler-utils     # pdftotext: the tests read the visit report back
)
# ccache: a rebuild on the same machine (a developer's, a CI run after a session) compiles only
# what changed. Callers may name further packages of their own (scripts/package.sh does).
packages+=(ccache "$@")

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
