"""Drives the real Velkaro.exe under wine on the X display in $DISPLAY with
real key presses (xdotool), and reads what it said from its speech log: the
part the Windows tests share (smoke_test.py on the zip, install_test.py on
the installed game)."""
import os
import subprocess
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
    """Velkaro.exe started by wine in the working folder cwd, with its speech,
    cue and console logs in folder; env adds to (or, with None, takes away
    from) this process's environment."""

    def __init__(self, program, folder, cwd, env=None):
        self.folder = folder
        self.speech = os.path.join(folder, "speech.log")
        self.sounds = os.path.join(folder, "sounds.log")
        self.output = open(os.path.join(folder, "output.log"), "wb")
        environment = dict(os.environ)
        environment.update({
            "VELKARO_SPEECH_LOG": windows_path(self.speech),
            "VELKARO_SOUND_LOG": windows_path(self.sounds),
            "VELKARO_REPORT_URL": "http://127.0.0.1:9/logerrors.php",
            "WINEDEBUG": "-all",
        })
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        self.process = subprocess.Popen(["wine", program], cwd=cwd, env=environment,
                                        stdin=subprocess.DEVNULL, stdout=self.output, stderr=subprocess.STDOUT)
        self.window = None
        self.answered = set()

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

    def dialog(self):
        """A window of the program's that is shown, is not the main window and has not been answered yet."""
        for found in xdotool("search", "--onlyvisible", "--class", "velkaro.exe"):
            if found != self.window and found not in self.answered:
                name = subprocess.run(["xdotool", "getwindowname", found], capture_output=True, text=True).stdout
                if name.strip() != "Default IME":
                    return found
        return None

    def answer_dialog(self, *keys):
        """Waits for a dialog over the main window, then presses the keys in it.

        Without a window manager nothing moves the keyboard focus to a new
        window, so it is given the focus as a player's click would."""
        if not eventually(lambda: self.dialog() is not None, 30):
            return False
        found = self.dialog()
        self.answered.add(found)
        xdotool("windowfocus", "--sync", found)
        for key in keys:
            xdotool("key", "--clearmodifiers", key)
            time.sleep(0.15)
        return True


class Failed(Exception):
    """A check failed; the test prints it and cleans up."""


def fail(run, what):
    """Prints what the program said and ends it, then fails with what went wrong."""
    print(run.story())
    if run.process.poll() is None:
        run.process.kill()
        run.process.wait()
    raise Failed(what)


def open_board(run):
    """Waits for the main window, then takes the main menu's first entry,
    "Offline Game.", as white in standard chess, to the board."""
    def main_window_up():
        found = xdotool("search", "--name", "^" + MAIN_WINDOW_TITLE.replace(".", "\\.") + "$")
        if found:
            run.window = found[0]
        return run.window is not None or run.process.poll() is not None

    if not eventually(main_window_up, 120) or run.window is None:
        fail(run, "the main window did not open")
    # White, "Standard Chess.", "No clock.", the colour message's OK. The window shows
    # before its list takes keys: Return again until the first question opens.
    for attempt in range(6):
        run.press("Return")
        if eventually(lambda: run.dialog() is not None, 10):
            break
    for keys in (("Down", "Return"), ("Return",), ("Return",), ("Return",)):
        if not run.answer_dialog(*keys):
            fail(run, "no dialog after " + " ".join(keys))
    if not eventually(lambda: run.dialog() is None, 30):
        fail(run, "the dialogs did not close")
    run.press()  # the focus back on the main window, where the board now is
    if not run.hears("a1: white rook"):
        fail(run, "the board did not open")


def move_e2_e4(run):
    """Walks to e2, moves its pawn to e4 and waits for the computer's answer."""
    walk = [("Down", "a2: white pawn"), ("Right", "b2: white pawn"), ("Right", "c2: white pawn"),
            ("Right", "d2: white pawn"), ("Right", "e2: white pawn"), ("Return", "pawn selected."),
            ("Down", "e3"), ("Down", "e4"), ("Return", "pawn at e2 to e4.")]
    for key, heard in walk:
        before = len(run.said())
        run.press(key)
        if not run.hears(heard, after=before):
            fail(run, "pressing %s did not say %r" % (key, heard))
    if not run.hears("It is white's turn.", seconds=60):
        fail(run, "the computer did not answer")


def leave(run):
    """Q on the board, Yes, then "Exit." at the end of the main menu: the
    program must end with status 0."""
    run.press("q")
    if not run.answer_dialog("Return"):
        fail(run, "Q asked nothing")
    if not eventually(lambda: run.dialog() is None, 30):
        fail(run, "the question did not close")
    time.sleep(1)
    run.press("End", "Return")
    try:
        status = run.process.wait(60)
    except subprocess.TimeoutExpired:
        fail(run, "the program did not end")
    if status != 0:
        fail(run, "exit status %d" % status)
