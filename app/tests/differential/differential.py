#!/usr/bin/python3
"""Drives the journeys of a data file twice with real X input through xdotool,
against the Linux calculator and against the Windows one under Wine, and
compares what both windows show after every step, and the settings files at
the end.

The Linux window is read through its accessibility tree (AT-SPI), the Wine one
by the Win32 inspector (--serve) running in the same Wine prefix. Both are mapped to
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
import subprocess
import sys
import time

from journeys import Facts, check, parse_journeys
from sides import ABOUT_TITLE, TITLE, LinuxSide, WineSide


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


class Fault(Exception):
    """A trouble that ends the test at once, with its reason: a comparison of
    two sides that cannot be read would pass on nothing."""


# The longest the test waits for any one thing, in seconds.
WAIT = 10


def highlight_names(side, state, items):
    """Fills in the open list's highlighted item from the list's own items."""
    name = state.pop("_list", None)
    if name is None or side.name != "wine":
        return
    texts = items.get(name, [])
    index = getattr(side, "_highlight", -1)
    text = texts[index] if 0 <= index < len(texts) else "-"
    state[name] = state[name].replace("highlight=-", "highlight=%s" % text)


def control_count(side, state):
    """The fault of a main window whose controls are not the template's."""
    if side.name == "linux":
        # A reader's tree leaves out the hidden ones.
        expected = "%d shown" % (len(side.controls) - len(side.hidden))
    else:
        expected = "%d" % len(side.controls)
    return Fault("the %s side's main window has %s where the template has %s" %
                 (side.name, state["main"], expected))


def settled(side, items):
    """Reads the side until two readings a little apart agree."""
    last = None
    end = time.monotonic() + WAIT / 2
    while time.monotonic() < end:
        try:
            state = side.read()
        except Exception as error:  # a window went while it was read
            state = {"read": repr(error)}
            time.sleep(0.1)
        highlight_names(side, state, items)
        if state == last:
            if "main" in state:
                raise control_count(side, state)
            return state
        last = state
        time.sleep(0.1)
    raise Fault("the %s side's state did not settle in %d s; the last reading: %r" %
                (side.name, WAIT // 2, last))


def wait_window(side):
    """Waits for the side's main window with the template's controls."""
    state = {}
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        state = side.read()
        if state.get("window") != "none" and "main" not in state and "ended" not in state:
            return
        if not side.running():
            raise Fault("the %s program ended with status %s and showed no window" %
                        (side.name, side.proc.returncode))
        time.sleep(0.1)
    if "main" in state:
        raise control_count(side, state)
    raise Fault("the %s side showed no window in %d s" % (side.name, WAIT))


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


def ended_within(side, seconds):
    """Whether the side's program ends within the given time."""
    end = time.monotonic() + seconds
    while side.running() and time.monotonic() < end:
        time.sleep(0.05)
    return not side.running()


def run_journey(side, journey, items, other=None):
    """Returns the list of states: the opening one, then one per step, and the
    settings file's bytes at the end. Where the states of the other side
    (other) show its program ended after a step, this side's program is given
    up to WAIT seconds to end too before it is read: a loaded machine may
    take a while to end a process, and two readings that agree only say that
    nothing changed in between."""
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
        try:
            wait_window(side)
        except Fault as fault:
            # Wine now and then ends a program at its start, status 1, when
            # many start at once on a loaded machine: once, the program is
            # started again, and the output says so. A program that shows no
            # window twice ends the test.
            if side.name != "wine" or side.running():
                raise
            print("  %s (Wine said: %r); started again" % (fault, side.errors()))
            side.start()
            wait_window(side)
        xid = main_xid(TITLE)
        if xid:
            subprocess.run(["xdotool", "windowactivate", "--sync", xid], check=False)
        states.append(settled(side, items))
        for step in journey.steps:
            try:
                acted = perform(side, step, clips)
            except KeyError as missing:
                # What the step clicks is not on the screen: the state says why.
                states.append(dict(states[-1], step="impossible: no %s" % missing))
                continue
            if acted and other is not None and len(other) > len(states) \
                    and "ended" in other[len(states)]:
                ended_within(side, WAIT)
            states.append(settled(side, items) if acted else states[-1])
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


def run_both(linux, wine, journey, items, verbose):
    """Runs the journey on both sides and compares them: the report's lines,
    the number of unexplained and of explained differences."""
    report = []
    unexplained = 0
    explained = 0
    ls, lini = run_journey(linux, journey, items)
    ws, wini = run_journey(wine, journey, items, other=ls)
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
    facts = Facts(os.environ.get("VELLUMBRIX_UI_FACTS"))
    controls, hidden, items = facts.controls, facts.hidden, facts.items
    journeys = parse_journeys(args.journeys, facts)
    if args.check:
        faults = check(controls, journeys)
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
                states, ini = run_journey(side, journey, items)
                labels = ["open"] + ["line %d: %s" % (s.line_no, s) for s in journey.steps]
                for i, (label, a) in enumerate(zip(labels, states)):
                    print("  %s: focus %s %s" % (label, a.get("focus"), a.get("selection", "")))
                    for k in sorted(a):
                        if k not in ("focus", "selection") and (
                                i == 0 or a.get(k) != states[i - 1].get(k)):
                            print("      %s %s" % (k, a[k]))
                print("  settings %r" % ini)
                continue
            report, found, known = run_both(linux, wine, journey, items, args.verbose)
            if found:
                # A read-back that came before the program had taken a key
                # would differ once and not again: a difference counts when a
                # second run of the journey shows it too.
                print("  differs; the journey again")
                report, found, known = run_both(linux, wine, journey, items, args.verbose)
            for line in report:
                print(line)
            unexplained += found
            explained += known
    except Fault as fault:
        print("FAIL: %s" % fault)
        return 1
    finally:
        wine.close()
    print("%d unexplained difference(s), %d explained" % (unexplained, explained))
    return 1 if unexplained else 0


if __name__ == "__main__":
    sys.exit(main())
