#!/usr/bin/env bash
# Checks of the source itself, before anything is built: the layers' one-way rule and the
# repository's clang-format style on every C++ file.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 scripts/check_layers.py
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror
