// Data exchange: the notification lockout and the DDX bindings.
#include "platform/ddx.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <string>

#include "afx_data.h"
#include "platform/afx_state.h"
#include "platform/app.h"
#include "platform/win32.h"
#include "platform/wnd.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The reading rule of an integer binding over the (NUL-terminated) text.
std::optional<std::int32_t> ScanInt(const char* text) {
  // Blanks may stand on both sides of the number: " -12 " gives -12, while "12x", an empty text
  // and a lone sign are refused.
  const char* p = text;
  while (IsBlank(*p)) {
    ++p;
  }
  const char first = *p;
  // Base-10 conversion as strtol does it, clamped to 32 bits.
  const char* q = p;
  while (IsSpace(*q)) {
    ++q;
  }
  bool negative = false;
  if (*q == '+' || *q == '-') {
    negative = *q == '-';
    ++q;
  }
  std::int64_t magnitude = 0;
  const char* end = p;  // no digits: nothing converted
  if (IsDigit(*q)) {
    // The cap keeps the sum from overflowing 64 bits however many digits follow. "99999999999"
    // stops at 2147483648, which the clamp below makes 2147483647; with a minus sign it gives
    // -2147483648.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;  // saturates beyond 32 bits
    while (IsDigit(*q)) {
      magnitude = std::min(magnitude * 10 + (*q - '0'), kLimit);
      ++q;
    }
    end = q;
  }
  const std::int64_t value = std::clamp<std::int64_t>(negative ? -magnitude : magnitude,
                                                      std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max());
  // Zero is also what unconverted text yields, so it counts only if the first character after the
  // blanks is '0': "0" and "00" pass, "abc" and "-0" don't.
  if (value == 0 && first != '0') {
    return std::nullopt;
  }
  while (IsBlank(*end)) {
    ++end;
  }
  if (*end != '\0') {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

// Remembers the window locked before, so that an exchange started within another gives the lock
// back to the outer one when it ends.
AfxNotifyLockout::AfxNotifyLockout(HWND window) : previous_(AfxState::Require().lockout_window) {
  AfxState::Require().lockout_window = window;
}

AfxNotifyLockout::~AfxNotifyLockout() {
  if (AfxState* state = AfxState::Current()) {
    state->Data().lockout_window = previous_;
  }
}

HWND AfxLockoutNotifyWindow() {
  AfxState* state = AfxState::Current();
  return state != nullptr ? state->Data().lockout_window : nullptr;
}

// The control is recorded for Fail, and the edit flag is reset so that the mark of an earlier edit
// control doesn't stick to this one.
HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = m_pDlgWnd != nullptr ? GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
  if (control == nullptr) {
    throw CNotSupportedException();
  }
  m_hWndLastControl = control;
  m_bEditLastControl = false;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  // Set after PrepareCtrl, which clears it.
  m_bEditLastControl = true;
  return control;
}

// Never returns: the exception leaves the binding before it stores a value, and CWnd::UpdateData
// turns it into false without a message. The caller must have told the user first.
void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_hWndLastControl != nullptr) {
    // Back to the offending control, its text selected.
    SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) {
      SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
  }
  throw CUserException();
}

void AfxSetWindowText(HWND control, std::string_view text) {
  // Unchanged text isn't written again, which spares the control a needless update; text of 256
  // bytes or more is written without comparing.
  if (text.size() < 256 && GetWindowTextString(control) == text) {
    return;
  }
  SetWindowText(control, text);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // The exchange may run many times but the control is attached once; later runs, in either
  // direction, stop here.
  if (control.m_hWnd != nullptr) {
    return;
  }
  HWND window = dx->PrepareCtrl(id);
  if (control.SubclassWindow(window) == FALSE) {
    throw CNotSupportedException();
  }
}

void DDX_Text(CDataExchange* dx, int id, std::int32_t& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    char text[32];  // the first 31 bytes are judged
    GetWindowText(control, text, static_cast<int>(sizeof text));
    const std::optional<std::int32_t> read = ScanInt(text);
    if (!read) {
      AfxMessageBox(kParseIntPrompt);
      dx->Fail();
    }
    value = *read;
  } else {
    CString text;
    text.Format("%d", value);
    AfxSetWindowText(control, text);
  }
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = GetWindowTextString(control);
  } else {
    AfxSetWindowText(control, value);
  }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(SendMessage(control, BM_GETCHECK));
  } else {
    // A value outside 0 to 2 is reset in the caller's variable too, not just in the control: 5
    // becomes 0.
    if (value < 0 || value > 2) {
      value = 0;
    }
    SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value));
  }
}

}  // namespace platform
