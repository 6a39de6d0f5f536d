// The window model on its own, as a window system: dialogs created from a
// template with a window procedure of the program's, what reaches that
// procedure and what DefWindowProc gives, destruction, menus and painting,
// and the state's lifetime. Nothing of the framework is linked here.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "control_template.h"
#include "platform/model_state.h"
#include "platform/resources.h"
#include "platform/view.h"
#include "platform/win32.h"

namespace {

using namespace platform;  // NOLINT: the tests speak the platform's vocabulary

constexpr int kEdit = 11;
constexpr int kCombo = 12;
constexpr int kButton = 13;
constexpr int kLabel = 14;

using platform::testing::Control;

DialogTemplate Template() {
  DialogTemplate t;
  t.id = 500;
  t.caption = "Model";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 100;
  t.cy = 60;
  t.controls = {
      Control(kLabel, ControlKind::kStaticText, SS_LEFT, "label"),
      Control(kEdit, ControlKind::kEdit, WS_TABSTOP, "text"),
      Control(kCombo, ControlKind::kComboBox, CBS_DROPDOWN | WS_TABSTOP),
      Control(kButton, ControlKind::kPushButton, BS_PUSHBUTTON | WS_TABSTOP, "Go"),
  };
  return t;
}

// What reached the dialog's procedure, and what it answers WM_INITDIALOG.
struct Journal {
  std::vector<UINT> messages;
  std::vector<std::pair<int, int>> commands;  // (id, code) of WM_COMMAND
  LPARAM init_param = 0;
  LRESULT init_result = TRUE;
  std::vector<HWND> destroyed;  // WM_NCDESTROY, in order
};

Journal* g_journal = nullptr;

LRESULT Recorder(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Journal& journal = *g_journal;
  journal.messages.push_back(message);
  switch (message) {
    case WM_INITDIALOG:
      journal.init_param = lparam;
      return journal.init_result;
    case WM_COMMAND:
      journal.commands.emplace_back(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_NCDESTROY:
      journal.destroyed.push_back(window);
      return 0;
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}

// Every observer call, as a line.
class Log : public ViewObserver {
 public:
  std::vector<std::string> lines;
  void OnDialogCreated(HWND dialog) override { lines.push_back("created " + dialog->Text()); }
  void OnDialogDestroyed(HWND dialog) override {
    lines.push_back(std::string("destroyed, still a window: ") +
                    (IsWindow(dialog) != FALSE ? "yes" : "no"));
  }
  void OnDialogEnded(HWND /*dialog*/, INT_PTR result) override {
    lines.push_back("ended " + std::to_string(result));
  }
  void OnPainted(HWND /*window*/, const PaintRecord& record) override {
    lines.push_back("painted " + std::to_string(record.icons.size()));
  }
};

class WindowModel : public ::testing::Test {
 protected:
  WindowModel() {
    g_journal = &journal;
    AddViewObserver(&log);
  }
  ~WindowModel() override { g_journal = nullptr; }

  HWND Create(DialogRun run = DialogRun::kModeless) {
    return CreateDialogIndirectParam(Template(), nullptr, &Recorder, 42, run);
  }

  ModelState state;
  Journal journal;
  Log log;
};

TEST_F(WindowModel, CreationTellsTheObserversThenInitialisesAndGivesTheFirstTabStopTheFocus) {
  HWND dialog = Create();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"created Model"}));
  EXPECT_EQ(journal.messages.front(), WM_INITDIALOG);  // nothing reaches it before
  EXPECT_EQ(journal.init_param, 42);
  EXPECT_EQ(GetWindowLongPtr(dialog, GWLP_USERDATA), 42);
  EXPECT_FALSE(dialog->IsVisible());
  // The static is no tab stop: the edit gets the focus, its text selected.
  HWND edit = GetDlgItem(dialog, kEdit);
  EXPECT_EQ(dialog->Focus(), edit);
  EXPECT_EQ(edit->Selection(), (TextSelection{0, 4}));
  // Controls in template order, through GetWindow as through Children().
  std::vector<int> ids;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    ids.push_back(GetDlgCtrlID(child));
  }
  EXPECT_EQ(ids, (std::vector<int>{kLabel, kEdit, kCombo, kButton}));

  journal.init_result = FALSE;  // the procedure sets the focus itself
  HWND second = Create();
  EXPECT_EQ(second->Focus(), nullptr);
}

TEST_F(WindowModel, TheProcedureSeesEveryMessageAndDefWindowProcGivesTheClassBehaviour) {
  HWND dialog = Create();
  HWND edit = GetDlgItem(dialog, kEdit);
  HWND combo = GetDlgItem(dialog, kCombo);
  journal.commands.clear();

  // A program's change of an edit notifies; one of a combo box does not.
  SetWindowText(edit, "12");
  SetWindowText(combo, "34");
  EXPECT_EQ(journal.commands, (std::vector<std::pair<int, int>>{{kEdit, EN_CHANGE}}));
  // The user's typing into the combo box does (once the dialog is shown).
  EXPECT_FALSE(UserTypeChar(combo, "5"));
  ShowWindow(dialog, SW_SHOW);
  ASSERT_TRUE(UserTypeChar(combo, "5"));
  EXPECT_EQ(journal.commands.back(), std::make_pair(kCombo, static_cast<int>(CBN_EDITCHANGE)));
  // The dialog's caption goes through the procedure to the class behaviour.
  SetWindowText(dialog, "New caption");
  EXPECT_EQ(dialog->Text(), "New caption");

  // A control given a procedure of its own: it sees the message first and
  // passes it on.
  const LONG_PTR before =
      SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Recorder));
  EXPECT_EQ(before, 0);
  journal.messages.clear();
  SetWindowText(edit, "x");
  EXPECT_EQ(journal.messages.front(), WM_SETTEXT);
  EXPECT_EQ(edit->Text(), "x");
}

