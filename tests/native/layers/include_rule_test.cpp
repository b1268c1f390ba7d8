// The layers of the source tree, checked over the include lines of every file under src/:
// features sit over system, text and framework; app/ is on top and no other folder includes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::set<std::string> kBaseFolders = {"system", "text", "framework"};
const std::set<std::string> kFeatureFolders = {"snow",   "imaging", "clock",  "screensaver",
                                               "ticker", "net",     "package"};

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

// Whether a file in folder `from` may include a file from folder `to`.
bool Allowed(const std::string& from, const std::string& to) {
  if (to == "app") return from == "app";
  if (kBaseFolders.count(from)) return !kFeatureFolders.count(to);
  return true;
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
      {"framework", "imaging", false}, {"system", "framework", true}, {"framework", "system", true},
      {"system", "app", false},     {"ticker", "text", true},    {"system", "res", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Allowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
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
