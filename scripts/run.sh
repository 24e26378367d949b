#!/usr/bin/env bash
# Builds Velkaro and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
bash scripts/build.sh -DVELKARO_TESTS=OFF -DVELKARO_BENCH=OFF
cd build/bin && exec ./Velkaro
