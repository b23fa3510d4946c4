#!/usr/bin/env bash
# Builds the Debian package without tests, as the README's install commands do, and checks it:
# lintian must report no error and no warning, and appstreamcli must accept its AppStream data.
#   scripts/package.sh    (build folder build-deb; ZRT_PACKAGE_BUILD_DIR names another)
# Prints the path of the package last.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh
# The checkers of the package, installed the way the bootstrap installs the build's tools.
scripts/bootstrap.sh lintian appstream
build="${ZRT_PACKAGE_BUILD_DIR:-build-deb}"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZRT_BUILD_TESTS=OFF -DZRT_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build "$build"
rm -f "$build"/zrt_*.deb
(cd "$build" && cpack -G DEB)
package=("$build"/zrt_*.deb)

lintian --fail-on error,warning "${package[0]}"

# Without the network: the pictures are published with the release, and the install test
# checks that each one it names is in docs/screenshots.
contents="$(mktemp -d)"
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "${package[0]}" "$contents"
for metainfo in "$contents"/usr/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net "$metainfo"
done

echo "${package[0]}"
