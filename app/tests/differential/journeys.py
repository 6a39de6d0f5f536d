"""The journeys file of the differential test: its controls, journeys and
steps, and the faults a file can have."""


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
