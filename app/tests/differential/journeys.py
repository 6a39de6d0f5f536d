"""The journeys file of the differential test: its journeys and steps, and
the faults a file can have; and what the test knows of the program, from
ui_facts."""

import subprocess


class Facts:
    """The main window's controls in template order, the names of those the
    template hides (a reader's tree leaves them out while hidden), the combo
    boxes' list items, and the settings file for a set of values: all printed
    by ui_facts from the program's resources and saved-value table."""

    def __init__(self, tool):
        if not tool:
            raise SystemExit("FAIL: VELLUMBRIX_UI_FACTS names no ui_facts program")
        self.tool = tool
        self.controls = []
        self.hidden = set()
        self.classes = {}
        for line in self._run("controls").splitlines():
            name, _, cls, visible = line.split("\t")[:4]
            self.controls.append(name)
            self.classes[name] = cls
            if visible == "0":
                self.hidden.add(name)
        self.items = {}
        for line in self._run("items").splitlines():
            name, text = line.split("\t")
            self.items.setdefault(name, []).append(text)
        if not self.controls:
            raise SystemExit("FAIL: ui_facts names no controls")

    def _run(self, *args):
        done = subprocess.run([self.tool] + list(args), capture_output=True, text=True,
                              timeout=10)
        if done.returncode != 0:
            raise SystemExit("FAIL: ui_facts %s: %s" % (" ".join(args), done.stderr.strip()))
        return done.stdout

    def settings(self, values):
        """The file the program writes for `values` (KEY=VALUE words), its
        bytes as a latin-1 string."""
        done = subprocess.run([self.tool, "settings"] + list(values), capture_output=True,
                              timeout=10)
        if done.returncode != 0:
            raise SystemExit("FAIL: ui_facts settings %s: %s" %
                             (" ".join(values), done.stderr.decode(errors="replace").strip()))
        return done.stdout.decode("latin-1")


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


def parse_journeys(path, facts):
    """The journeys, with their settings files made by `facts`."""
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
            if words[0] == "journey":
                current = Journey(words[1])
                journeys.append(current)
            elif words[0] == "settings":
                current.settings = facts.settings(words[1:])
            elif words[0] == "type":
                # One step for each character typed, each compared.
                for ch in body.split(None, 1)[1]:
                    current.steps.append(Step(line_no, ["char", ch], known))
            else:
                current.steps.append(Step(line_no, words, known))
                if words[0] == "end" and known:
                    current.known_settings = known
    return journeys


ACTIONS = {"char", "key", "click", "rightclick", "arrow", "pick", "paste", "clipboard", "close",
           "sysmenu", "end"}
KNOWN_KEYS = {"wine", "parts", "model", "reading"}


def check(controls, journeys):
    """The faults a journeys file can have, as messages."""
    faults = []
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
