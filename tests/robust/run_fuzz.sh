#!/usr/bin/env bash
# Runs the board-file fuzz target for a while from the committed seeds.
#   run_fuzz.sh FUZZ_BOARD SECONDS WORK_DIR [more libFuzzer options]
# New inputs go to WORK_DIR/corpus (the committed seeds are only read); a
# crashing input is kept as WORK_DIR/crash-*, to be replayed with
# `FUZZ_BOARD FILE`. With ZP_FUZZ_FRESH=1 the run starts from the seeds
# alone (CTest's bounded run); otherwise earlier finds are read too.
# Exits with libFuzzer's status.
set -euo pipefail
fuzzer=$1 seconds=$2 work=$3
shift 3
seeds="$(cd "$(dirname "$0")" && pwd)/corpus"
[ "${ZP_FUZZ_FRESH:-0}" = 1 ] && rm -rf "$work/corpus"
mkdir -p "$work/corpus"
exec "$fuzzer" -max_total_time="$seconds" -max_len=1200 -timeout=120 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$work/" "$@" "$work/corpus" "$seeds"
