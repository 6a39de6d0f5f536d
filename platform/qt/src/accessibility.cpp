/*
 * Gives screen readers the view's dialogs, controls and message boxes through Qt's accessibility
 * framework. DescribeDialog hangs an info object on a dialog's window and its controls, filled
 * from the template's accessible texts. When Qt asks about a widget, the factory InterfaceFor
 * picks an interface class for it, which reads that info and the widget's present state at the
 * time of the question. Events take another path: FilterEvent drops those QuietText silences,
 * redirects the focus of an open combo list to its item, and passes the rest on.
 * InstallAccessibility must have run for either path to work.
 */
#include "accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <vector>

#include "caption_bar.h"
#include "platform/accessible_names.h"
#include "platform/qt/qt_text.h"
#include "platform/window.h"
#include "widgets.h"

namespace platform::qt::detail {

namespace {

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// InfoOf finds an info by this object name and casts without a check, so no other direct child of
// a described widget may bear it.
const char* const kInfoName = "vellumbrix-accessible";

// What a widget of the view is to a reader, kept as a child object of the
// widget (so it goes with it).
class AccessibleInfo : public QObject {
 public:
  // The widget becomes the parent and deletes the info with itself; nothing else needs to free it.
  explicit AccessibleInfo(QWidget* widget) : QObject(widget) {
    setObjectName(QLatin1String(kInfoName));
  }

  QString name;  // empty: the widget's own text names it
  QString description;
  // The QPointers turn null when a widget is deleted, so a reader's late question finds a null
  // entry and not a dangling pointer.
  QList<QPointer<QWidget>> labels;     // a field's labels, in reading order
  QList<QPointer<QWidget>> label_for;  // what a static text labels
  QList<QPointer<QWidget>> children;   // a dialog's controls in template order
  bool focusable = false;
  bool access_keys = true;  // its text marks access keys with '&'
};

// Returns null for a null object or a widget that was not described; callers must handle both. The
// search stops at direct children because a dialog's controls carry infos of their own, which a
// deep search could return for the dialog.
AccessibleInfo* InfoOf(const QObject* object) {
  if (object == nullptr) {
    return nullptr;
  }
  return static_cast<AccessibleInfo*>(
      object->findChild<QObject*>(QLatin1String(kInfoName), Qt::FindDirectChildrenOnly));
}

// Drops each marker and keeps the character after it as it stands, so a doubled '&' leaves one:
// "&Save && Exit" becomes "Save & Exit". A lone '&' at the end disappears.
QString WithoutMarkers(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size()) {
        out += text[++i];
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

// A control of a dialog: its name and description from its info, its labels
// as relations, the focus it can take.
class ControlInterface : public QAccessibleWidget {
 public:
  ControlInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

  [[nodiscard]] QString text(QAccessible::Text t) const override {
    const AccessibleInfo* info = InfoOf(widget());
    switch (t) {
      case QAccessible::Name:
        // A name from the template wins; without one the subclass's OwnName speaks, which reads
        // the widget's text as it is now.
        return info != nullptr && !info->name.isEmpty() ? info->name : OwnName();
      case QAccessible::Description:
        return info != nullptr ? info->description : QString();
      case QAccessible::Value:
        return Value();
      case QAccessible::Accelerator:
        return {};  // access keys are the model's, and no Qt shortcut has them
      default:
        return QAccessibleWidget::text(t);
    }
  }

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const AccessibleInfo* info = InfoOf(widget());
    // Overrides what Qt worked out from the widget: focusability follows the kind of the model's
    // control. A widget without an info counts as not focusable.
    s.focusable = info != nullptr && info->focusable;
    return s;
  }

  // `match` is a mask of the wanted relations. Qt's own relations come first, then the ones from
  // the info. The relation in a pair says what the other widget is to this one: Label for a widget
  // that names it, Labelled for one it names.
  [[nodiscard]] Relations relations(QAccessible::Relation match) const override {
    Relations result = QAccessibleWidget::relations(match);
    const AccessibleInfo* info = InfoOf(widget());
    if (info == nullptr) {
      return result;
    }
    const auto add = [&](const QList<QPointer<QWidget>>& widgets, QAccessible::Relation relation) {
      if (!(match & relation)) {
        return;
      }
      for (const QPointer<QWidget>& w : widgets) {
        // Skips widgets deleted since the dialog was described and those hidden themselves.
        // isHidden does not count a control as hidden merely because its dialog is not on the
        // screen.
        if (w == nullptr || w->isHidden()) {
          continue;
        }
        if (QAccessibleInterface* other = QAccessible::queryAccessibleInterface(w)) {
          result.append({other, relation});
        }
      }
    };
    add(info->labels, QAccessible::Label);
    add(info->label_for, QAccessible::Labelled);
    return result;
  }

 protected:
  [[nodiscard]] virtual QString OwnName() const { return {}; }
  [[nodiscard]] virtual QString Value() const { return {}; }
};

// A dialog: its controls in template order, the hidden ones left out.
class WindowInterface : public QAccessibleWidget {
 public:
  explicit WindowInterface(QWidget* window) : QAccessibleWidget(window, QAccessible::Dialog) {}

