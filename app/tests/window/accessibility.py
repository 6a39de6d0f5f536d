#!/usr/bin/python3
"""The built calculator's real window as a screen reader has it, read over
AT-SPI: every control of the main window with its role, name, description,
relations, states and place, the states following the program's focus and
enabling, the events of one typed digit and of one move in an open list, a
message box and the about box.

Usage: accessibility.py EXE   (DISPLAY with a window manager, a session bus
with the accessibility bus; the program's folder takes its settings file)
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Vellumbrix for making DVD"
ABOUT_TITLE = "Vellumbrixのﾊﾞｰｼﾞｮﾝ情報"
# The saved plan the window opens with, as the program writes it (ui_facts).
PLAN = ["Video=5000", "Audio=448", "Time=6800", "Size=4700000", "Hosei=1"]


def settings_text(values):
    tool = os.environ.get("VELLUMBRIX_UI_FACTS")
    if not tool:
        raise SystemExit("FAIL: VELLUMBRIX_UI_FACTS names no ui_facts program")
    return subprocess.run([tool, "settings"] + values, check=True, capture_output=True,
                          timeout=10).stdout

FAULTS = []


def fault(message):
    FAULTS.append(message)
    print("FAULT: " + message)


def expect(what, got, wanted):
    if got != wanted:
        fault("%s: got %r, wanted %r" % (what, got, wanted))


# ---------------------------------------------------------------------------
# Reading the tree


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def relations(acc):
    found = {}
    for r in acc.getRelationSet():
        kind = pyatspi.relationToString(r.getRelationType())
        found.setdefault(kind, []).extend(r.getTarget(i).name for i in range(r.getNTargets()))
    return found


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "60"] + list(names),
                   check=True)


class Program:
    def __init__(self, exe):
        folder = os.path.dirname(exe)
        with open(os.path.join(folder, "Vellumbrix.INI"), "wb") as f:
            f.write(settings_text(PLAN))
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        self.proc = subprocess.Popen([exe], env=env)

    def app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.proc.pid:
                return app
        return None

    def top(self, role, name=None):
        """The program's visible top-level window of `role` (and `name`)."""
        for _ in range(100):
            app = self.app()
            for top in children(app) if app is not None else []:
                if (top is not None and top.getRoleName() == role and
                        (name is None or top.name == name) and "visible" in states(top)):
                    return top
            time.sleep(0.1)
        return None

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


# ---------------------------------------------------------------------------
# The main window as a reader should find it: one row per child, in template
# order, the hidden OK and Cancel buttons left out. (role, name, description,
# labelled by, label for); the states are checked apart.

TIME_TEXT = "1時間53分20秒"
MAIN = [
    ("push button", "C", "Size KByte, Size MByte", [], []),
    ("text", "Size KByte", "", ["Size", "KByte"], []),
    ("combo box", "Size MByte", "", ["Size", "MByte"], []),
    ("push button", "C", "Time 秒, Time 分台", [], []),
    ("text", "Time 秒", "", ["Time", "秒", TIME_TEXT], []),
    ("text", "Time 分台", "", ["Time", "分台"], []),
    ("push button", "C", "Audio Kbps", [], []),
    ("combo box", "Audio Kbps", "", ["Audio", "Kbps"], []),
    ("push button", "C", "Video Kbps", [], []),
    ("text", "Video Kbps", "", ["Video", "Kbps"], []),
    ("push button", "計算", "", [], []),
    ("label", "Video", "", [], ["Video Kbps"]),
    ("label", "Kbps", "", [], ["Video Kbps"]),
    ("label", "Audio", "", [], ["Audio Kbps"]),
    ("label", "Kbps", "", [], ["Audio Kbps"]),
    ("label", "Time", "", [], ["Time 秒", "Time 分台"]),
    ("label", "秒", "", [], ["Time 秒"]),
    ("label", "Size", "", [], ["Size KByte", "Size MByte"]),
    ("label", "MByte", "", [], ["Size MByte"]),
    ("label", "1K=1000(Size)", "", [], []),
    ("label", "KByte", "", [], ["Size KByte"]),
    ("label", "分台", "", [], ["Time 分台"]),
    ("label", TIME_TEXT, "", [], ["Time 秒"]),
    ("check box", "オーサリング後の容量増を見込む", "", [], []),
    ("text", "％増", "", ["％増"], []),
    ("label", "％増", "", [], ["％増"]),
    ("label", "1K=1024(Audio,Video)", "", [], []),
]
TAKES_FOCUS = {"push button", "text", "combo box", "check box"}


