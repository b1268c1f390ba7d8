/*
 * Compares whole messages: one refused picture gives the singular opening, two the plural, with a
 * line for each name and size between the opening and the shared closing sentence about the limit.
 */
#include "screensaver/core/picture_refusal.h"

#include <gtest/gtest.h>

namespace {

TEST(TooLargeMessage, NamesEachRefusedPictureWithItsSize) {
  EXPECT_EQ(screensaver::TooLargeMessage({{"Riesig.jpg", 10000, 6000}}),
            "Das Bild ist zu groß ;)\n\nRiesig.jpg (10000x6000 Pixel)\n\n"
            "Für den Bildschirmschoner sind Bilder mit bis zu 50 Megapixel zugelassen !");
  EXPECT_EQ(screensaver::TooLargeMessage({{"a.jpg", 9000, 9000}, {"b.png", 16384, 16384}}),
            "Die Bilder sind zu groß ;)\n\na.jpg (9000x9000 Pixel)\nb.png (16384x16384 Pixel)\n\n"
            "Für den Bildschirmschoner sind Bilder mit bis zu 50 Megapixel zugelassen !");
}

}  // namespace