  // childCount, child and indexOfChild all go by Shown, so that they agree on the numbering.
  // Without an info they fall back together to Qt's own order.
  [[nodiscard]] int childCount() const override {
    const AccessibleInfo* info = InfoOf(widget());
    return info != nullptr ? static_cast<int>(Shown(*info).size())
                           : QAccessibleWidget::childCount();
  }
  [[nodiscard]] QAccessibleInterface* child(int index) const override {
    const AccessibleInfo* info = InfoOf(widget());
    if (info == nullptr) {
      return QAccessibleWidget::child(index);
    }
    const QList<QWidget*> shown = Shown(*info);
    // The index counts shown controls, not template positions: with three controls and the second
    // hidden, index 1 is the third and index 2 gives null.
    return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index])
                                              : nullptr;
  }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
    const AccessibleInfo* info = InfoOf(widget());
    if (info == nullptr) {
      return QAccessibleWidget::indexOfChild(child);
    }
    // A hidden control, or an object that is not a control of this dialog, gives -1.
    return child != nullptr ? static_cast<int>(Shown(*info).indexOf(child->object())) : -1;
  }

 private:
  // Built afresh at each call, since controls can be hidden or shown between two questions; an
  // index is therefore good only until the next such change.
  static QList<QWidget*> Shown(const AccessibleInfo& info) {
    QList<QWidget*> shown;
    for (const QPointer<QWidget>& w : info.children) {
      if (w != nullptr && !w->isHidden()) {
        shown.append(w);
      }
    }
    return shown;
  }
};

// A message box, an alert named by its caption: its parts as Qt has them,
// less the caption the view draws (the window's title is already the
// alert's name, and its close box is Escape's).
class MessageBoxInterface : public QAccessibleWidget {
 public:
  explicit MessageBoxInterface(QWidget* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}

  [[nodiscard]] int childCount() const override { return static_cast<int>(Parts().size()); }
  [[nodiscard]] QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> parts = Parts();
    return index >= 0 && index < parts.size() ? QAccessible::queryAccessibleInterface(parts[index])
                                              : nullptr;
  }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr ? static_cast<int>(Parts().indexOf(child->object())) : -1;
  }

 private:
  // Child objects that are not widgets, such as layouts, and child widgets that are windows of
  // their own are left out along with the caption. The three methods above share this list, so
  // their indexes match.
  [[nodiscard]] QList<QWidget*> Parts() const {
    QList<QWidget*> parts;
    for (QObject* object : widget()->children()) {
      auto* part = qobject_cast<QWidget*>(object);
      if (part != nullptr && !part->isWindow() && dynamic_cast<CaptionBar*>(part) == nullptr) {
        parts.append(part);
      }
    }
    return parts;
  }
};

// An edit or a combo box's field. What the reader asks of its text is
// answered; what it would change (caret, selection) is the model's, so it
// changes nothing.
class FieldInterface : public ControlInterface, public QAccessibleTextInterface {
 public:
  explicit FieldInterface(TextField* field) : ControlInterface(field, QAccessible::EditableText) {}

