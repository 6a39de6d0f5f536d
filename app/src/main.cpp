// Vellumbrix.EXE: the calculator in a real window.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSessionManager>

#include "app/command_line.h"
#include "app/main_app.h"
#include "platform/help_viewer.h"
#include "platform/qt/display_loss.h"
#include "platform/qt/qt_view.h"
#include "platform/qt/session_end.h"
#include "ui/resources.h"

// The picture drawn for the desktop's small icon (the XPM declares its
// array static, as the format has it: internal linkage).
#include "icon_16.xpm"

namespace {

// The window's icon is the dialog's (32 pixels); the 16-pixel drawing is
// the size it lacks, and 48 pixels is that three times, pixel for pixel.
QIcon SmallIcons() {
  const QImage small(vellumbrix_icon_16_xpm);
  QIcon icons;
  icons.addPixmap(QPixmap::fromImage(small));
  icons.addPixmap(QPixmap::fromImage(
      small.scaled(small.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
  return icons;
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version are answered before Qt looks for a display; Qt
  // reads its own options (display, platform) from the rest, and the
  // calculator itself ignores the command line.
  if (const auto status = app::AnswerInformationOptions(argc, argv)) {
    return *status;
  }
  QApplication qt(argc, argv);
  // The desktop entry's ID names the window for launchers and docks: Qt
  // gives it as the Wayland app_id, and under X11 the application's name is
  // the class of WM_CLASS (otherwise the name the program was started by).
  QGuiApplication::setDesktopFileName(QStringLiteral(VELLUMBRIX_APP_ID));
  QCoreApplication::setApplicationName(QStringLiteral(VELLUMBRIX_APP_ID));
  QApplication::setWindowIcon(SmallIcons());
  platform::AfxState state;
  platform::qt::QtView view;
  ui::InstallCalculatorResources();
  platform::SetHelpLauncher(platform::WinHelp);
  // Logging out, a terminal closing, Ctrl+C: the main window ends as by its
  // close box, so its values are handed back and saved; then the process
  // dies of the signal.
  platform::qt::SessionEnd session_end([&view] { view.EndSession(); });
  // The one application object, constructed before the entry routine runs.
  CMainApp app;
  // The display going away: Qt's platform plugins end the process from
  // their event source, with no return to the running loops. The runs end
  // by the close box, as at the signals, and the main window's hand-back
  // and the save run before the process ends.
  platform::qt::DisplayLoss display_loss([&view, &app] {
    if (view.EndSessionAtExit()) {
      app.FinishAtExit();
    }
  });
  // A session manager asks for the values to be kept (a checkpoint, or the
  // first step of logging out): they are saved as the window holds them,
  // and it runs on.
  QObject::connect(&qt, &QGuiApplication::commitDataRequest, &qt,
                   [&app](QSessionManager& /*manager*/) { app.SaveNow(); });
  const int status = platform::AfxWinMain();
  display_loss.Disarm();
  session_end.RaiseReceived();
  return status;
}
