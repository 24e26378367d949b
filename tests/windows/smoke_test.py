#!/usr/bin/env python3
"""The real Velkaro.exe, unpacked from the Windows zip, under wine on the X
display in $DISPLAY, driven by real key presses (xdotool): the main window
opens with its main menu, "Offline Game." reaches the board, the player moves a
pawn and hears it, the cues come out of SDL's disk driver (which writes the
samples to a file beside the program), and Q, Yes, "Exit." end it with status 0.

Usage: smoke_test.py PATH/TO/Velkaro-windows-x64.zip
"""
import os
import shutil
import sys
import tempfile
import time
import zipfile

from game_driver import Failed, Run, eventually, fail, leave, move_e2_e4, open_board, read_lines


def main():
    folder = tempfile.mkdtemp(prefix="velkaro-wine-")
    try:
        play(sys.argv[1], folder)
    except Failed as failure:
        print("FAILED:", failure)
        sys.exit(1)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def play(zip_path, folder):
    with zipfile.ZipFile(zip_path) as package:
        package.extractall(folder)
        packed = {os.path.normpath(os.path.join(folder, name)) for name in package.namelist()}
    program = os.path.join(folder, "Velkaro", "Velkaro.exe")
    beside = os.path.dirname(program)
    os.chmod(program, 0o755)
    started = time.monotonic()
    run = Run(program, folder, cwd=beside, env={"SDL_AUDIODRIVER": "disk"})
    open_board(run)
    print("board open after %.1f s" % (time.monotonic() - started))
    move_e2_e4(run)
    cues = [line.rsplit(" ", 1)[0] for line in read_lines(run.sounds)]
    if "sounds/select.ogg" not in cues:
        fail(run, "no cue was played")

    def samples_written():
        return any(os.path.getsize(os.path.join(beside, name)) > 0 for name in os.listdir(beside)
                   if os.path.join(beside, name) not in packed and os.path.isfile(os.path.join(beside, name)))
    if not eventually(samples_written, 10):
        fail(run, "no sound came out of the audio device")
    print("moved e2-e4 and heard the answer after %.1f s" % (time.monotonic() - started))
    leave(run)
    print("exited with status 0 after %.1f s" % (time.monotonic() - started))


if __name__ == "__main__":
    main()