  // The cast to the text base must come before the conversion to void*: with two base classes the
  // text part lies at another address than the object, and the caller casts the pointer straight
  // back to QAccessibleTextInterface.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) {
      return static_cast<QAccessibleTextInterface*>(this);
    }
    return ControlInterface::interface_cast(t);
  }

  // The text(int, int) below hides the inherited overload of the same name, so this one is
  // declared here again and handed on.
  [[nodiscard]] QString text(QAccessible::Text t) const override {
    return ControlInterface::text(t);
  }

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State s = ControlInterface::state();
    s.editable = !Line()->isReadOnly();
    s.readOnly = Line()->isReadOnly();
    s.selectableText = true;
    // Any echo mode but Normal counts as a password, the same test by which Shown chooses the
    // masked text.
    s.passwordEdit = Line()->echoMode() != QLineEdit::Normal;
    return s;
  }

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override {
    *start = 0;
    *end = 0;
    // A line edit has at most one selection, number 0; another index or no selection leaves 0 and
    // 0. The end is exclusive: three characters selected from position 2 give 2 and 5.
    if (index == 0 && Line()->hasSelectedText()) {
      *start = Line()->selectionStart();
      *end = *start + static_cast<int>(Line()->selectedText().size());
    }
  }
  [[nodiscard]] int selectionCount() const override { return Line()->hasSelectedText() ? 1 : 0; }
  void addSelection(int /*start*/, int /*end*/) override {}
  void removeSelection(int /*index*/) override {}
  void setSelection(int /*index*/, int /*start*/, int /*end*/) override {}
  [[nodiscard]] int cursorPosition() const override { return Line()->cursorPosition(); }
  void setCursorPosition(int /*position*/) override {}
  // `end` is exclusive: 2 and 5 give the three characters at 2, 3 and 4. It reads from Shown, so a
  // password's text does not get out this way.
  [[nodiscard]] QString text(int start, int end) const override {
    return Shown().mid(start, end - start);
  }
  [[nodiscard]] int characterCount() const override { return static_cast<int>(Shown().size()); }
  // No geometry is offered for characters: an empty rectangle here, and -1 for the offset at a
  // point.
  [[nodiscard]] QRect characterRect(int /*offset*/) const override { return {}; }
  [[nodiscard]] int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
  void scrollToSubstring(int /*start*/, int /*end*/) override {}
  // Reports an empty run at `offset` without attributes.
  [[nodiscard]] QString attributes(int offset, int* start, int* end) const override {
    *start = offset;
    *end = offset;
    return {};
  }

 protected:
  [[nodiscard]] QString Value() const override { return Shown(); }

 private:
  [[nodiscard]] QLineEdit* Line() const { return static_cast<QLineEdit*>(widget()); }
  // A password edit shows its masking characters, not its text.
  [[nodiscard]] QString Shown() const {
    // For a masked field displayText gives what is drawn on the screen. Value, characterCount and
    // text(start, end) all take their text from here, so none of them reveals the real content.
    return Line()->echoMode() == QLineEdit::Normal ? Line()->text() : Line()->displayText();
  }
};

// A drop-down combo box: named by its row, its value the field's text; its
// children the list and the field, as Qt has them.
class ComboInterface : public ControlInterface {
 public:
  explicit ComboInterface(ComboBox* box) : ControlInterface(box, QAccessible::ComboBox) {}

  // Child 0 is the list and child 1 the field; child and indexOfChild must keep the same
  // numbering.
  [[nodiscard]] int childCount() const override { return 2; }
  [[nodiscard]] QAccessibleInterface* child(int index) const override {
    if (index == 0) {
      return QAccessible::queryAccessibleInterface(Box()->List());
    }
    return index == 1 ? QAccessible::queryAccessibleInterface(Box()->Field()) : nullptr;
  }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) {
      return -1;
    }
    if (child->object() == Box()->List()) {
      return 0;
    }
    return child->object() == Box()->Field() ? 1 : -1;
  }

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State s = ControlInterface::state();
    s.expandable = true;
    s.expanded = Box()->ListVisible();
    // Derived from `expanded`, so that exactly one of the two states is set.
    s.collapsed = !s.expanded;
    s.editable = true;
    return s;
  }

 protected:
  [[nodiscard]] QString Value() const override { return Box()->Field()->text(); }

 private:
  [[nodiscard]] ComboBox* Box() const { return static_cast<ComboBox*>(widget()); }
};

