// Test-only windows of the start-up tests.
#pragma once
// A plain popup without caption: the X driver hides and destroys it without waiting for a
// window manager, which keeps tests that show windows fast.
#define IDD_TEST_POPUP 9300
