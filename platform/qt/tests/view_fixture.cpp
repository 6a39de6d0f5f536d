/*
 * Maps the test dialog's control notifications, system commands and paint messages to the TestDlg
 * handlers that record them for the tests to check.
 */
#include "view_fixture.h"

namespace view_test {

BEGIN_MESSAGE_MAP(TestDlg, CDialog)
ON_EN_CHANGE(IDC_SIZE, &TestDlg::OnChangeSize)
ON_EN_CHANGE(IDC_PER, &TestDlg::OnChangePer)
ON_CBN_EDITCHANGE(IDC_MB, &TestDlg::OnEditChangeMb)
ON_CBN_SELCHANGE(IDC_MB, &TestDlg::OnSelChangeMb)
ON_BN_CLICKED(IDC_FLAG, &TestDlg::OnClickFlag)
ON_BN_CLICKED(IDC_CLEAR, &TestDlg::OnClickClear)
ON_BN_CLICKED(IDC_GO, &TestDlg::OnGo)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace view_test
