#!/usr/bin/python3
"""A long run replays from outside: robust_long_run writes its input as a
zantiple-headless script and its state every K frames; zantiple-headless runs
the script from a fresh program folder and must dump the same state at the
same frames. That is what makes a fault found by a long run reproducible.

    replay_check.py ROBUST_LONG_RUN ZANTIPLE_HEADLESS REPO [FRAMES] [SEED]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile


def compare(mine, theirs, path=""):
    """The first difference between two JSON values, keys of `mine` only."""
    if isinstance(mine, dict):
        for k, v in mine.items():
            if k not in theirs:
                return f"{path}.{k} missing from the replay"
            d = compare(v, theirs[k], f"{path}.{k}")
            if d:
                return d
        return None
    if isinstance(mine, list):
        if len(mine) != len(theirs):
            return f"{path}: {len(mine)} entries against {len(theirs)}"
        for i, (a, b) in enumerate(zip(mine, theirs)):
            d = compare(a, b, f"{path}[{i}]")
            if d:
                return d
        return None
    return None if mine == theirs else f"{path}: {mine!r} in the run, {theirs!r} in the replay"


def main():
    long_run, headless, repo = sys.argv[1:4]
    frames = sys.argv[4] if len(sys.argv) > 4 else "6000"
    seed = sys.argv[5] if len(sys.argv) > 5 else "7"
    with tempfile.TemporaryDirectory(prefix="zantiple-replay-") as tmp:
        script = os.path.join(tmp, "run.txt")
        trace = os.path.join(tmp, "trace.jsonl")
        run = subprocess.run([long_run, "--frames", frames, "--seed", seed, "--record", script,
                              "--trace", trace, "--trace-every", "250"], capture_output=True, text=True)
        print(run.stdout, end="")
        if run.returncode != 0:
            print(run.stderr, file=sys.stderr)
            return f"robust_long_run failed with status {run.returncode}"

        root = os.path.join(tmp, "root")
        shutil.copytree(os.path.join(repo, "data"), os.path.join(root, "data"))
        os.makedirs(os.path.join(root, "Boards"))
        replay = subprocess.run([headless, script, "--frames", frames, "--clock-ms", seed, "--root", root],
                                capture_output=True, text=True)
        if replay.returncode != 0:
            print(replay.stderr, file=sys.stderr)
            return f"zantiple-headless failed with status {replay.returncode}"

        dumps = {}
        for line in replay.stdout.splitlines():
            d = json.loads(line)
            dumps[d["frame"]] = d
        with open(trace) as f:
            states = [json.loads(line) for line in f]
        for s in states:
            theirs = dumps.get(s["frame"])
            if theirs is None:
                return f"no dump of frame {s['frame']} in the replay"
            diff = compare(s, theirs)
            if diff:
                return f"frame {s['frame']}: {diff}"
        print(f"replay_check: {len(states)} states of {frames} frames the same in zantiple-headless")
    return None


if __name__ == "__main__":
    fault = main()
    if fault:
        print(f"replay_check: {fault}", file=sys.stderr)
        sys.exit(1)
