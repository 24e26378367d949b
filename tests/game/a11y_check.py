#!/usr/bin/env python3
"""Reads the game's accessibility tree over AT-SPI, as a screen reader does,
and checks the main menu: a table named "Main Menu." whose column heading is
the same question, with its five entries in order and entry 0 selected and
focused. Then it plays on by keys, as the player does: "Chess Engine.",
where the engine settings read as three named tables, the engines installed
on the machine listed beside the built-in one, and Tab reaches "Save and go
back."; then "Online Game.", its menu and the host's waiting screen, left
when the server shuts down; then Return on "Offline Game.", on "black", on the first variant, on "No clock." and
on the colour message, and checks that the keyboard focus has landed on "The
chess board.". Exits 0 when all holds."""
import ctypes
import ctypes.util
import os
import signal
import sys
import time

import pyatspi

BOARD = "The chess board."
MAIN_WINDOW = "Velkaro. By Brimholt."
RETURN, DOWN, TAB = 0xFF0D, 0xFF54, 0xFF09  # X keysyms
ENTRIES = ["Offline Game.", "Online Game.", "Load Game.", "Chess Engine.", "Options.", "Exit."]
TABLE_ROLES = (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE)


def find(node, predicate, depth=0):
    if node is None or depth > 30:
        return None
    try:
        if predicate(node):
            return node
        for child in node:
            found = find(child, predicate, depth + 1)
            if found is not None:
                return found
    except Exception:  # a node may vanish while we walk
        return None
    return None


def find_in_apps(predicate):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        found = find(app, predicate)
        if found is not None:
            return found
    return None


def table_named(name):
    return find_in_apps(lambda n: n.getRole() in TABLE_ROLES and n.name == name)


def menu_table():
    return table_named("Main Menu.")


def rows_of(table):
    t = table.queryTable()
    return [t.getAccessibleAt(r, 0).name for r in range(t.nRows)]


def heading_of(table):
    t = table.queryTable()
    header = t.getColumnHeader(0)
    return header.name if header is not None else t.getColumnDescription(0)


def row_has(table, row, *states):
    cell = table.queryTable().getAccessibleAt(row, 0)
    return all(cell.getState().contains(state) for state in states)


def wait_for(get, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            found = get()
        except Exception:  # a node may vanish while we read it
            found = None
        if found:
            return found
        time.sleep(0.3)
    return None


def focused():
    """The object that has the keyboard focus, as a reader tracks it."""
    return find_in_apps(lambda n: n.getState().contains(pyatspi.STATE_FOCUSED)
                        and n.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG))


def press(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def answer_list(question):
    """Return on a choice dialog's list once it has the focus (its first entry)."""
    def ready():
        node = focused()
        if node is None:
            return None
        table = node if node.name == question else node.parent
        return table is not None and table.name == question
    if not wait_for(ready):
        return f"no focused list {question!r}"
    press(RETURN)
    return None


def answer_message(text):
    """Return on a message box's button once the box says `text`. No window
    manager runs here to give the newly shown box the keyboard focus, so the
    check gives it to the button over AT-SPI, as an assistive tool can."""
    def alert():
        return find_in_apps(lambda n: n.getRole() == pyatspi.ROLE_ALERT
                            and find(n, lambda m: m.getRole() == pyatspi.ROLE_LABEL and m.name == text))
    box = wait_for(alert)
    if box is None:
        return f"no message box {text!r}"
    button = find(box, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    if button is None:
        return f"the message box {text!r} has no button"

    def button_focused():
        if not button.getState().contains(pyatspi.STATE_FOCUSED):
            button.queryComponent().grabFocus()
            return False
        return True
    if not wait_for(button_focused, 10):
        return f"the button {button.name!r} of the message box {text!r} never took the focus"
    press(RETURN)
    return None


class X11:
    """The little of Xlib a window manager needs to hand the keyboard focus
    back to a window: no window manager runs beside this check."""

    def __init__(self):
        lib = ctypes.CDLL(ctypes.util.find_library("X11"))
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                   ctypes.POINTER(ctypes.c_uint)]
        lib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        lib.XFree.argtypes = [ctypes.c_void_p]
        lib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        # A window may vanish between listing and reading it: Xlib's default
        # handler would end this process on that error, so errors are ignored.
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self.ignore_errors = handler_type(lambda display, event: 0)
        lib.XSetErrorHandler.argtypes = [handler_type]
        lib.XSetErrorHandler(self.ignore_errors)
        self.lib = lib
        self.display = lib.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the X display")

    def top_level(self, title):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.lib.XQueryTree(self.display, self.lib.XDefaultRootWindow(self.display), ctypes.byref(root),
                            ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count))
        found = 0
        for i in range(count.value):
            name = ctypes.c_char_p()
            if self.lib.XFetchName(self.display, children[i], ctypes.byref(name)) and name.value is not None:
                if name.value.decode("utf-8", "replace") == title:
                    found = children[i]
                self.lib.XFree(name)
        if children:
            self.lib.XFree(children)
        return found

    def give_focus(self, title):
        window = self.top_level(title)
        if window:
            self.lib.XSetInputFocus(self.display, window, 1, 0)  # RevertToPointerRoot, CurrentTime
            self.lib.XSync(self.display, 0)
        return window != 0

    def close(self):
        self.lib.XCloseDisplay(self.display)


