#!/usr/bin/env python3
"""Live comparison of velkaro-engine with the reference engines, run by the
test suite: every position of tests/data/perft.txt at a moderate depth, then
random games in every variant, comparing perft divides at each ply.
Atomic and racing kings are compared with the ffish package
(tools/ffish_uci.js) when node and ffish are found (NODE_PATH or
build/oracle/node_modules): Debian's fairy-stockfish does not know atomic and
ends racing kings wrongly. Without ffish those two are checked only against
their stored counts (by the perft unit test)."""
import argparse
import os
import random
import sys

from perft_diff import FFISH, FFISH_VARIANTS, HERE, Engine, ORACLE, OURS, ffish_available

DATA = os.path.join(HERE, "..", "tests", "data", "perft.txt")


def compare(ours, oracle, variant, fen, moves, depth):
    uci_variant = "chess" if variant == "chess960" else variant
    c960 = variant == "chess960"
    a = ours.divide(uci_variant, c960, fen, moves, depth)
    b = oracle.divide(uci_variant, c960, fen, moves, depth)
    return a[0], a == b, a[1], b[1]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ours", default=OURS)
    ap.add_argument("--games", type=int, default=6)
    ap.add_argument("--plies", type=int, default=80)
    ap.add_argument("--seed", type=int, default=2026)
    args = ap.parse_args()
    ours, fsf = Engine(args.ours), Engine(ORACLE)
    ffish = Engine(FFISH) if ffish_available() else None
    passed = failed = 0

    def check(variant, fen, moves, depth):
        nonlocal passed, failed
        oracle = ffish if variant in FFISH_VARIANTS else fsf
        divide, same, n_ours, n_ref = compare(ours, oracle, variant, fen, moves, depth)
        if same:
            passed += 1
        else:
            failed += 1
            print(f"FAIL {variant} {fen or 'startpos'} moves [{' '.join(moves)}] depth {depth}: ours {n_ours}, reference {n_ref}")
        return divide

    variants = set()
    for line in open(DATA):
        if line.startswith("#") or not line.strip():
            continue
        variant, fen, counts = [p.strip() for p in line.split("|")]
        if variant in FFISH_VARIANTS and not ffish:
            continue
        variants.add(variant)
        check(variant, None if fen == "startpos" else fen, [], min(3, len(counts.split())))

    rng = random.Random(args.seed)
    for variant in sorted(variants):
        for _ in range(args.games):
            moves = []
            for _ in range(args.plies):
                divide = check(variant, None, moves, 2)
                if not divide:
                    break
                moves.append(rng.choice(sorted(divide)))
    if not ffish:
        print("note: node with the ffish package not found; atomic and racing kings were not compared live")
    for e in (ours, fsf, ffish):
        if e:
            e.close()
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
