// Message tables: each class that handles messages has one static table of
// entries, each binding one message (or one notification code from one
// control, or one command) to one member function, and a link to its base
// class's table. Dispatch looks in the most derived table first, then along
// the base chain; a message no table handles goes to default handling.
//
// A class declares its table in its body and defines it beside its members
// (keep clang-format off around the table so the entries stay indented):
//
//   class CMyDlg : public CDialog {
//     ...
//     void OnCalc();
//     void OnChangeSeconds();
//     void OnSysCommand(UINT id, LPARAM lparam);
//     void OnPaint();
//     HCURSOR OnQueryDragIcon();
//     DECLARE_MESSAGE_MAP()
//   };
//
//   // clang-format off
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//     ON_WM_SYSCOMMAND()
//     ON_WM_PAINT()
//     ON_WM_QUERYDRAGICON()
//     ON_BN_CLICKED(IDC_CALC, &CMyDlg::OnCalc)
//     ON_EN_CHANGE(IDC_SECONDS, &CMyDlg::OnChangeSeconds)
//   END_MESSAGE_MAP()
//   // clang-format on
//
// The entry makers check the handler's signature at compile time: a command
// or notification handler is `void ()` of the class or one of its bases,
// ON_WM_SYSCOMMAND binds `void OnSysCommand(UINT, LPARAM)`, ON_WM_PAINT
// `void OnPaint()`, ON_WM_QUERYDRAGICON `HCURSOR OnQueryDragIcon()`.
#pragma once

#include <type_traits>

#include "platform/types.h"

namespace platform {

class CCmdTarget;

// One table entry. The entry with a null `handler` ends a table.
struct MessageMapEntry {
  UINT message = 0;  // WM_COMMAND for commands and control notifications
  WORD code = 0;     // WM_COMMAND: the notification code (CN_COMMAND = BN_CLICKED = 0)
  WORD id = 0;       // WM_COMMAND: the control or command identifier
  // Calls the bound member function on the target, which is an object of the
  // table's class; returns the message's result.
  LRESULT (*handler)(CCmdTarget& target, WPARAM wparam, LPARAM lparam) = nullptr;
};

// A class's table and the way to its base class's table (nullptr at the root).
struct MessageMap {
  const MessageMap* (*base)() = nullptr;
  const MessageMapEntry* entries = nullptr;
};

// The root of every class with a message table (windows and the application).
class CCmdTarget {
 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  virtual ~CCmdTarget() = default;

  // The entry for `message` in this object's table chain, most derived class
  // first; for WM_COMMAND the entry must also match `code` and `id`. nullptr
  // when no table has one.
  [[nodiscard]] const MessageMapEntry* FindMessageEntry(UINT message, WORD code = 0,
                                                        WORD id = 0) const;

  // Routes a command (code CN_COMMAND) or a control notification through the
  // table chain and runs the handler found. TRUE when one ran.
  virtual BOOL OnCmdMsg(WORD id, WORD code, LPARAM control);

  // The most derived class's table (DECLARE_MESSAGE_MAP overrides it).
  [[nodiscard]] virtual const MessageMap* GetMessageMap() const;

 protected:
  // This class's own table: empty, the end of every chain.
  static const MessageMap* GetThisMessageMap();
};

namespace detail {

template <class F>
struct MemberFunction;
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...)> {
  using Class = C;
  using Signature = R(A...);
};

template <class T, auto F, class Signature>
constexpr void CheckHandler() {
  using Traits = MemberFunction<decltype(F)>;
  static_assert(std::is_base_of_v<typename Traits::Class, T>,
                "the handler must be a member of the class or of one of its bases");
  static_assert(std::is_same_v<typename Traits::Signature, Signature>,
                "the handler has the wrong signature for this entry");
}

template <class T, auto F>
LRESULT InvokeVoid(CCmdTarget& target, WPARAM /*wparam*/, LPARAM /*lparam*/) {
  (static_cast<T&>(target).*F)();
  return 0;
}

template <class T, auto F>
LRESULT InvokeSysCommand(CCmdTarget& target, WPARAM wparam, LPARAM lparam) {
  (static_cast<T&>(target).*F)(static_cast<UINT>(wparam), lparam);
  return 0;
}

template <class T, auto F>
LRESULT InvokeQueryDragIcon(CCmdTarget& target, WPARAM /*wparam*/, LPARAM /*lparam*/) {
  return reinterpret_cast<LRESULT>((static_cast<T&>(target).*F)());
}

}  // namespace detail

