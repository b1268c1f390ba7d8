/*
 * Checks that the autostart and URL command texts quote the program path and append their
 * arguments to it.
 */
#include "system/core/registration_text.h"

#include <gtest/gtest.h>

TEST(RegistrationText, AutostartAndCommandTexts) {
  // Percent signs in a path must stay as they are: used as a format string, "%s%d" or "%%" would
  // come out changed.
  struct Row { const char* path; const char* autostart; const char* command; } rows[] = {
      {"C:\\Programme\\Glimmerfall\\Glimmerfall.exe", "\"C:\\Programme\\Glimmerfall\\Glimmerfall.exe\" -bg",
       "\"C:\\Programme\\Glimmerfall\\Glimmerfall.exe\" \"%1\""},
      {"C:\\100%\\a%%b\\G.exe", "\"C:\\100%\\a%%b\\G.exe\" -bg", "\"C:\\100%\\a%%b\\G.exe\" \"%1\""},
      {"C:\\%s%d\\G.exe", "\"C:\\%s%d\\G.exe\" -bg", "\"C:\\%s%d\\G.exe\" \"%1\""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(sys::AutostartValueText(r.path), r.autostart);
    EXPECT_EQ(sys::UrlCommandText(r.path), r.command);
  }
}
