#!/usr/bin/python3
"""The window of RYVO as a screen reader sees it, over AT-SPI.

  atspi.py tree                 the window's accessible tree as JSON: every control and row
                                showing, and those without a name
  atspi.py send ROW TEXT BUTTON opens the conversation of the row whose name starts with ROW,
                                writes TEXT into the message field and sends it with the button
                                named BUTTON, by AT-SPI's actions alone
  atspi.py listen SECONDS       prints each accessible name change as a JSON line, for SECONDS

Exit status 0 on success, 1 with the reason on standard error otherwise.
"""
import json
import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAME = "ryvo"
# Roles a person operates or reads as an item: each must have a name.
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST, pyatspi.ROLE_DIALOG,
}


def application(timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and (app.name or "").lower() == APP_NAME:
                return app
        time.sleep(0.2)
    raise SystemExit("no accessible application named %r on the bus" % APP_NAME)


def nodes(root, depth=0):
    if depth > 40:
        return
    yield root, depth
    for index in range(root.childCount):
        child = root.getChildAtIndex(index)
        if child is not None:
            yield from nodes(child, depth + 1)


def showing(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def describe(node):
    return {"role": node.getRoleName(), "name": node.name or "", "description": node.description or ""}


def tree():
    app = application()
    controls, unnamed = [], []
    for node, _ in nodes(app):
        if node is app or not showing(node):
            continue
        entry = describe(node)
        if node.getRole() in NAMED_ROLES or node.name:
            controls.append(entry)
        editable = node.getRole() == pyatspi.ROLE_TEXT and node.getState().contains(pyatspi.STATE_EDITABLE)
        # A window has a name; a frame inside one is a line or a box, nothing to operate.
        window = node.getRole() == pyatspi.ROLE_FRAME and node.parent == app
        if (node.getRole() in NAMED_ROLES or editable or window) and not entry["name"].strip():
            # Where it is, to find it by: its place, size and the names inside it.
            extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            entry["extents"] = [extents.x, extents.y, extents.width, extents.height]
            entry["inside"] = [c.name for c, _ in nodes(node) if c is not node and c.name][:5]
            unnamed.append(entry)
    print(json.dumps({"controls": controls, "unnamed": unnamed}, ensure_ascii=False))


def find(app, predicate, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for node, _ in nodes(app):
            if node is not app and showing(node) and predicate(node):
                return node
        time.sleep(0.2)
    return None


def press(app, name):
    # The button's own accessible action, as a screen reader's user activates it.
    button = find(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == name
                  and n.getState().contains(pyatspi.STATE_ENABLED))
    if button is None:
        raise SystemExit("no enabled button named %r" % name)
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise SystemExit("the button %r has no Press action: %s" % (name, names))
    action.doAction(names.index("Press"))


def send(row, text, button):
    app = application()
    item = find(app, lambda n: n.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL)
                and (n.name or "").startswith(row))
    if item is None:
        raise SystemExit("no row named %r" % row)
    # The row's own action opens its conversation.
    action = item.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Toggle" not in names:
        raise SystemExit("the row %r has no Toggle action: %s" % (row, names))
    action.doAction(names.index("Toggle"))
    field = find(app, lambda n: n.getRole() == pyatspi.ROLE_TEXT and n.getState().contains(pyatspi.STATE_EDITABLE)
                 and n.getState().contains(pyatspi.STATE_FOCUSABLE) and bool(n.name))
    if field is None:
        try:
            action = item.queryAction()
            actions = [action.getName(i) for i in range(action.nActions)]
        except NotImplementedError:
            actions = []
        states = [pyatspi.stateToString(s) for s in item.getState().getStates()]
        texts = [describe(n) for n, _ in nodes(app) if n.getRole() == pyatspi.ROLE_TEXT]
        raise SystemExit("no message field after opening %r (row actions %s, states %s; texts %s)"
                         % (row, actions, states, texts))
    field.queryComponent().grabFocus()
    time.sleep(0.3)
    field.queryEditableText().setTextContents(text)
    if field.queryText().getText(0, -1) != text:
        raise SystemExit("the message field did not take the text")
    press(app, button)
    print(json.dumps({"sent": text, "field": field.name}, ensure_ascii=False))


def listen(seconds):
    def changed(event):
        print(json.dumps({"event": event.type, "name": event.source.name or ""}, ensure_ascii=False), flush=True)

    application()
    pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-name")
    print(json.dumps({"listening": True}), flush=True)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "tree":
        tree()
    elif len(sys.argv) == 5 and sys.argv[1] == "send":
        send(sys.argv[2], sys.argv[3], sys.argv[4])
    elif len(sys.argv) == 3 and sys.argv[1] == "listen":
        listen(float(sys.argv[2]))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
