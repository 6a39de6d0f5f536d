// Vellumbrix.EXE: the calculator in a real window.
#include <QApplication>

#include "app/command_line.h"
#include "app/main_app.h"
#include "platform/help_viewer.h"
#include "platform/qt/qt_view.h"
#include "platform/qt/session_end.h"
#include "ui/resources.h"

int main(int argc, char** argv) {
  // --help and --version are answered before Qt looks for a display; Qt
  // reads its own options (display, platform) from the rest, and the
  // calculator itself ignores the command line.
  if (const auto status = app::AnswerInformationOptions(argc, argv)) {
    return *status;
  }
  QApplication qt(argc, argv);
  platform::AfxState state;
  platform::qt::QtView view;
  ui::InstallCalculatorResources();
  platform::SetHelpLauncher(
      [](std::string_view help_file, platform::UINT /*command*/, platform::DWORD context) {
        return platform::LaunchHelpViewer(help_file, context);
      });
  // Logging out, a terminal closing, Ctrl+C: the main window ends as by its
  // close box, so its values are handed back and saved; then the process
  // dies of the signal.
  platform::qt::SessionEnd session_end([&view] { view.EndSession(); });
  // The one application object, constructed before the entry routine runs.
  CMainApp app;
  const int status = platform::AfxWinMain();
  session_end.RaiseReceived();
  return status;
}
