/*
 * Runs a modal dialog with one list entry for each of the kRoleCount roles; the OK handler stores
 * the selected index in role_ before ending the dialog, and Ask reads it once DoModal returns.
 */
#include "clock/role_question.h"

#include "clock/core/skin_roles.h"
#include "res/clock_ids.h"

namespace clk {

RoleQuestion::RoleQuestion() {
  OnMessage(WM_INITDIALOG, [this](fw::Msg& m) {
    HWND list = Item(IDC_CLOCK_ROLE_LIST);
    for (int r = 0; r < kRoleCount; ++r) ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RoleName(r)));
    ::SendMessageA(list, CB_SETCURSEL, 0, 0);
    return LRESULT{TRUE};
  });
  OnCommand(IDOK, BN_CLICKED, [this](fw::Msg& m) {
    const LRESULT selected = ::SendMessageA(Item(IDC_CLOCK_ROLE_LIST), CB_GETCURSEL, 0, 0);
    // With no selection CB_GETCURSEL gives CB_ERR (-1), which stays -1 here.
    role_ = selected >= 0 && selected < kRoleCount ? static_cast<int>(selected) : -1;
    ::EndDialog(m.hwnd, IDOK);
    return LRESULT{0};
  });
}

int RoleQuestion::Ask(HWND owner) {
  role_ = -1;
  return DoModal(IDD_CLOCK_ROLE_QUESTION, owner) == IDOK ? role_ : -1;
}

}  // namespace clk
