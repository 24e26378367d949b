#!/usr/bin/env python3
"""A scripted UCI engine for the engine driver's tests.

The one argument names how it misbehaves. Otherwise it speaks plain UCI: it
offers Skill Level and a UCI_Variant with chess and atomic, and answers every
"go" with e2e4, which is legal in the start position the tests ask about.
"""
import itertools
import os
import signal
import subprocess
import sys
import time

behaviour = sys.argv[1] if len(sys.argv) > 1 else "plays"


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def sleep_forever():
    while True:
        time.sleep(60)


if behaviour == "crashes_at_start":
    sys.exit(3)
if behaviour == "floods_stderr":
    # Far more than a pipe holds: an engine whose error output nobody reads would stall here.
    chunk = "x" * 1023 + "\n"
    for _ in range(16 * 1024):
        sys.stderr.write(chunk)
    sys.stderr.flush()
if behaviour == "ignores_quit":
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    signal.signal(signal.SIGINT, signal.SIG_IGN)
if behaviour == "leaves_a_helper":
    # A program of its own that shares the output pipe and outlives the engine.
    helper = subprocess.Popen(["sleep", "600"])
    with open("helper.pid", "w") as f:
        f.write(str(helper.pid))

LONGEST_ENGINE_LINE = 1 << 20  # as in game/platform/engine_output_lines.h


def long_lines():
    """Lines the reader must cut (the first, with a "\r" last in its first
    piece) and take whole (the second, just short enough, ended by "\r\n"),
    as tests/game/uci_engine_test.cpp expects them."""
    def letters(n):
        return ("abcdefghijklmnopqrstuvwxyz" * (n // 26 + 1))[:n]
    cut = letters(LONGEST_ENGINE_LINE + 5000)
    cut = cut[:LONGEST_ENGINE_LINE - 1] + "\r" + cut[LONGEST_ENGINE_LINE:]
    return cut + "\n" + letters(LONGEST_ENGINE_LINE) + "\r\n"


gos = 0
held = False  # a "go" left unanswered until "stop"
for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    command = words[0]
    if command == "uci":
        if behaviour == "never_says_uciok":
            continue
        if behaviour == "prints_long_lines":
            sys.stdout.write(long_lines())
        say("id name Fake")
        say("option name Skill Level type spin default 20 min 0 max 20")
        if behaviour != "offers_no_variants":
            say("option name UCI_Variant type combo default chess var chess var atomic")
        say("uciok")
    elif command == "isready":
        say("readyok")
    elif command == "quit":
        if behaviour == "ignores_quit":
            continue
        sys.exit(0)
    elif command == "stop" and held:
        held = False
        say("bestmove e2e4")
    elif command == "go":
        gos += 1
        if behaviour == "crashes_on_go":
            os._exit(5)
        elif behaviour == "closes_output_on_go":
            os.close(1)
        elif behaviour == "silent_on_go":
            pass
        elif behaviour == "prints_without_end_on_go":
            for depth in itertools.count(1):
                say(f"info depth {depth} score cp 20 pv e2e4")
                time.sleep(0.01)
        elif behaviour == "answers_late" and gos == 1:
            held = True
        elif behaviour == "answers_late":
            time.sleep(1)  # long enough for the earlier answer to be seen first
            say("bestmove e7e5")
        elif behaviour == "records_go":
            # Keeps every go line in go_lines.txt (in its working folder);
            # answers the first with e2e4, then thinks for ever.
            with open("go_lines.txt", "a") as f:
                f.write(line.strip() + "\n")
            if gos == 1:
                say("bestmove e2e4")
        elif behaviour == "scores_once" and gos > 1:
            say("bestmove e2e4")  # no score after the first search
        else:
            say("info depth 1 score cp 20 pv e2e4")
            answers = {
                "answers_none": "bestmove (none)",
                "answers_null_move": "bestmove 0000",
                "answers_nothing": "bestmove",
                "answers_garbage": "bestmove xyzzy ponder",
                "answers_illegal_move": "bestmove e2e5",
            }
            say(answers.get(behaviour, "bestmove e2e4 ponder e7e5"))

if behaviour == "ignores_quit":
    sleep_forever()
