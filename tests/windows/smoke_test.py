#!/usr/bin/env python3
"""The real Velkaro.exe under wine, on the X display in $DISPLAY, driven by real
key presses (xdotool): the main window opens with its main menu, "Offline Game."
reaches the board, the player moves a pawn and hears it, the program plays its
cues through SDL's disk driver, and Q, Yes, "Exit." end it with status 0.

Usage: smoke_test.py PATH/TO/Velkaro.exe
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

MAIN_WINDOW_TITLE = "Velkaro. By Brimholt."


def windows_path(path):
    """The path as the program sees it: wine shows the whole file system as Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def read_lines(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def eventually(done, seconds=60):
    give_up = time.monotonic() + seconds
    while time.monotonic() < give_up:
        if done():
            return True
        time.sleep(0.1)
    return False


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.split()


class Run:
    def __init__(self, program, folder):
        self.folder = folder
        self.speech = os.path.join(folder, "speech.log")
        self.sounds = os.path.join(folder, "sounds.log")
        self.audio = os.path.join(folder, "audio.raw")
        self.output = open(os.path.join(folder, "output.log"), "wb")
        env = dict(os.environ)
        env.update({
            "VELKARO_SPEECH_LOG": windows_path(self.speech),
            "VELKARO_SOUND_LOG": windows_path(self.sounds),
            "SDL_AUDIODRIVER": "disk",
            "SDL_DISKAUDIOFILE": windows_path(self.audio),
            "SDL_DISKAUDIODELAY": "0",
            "VELKARO_REPORT_URL": "http://127.0.0.1:9/logerrors.php",
            "WINEDEBUG": "-all",
        })
        self.process = subprocess.Popen(["wine", program], cwd=os.path.dirname(program), env=env,
                                        stdin=subprocess.DEVNULL, stdout=self.output, stderr=subprocess.STDOUT)
        self.window = None

    def story(self):
        self.output.flush()
        parts = []
        for name in ("output.log", "speech.log", "sounds.log"):
            parts.append("--- " + name + "\n" + "\n".join(read_lines(os.path.join(self.folder, name))))
        return "\n".join(parts)

    def said(self):
        return read_lines(self.speech)

    def hears(self, line, after=0, seconds=30):
        return eventually(lambda: line in self.said()[after:], seconds)

    def press(self, *keys):
        xdotool("windowfocus", "--sync", self.window)
        for key in keys:
            xdotool("key", "--clearmodifiers", key)
            time.sleep(0.15)

    def focused(self):
        found = xdotool("getwindowfocus")
        return found[0] if found else None

    def answer_dialog(self, *keys):
        """Waits for a window other than the main one to take the focus, then presses the keys in it."""
        if not eventually(lambda: self.focused() not in (None, self.window), 30):
            return False
        for key in keys:
            xdotool("key", "--clearmodifiers", key)
            time.sleep(0.15)
        return True


def fail(run, what):
    print("FAILED:", what)
    print(run.story())
    if run.process.poll() is None:
        run.process.kill()
        run.process.wait()
    sys.exit(1)


def main():
    program = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(prefix="velkaro-wine-")
    started = time.monotonic()
    run = Run(program, folder)

    def main_window_up():
        found = xdotool("search", "--name", "^" + MAIN_WINDOW_TITLE.replace(".", "\\.") + "$")
        if found:
            run.window = found[0]
        return run.window is not None or run.process.poll() is not None

    if not eventually(main_window_up, 120) or run.window is None:
        fail(run, "the main window did not open")
    print("main window after %.1f s" % (time.monotonic() - started))

    # The main menu's first entry, "Offline Game.": white, "Standard Chess.", the colour message's OK.
    run.press("Return")
    for keys in (("Down", "Return"), ("Return",), ("Return",)):
        if not run.answer_dialog(*keys):
            fail(run, "no dialog after " + " ".join(keys))
    if not run.hears("a1: white rook"):
        fail(run, "the board did not open")
    walk = [("Down", "a2: white pawn"), ("Right", "b2: white pawn"), ("Right", "c2: white pawn"),
            ("Right", "d2: white pawn"), ("Right", "e2: white pawn"), ("Return", "pawn) selected."),
            ("Down", "e3"), ("Down", "e4"), ("Return", "pawn at e2 to e4.")]
    for key, heard in walk:
        before = len(run.said())
        run.press(key)
        if not run.hears(heard, after=before):
            fail(run, "pressing %s did not say %r" % (key, heard))
    if not run.hears("It is white's turn.", seconds=60):
        fail(run, "the computer did not answer")
    cues = [line.rsplit(" ", 1)[0] for line in read_lines(run.sounds)]
    if "sounds/select.ogg" not in cues:
        fail(run, "no cue was played")
    if not eventually(lambda: os.path.exists(run.audio) and os.path.getsize(run.audio) > 0, 10):
        fail(run, "no sound came out of the audio device")
    print("moved e2-e4 and heard the answer after %.1f s" % (time.monotonic() - started))

    # Q on the board, Yes, then "Exit." at the end of the main menu.
    run.press("q")
    if not run.answer_dialog("Return"):
        fail(run, "Q asked nothing")
    if not eventually(lambda: run.focused() == run.window, 30):
        fail(run, "the main window did not come back")
    time.sleep(1)
    run.press("End", "Return")
    try:
        status = run.process.wait(60)
    except subprocess.TimeoutExpired:
        fail(run, "the program did not end")
    if status != 0:
        fail(run, "exit status %d" % status)
    print("exited with status 0 after %.1f s" % (time.monotonic() - started))
    shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
