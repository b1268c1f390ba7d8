/*
 * Pins which file name components IsDeviceName takes for a Windows device: letter case, an
 * extension and blanks before the dot make no difference.
 */
#include "text/core/device_name.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceName, WhatWindowsTakesForADevice) {
  // COM and LPT need exactly one digit, and the superscripts B9, B2 and B3 count as digits.
  const struct {
    const char* component;
    bool device;
  } cases[] = {
      {"CON", true},         {"con", true},        {"Nul", true},        {"aux.jpg", true},
      {"PRN.ini", true},     {"nul .txt", true},   {"CONIN$", true},     {"conout$.x", true},
      {"CLOCK$", true},      {"COM0", true},       {"com9.png", true},   {"LPT0", true},
      {"lpt1.a.b", true},    {"COM\xB9", true},    {"LPT\xB2", true},    {"COM\xB3.txt", true},
      {"COM10", false},      {"LPTX.jpg", false},  {"CONSOLE", false},   {"CON1", false},
      {"x.CON", false},      {"", false},          {" CON", false},      {"COM\xB4", false},
  };
  for (const auto& c : cases) EXPECT_EQ(text::IsDeviceName(c.component), c.device) << '"' << c.component << '"';
}

}  // namespace
