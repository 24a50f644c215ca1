#!/usr/bin/env bash
# Builds the Debian package from a Release build, checks that Debian can satisfy its dependencies,
# unpacks it into a throwaway root, validates its menu entry and AppStream record there, and starts
# and closes the unpacked game. Nothing is installed: running the tests never changes the system.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${JIKABAN_PACKAGE_BUILD:-build/package}"  # another directory keeps a developer's builds apart
jobs="${JIKABAN_JOBS:-$(nproc)}"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DJIKABAN_BUILD_TOOLS=OFF \
  -DJIKABAN_WERROR=ON
cmake --build "$build" --target jikaban -j "$jobs"
rm -f "$build"/jikaban_*.deb
(cd "$build" && cpack)
deb="$(realpath "$build"/jikaban_*_*.deb)"
dpkg-deb --info "$deb"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
if [ "$(dpkg-deb --field "$deb" Version)" != "$version" ]; then
  echo "the package's version is not the project's ($version)" >&2
  exit 1
fi

# What installing would do, worked out by apt and not done: it fails on a dependency Debian
# cannot satisfy. A simulation takes no lock, so it never waits for or blocks a real install.
apt-get install --simulate -q -o Debug::NoLocking=true "$deb"

root="$(mktemp -d "${TMPDIR:-/tmp}/jikaban-package.XXXXXX")"
trap 'rm -rf "$root"' EXIT
dpkg-deb --extract "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/jikaban.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/jikaban.metainfo.xml"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/jikaban.metainfo.xml"
# The manual page, where man looks for it, formats without a warning.
bash packaging/check_manual.sh "$root/usr/share/man/man6/jikaban.6.gz" "$version"
/usr/bin/python3 packaging/start_and_close.py "$root/usr/bin/jikaban" \
  "$root/usr/share/applications/jikaban.desktop"
