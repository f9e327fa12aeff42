#!/usr/bin/env bash
# Sets everything up on a fresh machine, builds the programs (no tests) and starts the launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
bash scripts/build.sh build -DKAMT_TESTS=OFF
exec build/kit/Start
