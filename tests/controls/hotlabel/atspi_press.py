"""Finds the demo's hot-label button by its caption over AT-SPI, checks what a screen reader
sees of it, of a disabled one and of one inside a framed group, presses it and expects the demo
to print "Click"."""
import os
import queue
import subprocess
import sys
import threading
import time

import pyatspi


def fail(message, demo=None):
    print("FAIL: " + message)
    if demo is not None:
        demo.kill()
    sys.exit(1)


def find_button(name, deadline):
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            try:
                found = pyatspi.findDescendant(
                    app, lambda n: n is not None and n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == name)
            except Exception:
                found = None
            if found is not None:
                return found
        time.sleep(0.2)
    return None


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for i, n in enumerate(names):
        if n.lower() in ("press", "click"):
            action.doAction(i)
            return names
    return names


def main():
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    demo = subprocess.Popen([sys.argv[1]], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    lines = queue.Queue()
    threading.Thread(target=lambda: [lines.put(l.strip()) for l in demo.stdout], daemon=True).start()

    button = find_button("Press me", time.time() + 30)
    if button is None:
        fail("no push button named 'Press me' on the accessibility bus", demo)
    locked = find_button("Locked", time.time() + 5)
    if locked is None:
        fail("no push button named 'Locked' on the accessibility bus", demo)

    # A button inside a framed group is announced by its caption, not by the group's title.
    if find_button("Save", time.time() + 5) is None:
        fail("no push button named 'Save' (the button in the group) on the accessibility bus", demo)
    if find_button("Personal details", time.time() + 1) is not None:
        fail("a push button is announced by its group's title 'Personal details'", demo)

    states = button.getState()
    if not states.contains(pyatspi.STATE_ENABLED) or not states.contains(pyatspi.STATE_SENSITIVE):
        fail("'Press me' does not report itself enabled", demo)
    if locked.getState().contains(pyatspi.STATE_ENABLED):
        fail("'Locked' reports itself enabled", demo)

    names = press(locked)
    names = press(button)
    if not any(n.lower() in ("press", "click") for n in names):
        fail("no press action, only %r" % names, demo)
    try:
        line = lines.get(timeout=10)
    except queue.Empty:
        fail("pressing 'Press me' printed nothing", demo)
    if line != "Click":
        fail("expected 'Click', got %r" % line, demo)
    # The disabled button raised nothing.
    try:
        extra = lines.get(timeout=1)
        fail("unexpected output %r" % extra, demo)
    except queue.Empty:
        pass
    demo.terminate()
    demo.wait(5)
    print("PASS: found 'Press me' over AT-SPI, pressed it, got Click")


if __name__ == "__main__":
    main()
