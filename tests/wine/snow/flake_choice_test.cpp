// The user's flake choice: the file check and its messages, the stored choice across a restart,
// and the fallbacks for files and names that no longer fit.
#include <gtest/gtest.h>

#include <string>

#include "system/settings_store.h"
#include "imaging/layered.h"
#include "snow/flake.h"
#include "snow/core/snow_options.h"
#include "snow/flake_choice.h"
#include "support/message_box_answerer.h"
#include "support/settings_sandbox.h"

namespace {

using snow::Flake;

// The macro has to expand to a string literal, since adjacent literals are joined at compile time.
// The closing slash lets a bare file name be appended.
const std::string kFixtures = GLIMMERFALL_FIXTURES "/snow/";
// The tests compare the text byte for byte, so the "ü" needs the same encoding here as in the
// message the program produces.
const char kSizeMessage[] = "Für die Flocke sind Bilder mit bis zu 48x48 Pixel zugelassen !";

// "(none)" is the default handed to the reader, so it means that nothing was stored. An empty
// stored value gives "(none)" as well, as the last case of NamesMapToTheirPicturesAndAreStored
// shows.
std::string StoredChoice() { return sys::Settings().GetString("Flock", "FLC_NEU", "(none)"); }

// Three flakes that are already shown: showing a flake also gives it its window, which
// SameChoiceTwiceDecodesOncePerFlake moves through Hwnd().
struct Flakes {
  Flake flakes[3];
  Flakes() {
    for (Flake& f : flakes) f.SetVisible(true);
  }
};

using testsupport::MessageBoxAnswerer;

// The limit holds for each side on its own: 49x48 and 48x49 each exceed it by one pixel in one
// direction, while 48x48 still passes. An unreadable or missing file is refused with an empty
// message, so callers have to look at ok and not at the message.
TEST(CheckFlakeFile, SizesUpTo48AreAccepted) {
  struct Case {
    const char* file;
    bool ok;
    const char* message;
  } cases[] = {
      {"ring_48x48.png", true, ""},
      {"ring_1x1.png", true, ""},
      {"ring_49x48.png", false, kSizeMessage},
      {"ring_48x49.png", false, kSizeMessage},
      {"not_a_picture.png", false, ""},
      {"missing.png", false, ""},
  };
  for (const Case& c : cases) {
    const snow::FlakeFileCheck check = snow::CheckFlakeFile(kFixtures + c.file);
    EXPECT_EQ(check.ok, c.ok) << c.file;
    EXPECT_EQ(check.message, c.message) << c.file;
  }
}

// The text is a fixed first line, two line breaks and then the message of the check. For an
// unreadable file that message is empty, so the text ends with the line breaks.
TEST(FlakeFileRefusal, MessageFollowsTwoLineBreaks) {
  struct Case {
    const char* file;
    std::string text;
  } cases[] = {
      {"not_a_picture.png", "Fehler beim Lesen der Bilddatei ;)\n\n"},
      {"ring_49x48.png", std::string("Fehler beim Lesen der Bilddatei ;)\n\n") + kSizeMessage},
      {"ring_48x49.png", std::string("Fehler beim Lesen der Bilddatei ;)\n\n") + kSizeMessage},
  };
  for (const Case& c : cases)
    EXPECT_EQ(snow::FlakeFileRefusal(snow::CheckFlakeFile(kFixtures + c.file)), c.text) << c.file;
}

TEST(UseFlakeFile, RefusedFileShowsTheMessageAndChangesNothing) {
  testsupport::SettingsSandbox sandbox;
  Flakes set;
  snow::FlakeChoice choice{"Flocke 4", ""};
  // Puts a known choice into the flakes, the choice and the settings, so that a change by the
  // refused file would show in each of them.
  snow::SelectFlake(sys::Settings(), set.flakes, 3, choice, "Flocke 4");
  // The message box blocks the thread that opens it, so the answerer has to exist before
  // UseFlakeFile is called. Its text and caption are read after Finish().
  MessageBoxAnswerer answerer;
  EXPECT_FALSE(snow::UseFlakeFile(sys::Settings(), nullptr, set.flakes, 3, choice, kFixtures + "not_a_picture.png"));
  answerer.Finish();
  EXPECT_EQ(answerer.text, "Fehler beim Lesen der Bilddatei ;)\n\n");
  EXPECT_EQ(answerer.caption, "");
  EXPECT_EQ(choice.chosen, "Flocke 4");
  EXPECT_EQ(choice.file, "");
  EXPECT_EQ(StoredChoice(), "Flocke 4");
  // The refused path must not reach the settings either: the default comes back.
  EXPECT_EQ(sys::Settings().GetString("Flock", "Datei", "(none)"), "(none)");
  // The sprite ids are compared just where layered windows exist; the checks of the choice and the
  // settings above hold without them.
  if (imaging::LayeredAvailable()) {
    for (const Flake& f : set.flakes) EXPECT_EQ(f.SpriteId(), 238);
  }
}

// The inner block stands for the first run of the program. Its flakes and its choice are destroyed
// at the closing brace, so the second half can get the file from nowhere but the settings.
TEST(UseFlakeFile, ChosenFileSurvivesARestart) {
  if (!imaging::LayeredAvailable()) GTEST_SKIP() << "Expected skip: no layered windows";
  testsupport::SettingsSandbox sandbox;
  const std::string path = kFixtures + "ring_48x48.png";
  {
    Flakes set;
    snow::FlakeChoice choice = snow::LoadFlakeChoice(sys::Settings(), snow::kFlakeSetting);
    snow::SelectFlake(sys::Settings(), set.flakes, 3, choice, choice.chosen);
    ASSERT_TRUE(snow::UseFlakeFile(sys::Settings(), nullptr, set.flakes, 3, choice, path));
    // Id 1 is what a flake reports for a picture from a file, in place of a resource id. The last
    // of the three flakes is checked to show that the whole count was served.
    EXPECT_EQ(set.flakes[2].SpriteId(), 1);
    EXPECT_EQ(set.flakes[2].SpriteWidth(), 48);
  }
  EXPECT_EQ(StoredChoice(), "Aus der Datei");
  EXPECT_EQ(sys::Settings().GetString("Flock", "Datei", ""), path);

  Flakes restarted;
  // A new choice, filled from the settings alone; SelectFlake then has to find the file through
  // it.
  snow::FlakeChoice choice = snow::LoadFlakeChoice(sys::Settings(), snow::kFlakeSetting);
  snow::SelectFlake(sys::Settings(), restarted.flakes, 3, choice, choice.chosen);
  for (const Flake& f : restarted.flakes) {
    EXPECT_EQ(f.SpriteId(), 1);
    EXPECT_EQ(f.SpriteWidth(), 48);
    EXPECT_EQ(f.HalfHeight(), 24);
  }
}

// The fallback concerns the picture alone: the flakes show resource 238, while the choice and the
// settings still say "Aus der Datei". The four files cover an empty path, a missing file, one that
// is too large and one that cannot be read.
TEST(SelectFlake, FileThatIsGoneShowsFlocke4AndKeepsTheChoice) {
  if (!imaging::LayeredAvailable()) GTEST_SKIP() << "Expected skip: no layered windows";
  testsupport::SettingsSandbox sandbox;
  struct Case {
    const char* file;
  } cases[] = {{""}, {"missing.png"}, {"ring_49x48.png"}, {"not_a_picture.png"}};
  for (const Case& c : cases) {
    Flakes set;
    // An empty name has to stay an empty path; with the prefix it would become the fixture
    // directory and test something else.
    snow::FlakeChoice choice{"Aus der Datei", *c.file ? kFixtures + c.file : ""};
    snow::SelectFlake(sys::Settings(), set.flakes, 3, choice, "Aus der Datei");
    for (const Flake& f : set.flakes) EXPECT_EQ(f.SpriteId(), 238) << '"' << c.file << '"';
    EXPECT_EQ(choice.chosen, "Aus der Datei");
    EXPECT_EQ(StoredChoice(), "Aus der Datei");
  }
}

TEST(SelectFlake, NamesMapToTheirPicturesAndAreStored) {
  if (!imaging::LayeredAvailable()) GTEST_SKIP() << "Expected skip: no layered windows";
  testsupport::SettingsSandbox sandbox;
  struct Case {
    const char* name;
    int spriteId, width;
    const char* stored;
  } cases[] = {
      {"Glaskugel (24)", 228, 24, "Glaskugel (24)"},
      {"Flocke (48)", 274, 48, "Flocke (48)"},
      {"Stern (16)", 275, 16, "Stern (16)"},
      // Not in the list: the list's first entry, the same as the page then shows.
      {"Schneeball", 235, 1, "Schneeball"},
      {"", 235, 1, "(none)"},  // an empty value reads as missing
  };
  for (const Case& c : cases) {
    Flakes set;
    snow::FlakeChoice choice;
    // The count is 2 although the set has three flakes. The third must keep the id -1 of a flake
    // without a sprite, which shows that the count is respected.
    snow::SelectFlake(sys::Settings(), set.flakes, 2, choice, c.name);
    EXPECT_EQ(set.flakes[0].SpriteId(), c.spriteId) << c.name;
    EXPECT_EQ(set.flakes[1].SpriteWidth(), c.width) << c.name;
    EXPECT_EQ(set.flakes[2].SpriteId(), -1) << "beyond the count: " << c.name;
    // The name is kept as given, even when it is not in the list and the first entry's picture is
    // shown for it.
    EXPECT_EQ(choice.chosen, c.name);
    EXPECT_EQ(StoredChoice(), c.stored);
  }
}

TEST(SelectFlake, SameChoiceTwiceDecodesOncePerFlake) {
  if (!imaging::LayeredAvailable()) GTEST_SKIP() << "Expected skip: no layered windows";
  testsupport::SettingsSandbox sandbox;
  Flakes set;
  snow::FlakeChoice choice;
  snow::SelectFlake(sys::Settings(), set.flakes, 3, choice, "Glaskugel (24)");
  // A decoded sprite is presented off screen; unchanged windows show that nothing was redone.
  for (int i = 0; i < 3; ++i)
    ::SetWindowPos(set.flakes[i].Hwnd(), nullptr, 40 * i, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  snow::SelectFlake(sys::Settings(), set.flakes, 3, choice, "Glaskugel (24)");
  // The windows were put at x = 0, 40 and 80. Presenting a sprite again would move them to a
  // negative x, so even the one at 0 would show it.
  for (int i = 0; i < 3; ++i) {
    RECT r{};
    ::GetWindowRect(set.flakes[i].Hwnd(), &r);
    EXPECT_EQ(r.left, 40 * i);
    EXPECT_EQ(r.top, 50);
  }
}

// The file counts only under the name "Aus der Datei": "Fussball (24)" comes with a readable 48
// pixel file and still shows resource 234 at 24 pixels. With an unreadable file the result is 238,
// with an unknown name 235.
TEST(ApplyChosenPicture, FileOrMappedResource) {
  if (!imaging::LayeredAvailable()) GTEST_SKIP() << "Expected skip: no layered windows";
  struct Case {
    const char* chosen;
    const char* file;
    int spriteId, width;
  } cases[] = {
      {"Aus der Datei", "ring_48x48.png", 1, 48},
      {"Aus der Datei", "not_a_picture.png", 238, 16},
      {"Fussball (24)", "ring_48x48.png", 234, 24},
      {"Unbekannt", "", 235, 1},
  };
  for (const Case& c : cases) {
    // A new flake for each case, so that no sprite of the case before can pass for the expected
    // one.
    Flake flake;
    flake.SetVisible(true);
    snow::ApplyChosenPicture(flake, snow::FlakeChoice{c.chosen, kFixtures + c.file});
    EXPECT_EQ(flake.SpriteId(), c.spriteId) << c.chosen << " / " << c.file;
    EXPECT_EQ(flake.SpriteWidth(), c.width) << c.chosen << " / " << c.file;
  }
}

}  // namespace