// A command or control-notification entry: `code` from control (or command)
// `id` runs `F`, a `void ()` member function.
template <class T, auto F>
constexpr MessageMapEntry CommandEntry(WORD code, int id) {
  detail::CheckHandler<T, F, void()>();
  return {WM_COMMAND, code, static_cast<WORD>(id), &detail::InvokeVoid<T, F>};
}

template <class T, auto F>
constexpr MessageMapEntry SysCommandEntry() {
  detail::CheckHandler<T, F, void(UINT, LPARAM)>();
  return {WM_SYSCOMMAND, 0, 0, &detail::InvokeSysCommand<T, F>};
}

template <class T, auto F>
constexpr MessageMapEntry PaintEntry() {
  detail::CheckHandler<T, F, void()>();
  return {WM_PAINT, 0, 0, &detail::InvokeVoid<T, F>};
}

template <class T, auto F>
constexpr MessageMapEntry QueryDragIconEntry() {
  detail::CheckHandler<T, F, HCURSOR()>();
  return {WM_QUERYDRAGICON, 0, 0, &detail::InvokeQueryDragIcon<T, F>};
}

}  // namespace platform

// clang-format off

// In the class body. Ends with public access: what follows it in the class
// says its own access.
#define DECLARE_MESSAGE_MAP()                                                    \
 protected:                                                                      \
  static const ::platform::MessageMap* GetThisMessageMap();                      \
                                                                                 \
 public:                                                                         \
  [[nodiscard]] const ::platform::MessageMap* GetMessageMap() const override;

// Beside the class's members, with its direct base class; the entries follow,
// then END_MESSAGE_MAP().
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
  const ::platform::MessageMap* theClass::GetMessageMap() const {                \
    return GetThisMessageMap();                                                  \
  }                                                                              \
  const ::platform::MessageMap* theClass::GetThisMessageMap() {                  \
    using ThisClass = theClass;                                                  \
    using TheBaseClass = baseClass;                                              \
    static_cast<void>(sizeof(ThisClass));                                        \
    static constexpr ::platform::MessageMapEntry kMessageEntries[] = {

#define END_MESSAGE_MAP()                                                        \
      ::platform::MessageMapEntry{}};                                            \
    static constexpr ::platform::MessageMap kMessageMap{                         \
        &TheBaseClass::GetThisMessageMap, kMessageEntries};                      \
    return &kMessageMap;                                                         \
  }

// The entries. `memberFxn` is written &Class::Function.
#define ON_COMMAND(id, memberFxn)                                                \
  ::platform::CommandEntry<ThisClass, memberFxn>(::platform::CN_COMMAND, id),
#define ON_CONTROL(code, id, memberFxn)                                          \
  ::platform::CommandEntry<ThisClass, memberFxn>(code, id),
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(::platform::BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(::platform::EN_CHANGE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(::platform::CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(::platform::CBN_EDITCHANGE, id, memberFxn)
#define ON_WM_SYSCOMMAND()                                                       \
  ::platform::SysCommandEntry<ThisClass, &ThisClass::OnSysCommand>(),
#define ON_WM_PAINT() ::platform::PaintEntry<ThisClass, &ThisClass::OnPaint>(),
#define ON_WM_QUERYDRAGICON()                                                    \
  ::platform::QueryDragIconEntry<ThisClass, &ThisClass::OnQueryDragIcon>(),

// clang-format on
