#!/usr/bin/env python3
"""Compare perft divides of two UCI engines and walk down to the first position
where they disagree. Usage:
  perft_diff.py VARIANT DEPTH [--960] [--fen FEN] [--moves M1 M2 ...]
VARIANT is a UCI_Variant value (chess, atomic, 3check, ...)."""
import argparse
import shlex
import subprocess
import sys

import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
OURS = os.path.join(HERE, "..", "build", "bin", "velkaro-engine")
ORACLE = "/usr/games/fairy-stockfish"
# The ffish package (a recent Fairy-Stockfish) through a small UCI front: the
# reference for the variants Debian's fairy-stockfish 11.1 lacks (atomic) or
# gets wrong (racing kings' ending).
FFISH = f"node {os.path.join(HERE, 'ffish_uci.js')}"
FFISH_VARIANTS = {"atomic", "racingkings"}


def ffish_available():
    """True when node and the ffish package are found (NODE_PATH or
    build/oracle/node_modules); sets NODE_PATH for the child processes."""
    if not shutil.which("node"):
        return False
    paths = [p for p in os.environ.get("NODE_PATH", "").split(":") if p]
    paths.append(os.path.join(HERE, "..", "build", "oracle", "node_modules"))
    for p in paths:
        if os.path.isdir(os.path.join(p, "ffish")):
            os.environ["NODE_PATH"] = p
            return True
    return False


class Engine:
    def __init__(self, path):
        self.p = subprocess.Popen(shlex.split(path), stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def divide(self, variant, chess960, fen, moves, depth):
        self.send(f"setoption name UCI_Variant value {variant}")
        self.send(f"setoption name UCI_Chess960 value {'true' if chess960 else 'false'}")
        pos = f"position fen {fen}" if fen else "position startpos"
        if moves:
            pos += " moves " + " ".join(moves)
        self.send(pos)
        self.send(f"go perft {depth}")
        result = {}
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("engine ended")
            line = line.strip()
            if line.startswith("Nodes searched"):
                return result, int(line.split(":")[1])
            if line.startswith("info string") and not line.startswith("info string variant "):
                print("  note:", line, file=sys.stderr)
            if ": " in line and not line.startswith(("info", "Nodes")):
                m, n = line.split(": ")
                result[m] = int(n)

    def close(self):
        self.send("quit")
        self.p.wait()


def walk(a, b, args, moves, depth):
    da, ta = a.divide(args.variant, args.c960, args.fen, moves, depth)
    db, tb = b.divide(args.variant, args.c960, args.fen, moves, depth)
    if ta == tb and da == db:
        return True
    print(f"moves [{' '.join(moves)}] depth {depth}: ours {ta}, oracle {tb}")
    only_a = sorted(set(da) - set(db))
    only_b = sorted(set(db) - set(da))
    if only_a or only_b:
        print("  only ours:", only_a)
        print("  only oracle:", only_b)
        return False
    for m in sorted(da):
        if da[m] != db[m]:
            return walk(a, b, args, moves + [m], depth - 1)
    return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("variant")
    ap.add_argument("depth", type=int)
    ap.add_argument("--960", dest="c960", action="store_true")
    ap.add_argument("--fen")
    ap.add_argument("--moves", nargs="*", default=[])
    ap.add_argument("--ours", default=OURS)
    ap.add_argument("--oracle", default=ORACLE)
    args = ap.parse_args()
    ffish_available()  # lets "node tools/ffish_uci.js" find ffish in build/oracle
    a, b = Engine(args.ours), Engine(args.oracle)
    ok = walk(a, b, args, args.moves, args.depth)
    a.close()
    b.close()
    print("same" if ok else "DIFFERENT")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
