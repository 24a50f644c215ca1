#!/usr/bin/env bash
# Formats the manual page as man would and fails on any warning from groff or man, or a page that
# does not name the given version. Usage: check_manual.sh PAGE VERSION
set -euo pipefail
page="$1" version="$2"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
if [ -n "$warnings" ]; then
  echo "$page: $warnings" >&2
  exit 1
fi
text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)"
for expected in "jikaban $version" "--version" "EXIT STATUS"; do
  if ! grep -qF -- "$expected" <<<"$text"; then
    echo "$page: no \"$expected\" in the formatted page" >&2
    exit 1
  fi
done
