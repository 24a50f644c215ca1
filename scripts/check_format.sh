#!/usr/bin/env bash
# Fails, naming each place, when a tracked C++ file is not laid out as .clang-format lays it out.
set -euo pipefail
cd "$(dirname "$0")/.."
# One formatter version for everyone: another version lays the same code out differently.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror
echo "format check: every tracked C++ file is formatted"
