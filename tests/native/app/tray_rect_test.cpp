/*
 * Tables of screen rectangles pin down where the tray area is assumed to lie. The facts are built
 * by hand, so no real taskbar is asked. A known notification area is returned as it is, a known
 * taskbar edge yields a band near that bar's end, and without an answer from the shell a corner of
 * the tray window or work area must do.
 */
#include "app/core/tray_rect.h"

#include <gtest/gtest.h>

namespace {

using app::ComputeTrayRect;
using app::Rect;
using app::TaskbarEdge;
using app::TrayFacts;

TrayFacts Taskbar(TaskbarEdge edge, Rect r) {
  TrayFacts f;
  f.shellAnswered = true;
  f.edge = edge;
  f.taskbar = r;
  f.workArea = {0, 0, 1280, 994};
  return f;
}

TEST(TrayRect, TaskbarAtEachEdge) {
  struct Case {
    const char* name;
    TaskbarEdge edge;
    Rect taskbar;
    Rect expected;
  } cases[] = {
      {"bottom", TaskbarEdge::Bottom, {0, 994, 1280, 1024}, {1180, 994, 1264, 1024}},
      {"top", TaskbarEdge::Top, {0, 0, 1280, 30}, {1180, 0, 1264, 30}},
      // An 84-pixel band that ends 16 pixels above the taskbar's bottom.
      {"left", TaskbarEdge::Left, {0, 0, 60, 1024}, {0, 924, 60, 1008}},
      {"right", TaskbarEdge::Right, {1220, 0, 1280, 1024}, {1220, 924, 1280, 1008}},
  };
  for (const Case& c : cases) EXPECT_EQ(ComputeTrayRect(Taskbar(c.edge, c.taskbar)), c.expected) << c.name;
}

TEST(TrayRect, NotifyAreaWins) {
  TrayFacts f = Taskbar(TaskbarEdge::Bottom, {0, 994, 1280, 1024});
  f.hasNotifyArea = true;
  f.notifyArea = {1100, 996, 1278, 1022};
  EXPECT_EQ(ComputeTrayRect(f), (Rect{1100, 996, 1278, 1022}));
}

TEST(TrayRect, FallbacksWithoutTheShell) {
  TrayFacts withWindow;
  withWindow.hasTrayWindow = true;
  withWindow.trayWindow = {0, 990, 1280, 1024};
  // The corner is at most 150 by 30 pixels: 1280 - 150 = 1130 and 1024 - 30 = 994.
  EXPECT_EQ(ComputeTrayRect(withWindow), (Rect{1130, 994, 1280, 1024}));

  TrayFacts small;
  small.hasTrayWindow = true;
  small.trayWindow = {10, 10, 100, 30};  // narrower and lower than the limits: kept whole
  EXPECT_EQ(ComputeTrayRect(small), (Rect{10, 10, 100, 30}));

  TrayFacts nothing;
  nothing.workArea = {0, 0, 1280, 1024};
  // With no tray window the same corner is cut from the work area.
  EXPECT_EQ(ComputeTrayRect(nothing), (Rect{1130, 994, 1280, 1024}));
}

}  // namespace
