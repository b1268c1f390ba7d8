/*
 * Hooks WM_INITDIALOG at construction so that the derived page's OnInitPage runs then.
 */
#include "framework/page.h"

namespace fw {

Page::Page() {
  OnMessage(WM_INITDIALOG, [this](Msg&) {
    OnInitPage();
    return LRESULT{TRUE};
  });
}

}  // namespace fw