// A push button or a check box, named by its text.
class ButtonInterface : public ControlInterface {
 public:
  ButtonInterface(QAbstractButton* button, QAccessible::Role role)
      : ControlInterface(button, role) {}

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State s = ControlInterface::state();
    const auto* button = static_cast<const QAbstractButton*>(widget());
    s.pressed = button->isDown();
    // The role vouches for the cast to QCheckBox: InterfaceFor gives the CheckBox role to check
    // boxes alone. A partly checked box reports checkStateMixed and not checked.
    if (role() == QAccessible::CheckBox) {
      const auto* box = static_cast<const QCheckBox*>(button);
      s.checkable = true;
      s.checked = box->checkState() == Qt::Checked;
      s.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
    }
    return s;
  }

 protected:
  [[nodiscard]] QString OwnName() const override {
    return WithoutMarkers(static_cast<const QAbstractButton*>(widget())->text());
  }
};

// A static text, named by what it shows now.
class LabelInterface : public ControlInterface {
 public:
  explicit LabelInterface(StaticText* label) : ControlInterface(label, QAccessible::StaticText) {}

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State s = ControlInterface::state();
    s.readOnly = true;
    return s;
  }

 protected:
  [[nodiscard]] QString OwnName() const override {
    const QString shown = static_cast<const QLabel*>(widget())->text();
    const AccessibleInfo* info = InfoOf(widget());
    // A label with SS_NOPREFIX shows '&' as an ordinary character, so "A&B" is read as it stands;
    // otherwise, or without an info, it is read as "AB".
    return info == nullptr || info->access_keys ? WithoutMarkers(shown) : shown;
  }
};

// Qt's factory hook; Qt takes charge of the interface returned. The object's real type decides,
// whatever class name is asked for. Null leaves the object to Qt's own interfaces, as happens for
// a combo box's list.
QAccessibleInterface* InterfaceFor(const QString& /*class_name*/, QObject* object) {
  if (auto* window = dynamic_cast<DialogWindow*>(object)) {
    return new WindowInterface(window);
  }
  if (auto* box = qobject_cast<QMessageBox*>(object)) {
    return new MessageBoxInterface(box);
  }
  if (auto* box = dynamic_cast<ComboBox*>(object)) {
    return new ComboInterface(box);
  }
  if (auto* field = dynamic_cast<TextField*>(object)) {
    return new FieldInterface(field);
  }
  if (auto* button = dynamic_cast<PushButton*>(object)) {
    return new ButtonInterface(button, QAccessible::Button);
  }
  if (auto* box = dynamic_cast<CheckBox*>(object)) {
    return new ButtonInterface(box, QAccessible::CheckBox);
  }
  if (auto* label = dynamic_cast<StaticText*>(object)) {
    return new LabelInterface(label);
  }
  return nullptr;
}

// The object whose text the reader hears nothing of (QuietText); Qt's
// filter of the events is a plain function, so this is the process's.
const QObject* quiet_object = nullptr;

// Only events about text, caret, selection and value are silenced. Others from the same object,
// such as focus, still reach the reader.
bool IsQuiet(const QAccessibleEvent& event) {
  if (quiet_object == nullptr || event.object() != quiet_object) {
    return false;
  }
  switch (event.type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::ValueChanged:
      return true;
    default:
      return false;
  }
}

// The list of one of the view's combo boxes (its popup's view).
QAbstractItemView* ComboListOf(QObject* object) {
  auto* list = qobject_cast<QAbstractItemView*>(object);
  // The list sits in a popup container whose parent is the combo box, hence the two steps up. A
  // list placed anywhere else gives null.
  if (list == nullptr || list->parentWidget() == nullptr ||
      dynamic_cast<ComboBox*>(list->parentWidget()->parentWidget()) == nullptr) {
    return nullptr;
  }
  return list;
}

// Declared ahead because Forward and FilterEvent refer to each other.
void FilterEvent(QAccessibleEvent* event);

void Forward(QAccessibleEvent* event) {
  // updateAccessibility calls the installed handler, so with FilterEvent still in place this would
  // recurse without end. Taking it out for the one call lets the event reach the platform; it must
  // go back in afterwards or later events would pass unfiltered.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(&FilterEvent);
}

void FilterEvent(QAccessibleEvent* event) {
  if (IsQuiet(*event)) {
    return;
  }
  // An open list gives the keyboard focus to its highlighted item, not to
  // itself, as the platform's list does.
  if (event->type() == QAccessible::Focus && event->child() < 0) {
    QAbstractItemView* list = ComboListOf(event->object());
    // With no current item the list's own focus event goes on unchanged below.
    if (list != nullptr && list->currentIndex().isValid()) {
      QAccessibleEvent item(list, QAccessible::Focus);
      // The row serves as the child's index: with row 3 highlighted, the focus is announced on
      // child 3. This event replaces the list's own, so the reader hears one focus change and not
      // two.
      item.setChild(list->currentIndex().row());
      Forward(&item);
      return;
    }
  }
  Forward(event);
}

