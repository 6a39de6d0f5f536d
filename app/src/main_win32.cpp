// Vellumbrix.EXE for Windows: the calculator on the platform's own dialogs,
// message boxes, profile functions and help viewer.
#include <string_view>

#include "app/main_app.h"
#include "platform/help_viewer.h"
#include "ui/resources.h"

int main() {
  platform::AfxState state;
  ui::InstallCalculatorResources();
  platform::SetHelpLauncher(platform::WinHelp);
  // The one application object, constructed before the entry routine runs.
  CMainApp app;
  return platform::AfxWinMain();
}
