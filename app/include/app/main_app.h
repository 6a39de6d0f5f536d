// The application object: start-up, the main window's modal run, and saving
// the six values.
#pragma once

#include "platform/afxwin.h"
#include "ui/saved_values.h"

class CMainApp : public platform::CWinApp, public ui::CSavedValues {
 public:
  CMainApp();
  ~CMainApp() override;

  platform::BOOL InitInstance() override;

  // Start-up's reading of the saved values from the settings file, in table
  // order; a missing key gives its default.
  void ReadSavedValues();
  // Start-up's writing of every saved value once the main window has closed,
  // changed or not, in table order. Returns whether every write succeeded;
  // start-up ignores it, and a failed write does not stop the others.
  bool WriteSavedValues() const;
  // The process ends while the main window's DoModal has not returned (the
  // display went away) once its run has ended by the cancel path: what
  // InitInstance does after DoModal, the window's hand-back and the save.
  // Nothing when the window is already gone.
  void FinishAtExit();
  // Saves the values the main window holds now, as its hand-back would
  // give them, while it runs on (a session manager's request). Nothing
  // when no main window runs; returns whether every write succeeded.
  bool SaveNow();

  DECLARE_MESSAGE_MAP()
};
