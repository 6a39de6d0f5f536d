#include "app/main_app.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "settings/settings.h"

CMainApp::CMainApp() = default;

CMainApp::~CMainApp() = default;

BEGIN_MESSAGE_MAP(CMainApp, platform::CWinApp)
ON_COMMAND(platform::ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

namespace {

// The application's field for each key of settings::kSavedKeys, in its order.
constexpr std::array<std::int32_t ui::CSavedValues::*, settings::kSavedKeys.size()> kFields{
    &ui::CSavedValues::m_nVideo, &ui::CSavedValues::m_nAudio, &ui::CSavedValues::m_nTime,
    &ui::CSavedValues::m_nSize,  &ui::CSavedValues::m_nHosei, &ui::CSavedValues::m_nPer,
};

}  // namespace

platform::BOOL CMainApp::InitInstance() {
  Enable3dControlsStatic();

  m_pszProfileName = settings::SettingsPathFor(m_pszModulePath);
  LoadStdProfileSettings(16);

  for (std::size_t i = 0; i < kFields.size(); ++i) {
    const settings::SavedKey& key = settings::kSavedKeys[i];
    this->*kFields[i] = GetProfileInt(settings::kSection, key.name, key.default_value);
  }

  {
    ui::CMainDlg dlg;
    dlg.m_nVideo = m_nVideo;
    dlg.m_nAudio = m_nAudio;
    dlg.m_nSeconds = m_nTime;
    dlg.m_nSizeKB = m_nSize;
    dlg.m_nHosei = m_nHosei;
    dlg.m_nPer = m_nPer;
    m_pMainWnd = &dlg;
    dlg.DoModal();

    for (std::size_t i = 0; i < kFields.size(); ++i) {
      WriteProfileInt(settings::kSection, settings::kSavedKeys[i].name, this->*kFields[i]);
    }
    // The window is gone when its template could not be loaded or created;
    // the reference must not outlive the object.
    m_pMainWnd = nullptr;
  }
  return platform::FALSE;
}
