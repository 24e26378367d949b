#!/usr/bin/env python3
"""Perft speed of velkaro-engine beside Stockfish (standard chess) and
Fairy-Stockfish (every variant), all driven the same way over UCI and timed
from "go perft" to "Nodes searched". Prints a table and the ratios against the
targets: standard chess >= 0.8x Stockfish, every variant >= 5x Fairy-Stockfish.
Usage: perft_compare.py [--engine build/bin/velkaro-engine] [--repeat 3]"""
import argparse
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ENGINE = os.path.join(HERE, "..", "build", "bin", "velkaro-engine")

# variant, chess960, our depth, Fairy-Stockfish depth (it is slower; a smaller
# depth keeps the run short while still timing whole seconds of work).
CASES = [
    ("chess", False, 6, 6),
    ("chess", True, 6, 5),
    ("suicide", False, 6, 5),
    ("atomic", False, 6, 5),
    ("kingofthehill", False, 6, 5),
    ("racingkings", False, 5, 5),
    ("horde", False, 6, 6),
    ("3check", False, 6, 5),
    ("crazyhouse", False, 6, 5),
]


class Uci:
    def __init__(self, path):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.send("uci")
        self.wait_for("uciok")

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def wait_for(self, prefix):
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("engine ended")
            if line.startswith(prefix):
                return line

    def perft(self, variant, chess960, depth):
        self.send(f"setoption name UCI_Variant value {variant}")
        self.send(f"setoption name UCI_Chess960 value {'true' if chess960 else 'false'}")
        self.send("position startpos")
        self.send("isready")
        self.wait_for("readyok")
        start = time.perf_counter()
        self.send(f"go perft {depth}")
        line = self.wait_for("Nodes searched")
        elapsed = time.perf_counter() - start
        return int(line.split(":")[1]), elapsed

    def close(self):
        self.send("quit")
        self.p.wait()


def best_nps(engine, variant, chess960, depth, repeat):
    best = None
    for _ in range(repeat):
        nodes, secs = engine.perft(variant, chess960, depth)
        nps = nodes / secs
        best = nps if best is None or nps > best else best
    return nodes, best


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--engine", default=DEFAULT_ENGINE)
    ap.add_argument("--repeat", type=int, default=3)
    args = ap.parse_args()
    sf, fsf = shutil.which("stockfish") or "/usr/games/stockfish", shutil.which("fairy-stockfish") or "/usr/games/fairy-stockfish"
    ours, stockfish, fairy = Uci(args.engine), Uci(sf), Uci(fsf)
    print(f"{'variant':<16}{'depth':>6}{'velkaro Mnps':>14}  {'reference':<22}{'ref Mnps':>10}{'ratio':>8}{'target':>8}")
    failed = False
    for variant, c960, depth, fdepth in CASES:
        name = variant + (" 960" if c960 else "")
        _, our_nps = best_nps(ours, variant, c960, depth, args.repeat)
        if variant == "chess" and not c960:
            ref_name, target = "Stockfish 15.1", 0.8
            _, ref_nps = best_nps(stockfish, variant, c960, depth, args.repeat)
        elif variant == "atomic":
            # Debian's Fairy-Stockfish 11.1 has no atomic; its chess speed stands in.
            ref_name, target = "FSF 11.1 (chess)", 5.0
            _, ref_nps = best_nps(fairy, "chess", False, fdepth, args.repeat)
        else:
            ref_name, target = "Fairy-Stockfish 11.1", 5.0
            _, ref_nps = best_nps(fairy, variant, c960, fdepth, args.repeat)
        ratio = our_nps / ref_nps
        ok = ratio >= target
        failed |= not ok
        print(f"{name:<16}{depth:>6}{our_nps / 1e6:>14.1f}  {ref_name:<22}{ref_nps / 1e6:>10.1f}{ratio:>8.2f}{target:>8.1f}{'' if ok else ' !'}")
    for e in (ours, stockfish, fairy):
        e.close()
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
