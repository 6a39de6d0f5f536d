/*
 * Turns a dialog's styles and dialog-unit sizes into Qt widgets and fills the DialogWidgets tables
 * that map between controls and widgets. BuildDialog settles the font and base units first, since
 * the sizes after them depend on both, then makes the window and runs ControlBuilder over the
 * dialog's children. Two passes follow that need all the widgets in place: one tells static texts
 * their free space, the other sets the stacking order. The window, the control widgets and a combo
 * box's late-made list share one event filter, and showing the window is left to the caller.
 */
#include "dialog_builder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "caption_bar.h"
#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_text.h"
#include "static_layout.h"
#include "widgets.h"

namespace platform::qt::detail {

namespace {

// A drop-down combo box's field is this much taller than its font.
constexpr int kComboFieldExtra = 8;

// CustomizeWindowHint turns off Qt's default title bar hints, so the window gets just the buttons
// its style asks for. Where a CaptionBar is made, its constructor replaces these flags with a
// frameless window's.
Qt::WindowFlags WindowFlagsFor(DWORD style) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared: a window with
  // just a border has no caption.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    flags |= Qt::WindowTitleHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  if ((style & WS_SYSMENU) != 0) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  }
  if ((style & WS_MINIMIZEBOX) != 0) {
    flags |= Qt::WindowMinimizeButtonHint;
  }
  if ((style & WS_MAXIMIZEBOX) != 0) {
    flags |= Qt::WindowMaximizeButtonHint;
  }
  return flags;
}

// Right alignment, from either style word, wins over centring.
Qt::Alignment EditAlignment(HWND edit) {
  if ((edit->Style() & ES_RIGHT) != 0 || (edit->ExStyle() & WS_EX_RIGHT) != 0) {
    return Qt::AlignRight | Qt::AlignVCenter;
  }
  if ((edit->Style() & ES_CENTER) != 0) {
    return Qt::AlignHCenter | Qt::AlignVCenter;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

int StaticDrawFlags(HWND label) {
  // The static types are numbers within the mask, not separate bits, so they are compared whole.
  // SS_RIGHT without SS_NOPREFIX, for example, gives top, right, word wrap and mnemonics.
  const DWORD type = label->Style() & SS_TYPEMASK;
  int flags = Qt::AlignTop;
  bool wrap = true;
  switch (type) {
    case SS_CENTER:
      flags |= Qt::AlignHCenter;
      break;
    case SS_RIGHT:
      flags |= Qt::AlignRight;
      break;
    case SS_LEFTNOWORDWRAP:
    case SS_SIMPLE:
      wrap = false;
      flags |= Qt::AlignLeft;
      break;
    default:
      flags |= (label->ExStyle() & WS_EX_RIGHT) != 0 ? Qt::AlignRight : Qt::AlignLeft;
      break;
  }
  if (wrap) {
    flags |= Qt::TextWordWrap;
  }
  if ((label->Style() & SS_NOPREFIX) == 0) {
    flags |= Qt::TextShowMnemonic;
  }
  return flags;
}

// Makes the widget of each control, laid out and styled from the control.
class ControlBuilder {
 public:
  // `top`: the client area's top in the window (below a caption of the
  // view's own).
  ControlBuilder(DialogWidgets& widgets, WidgetInput& input, QObject& filter, int top)
      : widgets_(widgets), input_(input), filter_(filter), top_(top) {}

  void Build(HWND control);

 private:
  // `object` stands for `control`: its events go to the filter.
  void Register(QObject* object, HWND control);

  DialogWidgets& widgets_;
  WidgetInput& input_;
  QObject& filter_;
  int top_;
};

void ControlBuilder::Build(HWND control) {
  QRect rect =
      ToPixels(widgets_.base, control->X(), control->Y(), control->Width(), control->Height())
          .translated(0, top_);
  const DWORD style = control->Style();
  QWidget* widget = nullptr;
  switch (control->Kind()) {
    case WindowKind::kPushButton: {
      auto* button = new PushButton(widgets_.window);
      // A QPushButton in a dialog is auto-default unless told otherwise, and Qt would then pick a
      // default button itself.
      button->setAutoDefault(false);
      button->setDefault(false);
      button->setFocusPolicy(Qt::NoFocus);
      button->setContextMenuPolicy(Qt::PreventContextMenu);
      widget = button;
      break;
    }
    case WindowKind::kCheckBox: {
      auto* box = new CheckBox((style & BS_MULTILINE) != 0, widgets_.window);
      const DWORD type = style & BS_TYPEMASK;
      box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
      widget = box;
      break;
    }
    case WindowKind::kEdit: {
      auto* field = new TextField(control, widgets_.window);
      field->setAlignment(EditAlignment(control));
      field->setReadOnly((style & ES_READONLY) != 0);
      field->setFrame((style & WS_BORDER) != 0 || (control->ExStyle() & WS_EX_CLIENTEDGE) != 0);
      if ((style & ES_PASSWORD) != 0) {
        field->setEchoMode(QLineEdit::Password);
      }
      widget = field;
      break;
    }
    case WindowKind::kComboBox: {
      auto* combo = new ComboBox(input_, control, widgets_.window);
      combo->Field()->setAlignment(
          ((control->ExStyle() & WS_EX_RIGHT) != 0 ? Qt::AlignRight : Qt::AlignLeft) |
          Qt::AlignVCenter);
      // A combo box's template height includes its open list, so it is split here. With a font 16
      // pixels high and a control of 100, the field gets 24 and the list 76; a control lower than
      // its field gets a list height of 0.
      const int field_height = QFontMetrics(widgets_.font).height() + kComboFieldExtra;
      combo->SetListHeight(std::max(0, rect.height() - field_height));
      rect.setHeight(field_height);
      // This runs when the list comes into being, by which time the builder, a local of
      // BuildDialog, may be gone. So it captures the tables and the filter themselves, not this,
      // and both must still exist then.
      combo->WhenListMade(
          [&widgets = widgets_, &filter = filter_, control](QAbstractItemView& list) {
            QWidget* popup = list.parentWidget();
            if (popup != nullptr) {
              popup->setFont(widgets.font);
              widgets.lists[popup] = control;
              popup->installEventFilter(&filter);
            }
            widgets.lists[&list] = control;
            widgets.lists[list.viewport()] = control;
            list.installEventFilter(&filter);
            list.viewport()->installEventFilter(&filter);
          });
      // The field is registered beside the combo box, so events from either lead to the same
      // control.
      Register(combo->Field(), control);
      widget = combo;
      break;
    }
    case WindowKind::kStaticText:
      widget = new StaticText(StaticDrawFlags(control), rect, widgets_.font, widgets_.window);
      break;
    case WindowKind::kStaticIcon: {
      auto* label = new QLabel(widgets_.window);
      const QPixmap picture =
          IconPixmapFor(control->GetIcon(ICON_BIG), widgets_.window->devicePixelRatioF());
      label->setPixmap(picture);
      // The size is in device-independent pixels: a 64-pixel picture at ratio 2 takes 32. A null
      // picture leaves the template's size.
      if (!picture.isNull()) {
        // an icon static takes its icon's size
        rect.setSize(picture.deviceIndependentSize().toSize());
      }
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      widget = label;
      break;
    }
    // A dialog among the children gets no widget and no table entry, so lookups for it must expect
    // null.
    case WindowKind::kDialog:
      return;
  }
  // Set after the switch because the combo box and icon cases change the rectangle.
  widget->setGeometry(rect);
  widget->setEnabled(control->IsEnabled());
  // An explicit hide keeps the widget hidden when its window is shown; the others appear with the
  // window.
  if (!control->IsVisible()) {
    widget->setVisible(false);
  }
  widgets_.widgets[control] = widget;
  Register(widget, control);
}

// Fills the reverse table, from Qt object to control, by which a watched object's events find
// their control.
void ControlBuilder::Register(QObject* object, HWND control) {
  widgets_.controls[object] = control;
  object->installEventFilter(&filter_);
}

// Tells each static text the free space around it: up to the other
// controls as they are laid out (a combo box by its field; hidden ones too,
// as they may be shown) and the client area's edge.
void GiveStaticsTheirFreeSpace(const DialogWidgets& widgets, const QRect& client) {
  for (const auto& [control, widget] : widgets.widgets) {
    auto* text = dynamic_cast<StaticText*>(widget);
    if (text == nullptr) {
      continue;
    }
    std::vector<QRect> others;
    for (const auto& [other_control, other] : widgets.widgets) {
      if (other == widget) {
        continue;
      }
      auto* other_text = dynamic_cast<StaticText*>(other);
      // A static text counts by its control's rectangle, the same one its own free area is
      // measured from; other widgets count by their geometry, which for a combo box is just the
      // field.
      others.push_back(other_text != nullptr ? other_text->ControlRect() : other->geometry());
    }
    text->SetFreeArea(FreeArea(text->ControlRect(), others, client));
  }
}

}  // namespace

QSize BuildDialog(DialogWidgets& widgets, QWidget* owner, bool modal, WidgetInput& input,
                  QObject& filter) {
  const HWND dialog = widgets.dialog;
  const DialogTemplate* tmpl = dialog->Template();
  widgets.font = tmpl != nullptr ? DialogFontFor(tmpl->font) : QApplication::font();
  widgets.base = MeasureBaseUnits(widgets.font);
  auto* window = new DialogWindow(input, owner, WindowFlagsFor(dialog->Style()));
  widgets.window = window;
  window->setFont(widgets.font);
  window->setFocusPolicy(Qt::NoFocus);
  window->setWindowTitle(FromCp932(dialog->Text()));
  const int width = ToPixelsX(widgets.base, dialog->Width());
  const int height = ToPixelsY(widgets.base, dialog->Height());
  const int top = CaptionBar::Wanted(dialog->Style()) ? CaptionBar::HeightFor(widgets.font) : 0;
  // The caption's height is added to the client area's, and controls are shifted down by the same
  // amount. With a caption of 24 and a client height of 200, the window is 224 high.
  window->setFixedSize(width, top + height);
  if (top > 0) {
    // The window owns the bar as its parent. The bar reads the window's font and width when
    // constructed, so both must be set by now. Its callbacks hold input by reference, so input
    // must outlive their use.
    new CaptionBar(
        dialog->Style(), [&input](QPoint at) { input.OpenSystemMenu(at); },
        [&input] { input.CloseRequested(); }, *window);
  }
  // Qt ignores a change of modality on a visible window until it is hidden and shown again, so
  // this comes before showing.
  if (modal) {
    window->setWindowModality(Qt::ApplicationModal);
  }
  window->installEventFilter(&filter);
  ControlBuilder builder{widgets, input, filter, top};
  for (HWND control : dialog->Children()) {
    builder.Build(control);
  }
  GiveStaticsTheirFreeSpace(widgets, QRect(0, top, width, height));
  // Earlier controls lie above later ones, as the dialog manager stacks them.
  for (HWND control : dialog->Children()) {
    if (QWidget* widget = widgets.WidgetOf(control)) {
      // Each call sends a widget to the bottom. For children A, B, C, the last one lowered is C,
      // which ends lowest, and A stays on top of the three.
      widget->lower();
    }
  }
  // The client area alone, without the caption's height.
  return {width, height};
}

}  // namespace platform::qt::detail
