#!/usr/bin/env bash
# Installs what is missing, builds with the given preset (default: default) and
# runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
scripts/deps.sh
# CI=1 (set by .ci/run) turns warnings into errors.
cmake --preset "$preset" ${CI:+-DVELLUMBRIX_WERROR=ON}
cmake --build --preset "$preset"
# The tests side by side, one a core (those that share something take turns:
# their RESOURCE_LOCKs).
ctest --preset "$preset" --parallel "$(nproc)"