def focus_on(name):
    """The keyboard focus is on the control called `name`, or on a row of it."""
    node = focused()
    return node is not None and name in (node.name, node.parent.name if node.parent else None)


def check_engine_settings():
    """Down to "Chess Engine." and Return; the three lists as a reader meets
    them (the built-in engine current, at depth 2); Tab past the button and
    both lists to "Save and go back.", Return, and the main menu again."""
    for entry in range(1, 4):
        press(DOWN)
        if not wait_for(lambda: row_has(menu_table(), entry, pyatspi.STATE_FOCUSED), 20):
            return [f"Down did not reach {ENTRIES[entry]!r}"]
    press(RETURN)
    engines = wait_for(lambda: table_named("Engine selection."))
    if engines is None:
        return ["no table named 'Engine selection.'"]
    failures = []
    if not wait_for(lambda: focus_on("Engine selection."), 20):
        failures.append("the engine list does not have the keyboard focus")
    # A row shows as focused only in the list that has the keyboard focus.
    expected = {
        "Engine selection.": (["standard", "Stockfish", "Fairy-Stockfish"], 0, (pyatspi.STATE_SELECTED, pyatspi.STATE_FOCUSED)),
        "Engine difficulty.": (["not set"] + [f"Level {n}." for n in range(1, 9)], 0, (pyatspi.STATE_SELECTED,)),
        "depths.": (["1", "2"], 1, (pyatspi.STATE_SELECTED,)),
    }
    for name, (rows, current, states) in expected.items():
        table = table_named(name)
        if table is None:
            failures.append(f"no table named {name!r}")
            continue
        if rows_of(table) != rows:
            failures.append(f"{name!r} rows {rows_of(table)}")
        if heading_of(table) != name:
            failures.append(f"{name!r} column heading {heading_of(table)!r}")
        if not wait_for(lambda: row_has(table, current, *states), 20):
            failures.append(f"{name!r} row {current} not {' and '.join(pyatspi.stateToString(s) for s in states)}")
    if failures:
        return failures
    for control in ("Add Engine.", "Engine difficulty.", "depths.", "Save and go back."):
        press(TAB)
        if not wait_for(lambda: focus_on(control), 20):
            return [f"Tab did not reach {control!r}"]
    press(RETURN)
    if not wait_for(lambda: menu_table() is not None and focus_on("Main Menu.")
                    and row_has(menu_table(), 0, pyatspi.STATE_FOCUSED)):
        return ["'Save and go back.' did not bring back the main menu on its first entry"]
    return []


