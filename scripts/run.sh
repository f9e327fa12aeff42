#!/usr/bin/env bash
# Sets everything up on a fresh machine, builds the kit and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
exec build/kit/Start
