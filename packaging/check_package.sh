#!/usr/bin/env bash
# Builds the Debian package from a Release build, validates its menu entry and AppStream record,
# installs it and starts and closes the installed game.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${JIKABAN_PACKAGE_BUILD:-build/package}"  # another directory keeps a developer's builds apart
jobs="$(nproc)"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DJIKABAN_BUILD_TOOLS=OFF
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

if [ "$(id -u)" -ne 0 ]; then
  # Without root the package cannot be installed: check the files as the build would install them.
  stage="$build/stage"
  rm -rf "$stage"
  cmake --install "$build" --prefix "$(realpath -m "$stage")"
  desktop-file-validate "$stage/share/applications/jikaban.desktop"
  appstreamcli validate --no-net "$stage/share/metainfo/jikaban.metainfo.xml"
  echo "Not root: the package was built and validated but not installed."
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=300 "$deb"
desktop-file-validate /usr/share/applications/jikaban.desktop
appstreamcli validate --no-net /usr/share/metainfo/jikaban.metainfo.xml
grep -q "<release version=\"$version\"" /usr/share/metainfo/jikaban.metainfo.xml
/usr/bin/python3 packaging/start_and_close.py /usr/bin/jikaban /usr/share/applications/jikaban.desktop
