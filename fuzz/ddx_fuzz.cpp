// The integer binding's reading of an edit's text, run headless on a dialog
// with one edit, against a reference built on the C library's strtol:
// the first 31 bytes; spaces and tabs skipped and the next character
// remembered; base 10 with white space and one sign, clamped to 32 bits;
// rejected when the value is 0 and the remembered character is not '0', or
// when anything but spaces and tabs follows the number. A rejection shows one
// message box, keeps the field, and leaves the focus on the edit with its
// whole text selected.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/afxwin.h"
#include "platform/headless.h"

namespace {

using namespace platform;  // NOLINT: the framework's vocabulary

constexpr UINT kDialogId = 100;
constexpr int kEditId = 1001;
constexpr std::size_t kMaxText = 300;
constexpr const char* kAppName = "FuzzApp";

class NumberDlg : public CDialog {
 public:
  NumberDlg() : CDialog(kDialogId) {}
  std::int32_t m_nValue = 0;
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kEditId, m_nValue); }
};

std::shared_ptr<ResourceSet> Resources() {
  DialogTemplate t;
  t.id = kDialogId;
  t.caption = "Number";
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 100;
  t.cy = 40;
  t.font = {9, "Sans", 0, false, 1};
  ControlTemplate edit;
  edit.id = kEditId;
  edit.kind = ControlKind::kEdit;
  edit.style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  edit.cx = 60;
  edit.cy = 14;
  t.controls = {edit};
  auto set = std::make_shared<ResourceSet>();
  set->AddDialog(t);
  return set;
}

// What the binding should make of `text` (no NUL in it): the value, or
// nullopt for a rejection.
std::optional<std::int32_t> Reference(std::string_view text) {
  char buffer[32] = {};
  std::memcpy(buffer, text.data(), std::min(text.size(), sizeof buffer - 1));
  const char* p = buffer;
  while (*p == ' ' || *p == '\t') {
    ++p;
  }
  const char first = *p;
  char* end = nullptr;
  errno = 0;
  const long long converted = std::strtoll(p, &end, 10);
  long long clamped = converted;
  if (clamped > std::numeric_limits<std::int32_t>::max()) {
    clamped = std::numeric_limits<std::int32_t>::max();
  }
  if (clamped < std::numeric_limits<std::int32_t>::min()) {
    clamped = std::numeric_limits<std::int32_t>::min();
  }
  if (clamped == 0 && first != '0') {
    return std::nullopt;
  }
  while (*end == ' ' || *end == '\t') {
    ++end;
  }
  if (*end != '\0') {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(clamped);
}

struct World {
  AfxState state;  // first made, last gone
  CWinApp app{kAppName};
  HeadlessHost host;
  NumberDlg dialog;
  World() {
    InstallResources(Resources());
    fuzz::Check(dialog.Create() != FALSE, "the dialog opens");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One dialog for the whole run; kept alive past exit on purpose.
  static World* world = new World();
  std::string_view input(reinterpret_cast<const char*>(data), std::min(size, kMaxText));
  // An edit's text ends at a NUL.
  input = input.substr(0, input.find('\0'));
  const std::string text(input);

  NumberDlg& dlg = world->dialog;
  HeadlessHost& host = world->host;
  const std::optional<std::int32_t> want = Reference(text);
  const std::int32_t before = want && *want == 12345 ? 54321 : 12345;
  dlg.m_nValue = before;
  SetWindowText(GetDlgItem(dlg.m_hWnd, kEditId), text);
  host.ClearMessageBoxes();
  if (host.PendingAnswers() == 0) {
    host.QueueAnswer(IDOK);
  }

  const bool ok = dlg.UpdateData(true);

  User user(dlg);
  const std::string detail = "text \"" + fuzz::Escaped(text) + "\"";
  fuzz::Check(user.Text(kEditId) == text, "reading leaves the edit's text alone", detail);
  if (want) {
    fuzz::Check(ok, "an integer text is accepted", detail + ", want " + std::to_string(*want));
    fuzz::Check(
        dlg.m_nValue == *want, "the field gets the reference value",
        detail + ": got " + std::to_string(dlg.m_nValue) + ", want " + std::to_string(*want));
    fuzz::Check(host.MessageBoxes().empty(), "no message box on acceptance", detail);
  } else {
    fuzz::Check(!ok, "a text the reference rejects is rejected",
                detail + ", field became " + std::to_string(dlg.m_nValue));
    fuzz::Check(dlg.m_nValue == before, "a rejection keeps the field", detail);
    fuzz::Check(host.MessageBoxes().size() == 1, "a rejection shows one message box", detail);
    const MessageBoxRecord& box = host.MessageBoxes()[0];
    fuzz::Check(box.text == kParseIntPrompt && box.caption == kAppName &&
                    box.type == (MB_OK | MB_ICONEXCLAMATION),
                "the rejection's message box", detail);
    fuzz::Check(user.FocusId() == kEditId, "a rejection puts the focus on the edit", detail);
    const TextSelection sel = user.Selection(kEditId);
    fuzz::Check(sel.start == 0 && sel.end == static_cast<int>(text.size()),
                "a rejection selects the whole text", detail);
  }
  return 0;
}
