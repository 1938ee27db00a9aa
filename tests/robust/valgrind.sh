#!/usr/bin/env bash
# Memcheck over a short scripted game (tests/robust/short_game.txt) played by
# zantiple-headless from a scratch program folder (a copy of data/ and an
# empty Boards/). Build the runner without the sanitizers first (valgrind
# cannot run them):
#   cmake -S . -B build-valgrind -DCMAKE_BUILD_TYPE=Debug -DZP_TESTS=OFF -DZP_BENCH=OFF
#   cmake --build build-valgrind --target zantiple-headless -j"$(nproc)"
#   tests/robust/valgrind.sh build-valgrind/zantiple-headless
# Exits 0 when memcheck finds no error and no definite leak.
set -euo pipefail
runner=$1
here="$(cd "$(dirname "$0")" && pwd)"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cp -r "$here/../../data" "$root/data"
mkdir "$root/Boards"
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite --track-origins=yes --error-exitcode=1 \
    "$runner" "$here/short_game.txt" --root "$root" --frames 2000 >/dev/null
