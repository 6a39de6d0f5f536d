// CDialog's modal run and the dialog manager: DoModal's -1 paths and its
// DestroyWindow rule, the keys, the tab order and initial focus, owners
// disabled by modal children, message-box recording, the system menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog_fixture.h"

namespace fixture {
namespace {

using Commands = std::vector<std::pair<int, int>>;

// Installs the sample resources with one change.
void Reinstall(const std::function<void(ResourceSet&)>& change) {
  // The set is changed before it is installed, and then takes the place of the one from the
  // fixture's constructor. The fixture's destructor uninstalls it.
  auto set = SampleResources();
  change(*set);
  InstallResources(set);
}

TEST_F(DialogTest, MissingTemplateReturnsMinusOneWithoutDestroyWindow) {
  CSampleDlg dlg;
  InstallResources(std::make_shared<ResourceSet>());  // no IDD_SAMPLE

  // No user step is queued, so a run that started would throw; the -1 must come back before any
  // loop.
  EXPECT_EQ(dlg.DoModal(), -1);

  // The template lookup fails before DoModal owes a DestroyWindow call. The failures in later
  // tests come after that point and count one call.
  EXPECT_EQ(dlg.destroy_calls, 0);
  EXPECT_TRUE(dlg.log.empty());
  EXPECT_TRUE(host.ModalRuns().empty());
}

TEST_F(DialogTest, ModalRunEndsHidesAndDestroysOnce) {
  CSampleDlg dlg;
  bool visible_in_run = false;
  // The step runs inside the modal loop of DoModal, so it must end the dialog itself or the host
  // would look for another step.
  host.QueueUser([&](CDialog& running) {
    EXPECT_EQ(&running, &dlg);
    visible_in_run = IsWindowVisible(running.m_hWnd) != FALSE;
    User(running).Press(VK_ESCAPE);
  });
  struct Watch : ViewObserver {
    std::vector<std::string> events;
    void OnDialogCreated(HWND) override { events.push_back("created"); }
    void OnVisibleChanged(HWND w) override {
      // Controls have a parent and are filtered out, which leaves only the dialog's own showing
      // and hiding in the list.
      if (w->Parent() == nullptr) {
        events.push_back(w->IsVisible() ? "shown" : "hidden");
      }
    }
    void OnDialogEnded(HWND, INT_PTR result) override {
      events.push_back("ended " + std::to_string(result));
    }
    void OnDialogDestroyed(HWND) override { events.push_back("destroyed"); }
  } watch;
  // The observer is a local object known by its address, so it must be removed again before the
  // test returns.
  AddViewObserver(&watch);

  EXPECT_EQ(dlg.DoModal(), IDCANCEL);

  RemoveViewObserver(&watch);
  EXPECT_TRUE(visible_in_run);
  EXPECT_EQ(dlg.destroy_calls, 1);
  EXPECT_TRUE(dlg.had_window_at_destroy);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  // The 2 is IDCANCEL, from Escape. The result is reported first, then the window is hidden, and
  // only then destroyed.
  EXPECT_EQ(watch.events,
            (std::vector<std::string>{"created", "shown", "ended 2", "hidden", "destroyed"}));
  EXPECT_EQ(host.ModalRuns(), std::vector<int>{static_cast<int>(IDD_SAMPLE)});
}

TEST_F(DialogTest, FailedListFillingEndsWithMinusOneAndStillDestroys) {
  Reinstall([](ResourceSet& set) {
    // The first item is valid and the second names a control that does not exist, so the filling
    // fails midway rather than at its start.
    set.AddDialogInit(IDD_SAMPLE, {{IDC_LIST, CB_ADDSTRING, "1"}, {4444, CB_ADDSTRING, "2"}});
  });
  CSampleDlg dlg;
  dlg.m_nFirst = 17;

  EXPECT_EQ(dlg.DoModal(), -1);

  EXPECT_EQ(dlg.destroy_calls, 1);
  EXPECT_TRUE(host.ModalRuns().empty());  // never shown, no loop
  EXPECT_TRUE(host.MessageBoxes().empty());
}

TEST_F(DialogTest, FailedFirstWritingEndsWithMinusOne) {
  CSampleDlg dlg;
  dlg.extra_exchange = [](CSampleDlg& d, CDataExchange* dx) { DDX_Text(dx, 4444, d.m_nFirst); };
  host.QueueAnswer(IDOK);  // the framework's error box

  EXPECT_EQ(dlg.DoModal(), -1);

  EXPECT_EQ(dlg.destroy_calls, 1);
  // A failed binding shows one box before DoModal gives up, whereas a failed list filling ends
  // silently.
  EXPECT_EQ(host.MessageBoxes().size(), 1U);
  EXPECT_TRUE(host.ModalRuns().empty());
}

TEST_F(DialogTest, FailedCreationStillCallsDestroyWindowOnce) {
  Reinstall([](ResourceSet& set) {
    DialogTemplate t = SampleTemplate();
    // The kind 99 is cast past the enumeration so that this control cannot be created, although
    // the template itself is found.
    t.controls.push_back(Control(77, static_cast<ControlKind>(99), 0));
    set.AddDialog(t);
  });
  CSampleDlg dlg;

  EXPECT_EQ(dlg.DoModal(), -1);

  EXPECT_EQ(dlg.destroy_calls, 1);
  // DestroyWindow is called even though no window exists, so an override must be ready for a null
  // m_hWnd.
  EXPECT_FALSE(dlg.had_window_at_destroy);
  EXPECT_TRUE(dlg.log.empty());  // no initialisation without windows
}

TEST_F(DialogTest, EnterReadsAndClosesOnlyWhenTheReadingSucceeds) {
  CSampleDlg dlg;
  host.QueueUser([](CDialog& d) {
    User user(d);
    user.SetText(IDC_SECOND, "nope");
    user.Press(VK_RETURN);  // hidden default OK: reading fails, stays open
  });
  // Answers and user steps are separate queues: this answer is used up during the first step,
  // while Enter is being handled.
  host.QueueAnswer(IDOK);
  host.QueueUser([](CDialog& d) {
    User user(d);
    // The failed reading moved the focus to the offending edit, and it is still there when the
    // next step begins.
    EXPECT_EQ(user.FocusId(), IDC_SECOND);
    user.SetText(IDC_SECOND, "64");
    user.SetText(IDC_FIRST, "32");
    user.Press(VK_RETURN);
  });

  EXPECT_EQ(dlg.DoModal(), IDOK);

  EXPECT_EQ(dlg.m_nFirst, 32);
  EXPECT_EQ(dlg.m_nSecond, 64);
  EXPECT_EQ(host.MessageBoxes().size(), 1U);
  // An empty queue proves that the second step ran, and so that the first Enter did not close the
  // dialog.
  EXPECT_EQ(host.PendingUserSteps(), 0U);
}

TEST_F(DialogTest, EnterPressesAFocusedPushButtonAndClosesAnOpenList) {
  CSampleDlg dlg;
  Open(dlg);
  User user(dlg);
  // A focused push button takes Enter in place of the default button, so "go" is logged and IDOK
  // does not arrive.
  ASSERT_TRUE(user.Focus(IDC_GO));
  ASSERT_TRUE(user.Press(VK_RETURN));
  EXPECT_EQ(dlg.log, std::vector<std::string>{"go"});
  EXPECT_EQ(dlg.arrived, (Commands{{IDC_GO, BN_CLICKED}}));

  HWND combo = user.Control(IDC_LIST);
  ASSERT_TRUE(UserShowDropDown(combo, true));
  // Drops the notifications of the first opening. The second opening is not cleared, which is why
  // one CBN_DROPDOWN stands in the middle of the expected list.
  dlg.arrived.clear();
  // Enter accepts the list's selection and gives CBN_SELENDOK; Escape below gives
  // CBN_SELENDCANCEL. Both are followed by CBN_CLOSEUP.
  ASSERT_TRUE(user.Press(VK_RETURN));
  EXPECT_FALSE(combo->IsDroppedDown());
  ASSERT_TRUE(UserShowDropDown(combo, true));
  ASSERT_TRUE(user.Press(VK_ESCAPE));  // closes the list, does not cancel
  EXPECT_FALSE(combo->IsDroppedDown());
  // Only the list's own notifications: neither key reaches OK or Cancel.
  EXPECT_EQ(dlg.arrived, (Commands{{IDC_LIST, CBN_SELENDOK},
                                   {IDC_LIST, CBN_CLOSEUP},
                                   {IDC_LIST, CBN_DROPDOWN},
                                   {IDC_LIST, CBN_SELENDCANCEL},
                                   {IDC_LIST, CBN_CLOSEUP}}));
  dlg.arrived.clear();

  // With the list closed, Enter reaches the default button, which works although it is hidden.
  ASSERT_TRUE(user.Press(VK_RETURN));  // now the default button: OK
  EXPECT_EQ(dlg.arrived, (Commands{{IDOK, BN_CLICKED}}));
}

TEST_F(DialogTest, EscapeAndTheCloseBoxCancelWithoutReading) {
  for (const auto& close : std::vector<std::function<void(User&)>>{
           [](User& u) { u.Press(VK_ESCAPE); }, [](User& u) { u.SystemCommand(SC_CLOSE); },
           [](User& u) { u.Press(VK_F4, kModAlt); }}) {
    CSampleDlg dlg;
    dlg.m_nFirst = 5;
    host.QueueUser([&](CDialog& d) {
      User user(d);
      // The text is not a number, so any reading on the way out would be rejected and throw for
      // lack of a queued answer.
      user.SetText(IDC_FIRST, "not read");
      close(user);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nFirst, 5);
  }
  EXPECT_TRUE(host.MessageBoxes().empty());
}

TEST_F(DialogTest, TabMovesThroughEnabledVisibleTabStopsInTemplateOrder) {
  CSampleDlg dlg;
  Open(dlg);
  User user(dlg);
  // Initial focus: the first tab stop (the hidden OK has none).
  EXPECT_EQ(user.FocusId(), IDC_FIRST);
  EXPECT_EQ(user.Selection(IDC_FIRST), (TextSelection{0, 1}));  // "0" selected

  // IDC_GO is a tab stop in the template, so disabling it at run time shows that the state is
  // checked at each key press.
  EnableWindow(user.Control(IDC_GO), FALSE);
  std::vector<int> forward;
  // Five other stops remain after IDC_FIRST, so the sixth press has to wrap around to it.
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(user.Press(VK_TAB));
    forward.push_back(user.FocusId());
  }
  // IDC_GO disabled and IDCANCEL hidden are skipped; the order wraps.
  EXPECT_EQ(forward,
            (std::vector<int>{IDC_LIST, IDC_SECOND, IDC_FLAG, IDC_DIGITS, IDC_SPARE, IDC_FIRST}));
  std::vector<int> backward;
  for (int i = 0; i < 3; ++i) {
    // The forward loop ended on IDC_FIRST, so the first step back wraps to the last stop,
    // IDC_SPARE.
    ASSERT_TRUE(user.Press(VK_TAB, kModShift));
    backward.push_back(user.FocusId());
  }
  EXPECT_EQ(backward, (std::vector<int>{IDC_SPARE, IDC_DIGITS, IDC_FLAG}));
}

TEST_F(DialogTest, TabIntoAnEditSelectsItsWholeText) {
  CSampleDlg dlg;
  Open(dlg);
  User user(dlg);
  ASSERT_TRUE(user.SetText(IDC_SECOND, "12345"));
  // The caret is placed at 2 without a selection, so the full selection found at the end can only
  // come from tabbing in.
  ASSERT_TRUE(user.Focus(IDC_SECOND, 2));
  // IDC_GO is enabled here and comes just before IDC_SECOND in the template, so one step back and
  // one forward return to the edit.
  ASSERT_TRUE(user.Press(VK_TAB, kModShift));  // to the button
  ASSERT_TRUE(user.Press(VK_TAB));
  EXPECT_EQ(user.FocusId(), IDC_SECOND);
  EXPECT_EQ(user.Selection(IDC_SECOND), (TextSelection{0, 5}));
}

TEST_F(DialogTest, InitialFocusSkipsWhatInitialisationDisabled) {
  CSampleDlg dlg;
  // The hook runs after the base OnInitDialog, so the controls exist and are bound, and its result
  // replaces the base's result.
  dlg.on_init = [](CSampleDlg& d) {
    d.GetDlgItem(IDC_FIRST)->EnableWindow(FALSE);
    // TRUE leaves the choice to the dialog manager, which now has to pass over the disabled first
    // edit.
    return TRUE;
  };
  Open(dlg);
  EXPECT_EQ(User(dlg).FocusId(), IDC_LIST);

  CSampleDlg own;
  own.on_init = [](CSampleDlg& d) {
    d.GetDlgItem(IDC_SPARE)->SetFocus();
    return FALSE;  // the dialog placed the focus itself
  };
  Open(own);
  EXPECT_EQ(User(own).FocusId(), IDC_SPARE);
}

TEST_F(DialogTest, ModalChildrenDisableTheMainWindowUntilTheyClose) {
  CSampleDlg main;
  // A dialog without a parent takes its owner from here; without this line the child would not
  // disable main.
  app.m_pMainWnd = &main;
  std::vector<bool> main_enabled;
  main.on_go = [&](CSampleDlg&) {
    CBareDlg child;  // no parent: owned by the main window
    EXPECT_EQ(child.DoModal(), IDOK);
    // Recorded after the child's DoModal has returned, so it is the second entry, true. The false
    // before it comes from the step inside the child.
    main_enabled.push_back(main.m_hWnd->IsEnabled());
  };
  // Steps are taken in order across the nested runs.
  host.QueueUser([](CDialog& d) { User(d).Click(IDC_GO); });
  // The click in the first step starts the child's run, which takes this step. The Escape step is
  // left for the main dialog once the child has closed.
  host.QueueUser([&](CDialog& d) {
    main_enabled.push_back(main.m_hWnd->IsEnabled());
    EXPECT_EQ(d.m_hWnd->Owner(), main.m_hWnd);
    EXPECT_FALSE(User(main).Click(IDC_GO));  // the main window takes no input
    d.MessageBox("from the child");          // owned by the child
    User(d).Press(VK_RETURN);                // its OK has the focus
  });
  host.QueueAnswer(IDOK);
  host.QueueUser([](CDialog& d) { User(d).Press(VK_ESCAPE); });

  EXPECT_EQ(main.DoModal(), IDCANCEL);

  EXPECT_EQ(main_enabled, (std::vector<bool>{false, true}));
  // Runs are listed in the order they started, the outer one first, although the child ended
  // earlier.
  EXPECT_EQ(host.ModalRuns(),
            (std::vector<int>{static_cast<int>(IDD_SAMPLE), static_cast<int>(IDD_BARE)}));
  ASSERT_EQ(host.MessageBoxes().size(), 1U);
  EXPECT_EQ(host.MessageBoxes()[0].owner_id, static_cast<int>(IDD_BARE));
  EXPECT_EQ(main.log, (std::vector<std::string>{"init", "go"}));
  EXPECT_EQ(app.m_pMainWnd, nullptr);  // cleared when the main window went
}

TEST_F(DialogTest, MessageBoxesAreRecordedWithWhatWasAsked) {
  CSampleDlg dlg;
  Open(dlg);
  // Answers are used in the order they were queued: IDNO for the question, IDOK for the plain
  // text.
  host.QueueAnswer(IDNO);
  host.QueueAnswer(IDOK);
  EXPECT_EQ(dlg.MessageBox("question?", "Custom", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(dlg.MessageBox("plain"), IDOK);

  ASSERT_EQ(host.MessageBoxes().size(), 2U);
  const MessageBoxRecord& first = host.MessageBoxes()[0];
  EXPECT_EQ(first.text, "question?");
  EXPECT_EQ(first.caption, "Custom");
  EXPECT_EQ(first.type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(first.answer, IDNO);
  // Given only a text: OK, no icon, the application title, owned by the window.
  const MessageBoxRecord& second = host.MessageBoxes()[1];
  EXPECT_EQ(second.caption, "SampleApp");
  EXPECT_EQ(second.type, MB_OK);
  EXPECT_EQ(second.owner, dlg.m_hWnd);
  EXPECT_TRUE(second.owner_was_disabled);
}

TEST_F(DialogTest, UnansweredMessageBoxFailsTheRunAndLeavesNothingOpen) {
  CSampleDlg dlg;
  // No answer is queued, so the host throws inside the modal loop and the exception passes out
  // through DoModal.
  host.QueueUser([](CDialog& d) { d.MessageBox("nobody answers"); });

  EXPECT_THROW(dlg.DoModal(), HeadlessHostError);

  // The unwinding must destroy the window and clear the active window, or what is left would
  // disturb the next dialog.
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(AfxLockoutNotifyWindow(), nullptr);
}

TEST_F(DialogTest, ModalRunWithNoStepsLeftFails) {
  CSampleDlg main;
  Open(main);
  app.m_pMainWnd = &main;
  // Created without a parent, so it is owned by main, which is disabled when the run looks for its
  // first step and finds none.
  CBareDlg child;
  EXPECT_THROW(child.DoModal(), HeadlessHostError);
  EXPECT_EQ(child.m_hWnd, nullptr);
  EXPECT_TRUE(main.m_hWnd->IsEnabled());  // the owner is enabled again
}

TEST_F(DialogTest, AnswerThatIsNoButtonOfTheBoxFails) {
  CSampleDlg dlg;
  Open(dlg);
  // A box opened with only a text has just an OK button. The host refuses IDYES instead of
  // returning a result that no user could give.
  host.QueueAnswer(IDYES);
  EXPECT_THROW(dlg.MessageBox("ok only"), HeadlessHostError);
}

TEST_F(DialogTest, SystemMenuHasTheStandardEntriesAndTakesAppendedOnes) {
  CSampleDlg dlg;
  Open(dlg);
  CMenu* menu = dlg.GetSystemMenu(FALSE);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetMenuItemID(0), SC_MOVE);
  EXPECT_EQ(menu->GetMenuItemID(menu->GetMenuItemCount() - 1), SC_CLOSE);
  EXPECT_NE(dlg.m_hWnd->SystemMenu().back().text.find("Alt+F4"), std::string::npos);
  // Counting the standard entries first keeps the checks below independent of how many there are.
  const std::size_t standard = dlg.m_hWnd->SystemMenu().size();

  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, IDM_EXTRA, "E&xtra...");

  const auto& items = dlg.m_hWnd->SystemMenu();
  ASSERT_EQ(items.size(), standard + 2);
  EXPECT_EQ(items[standard].flags, MF_SEPARATOR);
  EXPECT_EQ(items[standard + 1], (MenuItem{MF_STRING, IDM_EXTRA, "E&xtra..."}));
  EXPECT_EQ(dlg.GetSystemMenu(FALSE), menu);  // the window's own menu each time
  // TRUE resets the menu to its standard entries and returns no menu, so the two appended entries
  // are gone in the count that follows.
  EXPECT_EQ(dlg.GetSystemMenu(TRUE), nullptr);
  EXPECT_EQ(dlg.m_hWnd->SystemMenu().size(), standard);
}

TEST_F(DialogTest, SystemCommandsGoThroughDefaultHandling) {
  CSampleDlg dlg;
  dlg.m_nFirst = 3;
  host.QueueUser([](CDialog& d) {
    User user(d);
    EXPECT_TRUE(user.SystemCommand(SC_MOVE));  // nothing happens
    // SC_MOVE must not end the run; only the Close command below may do that.
    EXPECT_TRUE(d.ContinueModal());
    // IDM_EXTRA was not appended to this dialog's menu, so the user has no entry to choose.
    EXPECT_FALSE(user.SystemCommand(IDM_EXTRA));  // not in the menu
    // The key is matched without regard to case: 'c' finds the mnemonic C.
    EXPECT_TRUE(user.SystemMenuKey('c'));         // "閉じる(&C)": Close
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_nFirst, 3);
}

TEST_F(DialogTest, ClientRectFollowsTheDialogUnitsUntilTheViewReportsIt) {
  CSampleDlg dlg;
  Open(dlg);
  RECT rect;
  dlg.GetClientRect(&rect);
  // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
  // height: 183 * 7 / 4 = 320.25 gives 320, and 129 * 13 / 8 = 209.6 gives 210, both rounded to
  // the nearest pixel.
  EXPECT_EQ(rect, (RECT{0, 0, 320, 210}));  // 183 x 129 units at 7 x 13
  // From here on the size reported by the view replaces the computed one, even where it is
  // smaller.
  ViewSetClientSize(dlg.m_hWnd, 160, 40);
  dlg.GetClientRect(&rect);
  EXPECT_EQ(rect, (RECT{0, 0, 160, 40}));
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
  EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
}

}  // namespace
}  // namespace fixture
