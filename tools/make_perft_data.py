#!/usr/bin/env python3
"""Writes tests/data/perft.txt: for each case in tests/data/perft_cases.txt the
perft counts at depths 1..N, as the reference engines give them: Debian's
fairy-stockfish, except for atomic (which it lacks) and racing kings (whose
ending it gets wrong), which come from the ffish package (a recent
Fairy-Stockfish) through tools/ffish_uci.js. Also compares velkaro-engine
and reports every difference. Usage: make_perft_data.py [--ours ENGINE]"""
import argparse
import os
import sys

from perft_diff import FFISH, FFISH_VARIANTS, HERE, Engine, ORACLE, OURS, ffish_available

DATA = os.path.join(HERE, "..", "tests", "data")


def read_cases(path):
    for line in open(path):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        variant, fen, depth = [p.strip() for p in line.split("|")]
        yield variant, fen, int(depth)


def count(engine, variant, fen, depth):
    uci_variant = "chess" if variant == "chess960" else variant
    _, total = engine.divide(uci_variant, variant == "chess960", None if fen == "startpos" else fen, [], depth)
    return total


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ours", default=OURS)
    args = ap.parse_args()
    if not ffish_available():
        sys.exit("node with the ffish package not found (NODE_PATH or build/oracle/node_modules); "
                 "npm install --prefix build/oracle ffish@0.7.10")
    fsf, ffish, ours = Engine(ORACLE), Engine(FFISH), Engine(args.ours)
    out = ["# variant | FEN or startpos | perft counts at depth 1, 2, ...",
           "# Written by tools/make_perft_data.py from the reference engines; do not edit by hand."]
    differences = 0
    for variant, fen, depth in read_cases(os.path.join(DATA, "perft_cases.txt")):
        oracle = ffish if variant in FFISH_VARIANTS else fsf
        counts = [count(oracle, variant, fen, d) for d in range(1, depth + 1)]
        mine = [count(ours, variant, fen, d) for d in range(1, depth + 1)]
        if mine != counts:
            differences += 1
            print(f"DIFFERENT {variant} {fen}: ours {mine}, reference {counts}")
        out.append(f"{variant} | {fen} | {' '.join(map(str, counts))}")
    with open(os.path.join(DATA, "perft.txt"), "w") as f:
        f.write("\n".join(out) + "\n")
    for e in (fsf, ffish, ours):
        e.close()
    print(f"{differences} case(s) differ")
    sys.exit(1 if differences else 0)


if __name__ == "__main__":
    main()
