#!/usr/bin/python3
"""Drives the journeys of a data file twice with real X input through xdotool,
against the Linux calculator and against the Windows one under Wine, and
compares what both windows show after every step, and the settings files at
the end.

The Linux window is read through its accessibility tree (AT-SPI), the Wine one
by a small Win32 inspector running in the same Wine prefix. Both are mapped to
one form: a line per control of the main window (its text, enabling, check
state, list state), the focused control, the open message boxes and about box.

Usage: differential.py --journeys FILE --linux EXE --windows EXE
                       --inspector EXE --work DIR [--only NAME]
       differential.py --journeys FILE --check   (the file's steps, without running them)
Expects DISPLAY (a window manager running), a session bus with the
accessibility bus, WINEPREFIX.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

try:
    import pyatspi
except ImportError:  # --check needs no accessibility bindings
    pyatspi = None

TITLE = "Vellumbrix for making DVD"
ABOUT_TITLE = "Vellumbrixのﾊﾞｰｼﾞｮﾝ情報"


# ---------------------------------------------------------------------------
# The journeys file


class Step:
    def __init__(self, line_no, words, known):
        self.line_no = line_no
        self.action = words[0]
        self.args = words[1:]
        self.known = known  # {side key: reason} of differences explained

    def __str__(self):
        return " ".join([self.action] + self.args)


class Journey:
    def __init__(self, name):
        self.name = name
        self.settings = None
        self.steps = []
        self.known_settings = None


def parse_journeys(path):
    """The control names (template order), the names of those the template
    hides (a reader's tree leaves them out while hidden) and the journeys."""
    controls = []
    hidden = set()
    journeys = []
    current = None
    with open(path, encoding="utf-8") as f:
        for line_no, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            body, _, note = line.partition(" !")
            words = body.split()
            known = {}
            if note:
                key, _, reason = note.strip().partition(" ")
                known[key] = reason.strip()
                if key.endswith("+"):
                    # Explains this step and every later one of the journey.
                    known["onward"] = True
            if words[0] == "control":
                controls.append(words[1])
                if words[2:] == ["hidden"]:
                    hidden.add(words[1])
            elif words[0] == "journey":
                current = Journey(words[1])
                journeys.append(current)
            elif words[0] == "settings":
                current.settings = body.split(None, 1)[1].encode().decode("unicode_escape")
            elif words[0] == "type":
                # One step for each character typed, each compared.
                for ch in body.split(None, 1)[1]:
                    current.steps.append(Step(line_no, ["char", ch], known))
            else:
                current.steps.append(Step(line_no, words, known))
                if words[0] == "end" and known:
                    current.known_settings = known
    return controls, hidden, journeys


# ---------------------------------------------------------------------------
# X input


def xdotool(*args):
    subprocess.run(["xdotool"] + list(args), check=True)


KEY_NAMES = {"-": "minus", " ": "space", "+": "plus", ".": "period"}


def press(keys):
    xdotool("key", "--clearmodifiers", "--delay", "40", *keys)


def click(x, y, button="1"):
    xdotool("mousemove", str(x), str(y), "click", button)


def main_xid(title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                         capture_output=True, text=True).stdout.split()
    return out[0] if out else None


def set_clipboard(text):
    p = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "1"],
                         stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    p.stdin.write(text.encode())
    p.stdin.close()
    time.sleep(0.2)
    return p


# ---------------------------------------------------------------------------
# Reading back: a state is a dict of "key" -> "value" strings. Besides it, a
# side keeps the rectangles of what can be clicked.


