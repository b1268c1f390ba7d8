// The main window's stored settings: the page it opens with.
#pragma once

#include "res/main_window_ids.h"
#include "system/core/setting_rows.h"

namespace app {

// The id of the page button last chosen.
inline constexpr sys::IntSetting kStartPageSetting{"Werte", "Starte mit", IDX_PAGE_SNOW, -1, -1};

}  // namespace app
