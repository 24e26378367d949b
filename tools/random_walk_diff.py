#!/usr/bin/env python3
"""Play random games with our engine's legal moves and compare perft divides
with the oracle engine along the way. Usage:
  random_walk_diff.py VARIANT [--games N] [--depth D] [--seed S] [--960]"""
import argparse
import random
import sys

from perft_diff import Engine, ORACLE, OURS, ffish_available


def fen_of(engine):
    engine.send("d")
    while True:
        line = engine.p.stdout.readline().strip()
        if line.startswith("Fen: "):
            return line[5:]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("variant")
    ap.add_argument("--games", type=int, default=20)
    ap.add_argument("--depth", type=int, default=2)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--plies", type=int, default=200)
    ap.add_argument("--960", dest="c960", action="store_true")
    ap.add_argument("--ours", default=OURS)
    ap.add_argument("--oracle", default=ORACLE)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    ffish_available()  # lets "node tools/ffish_uci.js" find ffish in build/oracle
    ours, oracle = Engine(args.ours), Engine(args.oracle)
    checked = 0
    for game in range(args.games):
        fen = None
        if args.c960:
            ours.send("setoption name UCI_Chess960 value true")
            fen = None
        moves = []
        for ply in range(args.plies):
            da, ta = ours.divide(args.variant, args.c960, fen, moves, args.depth)
            db, tb = oracle.divide(args.variant, args.c960, fen, moves, args.depth)
            checked += 1
            if da != db:
                print(f"game {game} ply {ply}: moves {' '.join(moves)}")
                print(f"  ours {ta}, oracle {tb}")
                print("  only ours:", sorted(set(da) - set(db)), " only oracle:", sorted(set(db) - set(da)))
                print("  differing:", {m: (da[m], db[m]) for m in da if m in db and da[m] != db[m]})
                ours.send("position startpos moves " + " ".join(moves) if not fen else f"position fen {fen} moves {' '.join(moves)}")
                print("  fen:", fen_of(ours))
                sys.exit(1)
            if not da:
                break
            moves.append(rng.choice(sorted(da)))
    print(f"{args.variant}: {checked} positions agree")


if __name__ == "__main__":
    main()