class ProgramSide:
    """What both sides share: the program's process, and how long its window
    may take to end after the step that ends it (END_TIMEOUT seconds)."""
    proc = None
    END_TIMEOUT = 10

    def running(self):
        return self.proc.poll() is None

    def wait_end(self):
        try:
            self.proc.wait(timeout=self.END_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class LinuxSide(ProgramSide):
    name = "linux"

    def __init__(self, exe, controls, hidden, folder):
        self.exe = exe
        self.controls = controls
        self.hidden = hidden
        self.folder = folder
        self.proc = None
        self.rects = {}
        self._open_selection = None

    def start(self):
        os.makedirs(self.folder, exist_ok=True)
        shutil.copy(self.exe, os.path.join(self.folder, "Vellumbrix.EXE"))
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        self.proc = subprocess.Popen([os.path.join(self.folder, "Vellumbrix.EXE")], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.proc.pid:
                return app
        return None

    @staticmethod
    def _states(acc):
        return {pyatspi.stateToString(s) for s in acc.getState().getStates()}

    @staticmethod
    def _text(acc):
        try:
            t = acc.queryText()
            return t.getText(0, -1)
        except NotImplementedError:
            return acc.name or ""

    @staticmethod
    def _selection(acc):
        t = acc.queryText()
        if t.getNSelections() > 0:
            start, end = t.getSelection(0)
            if start != end:
                return "%d-%d" % (start, end)
        caret = t.caretOffset
        return "%d-%d" % (caret, caret)

    @staticmethod
    def _rect(acc):
        e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)

    def read(self):
        state = {}
        self.rects = {}
        if not self.running():
            return {"ended": "1"}
        app = self._app()
        if app is None:
            return {"window": "none"}
        focus = "none"
        selection = None
        for w in range(app.childCount):
            top = app.getChildAtIndex(w)
            if top is None:
                continue
            role = top.getRoleName()
            states = self._states(top)
            if "visible" not in states:
                continue
            if role == "dialog" and top.name == TITLE:
                # The controls in template order; a hidden one is not in the
                # tree, so the others stand in their order without it.
                children = [top.getChildAtIndex(i) for i in range(top.childCount)]
                shown = [name for name in self.controls if name not in self.hidden]
                if len(children) != len(shown):
                    state["main"] = "%d controls" % len(children)
                    continue
                for name in self.hidden:
                    state[name] = "hidden"
                for name, acc in zip(shown, children):
                    st = self._states(acc)
                    r = acc.getRoleName()
                    fields = []
                    if r == "combo box":
                        field = [acc.getChildAtIndex(i) for i in range(acc.childCount)
                                 if acc.getChildAtIndex(i).getRoleName() == "text"][0]
                        lst = [acc.getChildAtIndex(i) for i in range(acc.childCount)
                               if acc.getChildAtIndex(i).getRoleName() == "list"][0]
                        text = self._text(field)
                        items = [lst.getChildAtIndex(i) for i in range(lst.childCount)]
                        is_open = "expanded" in st or "showing" in self._states(lst)
                        fields.append("open=%d" % is_open)
                        if is_open:
                            hl = [it.name for it in items
                                  if {"selected", "focused"} & self._states(it)]
                            fields.append("highlight=%s" % (hl[0] if hl else "-"))
                            self.rects[name + ".items"] = [self._rect(it) for it in items]
                        if "focused" in self._states(field) or "focused" in st:
                            focus = name
                            selection = self._selection(field)
                        if is_open:
                            self._open_selection = self._selection(field)
                        if is_open:
                            self._open_selection = self._selection(field)
                    elif r in ("label",):
                        text = acc.name
                    elif r in ("text",):
                        text = self._text(acc)
                        if "focused" in st:
                            focus = name
                            selection = self._selection(acc)
                    else:
                        text = acc.name
                        if "focused" in st:
                            focus = name
                    if r == "check box":
                        fields.append("check=%d" % ("checked" in st))
                    fields.insert(0, "en=%d" % ("sensitive" in st))
                    fields.insert(1, "vis=%d" % ("showing" in st))
                    state[name] = "text=%s %s" % (text, " ".join(fields))
                    self.rects[name] = self._rect(acc)
            elif role == "alert":
                texts = []
                buttons = []
                self._collect(top, texts, buttons)
                state["msgbox"] = "caption=%s text=%s buttons=%s" % (
                    top.name, "|".join(t for t in texts if t), ",".join(b[0] for b in buttons))
                for label, focused in buttons:
                    if focused:
                        focus = "msgbox." + label
            elif role == "dialog" and top.name == ABOUT_TITLE:
                texts = []
                buttons = []
                self._collect(top, texts, buttons)
                state["about"] = "texts=%s buttons=%s" % (
                    "|".join(sorted(t for t in texts if t)), ",".join(sorted(b[0] for b in buttons)))
                for label, focused in buttons:
                    if focused:
                        focus = "about." + label
        if focus == "none":
            # An open list's popup has the keyboard focus; it belongs to its combo box.
            opened = [k for k, v in state.items() if " open=1" in v]
            if opened:
                focus = opened[0]
                selection = self._open_selection
        state["focus"] = focus
        if selection is not None and focus in self.controls:
            state["selection"] = selection
        return state

    def _collect(self, acc, texts, buttons):
        for i in range(acc.childCount):
            c = acc.getChildAtIndex(i)
            r = c.getRoleName()
            if r == "label":
                texts.append(c.name)
            elif r == "push button":
                buttons.append((c.name, "focused" in self._states(c)))
            self._collect(c, texts, buttons)


class WineSide(ProgramSide):
    END_TIMEOUT = 15  # a Wine program ends more slowly
    name = "wine"

    def __init__(self, exe, inspector, controls, hidden, folder):
        self.exe = exe
        self.controls = controls
        self.hidden = hidden
        self.folder = folder
        self.inspector_exe = inspector
        self.proc = None
        self.inspector = None
        self.rects = {}

    def start(self):
        os.makedirs(self.folder, exist_ok=True)
        shutil.copy(self.exe, os.path.join(self.folder, "Vellumbrix.EXE"))
        self.proc = subprocess.Popen(["wine", os.path.join(self.folder, "Vellumbrix.EXE")],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if self.inspector is None:
            self.inspector = subprocess.Popen(["wine", self.inspector_exe], stdin=subprocess.PIPE,
                                              stdout=subprocess.PIPE,
                                              stderr=subprocess.DEVNULL, text=True,
                                              encoding="utf-8")

    def close(self):
        if self.inspector:
            self.inspector.stdin.write("quit\n")
            self.inspector.stdin.flush()
            self.inspector.wait()

    def command(self, name):
        self.inspector.stdin.write(name + "\n")
        self.inspector.stdin.flush()
        if self.inspector.stdout.readline().rstrip("\n") != "done":
            raise RuntimeError("the inspector did not do %s" % name)

    def _dump(self):
        self.inspector.stdin.write("dump\n")
        self.inspector.stdin.flush()
        lines = []
        while True:
            line = self.inspector.stdout.readline()
            if not line or line.rstrip("\n") == "end":
                return lines
            lines.append(line.rstrip("\n").split("\t"))

    @staticmethod
    def _unescape(text):
        return (text.replace("\\t", "\t").replace("\\n", "\n").replace("\\r", "\r")
                .replace("\\\\", "\\"))

    def read(self):
        self.rects = {}
        if not self.running():
            return {"ended": "1"}
        lines = self._dump()
        tops = {}
        controls = {}
        lists = []
        focus_line = None
        for f in lines:
            if f[0] == "top":
                tops[f[1]] = {"class": f[2], "caption": self._unescape(f[3]), "owner": f[4],
                              "rect": tuple(int(v) for v in f[6].split())}
            elif f[0] == "ctl":
                controls.setdefault(f[1], []).append(f)
            elif f[0] == "list":
                lists.append(f)
            elif f[0] == "focus":
                focus_line = f
        main = [h for h, t in tops.items() if t["class"] == "#32770" and t["caption"] == TITLE]
        if not main:
            return {"window": "none"}
        state = {}
        by_handle = {}
        selections = {}
        for h, t in tops.items():
            if t["class"] != "#32770":
                continue
            ctls = controls.get(h, [])
            if h == main[0]:
                if len(ctls) != len(self.controls):
                    state["main"] = "%d controls" % len(ctls)
                    continue
                for name, f in zip(self.controls, ctls):
                    (_, _, _, handle, _, cls, text, style, en, vis, check, dropped, _,
                     rect, sel) = f
                    by_handle[handle] = name
                    fields = ["en=%s" % en, "vis=%s" % vis]
                    if cls == "ComboBox":
                        fields.append("open=%s" % dropped)
                        if dropped == "1" and lists:
                            _, lh, cur, topi, height, count = lists[0]
                            lrect = tops[lh]["rect"]
                            fields.append("highlight=%s" % "-")
                            self.rects[name + ".items"] = [
                                (lrect[0] + 1, lrect[1] + 1 + (i - int(topi)) * int(height),
                                 lrect[2] - 2, int(height)) for i in range(int(count))]
                            self._highlight = int(cur)
                            state["_list"] = name
                    if cls == "Button" and check != "-":
                        fields.append("check=%s" % check)
                    if sel != "-":
                        selections[name] = sel
                    state[name] = "text=%s %s" % (self._unescape(text), " ".join(fields))
                    if name in self.hidden and vis == "0":
                        # What a reader's tree shows of it on the other side.
                        state[name] = "hidden"
                    self.rects[name] = tuple(int(v) for v in rect.split())
            elif t["caption"] == ABOUT_TITLE:
                # An icon static's text is its icon's resource number.
                texts = [self._unescape(f[6]) for f in ctls
                         if f[5] == "Static" and f[6] and int(f[7], 16) & 0x1F != 3]
                buttons = [self._unescape(f[6]) for f in ctls if f[5] == "Button"]
                state["about"] = "texts=%s buttons=%s" % ("|".join(sorted(texts)),
                                                          ",".join(sorted(buttons)))
                for f in ctls:
                    by_handle[f[3]] = "about." + self._unescape(f[6]) if f[5] == "Button" else ""
            else:
                texts = [self._unescape(f[6]) for f in ctls if f[5] == "Static" and f[6]]
                buttons = [self._unescape(f[6]) for f in ctls if f[5] == "Button"]
                state["msgbox"] = "caption=%s text=%s buttons=%s" % (
                    t["caption"], "|".join(texts), ",".join(buttons))
                for f in ctls:
                    if f[5] == "Button":
                        by_handle[f[3]] = "msgbox." + self._unescape(f[6])
        focus = "none"
        if focus_line:
            hwnd, parent = focus_line[1], focus_line[2]
            focus = by_handle.get(hwnd) or by_handle.get(parent) or "none"
        state["focus"] = focus
        if focus in selections:
            state["selection"] = selections[focus]
        return state


def highlight_names(side, state):
    """Fills in the open list's highlighted item from the list's own items."""
    name = state.pop("_list", None)
    if name is None or side.name != "wine":
        return
    items = ITEMS.get(name, [])
    index = getattr(side, "_highlight", -1)
    text = items[index] if 0 <= index < len(items) else "-"
    state[name] = state[name].replace("highlight=-", "highlight=%s" % text)


ITEMS = {
    "IDC_SIZE_MB": ["8400", "4700", "2800", "700", "650"],
    "IDC_AUDIO": ["3072", "1536", "448", "320", "256", "224", "192", "160", "128"],
}


def settled(side):
    """Reads the side until two readings a little apart agree."""
    last = None
    for _ in range(40):
        try:
            state = side.read()
        except Exception as error:  # a window went while it was read
            state = {"read": repr(error)}
            time.sleep(0.1)
        highlight_names(side, state)
        if state == last:
            return state
        last = state
        time.sleep(0.1)
    return last


def wait_window(side):
    for _ in range(600):
        s = side.read()
        if s.get("window") != "none" and "main" not in s:
            return True
        if not side.running():
            return False
        time.sleep(0.1)
    return False


# ---------------------------------------------------------------------------
# Running a journey on one side


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def perform(side, step, clips):
    a = step.action
    if a == "char":
        ch = step.args[0] if step.args else " "
        press([KEY_NAMES.get(ch, ch)])
    elif a == "key":
        press(step.args)
    elif a == "click":
        click(*centre(side.rects[step.args[0]]))
    elif a == "rightclick":
        click(*centre(side.rects[step.args[0]]), button="3")
    elif a == "arrow":
        # The drop-down button at the right end of a combo box's field.
        x, y, w, h = side.rects[step.args[0]]
        field_h = min(h, 24)
        click(x + w - 6, y + field_h // 2)
    elif a == "pick":
        rects = side.rects.get(step.args[0] + ".items")
        if rects is None:
            raise RuntimeError("no open list of %s to pick from" % step.args[0])
        click(*centre(rects[int(step.args[1])]))
    elif a == "paste":
        clips.append(set_clipboard(" ".join(step.args)))
        press(["ctrl+v"])
    elif a == "clipboard":
        clips.append(set_clipboard(" ".join(step.args)))
        return False
    elif a == "close":
        xid = main_xid(ABOUT_TITLE if step.args == ["about"] else TITLE)
        subprocess.run(["wmctrl", "-i", "-c", xid], check=True)
    elif a == "sysmenu":
        # The ways into the system menu differ by side: `sysmenu linux=KEYS wine=KEYS`.
        # A way starting with "@" is a command to the Wine side's inspector:
        # "@keymenu" posts the system command that Alt+Space gives on
        # Windows, where this desktop's window manager keeps the key itself.
        ways = dict(arg.split("=", 1) for arg in step.args)
        way = ways[side.name]
        if way.startswith("@"):
            side.command(way[1:])
        else:
            press(way.split(","))
    elif a == "end":
        side.wait_end()
    else:
        raise RuntimeError("line %d: unknown step %s" % (step.line_no, a))
    return True


def run_journey(side, journey):
    """Returns the list of states: the opening one, then one per step, and the
    settings file's bytes at the end."""
    ini = os.path.join(side.folder, "Vellumbrix.INI")
    if os.path.exists(ini):
        os.remove(ini)
    if journey.settings is not None:
        os.makedirs(side.folder, exist_ok=True)
        with open(ini, "wb") as f:
            f.write(journey.settings.encode("latin-1"))
    side.start()
    states = []
    clips = []
    try:
        if not wait_window(side):
            # Recorded, not raised: the comparison shows it and runs the journey again.
            return [{"window": "none: the program showed no window"}], None
        xid = main_xid(TITLE)
        if xid:
            subprocess.run(["xdotool", "windowactivate", "--sync", xid], check=False)
        states.append(settled(side))
        for step in journey.steps:
            try:
                acted = perform(side, step, clips)
            except KeyError as missing:
                # What the step clicks is not on the screen: the state says why.
                states.append(dict(states[-1], step="impossible: no %s" % missing))
                continue
            states.append(settled(side) if acted else states[-1])
        if side.running():
            side.stop()
    finally:
        side.stop()
        for c in clips:
            if c.poll() is None:
                c.kill()
    data = open(ini, "rb").read() if os.path.exists(ini) else None
    return states, data


def diff_states(a, b):
    for name, x, y in (("linux", a, b), ("wine", b, a)):
        if "ended" in x and "ended" not in y:
            return ["  %s: the program has ended, the other's has not" % name]
    keys = sorted(set(a) | set(b))
    return ["  %s: linux %r, wine %r" % (k, a.get(k), b.get(k)) for k in keys
            if a.get(k) != b.get(k)]


def run_both(linux, wine, journey, verbose):
    """Runs the journey on both sides and compares them: the report's lines,
    the number of unexplained and of explained differences."""
    report = []
    unexplained = 0
    explained = 0
    ls, lini = run_journey(linux, journey)
    ws, wini = run_journey(wine, journey)
    labels = ["open"] + ["line %d: %s" % (s.line_no, s) for s in journey.steps]
    if len(ls) != len(ws):
        unexplained += 1
        report.append("DIFFERENCE: %d states on linux, %d on wine" % (len(ls), len(ws)))
    onward = None
    for i, (label, a, b) in enumerate(zip(labels, ls, ws)):
        step = journey.steps[i - 1] if i > 0 else None
        if step is not None and step.known.get("onward"):
            onward = step
        if step is not None and step.action in ("click", "rightclick"):
            a = {k: v for k, v in a.items() if k != "selection"}
            b = {k: v for k, v in b.items() if k != "selection"}
        d = diff_states(a, b)
        if verbose:
            report.append("  %s: focus %s" % (label, a.get("focus")))
            for k in sorted(a):
                if k != "focus" and (i == 0 or a.get(k) != ls[i - 1].get(k)):
                    report.append("      %s %s" % (k, a[k]))
        if not d:
            continue
        known = step if step is not None and step.known else onward
        if known is not None:
            explained += 1
            report.append("  explained, %s (by line %d): %s" %
                          (label, known.line_no, next(iter(known.known.values()))))
            report.extend("  " + line for line in d)
            continue
        unexplained += 1
        report.append("DIFFERENCE after %s" % label)
        report.extend(d)
    if lini != wini:
        if journey.known_settings or onward is not None:
            explained += 1
            why = journey.known_settings or onward.known
            report.append("  explained, settings file: %s" % next(iter(why.values())))
        else:
            unexplained += 1
            report.append("DIFFERENCE in the settings file: linux %r, wine %r" % (lini, wini))
    return report, unexplained, explained


ACTIONS = {"char", "key", "click", "rightclick", "arrow", "pick", "paste", "clipboard", "close",
           "sysmenu", "end"}
KNOWN_KEYS = {"wine", "parts", "model", "reading"}


def check(controls, hidden, journeys):
    """The faults a journeys file can have, as messages."""
    faults = []
    if len(controls) != 29 or len(set(controls)) != 29:
        faults.append("%d control names (%d distinct), the template has 29" %
                      (len(controls), len(set(controls))))
    if hidden != {"IDOK", "IDCANCEL"}:
        faults.append("hidden controls %s; the template hides IDOK and IDCANCEL" %
                      ", ".join(sorted(hidden)))
    names = {j.name for j in journeys}
    if len(names) != len(journeys):
        faults.append("two journeys have the same name")
    for j in journeys:
        if not j.steps or j.steps[-1].action != "end":
            faults.append("journey %s does not end with `end`" % j.name)
        for step in j.steps:
            where = "line %d (%s)" % (step.line_no, j.name)
            if step.action not in ACTIONS:
                faults.append("%s: unknown step %s" % (where, step.action))
            if step.action in ("click", "rightclick", "arrow", "pick"):
                target = step.args[0] if step.args else None
                if target not in controls:
                    faults.append("%s: no control %s" % (where, target))
            if step.action == "close" and step.args not in ([], ["about"]):
                faults.append("%s: close takes nothing or `about`" % where)
            if step.action == "sysmenu":
                sides = dict(arg.split("=", 1) for arg in step.args if "=" in arg)
                if set(sides) != {"linux", "wine"}:
                    faults.append("%s: sysmenu needs linux=KEYS and wine=KEYS" % where)
                elif sides["linux"].startswith("@") or sides["wine"] not in ("@keymenu",) and \
                        sides["wine"].startswith("@"):
                    faults.append("%s: only the Wine side takes @keymenu" % where)
            for key, reason in step.known.items():
                if key != "onward" and (key.rstrip("+") not in KNOWN_KEYS or not reason):
                    faults.append("%s: a known difference needs one of %s and a reason" %
                                  (where, ", ".join(sorted(KNOWN_KEYS))))
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--journeys", required=True)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--linux")
    ap.add_argument("--windows")
    ap.add_argument("--inspector")
    ap.add_argument("--work")
    ap.add_argument("--only", help="the journeys to run, their names separated by commas")
    ap.add_argument("--verbose", action="store_true")
    ap.add_argument("--side", choices=["linux", "wine"],
                    help="run one side only and show what it shows after each step")
    args = ap.parse_args()
    controls, hidden, journeys = parse_journeys(args.journeys)
    if args.check:
        faults = check(controls, hidden, journeys)
        for fault in faults:
            print(fault)
        print("%d journeys, %d steps" % (len(journeys), sum(len(j.steps) for j in journeys)))
        return 1 if faults else 0
    only = args.only.split(",") if args.only else None
    unknown = sorted(set(only or []) - {journey.name for journey in journeys})
    if unknown:
        print("no journey %s in %s" % (", ".join(unknown), args.journeys))
        return 2
    linux = LinuxSide(args.linux, controls, hidden, os.path.join(args.work, "linux"))
    wine = WineSide(args.windows, args.inspector, controls, hidden,
                    os.path.join(args.work, "wine"))
    unexplained = 0
    explained = 0
    try:
        for journey in journeys:
            if only and journey.name not in only:
                continue
            print("journey %s" % journey.name)
            if args.side:
                side = linux if args.side == "linux" else wine
                states, ini = run_journey(side, journey)
                labels = ["open"] + ["line %d: %s" % (s.line_no, s) for s in journey.steps]
                for i, (label, a) in enumerate(zip(labels, states)):
                    print("  %s: focus %s %s" % (label, a.get("focus"), a.get("selection", "")))
                    for k in sorted(a):
                        if k not in ("focus", "selection") and (
                                i == 0 or a.get(k) != states[i - 1].get(k)):
                            print("      %s %s" % (k, a[k]))
                print("  settings %r" % ini)
                continue
            report, found, known = run_both(linux, wine, journey, args.verbose)
            if found:
                # A read-back that came before the program had taken a key
                # would differ once and not again: a difference counts when a
                # second run of the journey shows it too.
                print("  differs; the journey again")
                report, found, known = run_both(linux, wine, journey, args.verbose)
            for line in report:
                print(line)
            unexplained += found
            explained += known
    finally:
        wine.close()
    print("%d unexplained difference(s), %d explained" % (unexplained, explained))
    return 1 if unexplained else 0


if __name__ == "__main__":
    sys.exit(main())
