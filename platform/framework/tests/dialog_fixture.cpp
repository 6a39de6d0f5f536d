#include "dialog_fixture.h"

namespace fixture {

// clang-format off
BEGIN_MESSAGE_MAP(CSampleDlg, CDialog)
  ON_BN_CLICKED(IDC_GO, &CSampleDlg::OnGo)
  ON_EN_CHANGE(IDC_FIRST, &CSampleDlg::OnChangeFirst)
  ON_EN_CHANGE(IDC_SECOND, &CSampleDlg::OnChangeSecond)
  ON_CBN_SELCHANGE(IDC_LIST, &CSampleDlg::OnSelchangeList)
  ON_CBN_EDITCHANGE(IDC_LIST, &CSampleDlg::OnEditchangeList)
  ON_BN_CLICKED(IDC_FLAG, &CSampleDlg::OnFlag)
END_MESSAGE_MAP()
// clang-format on

}  // namespace fixture
