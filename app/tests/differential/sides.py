"""The two sides of the differential test: the Linux program read through its
accessibility tree, the Windows one under Wine through the inspector."""

import os
import re
import shutil
import subprocess

try:
    import pyatspi
except ImportError:  # --check needs no accessibility bindings
    pyatspi = None

TITLE = "Vellumbrix for making DVD"
ABOUT_TITLE = "Vellumbrixのﾊﾞｰｼﾞｮﾝ情報"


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
        with open(os.path.join(self.folder, "wine.err"), "wb") as err:
            self.proc = subprocess.Popen(["wine", os.path.join(self.folder, "Vellumbrix.EXE")],
                                         stdout=subprocess.DEVNULL, stderr=err)
        if self.inspector is None:
            self.inspector = subprocess.Popen(["wine", self.inspector_exe, "--serve"],
                                              stdin=subprocess.PIPE,
                                              stdout=subprocess.PIPE,
                                              stderr=subprocess.DEVNULL, text=True,
                                              encoding="utf-8")

    def errors(self):
        """What Wine said on its standard error at the program's last start."""
        try:
            with open(os.path.join(self.folder, "wine.err"), "rb") as err:
                return err.read().decode("utf-8", "replace").strip()[-500:]
        except OSError:
            return ""

    def close(self):
        if self.inspector:
            try:
                self.inspector.stdin.write("quit\n")
                self.inspector.stdin.flush()
                self.inspector.wait(timeout=self.END_TIMEOUT)
            except (OSError, subprocess.TimeoutExpired):
                self.inspector.kill()
                self.inspector.wait()

    def command(self, name):
        self.inspector.stdin.write(name + "\n")
        self.inspector.stdin.flush()
        if self.inspector.stdout.readline().rstrip("\n") != "done":
            raise RuntimeError("the inspector did not do %s" % name)

    FIELD = re.compile(r'(\w+)=("(?:[^"\\]|\\.)*"|\S*)')

    @classmethod
    def _fields(cls, line):
        """The key=value fields of an inspector line, quoted texts decoded."""
        fields = {}
        for key, value in cls.FIELD.findall(line):
            if value.startswith('"'):
                value = re.sub(r"\\x([0-9A-F]{2})", lambda m: chr(int(m.group(1), 16)),
                               value[1:-1])
            fields[key] = value
        return fields

    def _dump(self):
        """The inspector's lines for all windows, as rows of the fields read() takes."""
        self.inspector.stdin.write("dump\n")
        self.inspector.stdin.flush()
        rows = []
        while True:
            line = self.inspector.stdout.readline().rstrip("\r\n")
            if not line or line == "end":
                return rows
            kind, f = line.split(" ", 1)[0], self._fields(line)
            screen = f.get("screen", "0,0,0,0").replace(",", " ")
            if kind == "dialog":
                rows.append(["top", f["hwnd"], "#32770", f["caption"], f["owner"],
                             f["enabled"], screen])
            elif kind == "menu":
                rows.append(["top", f["hwnd"], "#32768", "", f["owner"], f["enabled"], screen])
            elif kind == "list":
                rows.append(["top", f["hwnd"], "ComboLBox", "", "0", "1", screen])
                rows.append(["list", f["hwnd"], f["cursel"], f["top"], f["height"], f["count"]])
            elif kind == "control":
                sel = f["sel"].replace(",", "-") if "sel" in f else "-"
                rows.append(["ctl", f["dialog"], f["index"], f["hwnd"], f["id"], f["class"],
                             f["text"], f["style"][2:], f["enabled"], f["visible"], f["check"],
                             f.get("dropped", "-"), f.get("cursel", "-"), screen, sel])
            elif kind == "focus":
                rows.append(["focus", f["hwnd"], f["parent"], f["active"], f["capture"]])

    @staticmethod
    def _unescape(text):
        return text  # the rows hold the texts decoded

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
