// The layers of the source tree, checked over the include lines of every file under src/.
// The base has a fixed order: text, then framework (over text), then system (over both). The
// features sit over the base and over each other only as the graph below says; app/ is on top
// and no other folder includes it. res/ (resource ids) may be included from everywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::set<std::string> kBaseFolders = {"system", "text", "framework"};
const std::set<std::string> kFeatureFolders = {"snow",   "imaging", "clock",  "screensaver",
                                               "ticker", "net",     "package"};

// What each folder may include besides itself and res/, the base and app/ included: the graph
// of the program as it is. imaging and net are leaves; snow and clock draw with imaging; the
// ticker loads through net; the screensaver shows flakes, the clock and the ticker; a package
// carries the pictures and settings of the screensaver, the clock, the snow and the ticker.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"text", {}},
    {"framework", {"text"}},
    {"system", {"text", "framework"}},
    {"imaging", {"text", "framework", "system"}},
    {"net", {"text", "framework", "system"}},
    {"snow", {"text", "framework", "system", "imaging"}},
    {"clock", {"text", "framework", "system", "imaging"}},
    {"ticker", {"text", "framework", "system", "net"}},
    {"screensaver", {"text", "framework", "system", "imaging", "snow", "clock", "ticker"}},
    {"package", {"text", "framework", "system", "imaging", "snow", "clock", "ticker", "screensaver"}},
    {"app", {"text", "framework", "system", "imaging", "net", "snow", "clock", "ticker", "screensaver", "package"}},
};

// The folder an include line names ("snow" for #include "snow/flake.h"), or "" for none.
std::string IncludedFolder(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return "";
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return "";
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return "";
  const size_t slash = line.find('/', at + 1);
  const size_t close = line.find_first_of("\">", at + 1);
  if (slash == std::string::npos || close == std::string::npos || slash > close) return "";
  return line.substr(at + 1, slash - at - 1);
}

bool IsSourceFolder(const std::string& folder) { return kMayInclude.count(folder) != 0; }

// Whether a file in folder `from` may include a file from folder `to`. Includes of other
// libraries (<gtest/...>, <sys/stat.h>) name no folder of src/ and are always allowed.
bool Allowed(const std::string& from, const std::string& to) {
  if (to == from || to == "res") return true;
  if (to == "app") return from == "app";
  if (!IsSourceFolder(to)) return true;
  if (from == "res") return true;
  const auto rule = kMayInclude.find(from);
  return rule != kMayInclude.end() && rule->second.count(to) != 0;
}

struct Violation {
  std::string file;
  int line;
  std::string text;
};

std::vector<Violation> ScanTree(const fs::path& root, int* files_seen) {
  std::vector<Violation> found;
  *files_seen = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp" && ext != ".rc") continue;
    const fs::path relative = fs::relative(entry.path(), root);
    const std::string from = relative.begin()->string();
    ++*files_seen;
    if (!IsSourceFolder(from) && from != "res" && relative.has_parent_path()) {
      found.push_back({relative.generic_string(), 0, "the folder " + from + " has no place in the layers"});
      continue;
    }
    std::ifstream in(entry.path());
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
      const std::string to = IncludedFolder(text);
      if (!to.empty() && !Allowed(from, to)) found.push_back({relative.generic_string(), number, text});
    }
  }
  return found;
}

TEST(IncludeRule, ReadsTheFolderOfAnIncludeLine) {
  struct Case {
    const char* line;
    const char* folder;
  } cases[] = {
      {"#include \"app/run.h\"", "app"},
      {"  #  include   \"snow/core/flake_motion.h\"  // why", "snow"},
      {"#include <gtest/gtest.h>", "gtest"},
      {"#include \"win32.h\"", ""},
      {"#include <windows.h>", ""},
      {"// #include \"app/run.h\"", ""},
      {"#define X \"app/run.h\"", ""},
      {"#", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IncludedFolder(c.line), c.folder) << c.line;
}

TEST(IncludeRule, LayersAreKept) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  } cases[] = {
      {"app", "app", true},         {"app", "snow", true},       {"snow", "app", false},
      {"clock", "app", false},      {"res", "app", false},       {"snow", "imaging", true},
      {"snow", "system", true},     {"system", "snow", false},   {"text", "net", false},
      {"framework", "imaging", false}, {"system", "framework", true}, {"framework", "system", false},
      {"system", "app", false},     {"ticker", "text", true},    {"system", "res", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Allowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

// The base's order and the feature graph: each edge one way only, leaves over the base alone.
TEST(IncludeRule, BaseOrderAndFeatureGraph) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  } cases[] = {
      {"framework", "text", true},      {"text", "framework", false},   {"system", "text", true},
      {"framework", "system", false},   {"text", "system", false},      {"imaging", "snow", false},
      {"net", "ticker", false},         {"imaging", "net", false},      {"snow", "clock", false},
      {"clock", "snow", false},         {"snow", "ticker", false},      {"ticker", "net", true},
      {"ticker", "screensaver", false}, {"screensaver", "ticker", true}, {"screensaver", "snow", true},
      {"screensaver", "clock", true},   {"screensaver", "package", false}, {"package", "screensaver", true},
      {"package", "clock", true},       {"package", "net", false},     {"app", "package", true},
      {"ticker", "gtest", true},        {"newfolder", "text", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Allowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
  // Every feature sits over the whole base, and nothing below app/ reaches a folder that
  // reaches back (the graph has no cycle).
  for (const std::string& feature : kFeatureFolders) {
    for (const std::string& base : kBaseFolders) EXPECT_TRUE(Allowed(feature, base)) << feature << " -> " << base;
    for (const std::string& other : kFeatureFolders)
      if (other != feature) EXPECT_FALSE(Allowed(feature, other) && Allowed(other, feature)) << feature << " <-> " << other;
  }
}

TEST(IncludeRule, NoFileInTheTreeBreaksIt) {
  const fs::path root = GLIMMERFALL_SOURCES;
  ASSERT_TRUE(fs::is_directory(root / "app")) << root;
  int files = 0;
  const std::vector<Violation> found = ScanTree(root, &files);
  EXPECT_GT(files, 0);
  for (const Violation& v : found) ADD_FAILURE() << "src/" << v.file << ":" << v.line << ": " << v.text;
}

}  // namespace