TEST_F(WindowModel, AMessageWithNoMeaningInTheModelStopsADebugBuild) {
  HWND edit = GetDlgItem(Create(), kEdit);
  constexpr UINT kLimitText = 0x00C5;  // EM_LIMITTEXT: not modelled
  EXPECT_DEBUG_DEATH(SendMessage(edit, kLimitText, 3), "0x00C5 has no meaning in the model");
}

TEST_F(WindowModel, DestructionToldWhileValidThenLastMessagesInTemplateOrder) {
  HWND dialog = Create();
  std::vector<HWND> order;
  for (HWND child : dialog->Children()) {
    SetWindowLongPtr(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Recorder));
    order.push_back(child);
  }
  order.push_back(dialog);
  HWND edit = GetDlgItem(dialog, kEdit);

  EXPECT_EQ(DestroyWindow(edit), FALSE);  // a control goes with its dialog only
  ASSERT_EQ(DestroyWindow(dialog), TRUE);
  EXPECT_EQ(log.lines.back(), "destroyed, still a window: yes");
  EXPECT_EQ(journal.destroyed, order);
  EXPECT_EQ(IsWindow(dialog), FALSE);
  EXPECT_EQ(IsWindow(edit), FALSE);
  EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH), 0);
  EXPECT_EQ(DestroyWindow(dialog), FALSE);
}

TEST_F(WindowModel, ModalRunEndsWithEndDialog) {
  HWND dialog = Create(DialogRun::kModal);
  EXPECT_TRUE(dialog->InModalRun());
  EXPECT_FALSE(Create()->InModalRun());
  ASSERT_EQ(EndDialog(dialog, 7), TRUE);
  EXPECT_FALSE(dialog->InModalRun());
  EXPECT_EQ(log.lines.back(), "ended 7");
  EXPECT_THROW(RunModalLoop(dialog), std::logic_error);  // no host installed
}

TEST_F(WindowModel, SystemMenuHandleLivesWithItsWindow) {
  HWND dialog = Create();
  HMENU menu = GetSystemMenu(dialog, FALSE);
  ASSERT_NE(menu, nullptr);
  const int standard = GetMenuItemCount(menu);
  ASSERT_EQ(AppendMenu(menu, MF_STRING, 0x20, "&Extra"), TRUE);
  EXPECT_EQ(GetMenuItemCount(menu), standard + 1);
  EXPECT_EQ(GetMenuItemID(menu, standard), 0x20U);
  EXPECT_EQ(GetMenuItemID(menu, standard + 1), static_cast<UINT>(-1));
  EXPECT_EQ(GetSystemMenu(dialog, TRUE), nullptr);  // back to the standard entries
  EXPECT_EQ(GetMenuItemCount(menu), standard);
  DestroyWindow(dialog);
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  EXPECT_EQ(AppendMenu(menu, MF_STRING, 0x30, "x"), FALSE);
  // A dialog without WS_SYSMENU has none.
  DialogTemplate plain = Template();
  plain.style &= ~WS_SYSMENU;
  EXPECT_EQ(GetSystemMenu(CreateDialogIndirectParam(plain, nullptr, nullptr, 0), FALSE), nullptr);
}

TEST_F(WindowModel, PaintingBetweenBeginAndEndBecomesTheLastPaint) {
  HWND dialog = Create();
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog, &paint);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(paint.hdc, dc);
  DrawIcon(dc, 3, 4, nullptr);
  EXPECT_TRUE(dialog->LastPaint().icons.empty());  // not before EndPaint
  ASSERT_EQ(EndPaint(dialog, &paint), TRUE);
  EXPECT_EQ(dialog->LastPaint().icons, (std::vector<DrawIconCall>{{3, 4, nullptr}}));
  EXPECT_EQ(log.lines.back(), "painted 1");
  EXPECT_EQ(EndPaint(dialog, &paint), FALSE);  // that painting is over
}

TEST(ModelStateTest, EachStateStartsEmptyAndPutsTheOneBeforeBack) {
  EXPECT_EQ(ModelState::Current(), nullptr);
  EXPECT_THROW(CreateDialogIndirectParam(Template(), nullptr, nullptr, 0), std::logic_error);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetModalHost(), nullptr);

  ModelState outer;
  InstallResources(std::make_shared<ResourceSet>());
  HWND dialog = CreateDialogIndirectParam(Template(), nullptr, nullptr, 0);
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), dialog);
  {
    ModelState inner;
    EXPECT_EQ(ModelState::Current(), &inner);
    EXPECT_EQ(IsWindow(dialog), FALSE);  // the outer state's windows are not here
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(Resources().FindDialog(500), nullptr);
  }
  EXPECT_EQ(ModelState::Current(), &outer);
  EXPECT_EQ(IsWindow(dialog), TRUE);
  EXPECT_EQ(GetActiveWindow(), dialog);
}

}  // namespace
