#!/usr/bin/env python3
"""Listens on the accessibility bus as a screen reader does: for focus,
state, name, selection and children changes and new windows, and reads the
name, role, states and parent of each object an event comes from, which makes
the toolkit's bridge create and keep accessibles for them. Runs until killed."""
import sys

import pyatspi

EVENTS = [
    "focus:",
    "object:state-changed",
    "object:property-change:accessible-name",
    "object:selection-changed",
    "object:active-descendant-changed",
    "object:children-changed",
    "window:activate",
    "window:create",
]


def on_event(event):
    try:
        source = event.source
        _ = (source.name, source.getRole(), source.getState(), source.parent)
        if source.childCount:
            _ = source.getChildAtIndex(0)
    except Exception:  # the object may be gone already, as it often is for a reader
        pass


def main():
    for name in EVENTS:
        pyatspi.Registry.registerEventListener(on_event, name)
    print("listening", flush=True)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
