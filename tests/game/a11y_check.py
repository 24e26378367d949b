#!/usr/bin/env python3
"""Reads the game's accessibility tree over AT-SPI, as a screen reader does,
and checks the main menu: a table named "Main Menu." whose column heading is
the same question, with its five entries in order and entry 0 selected and
focused. Exits 0 when all holds."""
import sys
import time

import pyatspi

ENTRIES = ["Offline Game.", "Online Game.", "Load Game.", "Chess Engine.", "Exit."]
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


def menu_table():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        table = find(app, lambda n: n.getRole() in TABLE_ROLES and n.name == "Main Menu.")
        if table is not None:
            return table
    return None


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
    rows = [t.getAccessibleAt(r, 0).name for r in range(t.nRows)]
    if rows != ENTRIES:
        failures.append(f"entries {rows}")
    header = t.getColumnHeader(0)
    heading = header.name if header is not None else t.getColumnDescription(0)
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
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
