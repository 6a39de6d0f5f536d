// Vellumbrix.EXE: the calculator in a real window.
#include <QApplication>

#include "app/main_app.h"
#include "platform/help_viewer.h"
#include "platform/qt/qt_view.h"
#include "ui/resources.h"

int main(int argc, char** argv) {
  // Qt reads its own options (display, platform) from the command line; the
  // calculator itself ignores it.
  QApplication qt(argc, argv);
  platform::AfxState state;
  platform::qt::QtView view;
  ui::InstallCalculatorResources();
  platform::SetHelpLauncher(
      [](std::string_view help_file, platform::UINT /*command*/, platform::DWORD context) {
        return platform::LaunchHelpViewer(help_file, context);
      });
  // The one application object, constructed before the entry routine runs.
  CMainApp app;
  return platform::AfxWinMain();
}