def check_tree(main):
    rows = children(main)
    got = [(c.getRoleName(), c.name) for c in rows]
    expect("the main window's children", got, [(r[0], r[1]) for r in MAIN])
    if len(rows) != len(MAIN):
        return rows
    for acc, (role, name, description, labelled_by, label_for) in zip(rows, MAIN):
        what = "%s %r" % (role, name)
        rel = relations(acc)
        expect(what + " description", acc.description, description)
        expect(what + " labelled by", rel.get("labelled by", []), labelled_by)
        expect(what + " label for", rel.get("label for", []), label_for)
        st = states(acc)
        for state in ("enabled", "sensitive", "showing", "visible"):
            if state not in st:
                fault("%s is not %s" % (what, state))
        expect(what + " focusable", "focusable" in st, role in TAKES_FOCUS)
        if role == "text":
            expect(what + " editable", "editable" in st, True)
            expect(what + " read only", "read only" in st, False)
        if role == "label":
            expect(what + " read only", "read only" in st, True)
        if role == "check box":
            expect(what + " checked", "checked" in st, True)
        if role == "combo box":
            parts = [(c.getRoleName(), c.name) for c in children(acc)]
            expect(what + " children", parts, [("list", name), ("text", name)])
            items = children(children(acc)[0])
            expect(what + " collapsed", ("collapsed" in st, "expanded" in st), (True, False))
            if not items:
                fault(what + " has no list items")
    return rows


def focused_names(rows):
    return [(c.getRoleName(), c.name) for c in rows if "focused" in states(c)]


# ---------------------------------------------------------------------------
# Events


class Recorder:
    def __init__(self):
        self.events = []
        pyatspi.Registry.registerEventListener(self.record, "object:text-changed", "focus:")

    def record(self, event):
        try:
            role = event.source.getRoleName()
            name = event.source.name
        except Exception:  # the source went meanwhile
            role, name = "?", "?"
        self.events.append((event.type, role, name, event.detail1, event.detail2,
                            str(event.any_data)))

    def during(self, *key_names):
        pump(0.5)
        self.events = []
        keys(*key_names)
        pump(1.5)
        return self.events


def texts_of(events):
    return [(e[0].split(":")[-1], e[2], e[3], e[4], e[5]) for e in events
            if e[0].startswith("object:text-changed")]


def focus_of(events):
    return [(e[1], e[2]) for e in events if e[0] == "focus:"]


