#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <algorithm>

#include "dialog_view.h"
#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_text.h"
#include "platform/view.h"
#include "view_core.h"
#include "widgets.h"

namespace platform::qt::detail {

namespace {

// A drop-down combo box's field is this much taller than its font.
constexpr int kComboFieldExtra = 8;

Qt::WindowFlags WindowFlagsFor(DWORD style) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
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

}  // namespace

DialogView::DialogView(ViewCore& core, HWND dialog, bool modal)
    : core_(core), dialog_(dialog), modal_(modal) {
  const DialogTemplate* tmpl = dialog->Template();
  font_ = tmpl != nullptr ? DialogFontFor(tmpl->font) : QApplication::font();
  base_ = MeasureBaseUnits(font_);
  window_ =
      new DialogWindow(*this, core.WindowOf(dialog->Owner()), WindowFlagsFor(dialog->Style()));
  window_->setFont(font_);
  window_->setFocusPolicy(Qt::NoFocus);
  window_->setWindowTitle(FromCp932(dialog->Text()));
  const int width = ToPixelsX(base_, dialog->Width());
  const int height = ToPixelsY(base_, dialog->Height());
  window_->setFixedSize(width, height);
  if (modal_) {
    window_->setWindowModality(Qt::ApplicationModal);
  }
  window_->installEventFilter(this);
  for (HWND control : dialog->Children()) {
    CreateControl(control);
  }
  // Earlier controls lie above later ones, as the dialog manager stacks them.
  for (HWND control : dialog->Children()) {
    if (QWidget* widget = WidgetOf(control)) {
      widget->lower();
    }
  }
  SyncIcon();
  ViewSetClientSize(dialog, width, height);
}

void DialogView::CreateControl(HWND control) {
  QRect rect = ToPixels(base_, control->X(), control->Y(), control->Width(), control->Height());
  const DWORD style = control->Style();
  QWidget* widget = nullptr;
  switch (control->Kind()) {
    case WindowKind::kPushButton: {
      auto* button = new QPushButton(window_);
      button->setAutoDefault(false);
      button->setDefault(false);
      button->setFocusPolicy(Qt::NoFocus);
      button->setContextMenuPolicy(Qt::PreventContextMenu);
      widget = button;
      break;
    }
    case WindowKind::kCheckBox: {
      auto* box = new CheckBox((style & BS_MULTILINE) != 0, window_);
      const DWORD type = style & BS_TYPEMASK;
      box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
      widget = box;
      break;
    }
    case WindowKind::kEdit: {
      auto* field = new TextField(window_);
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
      auto* combo = new ComboBox(*this, control, window_);
      combo->Field()->setAlignment(
          ((control->ExStyle() & WS_EX_RIGHT) != 0 ? Qt::AlignRight : Qt::AlignLeft) |
          Qt::AlignVCenter);
      const int field_height = QFontMetrics(font_).height() + kComboFieldExtra;
      combo->SetListHeight(std::max(0, rect.height() - field_height));
      rect.setHeight(field_height);
      QAbstractItemView* list = combo->view();
      QWidget* popup = list->parentWidget();
      if (popup != nullptr) {
        popup->setFont(font_);
        lists_[popup] = control;
        popup->installEventFilter(this);
      }
      lists_[list] = control;
      lists_[list->viewport()] = control;
      list->installEventFilter(this);
      list->viewport()->installEventFilter(this);
      Register(combo->Field(), control);
      widget = combo;
      break;
    }
    case WindowKind::kStaticText:
      widget = new StaticText(StaticDrawFlags(control), window_);
      break;
    case WindowKind::kStaticIcon: {
      auto* label = new QLabel(window_);
      const QPixmap picture = IconPixmap(control->GetIcon(ICON_BIG));
      label->setPixmap(picture);
      if (!picture.isNull()) {
        rect.setSize(picture.size());  // an icon static takes its icon's size
      }
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      widget = label;
      break;
    }
    case WindowKind::kDialog:
      return;
  }
  widget->setGeometry(rect);
  widget->setEnabled(control->IsEnabled());
  if (!control->IsVisible()) {
    widget->setVisible(false);
  }
  widgets_[control] = widget;
  Register(widget, control);
  SyncText(control);
  SyncCheck(control);
  if (IsCombo(control)) {
    for (int index = 0; index < static_cast<int>(control->Items().size()); ++index) {
      InsertItem(control, index);
    }
    SyncCurSel(control);
  }
}

}  // namespace platform::qt::detail