WAIT_TEXT = ("We are waiting for a friend! Press c to hear your code, or press q to quit, otherwise, "
             "just hold until your friend arrives.")


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def check_online():
    """Down to "Online Game." and Return: the online menu reads as a table
    named "Main menu." under its question; Return on "New Game." shows the
    waiting screen, a text named "Please Wait." that holds what to do, with
    the keyboard focus; when the server shuts down, the main menu is back on
    its first entry."""
    press(DOWN)
    if not wait_for(lambda: row_has(menu_table(), 1, pyatspi.STATE_FOCUSED), 20):
        return ["Down did not reach 'Online Game.'"]
    press(RETURN)
    online = wait_for(lambda: table_named("Main menu."))
    if online is None:
        return ["no table named 'Main menu.' (the online menu)"]
    failures = []
    if rows_of(online) != ["New Game.", "Join Game.", "Exit."]:
        failures.append(f"online menu rows {rows_of(online)}")
    if heading_of(online) != "Please choose one of the following.":
        failures.append(f"online menu column heading {heading_of(online)!r}")
    if not wait_for(lambda: focus_on("Main menu.") and row_has(online, 0, pyatspi.STATE_FOCUSED), 20):
        failures.append("the online menu does not have the keyboard focus on its first entry")
    if failures:
        return failures
    press(RETURN)
    waiting = wait_for(lambda: find_in_apps(lambda n: n.getRole() == pyatspi.ROLE_TEXT and n.name == "Please Wait."))
    if waiting is None:
        return ["no text named 'Please Wait.' after 'New Game.'"]
    if text_of(waiting) != WAIT_TEXT:
        failures.append(f"the waiting screen says {text_of(waiting)!r}")
    if not wait_for(lambda: focus_on("Please Wait."), 20):
        failures.append("the waiting screen's text does not have the keyboard focus")
    if failures:
        return failures
    # The server shuts down: it tells the player and ends the game, and the
    # main menu comes back with its first entry under the keyboard focus.
    os.kill(int(os.environ["VELKARO_SERVER_PID"]), signal.SIGTERM)
    if not wait_for(lambda: menu_table() is not None and focus_on("Main Menu.")
                    and row_has(menu_table(), 0, pyatspi.STATE_FOCUSED), 30):
        return ["the server's shutdown did not bring back the main menu on its first entry"]
    return []


def board_has_focus():
    node = focused()
    return node is not None and BOARD in (node.name, node.parent.name if node.parent else None)


def play_to_the_board():
    """Keys from the main menu to the board of a standard game as black."""
    press(RETURN)  # "Offline Game."
    for step in (lambda: answer_list("What colour would you like to be?"),  # black, the first entry
                 lambda: answer_list("Mode Selection."),  # standard chess, the first variant
                 lambda: answer_list("What time control would you like?"),  # "No clock.", the first entry
                 lambda: answer_message("You are black. White moves first.")):
        problem = step()
        if problem:
            return [problem]
    # The box is gone and the keyboard focus with it; a window manager gives
    # it back to the game's window, and the window's own choice of control
    # is what the reader announces.
    x11 = X11()
    given = wait_for(lambda: x11.give_focus(MAIN_WINDOW) and board_has_focus(), 30)
    x11.close()
    if not given:
        node = focused()
        where = f"{node.getRoleName()} {node.name!r}" if node is not None else "nothing"
        return [f"the keyboard focus is on {where}, not on {BOARD!r}"]
    return []


def main():
    deadline = time.time() + 60
    table = None
    while table is None and time.time() < deadline:
        table = menu_table()
        if table is None:
            time.sleep(0.5)
    if table is None:
        print("FAIL: no table named 'Main Menu.' in the accessibility tree")
        return 1
    failures = []
    t = table.queryTable()
    rows = rows_of(table)
    if rows != ENTRIES:
        failures.append(f"entries {rows}")
    heading = heading_of(table)
    if heading != "Main Menu.":
        failures.append(f"column heading {heading!r}")
    # Entry 0 is selected and is the focused (cursor) row; the list has the keyboard focus.
    first = t.getAccessibleAt(0, 0)
    deadline = time.time() + 20
    while time.time() < deadline:
        states = first.getState()
        if states.contains(pyatspi.STATE_SELECTED) and states.contains(pyatspi.STATE_FOCUSED):
            break
        time.sleep(0.5)
    states = first.getState()
    for state, name in ((pyatspi.STATE_SELECTED, "selected"), (pyatspi.STATE_FOCUSED, "focused")):
        if not states.contains(state):
            failures.append(f"entry 0 not {name}")
    if not table.getState().contains(pyatspi.STATE_FOCUSED):
        failures.append("the menu does not have the keyboard focus")
    for r in range(1, t.nRows):
        if t.getAccessibleAt(r, 0).getState().contains(pyatspi.STATE_SELECTED):
            failures.append(f"entry {r} selected too")
    if failures:
        print("FAIL: " + "; ".join(failures))
        return 1
    print("the main menu reads as a named table with its five entries, entry 0 focused")
    # The checks that go on by keys, each from where the one before left off.
    passed = 1
    for check, success in (
            (check_engine_settings,
             "the engine settings read as three named tables, the installed engines listed; Tab reaches the way back"),
            (check_online, "online: the online menu reads as a named table, the waiting screen as a named text"),
            (play_to_the_board, f"by keys from the menu to the board: the focus is on {BOARD!r}")):
        failures = check()
        if failures:
            print("FAIL: " + "; ".join(failures))
            print(f"{passed} passed, 1 failed")
            return 1
        print(success)
        passed += 1
    print(f"{passed} passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
