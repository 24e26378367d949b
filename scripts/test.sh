#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test: unit and
# integration tests (ctest), then the fuzzers for a bounded time.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${VELKARO_FUZZ_SECONDS:-45}

bash scripts/install-deps.sh test
bash scripts/build.sh -DVELKARO_TESTS=ON

# The reference for atomic chess (Debian's fairy-stockfish lacks it).
if [ ! -d build/oracle/node_modules/ffish ]; then
  mkdir -p build/oracle
  npm install --silent --no-audit --no-fund --prefix build/oracle ffish@0.7.10 >/dev/null 2>&1 ||
    echo "note: could not install ffish; atomic will be checked against its stored counts only"
fi

# The layout of every C++ file is the one .clang-format describes.
echo "Checking the layout of the C++ files (clang-format)"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# Fuzzers first (quietly), so ctest's summary is the last word.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELKARO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build-fuzz >/dev/null
for target in fen uci board typed_move pgn pgn_game server utf8 saved_game online settings evaluate ssip_voices time_control engine_score; do
  work=$(mktemp -d)
  echo "Fuzzing ${target} for ${fuzz_seconds} s"
  if ! ./build-fuzz/bin/fuzz_${target} -max_total_time="$fuzz_seconds" -max_len=512 -print_final_stats=0 \
      "$work" fuzz/corpus/${target} >"$work.log" 2>&1; then
    tail -n 40 "$work.log"
    echo "fuzz_${target} found a failure"
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$work.log" || true
  rm -rf "$work" "$work.log"
done

# velkaro-engine under ThreadSanitizer (only the engine), in a session where
# its two threads write at once.
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKARO_TESTS=OFF \
  -DVELKARO_BENCH=OFF -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
ninja -C build-tsan velkaro-engine >/dev/null
bash tests/engine/tsan_session.sh build-tsan/bin/velkaro-engine

# The rules library's tests again in a debug build, where every change of a
# position asserts that the whole position is consistent.
cmake -S . -B build-debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELKARO_TESTS=ON -DVELKARO_BENCH=OFF >/dev/null
ninja -C build-debug chess_tests >/dev/null
echo "Rules library tests with consistency assertions"
./build-debug/bin/chess_tests --gtest_brief=1

# The Debian package: its files, and the game unpacked from it started from
# another folder (on Xvfb).
package=$(bash scripts/package-linux.sh | tail -n 1)
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" bash tests/package/check_deb.sh "$package" build/bin/whole_run_tests

# Window tests need an X server: Xvfb, with a fresh display number.
cd build
export SDL_AUDIODRIVER=dummy
# The window tests keep their screenshots of the board and dialogs here.
export VELKARO_SCREENSHOTS="$PWD/screenshots"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j2
