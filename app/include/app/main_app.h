// The application object: start-up, the main window's modal run, and saving
// the six values.
#pragma once

#include "platform/afxwin.h"
#include "ui/main_dlg.h"

class CMainApp : public platform::CWinApp, public ui::CSavedValues {
 public:
  CMainApp();
  ~CMainApp() override;

  platform::BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};