bool TakesFocus(WindowKind kind) {
  return kind == WindowKind::kPushButton || kind == WindowKind::kCheckBox ||
         kind == WindowKind::kEdit || kind == WindowKind::kComboBox;
}

}  // namespace

// The factory and the handler belong to the whole process, so calls after the first do nothing.
void InstallAccessibility() {
  static bool installed = false;
  if (installed) {
    return;
  }
  installed = true;
  QAccessible::installFactory(&InterfaceFor);
  QAccessible::installUpdateHandler(&FilterEvent);
}

// Call it once for a dialog, when its widgets exist: a run adds new info objects and does not look
// for earlier ones. The first pass makes the infos, the second links labels with fields, since a
// label may stand after its field in the list.
void DescribeDialog(const DialogWidgets& widgets) {
  if (widgets.window == nullptr) {
    return;
  }
  const HWND dialog = widgets.dialog;
  const DialogTemplate* tmpl = dialog->Template();
  // Texts and controls are matched by position: text i describes child i. Without a template there
  // are no texts, and the controls fall back on their own names.
  const std::vector<AccessibleText> texts =
      tmpl != nullptr ? AccessibleTexts(*tmpl) : std::vector<AccessibleText>{};
  const std::vector<HWND>& controls = dialog->Children();
  auto* window_info = new AccessibleInfo(widgets.window);
  std::vector<AccessibleInfo*> infos(controls.size(), nullptr);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    QWidget* widget = widgets.WidgetOf(controls[i]);
    // A control without a widget keeps its null slot in `infos`, so the positions still match
    // those of `texts`.
    if (widget == nullptr) {
      continue;
    }
    window_info->children.append(widget);
    auto* info = new AccessibleInfo(widget);
    infos[i] = info;
    info->focusable = TakesFocus(controls[i]->Kind());
    // SS_NOPREFIX is a style of static texts, and the same bit means something else on other kinds
    // of control. That does no harm, because only LabelInterface reads access_keys.
    info->access_keys = (controls[i]->Style() & SS_NOPREFIX) == 0;
    if (i < texts.size()) {
      info->name = FromCp932(texts[i].name);
      info->description = FromCp932(texts[i].description);
    }
  }
  for (std::size_t i = 0; i < controls.size() && i < texts.size(); ++i) {
    if (infos[i] == nullptr) {
      continue;
    }
    for (int label : texts[i].labels) {
      const auto at = static_cast<std::size_t>(label);
      // A negative label number turns into a huge unsigned one and fails this range check; a label
      // without a widget is skipped too.
      if (at < controls.size() && infos[at] != nullptr) {
        // The link is stored on both sides. With a static text at 0 labelling an edit at 1,
        // infos[1] lists the text's widget and infos[0] the edit's.
        infos[i]->labels.append(widgets.WidgetOf(controls[at]));
        infos[at]->label_for.append(widgets.WidgetOf(controls[i]));
      }
    }
    if (ComboBox* box = widgets.ComboOf(controls[i])) {
      // The field and the list go by the combo box's name.
      auto* field = new AccessibleInfo(box->Field());
      // The inner field is a widget of its own with its own FieldInterface; without this info it
      // would be nameless and not focusable.
      field->name = infos[i]->name;
      field->focusable = true;
      // The list may be made long after this function returns, so the callback holds its own copy
      // of the name. It sets Qt's accessible name because the list keeps Qt's interface, which
      // does not read an AccessibleInfo.
      box->WhenListMade(
          [name = infos[i]->name](QAbstractItemView& list) { list.setAccessibleName(name); });
    }
  }
}

// Remembers the object silenced before, so that these can be nested; while the inner one lives,
// only its own object is quiet.
QuietText::QuietText(const QObject* object) : previous_(quiet_object) { quiet_object = object; }

// Restores the outer object, which comes out right only if nested instances end in the reverse
// order of their making, as local variables do.
QuietText::~QuietText() { quiet_object = previous_; }

}  // namespace platform::qt::detail
