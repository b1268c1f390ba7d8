/*
 * Looks up flake names as exact texts and file choices by prefix, reporting each failing name in
 * quotes.
 */
#include "snow/core/flake_names.h"

#include <gtest/gtest.h>

namespace {

// The result 0 stands for no resource, and the file choice gets it too, so a caller has to ask
// IsFileChoice separately.
TEST(FlakeNames, ListTextsMapToTheirResources) {
  struct Case {
    const char* name;
    int id;
  } cases[] = {
      {"Flocke 1", 235}, {"Flocke 4", 238}, {"Flocke (48)", 274}, {"Stern (16)", 275},
      {"Glaskugel (24)", 228}, {"Flocke im Glas (24)", 231}, {"Fussball (24)", 234},
      // Not in the list: exact text only.
      {"", 0}, {"flocke 1", 0}, {"Flocke 1 ", 0}, {"Aus der Datei", 0}, {"Schneeball", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(snow::FlakeResourceId(c.name), c.id) << '"' << c.name << '"';
}

// Case counts, and the whole prefix has to be there.
TEST(FlakeNames, FileChoiceIsRecognisedByItsBeginning) {
  struct Case {
    const char* name;
    bool file;
  } cases[] = {{"Aus der Datei", true}, {"Aus der Datei (alt)", true}, {"Aus der", false},
               {"aus der Datei", false}, {"Flocke 4", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(snow::IsFileChoice(c.name), c.file) << '"' << c.name << '"';
}

}  // namespace
