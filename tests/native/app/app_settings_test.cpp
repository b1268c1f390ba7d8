// The main window's settings table.
#include "app/core/app_settings.h"

#include <gtest/gtest.h>

#include "native_support/setting_row_checks.h"

namespace {

TEST(AppSettings, StartPageRow) {
  testsupport::ExpectRow(testsupport::IntRowLine{app::kStartPageSetting, "Werte", "Starte mit", 57665, -1, -1});
}

}  // namespace
