#!/usr/bin/env bash
# The full long run: a million frames of random play over every screen, in
# the sanitized test build (memory errors, list bounds, live heap, open
# files) and in the UBSan-only build beside it (peak resident memory within
# 5% of its value after the first tenth), side by side.
#   tests/robust/million.sh [BUILD_DIR [FRAMES [SEED]]]     (build-test, 1000000, 4)
# Progress goes to standard error every 100,000 frames; exits 0 when both pass.
set -uo pipefail
build=${1:-build-test} frames=${2:-1000000} seed=${3:-4}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
"$build/robust_long_run" --frames "$frames" --seed "$seed" --progress 100000 \
    > >(sed -u 's/^/[sanitized] /') 2> >(sed -u 's/^/[sanitized] /' >&2) &
sanitized=$!
"$build/robust-memory/robust_long_run" --frames "$frames" --seed "$seed" --expect-coverage --progress 100000 \
    > >(sed -u 's/^/[memory] /') 2> >(sed -u 's/^/[memory] /' >&2) &
memory=$!
wait $sanitized; s=$?
wait $memory; m=$?
echo "sanitized run: status $s; memory run: status $m"
[ $s -eq 0 ] && [ $m -eq 0 ]
