// Data exchange: the framework's exceptions and message texts, the state of
// one exchange (CDataExchange) and the bindings (DDX_*) a dialog's
// DoDataExchange lists; CWnd::UpdateData runs them.
#pragma once

#include <cstdint>
#include <exception>
#include <string_view>

#include "platform/cstring.h"
#include "platform/types.h"

namespace platform {

class CWnd;

// ---- Framework exceptions --------------------------------------------------
// UpdateData catches these; any other exception passes through it (after the
// notification lockout has been restored).

class CException : public std::exception {
 public:
  [[nodiscard]] const char* what() const noexcept override { return "framework exception"; }
};
// A validation failure whose message the user has already seen.
class CUserException : public CException {
 public:
  [[nodiscard]] const char* what() const noexcept override { return "validation failed"; }
};
// An operation the framework cannot carry out, such as a binding to a
// control the dialog does not have.
class CNotSupportedException : public CException {
 public:
  [[nodiscard]] const char* what() const noexcept override { return "not supported"; }
};

// The framework's own message texts, code page 932.
// "整数を入力してください。"
inline constexpr std::string_view kParseIntPrompt =
    "\x90\xae\x90\x94\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2"
    "\x81\x42";
// "サポートされていない操作を実行しようとしました。"
inline constexpr std::string_view kNotSupportedPrompt =
    "\x83\x54\x83\x7c\x81\x5b\x83\x67\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x91\x80"
    "\x8d\xec\x82\xf0\x8e\xc0\x8d\x73\x82\xb5\x82\xe6\x82\xa4\x82\xc6\x82\xb5\x82\xdc\x82\xb5"
    "\x82\xbd\x81\x42";
// "メモリが不足しています。"
inline constexpr std::string_view kOutOfMemoryPrompt =
    "\x83\x81\x83\x82\x83\x8a\x82\xaa\x95\x73\x91\xab\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7"
    "\x81\x42";

// ---- Data exchange ---------------------------------------------------------

// The state of one UpdateData: the direction, the dialog, and the last
// control prepared (where a failure puts the focus).
class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, bool save_and_validate)
      : m_bSaveAndValidate(save_and_validate), m_pDlgWnd(dialog) {}

  bool m_bSaveAndValidate;  // true: reading (controls into fields)
  CWnd* m_pDlgWnd;
  HWND m_hWndLastControl = nullptr;
  bool m_bEditLastControl = false;

  // The dialog's control `id`; throws CNotSupportedException when missing.
  HWND PrepareCtrl(int id);
  // The same, for a control whose text is read: a failure selects its text.
  HWND PrepareEditCtrl(int id);
  // Stops the exchange after a rejected text: when reading, the focus goes to
  // the last prepared control and, for an edit binding, its whole text is
  // selected (EM_SETSEL 0, -1). Throws CUserException.
  [[noreturn]] void Fail();
};

// Binds `control` (a member such as a CComboBox) to the dialog's control
// `id`: the first exchange, in either direction, attaches it; later ones do
// nothing.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// A 32-bit signed integer in an edit. Writing: "%d" by compare-before-set.
// Reading: the first 31 bytes of the text; spaces and tabs skipped; the first
// character that follows remembered; then base 10 with further white space
// and one sign allowed, clamped to the 32-bit range; rejected when the value
// is 0 and the remembered character is not '0', or when anything but spaces
// and tabs follows the number. A rejection shows "整数を入力してください。"
// (MB_OK | MB_ICONEXCLAMATION, the application title as caption) and stops
// the exchange (Fail).
//
// One overload serves both the "%d" and the "%ld" bindings of the 8-bit
// original: there `long` held 32 bits, on Linux it holds 64, so the 32-bit
// field type is spelled std::int32_t and both forms behave identically.
void DDX_Text(CDataExchange* dx, int id, std::int32_t& value);
// A text. Writing: compare-before-set. Reading: the whole text. Never fails.
void DDX_Text(CDataExchange* dx, int id, CString& value);
// A check box. Writing: a value outside 0..2 is first replaced by 0 (the
// field changes), then BM_SETCHECK. Reading: BM_GETCHECK. Never fails.
void DDX_Check(CDataExchange* dx, int id, int& value);

// The compare-before-set rule of data exchange: for a text shorter than 256
// bytes identical to the control's, the control is left untouched (no
// WM_SETTEXT, no change notification); otherwise the text is set.
void AfxSetWindowText(HWND control, std::string_view text);

// The window whose data exchange is running (its control notifications are
// being discarded); nullptr when none.
HWND AfxLockoutNotifyWindow();

// Marks `window` as exchanging for the object's lifetime and puts the
// previous mark back on every way out, so exchanges nest (UpdateData).
class AfxNotifyLockout {
 public:
  explicit AfxNotifyLockout(HWND window);
  AfxNotifyLockout(const AfxNotifyLockout&) = delete;
  AfxNotifyLockout& operator=(const AfxNotifyLockout&) = delete;
  ~AfxNotifyLockout();

 private:
  HWND previous_;
};

}  // namespace platform
