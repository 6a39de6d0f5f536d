#!/usr/bin/env bash
# The facts the window model's drop-down list rules are built on, as the
# platform's combo box shows them under Wine: the probe plays keys and
# clicks in a dialog with a drop-down combo box, and its account of every
# notification and state must be what the rules were taken from. Skips
# (77) without Wine or Xvfb.
# Usage: combo_probe_test.sh <combo_probe.exe> <wine prefix>
probe=$1
command -v wine >/dev/null && command -v Xvfb >/dev/null || exit 77
# The one helper of the tests that drive real windows: an Xvfb of its own,
# Wine in the build's prefix.
source "$(dirname "$0")/../../../../../app/tests/window/xvfb.sh"
start_xvfb
start_wine "$2"

failed=0
# Runs the probe with the steps and compares its account (without the
# reports of the pauses) with the expected lines on stdin.
expect() {
  local got
  got=$(timeout 120 wine "$probe" "$@" 2>/dev/null | tr -d '\r' | grep -v '^after wait ' || true)
  if ! diff -u <(cat) <(printf '%s\n' "$got") >"$WORK/diff"; then
    echo "FAIL: $*" >&2
    cat "$WORK/diff" >&2
    failed=1
  else
    echo "ok: $*"
  fi
}

# Opening highlights the first item the field begins with and shows it;
# Down moves the highlight and the field with CBN_SELCHANGE, the list open;
# Enter closes it with the highlight (CBN_SELENDOK) and reaches the dialog
# only once the list is closed.
expect text=47 key=f4 key=down key=down key=return key=return <<'END'
notify CBN_SETFOCUS text= cursel=-1 dropped=0 list=-1
after text=47 text=47 cursel=-1 dropped=0 list=-1 focus=combo
notify CBN_DROPDOWN text=47 cursel=-1 dropped=0 list=-1
after key=f4 text=4700 cursel=1 dropped=1 list=1 focus=combo
notify CBN_SELCHANGE text=4700 cursel=2 dropped=1 list=2
after key=down text=2800 cursel=2 dropped=1 list=2 focus=combo
notify CBN_SELCHANGE text=2800 cursel=3 dropped=1 list=3
after key=down text=700 cursel=3 dropped=1 list=3 focus=combo
notify CBN_SELENDOK text=700 cursel=3 dropped=1 list=3
notify CBN_CLOSEUP text=700 cursel=3 dropped=0 list=3
after key=return text=700 cursel=3 dropped=0 list=3 focus=combo
command 1
after key=return text=700 cursel=3 dropped=0 list=3 focus=combo
END

# No item matches: none is highlighted; from none, Page Down goes to the
# first; Escape closes the list without cancelling the dialog (Wine keeps
# the moved item in the field; the window model puts the field back).
expect text=448 key=altdown key=pgdn key=escape key=escape <<'END'
notify CBN_SETFOCUS text= cursel=-1 dropped=0 list=-1
after text=448 text=448 cursel=-1 dropped=0 list=-1 focus=combo
notify CBN_DROPDOWN text=448 cursel=-1 dropped=0 list=-1
after key=altdown text=448 cursel=-1 dropped=1 list=-1 focus=combo
notify CBN_SELCHANGE text=448 cursel=0 dropped=1 list=0
after key=pgdn text=8400 cursel=0 dropped=1 list=0 focus=combo
notify CBN_SELENDCANCEL text=8400 cursel=0 dropped=1 list=0
notify CBN_CLOSEUP text=8400 cursel=0 dropped=0 list=0
after key=escape text=8400 cursel=0 dropped=0 list=0 focus=combo
command 2
after key=escape text=8400 cursel=0 dropped=0 list=0 focus=combo
END

# The mouse over an item highlights it without a notification; Down moves
# on from it; a click outside keeps the field and sends the list back to
# the item it opened with.
expect text=4700 key=f4 hover=3 wait key=down click=dialog <<'END'
notify CBN_SETFOCUS text= cursel=-1 dropped=0 list=-1
after text=4700 text=4700 cursel=-1 dropped=0 list=-1 focus=combo
notify CBN_DROPDOWN text=4700 cursel=-1 dropped=0 list=-1
after key=f4 text=4700 cursel=1 dropped=1 list=1 focus=combo
after hover=3 text=4700 cursel=3 dropped=1 list=3 focus=combo
notify CBN_SELCHANGE text=4700 cursel=4 dropped=1 list=4
after key=down text=650 cursel=4 dropped=1 list=4 focus=combo
notify CBN_SELENDCANCEL text=650 cursel=1 dropped=1 list=1
notify CBN_CLOSEUP text=650 cursel=1 dropped=0 list=1
after click=dialog text=650 cursel=1 dropped=0 list=1 focus=combo
END

# The program's CB_SHOWDROPDOWN opens as the user does; a click on an
# item: CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE.
expect text=4700 show click=2 <<'END'
notify CBN_SETFOCUS text= cursel=-1 dropped=0 list=-1
after text=4700 text=4700 cursel=-1 dropped=0 list=-1 focus=combo
notify CBN_DROPDOWN text=4700 cursel=-1 dropped=0 list=-1
after show text=4700 cursel=1 dropped=1 list=1 focus=combo
notify CBN_SELENDOK text=4700 cursel=2 dropped=1 list=2
notify CBN_CLOSEUP text=4700 cursel=2 dropped=0 list=2
notify CBN_SELCHANGE text=4700 cursel=2 dropped=0 list=2
after click=2 text=2800 cursel=2 dropped=0 list=2 focus=combo
END

# F4 opens and Alt+Up closes, keeping the field (CBN_SELENDCANCEL);
# Down in the closed list: CBN_SELENDOK, CBN_SELCHANGE.
expect audio text=448 key=f4 key=altup key=down <<'END'
notify CBN_SETFOCUS text= cursel=-1 dropped=0 list=-1
after text=448 text=448 cursel=-1 dropped=0 list=-1 focus=combo
notify CBN_DROPDOWN text=448 cursel=-1 dropped=0 list=-1
after key=f4 text=448 cursel=2 dropped=1 list=2 focus=combo
notify CBN_SELENDCANCEL text=448 cursel=2 dropped=1 list=2
notify CBN_CLOSEUP text=448 cursel=2 dropped=0 list=2
after key=altup text=448 cursel=2 dropped=0 list=2 focus=combo
notify CBN_SELENDOK text=448 cursel=3 dropped=0 list=3
notify CBN_SELCHANGE text=448 cursel=3 dropped=0 list=3
after key=down text=320 cursel=3 dropped=0 list=3 focus=combo
END

# A click on the list's button opens it; another closes it as a click
# outside does.
expect text=4700 click=button wait key=down wait click=button <<'END'
notify CBN_SETFOCUS text= cursel=-1 dropped=0 list=-1
after text=4700 text=4700 cursel=-1 dropped=0 list=-1 focus=combo
notify CBN_DROPDOWN text=4700 cursel=-1 dropped=0 list=-1
after click=button text=4700 cursel=1 dropped=1 list=1 focus=combo
notify CBN_SELCHANGE text=4700 cursel=2 dropped=1 list=2
after key=down text=2800 cursel=2 dropped=1 list=2 focus=combo
notify CBN_SELENDCANCEL text=2800 cursel=1 dropped=1 list=1
notify CBN_CLOSEUP text=2800 cursel=1 dropped=0 list=1
after click=button text=2800 cursel=1 dropped=0 list=1 focus=combo
END

exit "$failed"
