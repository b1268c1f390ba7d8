// The drawn hands and tick marks, drawn into a 32-bit bitmap.
#include "clock/clock_face.h"

#include <gtest/gtest.h>

#include "framework/handles.h"
#include "imaging/bitmap_tools.h"
#include "support/settings_sandbox.h"

namespace {

class FaceCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    bitmap.Reset(fw::CreateDib32(200, 200, &bits));
    ASSERT_TRUE(bitmap);
    select = std::make_unique<fw::SelectGuard>(dc.Get(), bitmap.Get());
    face.SetGeometry(clk::ComputeGeometry(200, 200));
    face.SetLast(clk::HandTime{3, 0, 0});
  }
  // Red, green, blue of a pixel as a COLORREF.
  COLORREF At(int x, int y) {
    ::GdiFlush();
    const auto* p = static_cast<const std::uint8_t*>(bits) + (y * 200 + x) * 4;
    return RGB(p[2], p[1], p[0]);
  }
  std::vector<std::uint8_t> Snapshot() {
    ::GdiFlush();
    const auto* p = static_cast<const std::uint8_t*>(bits);
    return std::vector<std::uint8_t>(p, p + 200 * 200 * 4);
  }

  testsupport::SettingsSandbox sandbox;
  clk::ClockFace face{sys::Settings()};
  fw::MemoryDC dc{nullptr};
  void* bits = nullptr;
  fw::Bitmap bitmap;
  std::unique_ptr<fw::SelectGuard> select;
};

TEST_F(FaceCanvas, HandWithOutlineAndShadowAlsoWhenErasing) {
  ASSERT_TRUE(face.Shadow());
  ASSERT_EQ(face.HandColour(), 0xFFFFFFu);
  face.DrawHand(dc.Get(), 30, clk::HandKind::Minute, true);  // pointing down, tip at (100, 170)
  EXPECT_EQ(At(100, 150), 0xFFFFFFu);                          // the fill
  EXPECT_EQ(At(100, 170), 0x100000u);                          // the outline at the tip
  EXPECT_EQ(At(101, 171), 0x5C5C5Cu);                          // the shadow, one pixel right and down
  face.DrawHand(dc.Get(), 30, clk::HandKind::Minute, false);
  EXPECT_EQ(At(100, 150), 0u);
  EXPECT_EQ(At(100, 170), 0u);
  EXPECT_EQ(At(101, 171), 0x5C5C5Cu);
}

TEST_F(FaceCanvas, SecondHandDrawnTwiceLeavesThePictureAsBefore) {
  const std::vector<std::uint8_t> before = Snapshot();
  face.DrawHand(dc.Get(), 30, clk::HandKind::Second, true);
  EXPECT_EQ(At(100, 150), 0x212121u);  // 0xDEDEDE not-xor-ed onto black
  face.DrawHand(dc.Get(), 30, clk::HandKind::Second, false);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(FaceCanvas, TickMarksAreRaisedFramesInTheButtonColours) {
  face.DrawTicks(dc.Get());
  const clk::Point twelve = clk::PointAt(face.Geometry(), 0, 0.9);
  EXPECT_EQ(At(twelve.x - 1, twelve.y - 1), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(twelve.x, twelve.y), ::GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(At(twelve.x - 1, twelve.y), ::GetSysColor(COLOR_BTNSHADOW));
  face.ShowParts(true, true, true, false);
  imaging::FillSolid(dc.Get(), RECT{0, 0, 200, 200}, 0);
  face.DrawTicks(dc.Get());
  EXPECT_EQ(At(twelve.x, twelve.y), 0u);  // the dial is off
}

TEST_F(FaceCanvas, IncrementalDrawingMovesOnlyTheSecondHandWithinAMinute) {
  face.DrawHands(dc.Get(), 3, 15, 0, true);
  EXPECT_EQ(At(140, 100), 0xFFFFFFu);  // the minute hand pointing right
  EXPECT_EQ(At(100, 50), 0x212121u);   // the second hand pointing up
  face.DrawHands(dc.Get(), 3, 15, 30, false);
  EXPECT_EQ(At(100, 150), 0x212121u);  // now pointing down
  EXPECT_EQ(At(100, 50), 0u);          // and gone from the top
  EXPECT_EQ(At(140, 100), 0xFFFFFFu);
  EXPECT_EQ(face.Last(), (clk::HandTime{3, 15, 30}));
}

}  // namespace
