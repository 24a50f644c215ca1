#!/usr/bin/env bash
# Fails, naming each place, when a tracked C++ file is not laid out as .clang-format lays it out.
set -euo pipefail
cd "$(dirname "$0")/.."
# One formatter version for everyone: another version lays the same code out differently.
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror; then
  echo "format check failed: run clang-format-14 -i on the files named above" >&2
  exit 1
fi
echo "format check: every tracked C++ file is formatted"