def main():
    exe = sys.argv[1]
    recorder = Recorder()
    program = Program(exe)
    try:
        main_window = program.top("dialog", TITLE)
        if main_window is None:
            fault("no main window in the accessibility tree")
            return 1
        xid = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITLE],
                             capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", xid], check=True)
        pump(1)
        rows = check_tree(main_window)
        # The focus as the program has it: first on the size's clear button,
        # then where Tab takes it.
        expect("the focus at the start", focused_names(rows), [("push button", "C")])
        events = recorder.during("Tab")
        expect("the focus after Tab", focused_names(rows), [("text", "Size KByte")])
        expect("the focus event of Tab", focus_of(events), [("text", "Size KByte")])

        # One typed digit at the end of the KByte field: its insertion, and
        # the MByte field's one change that follows from it.
        recorder.during("End")
        events = recorder.during("5")
        expect("the text events of one digit", texts_of(events),
               [("insert", "Size KByte", 7, 1, "5"), ("insert", "Size MByte", 4, 1, "0")])
        events = recorder.during("BackSpace")
        expect("the text events of one Backspace", texts_of(events),
               [("delete", "Size KByte", 7, 1, "5"), ("delete", "Size MByte", 4, 1, "0")])

        # The MByte list: opened, its highlighted item has the focus; one
        # Down moves it, with one change of each field it writes and no
        # text that comes back.
        recorder.during("Tab")
        combo = rows[2]
        events = recorder.during("F4")
        if not events or focus_of(events)[-1:] != [("list item", "4700")]:
            fault("the focus when the list opens: %r" % focus_of(events))
        expect("the open list's combo box", ("expanded" in states(combo)), True)
        events = recorder.during("Down")
        expect("the focus after Down", focus_of(events), [("list item", "2800")])
        expect("the text events of one Down", texts_of(events),
               [("delete", "Size MByte", 0, 2, "47"), ("insert", "Size MByte", 0, 2, "28"),
                ("delete", "Size KByte", 0, 2, "47"), ("insert", "Size KByte", 0, 2, "28")])
        items = children(children(combo)[0])
        marked = [(it.name, sorted({"selected", "focused"} & states(it))) for it in items
                  if {"selected", "focused"} & states(it)]
        expect("the open list's marked items", marked, [("2800", ["focused", "selected"])])
        events = recorder.during("Escape")
        expect("the focus when the list closes", focus_of(events), [("combo box", "Size MByte")])
        expect("the field after Escape", children(combo)[1].queryText().getText(0, -1), "4700")

        # The check box cleared: the percent edit and its label disabled.
        for _ in range(21):  # Tab to the check box
            if focused_names(rows) == [("check box", MAIN[23][1])]:
                break
            keys("Tab")
            pump(0.2)
        keys("space")
        pump(1)
        st = {c.name: states(c) for c in rows[23:26]}
        expect("the check box after Space", "checked" in st[MAIN[23][1]], False)
        for i in (24, 25):
            acc = rows[i]
            expect("%s %r enabled" % (acc.getRoleName(), acc.name),
                   {"enabled", "sensitive"} & states(acc), set())

        # A message box: an alert named by its caption, described by its text.
        keys("shift+Tab", "shift+Tab")  # the video edit
        pump(0.5)
        expect("the focus before the message", focused_names(rows), [("text", "Video Kbps")])
        keys("ctrl+a", "BackSpace", "Return")
        alert = program.top("alert")
        if alert is None:
            fault("no alert for the rejected text")
        else:
            expect("the alert", (alert.name, alert.description),
                   ("Vellumbrix", "整数を入力してください。"))
            parts = [(c.getRoleName(), c.name) for c in children(alert)]
            labels = [name for role, name in parts if role == "label"]
            expect("the alert's text", labels, ["整数を入力してください。"])
            # Its icon, its text and its buttons' panel: the caption the
            # window draws is no part of it, nor anything unnamed of its own.
            expect("the alert's parts", [role for role, _ in parts], ["image", "label", "panel"])
            keys("Return")
            pump(1)

        # The about box, from the system menu (Shift+F10 on a button): its
        # texts in template order.
        keys("shift+Tab")  # the video's clear button
        pump(0.3)
        keys("shift+F10")
        pump(0.5)
        keys("a")
        about = program.top("dialog", ABOUT_TITLE)
        if about is None:
            fault("no about box")
        else:
            got = [(c.getRoleName(), c.name) for c in children(about)]
            expect("the about box's children", got,
                   [("image", ""), ("label", "Vellumbrix for making DVD"),
                    ("label", "Copyright (C) 2026 Vellumbrix developers"),
                    ("push button", "OK"), ("label", "DVD作成のための計算機 1.1.0")])
            keys("Return")
    finally:
        program.stop()
    print("%d fault(s)" % len(FAULTS))
    return 1 if FAULTS else 0


if __name__ == "__main__":
    sys.exit(main())
