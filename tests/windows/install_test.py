#!/usr/bin/env python3
"""The Windows installer under wine, in a fresh wine prefix of its own, on the
X display in $DISPLAY: /S installs the packed files into Program Files with a
Start menu entry, a desktop shortcut and the programs list's uninstall key;
the installed Velkaro.exe, started from another working folder on a machine
with no sound device, opens the board, plays e2-e4 by real key presses, hears
the computer's answer and exits; the key's QuietUninstallString takes every
file, shortcut and the key away again.

Usage: install_test.py SETUP.exe ZIP VERSION
  (the zip holds the files the installer must install; VERSION is the one the
  programs list must show)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

from game_driver import Failed, Run, eventually, fail, leave, move_e2_e4, open_board

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velkaro"
INSTALL_FOLDER = r"C:\Program Files\Velkaro"
NO_SOUND_DEVICE = "Sound cues are off: no sound device was found."


class Wine:
    """A wine prefix of the test's own, with its own wine server."""

    def __init__(self, folder):
        self.prefix = os.path.join(folder, "prefix")
        os.mkdir(self.prefix)
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEARCH="win64", WINEDEBUG="-all",
                        # No Mono or Gecko; no menu entries on this machine's own desktop.
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.run("wineboot", "--init")
        # No audio driver: WASAPI finds no device, as on a machine without sound.
        self.run("wine", "reg", "add", r"HKCU\Software\Wine\Drivers", "/v", "Audio", "/t", "REG_SZ", "/d", "", "/f")

    def run(self, *command):
        return subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              errors="replace", timeout=180)

    def path(self, windows):
        """Where a C: path is on this machine."""
        assert windows[:3].upper() == "C:\\"
        return os.path.join(self.prefix, "drive_c", *windows[3:].split("\\"))

    def registry_values(self, key):
        """The key's string values by name, or None when there is no such key."""
        answer = self.run("wine", "reg", "query", key)
        if answer.returncode != 0:
            return None
        values = {}
        for line in answer.stdout.splitlines():
            parts = line.strip().split("    ")
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2]
        return values

    def close(self):
        self.run("wineserver", "--kill")


def check(ok, what):
    if not ok:
        raise Failed(what)


def shortcut_to(path, target):
    """Whether the .lnk file at path exists and points at target (a C: path)."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return False
    return target.encode("utf-16-le") in data or target.encode("ascii") in data


def command_words(line):
    """A command line's program (quoted, as it may hold spaces) and its arguments."""
    if line.startswith('"'):
        program, rest = line[1:].split('"', 1)
        return [program, *rest.split()]
    return line.split()


def main():
    setup, zip_path, version = sys.argv[1:4]
    folder = tempfile.mkdtemp(prefix="velkaro-install-")
    wine = None
    try:
        started = time.monotonic()
        wine = Wine(folder)
        print("fresh wine prefix in %.1f s" % (time.monotonic() - started))
        with zipfile.ZipFile(zip_path) as package:
            packed = [name[len("Velkaro/"):] for name in package.namelist() if not name.endswith("/")]
        test(wine, folder, setup, packed, version)
    except Failed as failure:
        print("FAILED:", failure)
        sys.exit(1)
    finally:
        if wine:
            wine.close()
        shutil.rmtree(folder, ignore_errors=True)


def test(wine, folder, setup, packed, version):
    installed = wine.path(INSTALL_FOLDER)
    program = INSTALL_FOLDER + r"\Velkaro.exe"
    files = [os.path.join(installed, *name.split("/")) for name in packed + ["Uninstall.exe"]]
    start_menu = wine.path(r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Velkaro.lnk")
    desktop = wine.path(r"C:\users\Public\Desktop\Velkaro.lnk")

    started = time.monotonic()
    answer = wine.run("wine", setup, "/S")
    check(answer.returncode == 0, "the silent install ended with status %d: %s" % (answer.returncode, answer.stdout))
    missing = [name for name in files if not os.path.isfile(name)]
    check(not missing, "not installed: %s" % missing)
    check(shortcut_to(start_menu, program), "no Start menu entry for %s at %s" % (program, start_menu))
    check(shortcut_to(desktop, program), "no desktop shortcut for %s at %s" % (program, desktop))
    key = wine.registry_values(UNINSTALL_KEY)
    check(key is not None, "no uninstall key " + UNINSTALL_KEY)
    expected = {
        "DisplayName": "Velkaro",
        "DisplayVersion": version,
        "Publisher": "Brimholt",
        "DisplayIcon": program + ",0",
        "UninstallString": '"%s\\Uninstall.exe"' % INSTALL_FOLDER,
        "QuietUninstallString": '"%s\\Uninstall.exe" /S' % INSTALL_FOLDER,
    }
    wrong = {name: key.get(name) for name, value in expected.items() if key.get(name) != value}
    check(not wrong, "uninstall key values %s, not %s" % (wrong, expected))
    print("installed silently in %.1f s" % (time.monotonic() - started))

    started = time.monotonic()
    play_installed(wine, folder, program)
    print("installed game played e2-e4 and exited in %.1f s" % (time.monotonic() - started))

    started = time.monotonic()
    answer = wine.run("wine", *command_words(key["QuietUninstallString"]))
    check(answer.returncode == 0, "the silent uninstall ended with status %d" % answer.returncode)
    # The uninstaller runs on from a copy of itself in the temporary folder.
    left = lambda: [name for name in files + [installed, start_menu, desktop] if os.path.exists(name)]
    check(eventually(lambda: not left(), 60), "left after uninstalling: %s" % left())
    check(wine.registry_values(UNINSTALL_KEY) is None, "the uninstall key is still there")
    print("uninstalled silently in %.1f s" % (time.monotonic() - started))


def play_installed(wine, folder, program):
    logs = os.path.join(folder, "logs")
    elsewhere = os.path.join(folder, "elsewhere")  # a working folder with nothing of the game's in it
    os.mkdir(logs)
    os.mkdir(elsewhere)
    env = dict(wine.env, SDL_AUDIODRIVER=None)  # SDL looks for a device as on Windows
    run = Run(program, logs, cwd=elsewhere, env=env)
    open_board(run)
    if NO_SOUND_DEVICE not in run.said():
        fail(run, "the game did not say %r" % NO_SOUND_DEVICE)
    move_e2_e4(run)
    leave(run)


if __name__ == "__main__":
    main()
