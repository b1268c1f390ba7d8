/*
 * Pins the wording of the recommendation mail and the addresses built from the site and the
 * program name, character by character.
 */
#include <gtest/gtest.h>

#include "package/core/recommendation.h"

namespace {

const std::string kSite = "https://brightmoor.example/";

TEST(Recommendation, MailTexts) {
  EXPECT_EQ(package::RecommendationSubject("Glimmerfall"), "Empfehlung für: Glimmerfall");
  EXPECT_EQ(package::RecommendationText("Glimmerfall", kSite),
            "Hallo,\r\n\r\nVor kurzem habe ich Glimmerfall gefunden . \r\n\r\n"
            ".....................................\r\n\r\nWebseite: https://brightmoor.example/\r\n"
            "Download Link: https://brightmoor.example/?Download\r\n");
  // A site given without its final slash gets one before the query, while the address above, which
  // has one, does not get a second.
  EXPECT_NE(package::RecommendationText("G", "https://x.example").find("https://x.example/?Download"),
            std::string::npos);
  EXPECT_EQ(package::AttachmentName("Glimmerfall"), "Glimmerfall_Installer.exe");
}

TEST(Recommendation, LinkAddresses) {
  EXPECT_EQ(package::UsesLinkAddress(kSite, "Glimmerfall"),
            kSite + "?seite=Einsatz_Von_Glimmerfall&tipp=Ich+habe+mit+Glimmerfall+ein%0A...%0Aerstellt");
  // Differs from the link form in its end: the dots follow a plus sign and a plain space stands
  // before the last word, where the other has %0A.
  EXPECT_EQ(package::UsesCommandAddress(kSite, "Glimmerfall"),
            kSite + "?seite=Einsatz_Von_Glimmerfall&tipp=Ich+habe+mit+Glimmerfall+ein+... erstellt");
  EXPECT_EQ(package::FreewareAddress(kSite), kSite + "?seite=Freeware");
}

}  // namespace
