// Every stored setting is a row in its feature's settings file: outside those files no section
// or key is spelt as a literal. Checked over src/: a call of the settings store's named-value
// operations (GetString, GetInt, PutString, PutInt, DeleteValue) with a literal among its
// arguments, a row made on the spot from literals, and a literal that is exactly the name of a
// settings section. Comments are left out; a comparison with a section's name is not counted
// (the ticker INI has sections of the same names).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The store's sections (section names of the clock skins and news sources are the user's).
const std::set<std::string> kSections = {
    "Werte",        "Flock",           "BSS",           "BS",
    "BSTXT",        "BilderInfo",      "List",          "Uhr",
    "UHR",          "Desktopuhr",      "Ticker",        "TickerColor",
    "DockBar",      "Download",        "DownloadPath",  "DownloadInterval",
    "DownloadRetryAfter", "Start",     "Hersteller",    "Eigene-Newsquellen",
    "Eigene-Newsquellen_Laden",        "F\xC3\xBC" "erFreunde",  // UTF-8, as the sources are
};

// A literal of a section's name that means something else there.
struct Exception {
  const char* file;  // path below src/, '/'-separated
  const char* literal;
  const char* why;
};
const Exception kExceptions[] = {
    {"net/core/download.cpp", "Download", "the download log's note for a plain download"},
};

const char* const kStoreCalls[] = {"GetString", "GetInt", "PutString", "PutInt", "DeleteValue"};
const char* const kRowTypes[] = {"IntSetting", "TextSetting", "IntSettingGroup", "TextSettingGroup", "SettingKey"};

bool IsSettingsFile(const std::string& relative) {
  if (relative == "snow/core/snow_options.h" || relative == "clock/core/clock_options.h") return true;
  const std::size_t core = relative.find("/core/");
  const std::string suffix = "_settings.h";
  return core != std::string::npos && relative.size() > suffix.size() &&
         relative.compare(relative.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct Literal {
  std::size_t begin;  // the opening quote in the code
  std::size_t end;    // one past the closing quote
  std::string text;   // without quotes, escapes as written
};

// The text with comments and the insides of literals blanked (line breaks kept, so positions
// give line numbers), and the string literals in it.
struct Code {
  std::string text;
  std::vector<Literal> literals;
};

Code ReadCode(const std::string& source) {
  Code code;
  code.text = source;
  std::size_t i = 0;
  const std::size_t n = source.size();
  while (i < n) {
    const char c = source[i];
    if (c == '/' && i + 1 < n && source[i + 1] == '/') {
      while (i < n && source[i] != '\n') code.text[i++] = ' ';
    } else if (c == '/' && i + 1 < n && source[i + 1] == '*') {
      while (i < n && !(source[i] == '*' && i + 1 < n && source[i + 1] == '/')) {
        if (source[i] != '\n') code.text[i] = ' ';
        ++i;
      }
      if (i < n) code.text[i++] = ' ';
      if (i < n) code.text[i++] = ' ';
    } else if (c == '\'' && !(i > 0 && std::isalnum(static_cast<unsigned char>(source[i - 1])))) {
      // A character literal; a quote after a digit is a digit separator.
      ++i;
      while (i < n && source[i] != '\'' && source[i] != '\n') {
        const std::size_t step = source[i] == '\\' ? 2 : 1;
        for (std::size_t k = i; k < i + step && k < n; ++k) code.text[k] = ' ';
        i += step;
      }
      ++i;
    } else if (c == '"') {
      Literal literal;
      literal.begin = i++;
      while (i < n && source[i] != '"' && source[i] != '\n') {
        if (source[i] == '\\' && i + 1 < n) {
          literal.text += source[i];
          code.text[i++] = ' ';
        }
        literal.text += source[i];
        code.text[i++] = ' ';
      }
      literal.end = ++i;
      code.literals.push_back(literal);
    } else {
      ++i;
    }
  }
  return code;
}

int LineOf(const std::string& text, std::size_t at) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The end of the bracketed list that opens at `open` ('(' or '{'), or npos.
std::size_t Closing(const std::string& text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(' || text[i] == '{' || text[i] == '[') ++depth;
    if (text[i] == ')' || text[i] == '}' || text[i] == ']') {
      if (--depth == 0) return i;
    }
  }
  return std::string::npos;
}

bool LiteralWithin(const Code& code, std::size_t begin, std::size_t end) {
  for (const Literal& l : code.literals)
    if (l.begin > begin && l.begin < end) return true;
  return false;
}

// Whether the literal stands beside "==" or "!=".
bool Compared(const std::string& text, const Literal& l) {
  std::size_t before = l.begin;
  while (before > 0 && text[before - 1] == ' ') --before;
  std::size_t after = l.end;
  while (after < text.size() && text[after] == ' ') ++after;
  auto op = [&](std::size_t at) { return (text[at] == '=' || text[at] == '!') && text[at + 1] == '='; };
  return (before >= 2 && op(before - 2)) || (after + 1 < text.size() && op(after));
}

struct Finding {
  std::string file;
  int line;
  std::string what;
};

// Where a name is called (or a type braced) with a literal among its arguments.
void FindLiteralArguments(const std::string& file, const Code& code, const char* name, char open,
                          const std::string& what, std::vector<Finding>& found) {
  const std::string& text = code.text;
  const std::size_t length = std::char_traits<char>::length(name);
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + length)) {
    if (at > 0 && IsNameChar(text[at - 1])) continue;
    std::size_t next = at + length;
    if (next < text.size() && IsNameChar(text[next])) continue;
    auto blanks = [&] {
      while (next < text.size() && (text[next] == ' ' || text[next] == '\n')) ++next;
    };
    blanks();
    if (open == '{') {
      // A declarator may come between the type and its braces: "IntSetting row{", "Key k[] = {".
      while (next < text.size() && IsNameChar(text[next])) ++next;
      blanks();
      if (next < text.size() && text[next] == '[') next = Closing(text, next) + 1;
      blanks();
      if (next < text.size() && text[next] == '=') ++next;
      blanks();
    }
    if (next >= text.size() || text[next] != open) continue;
    const std::size_t close = Closing(text, next);
    if (close != std::string::npos && LiteralWithin(code, next, close))
      found.push_back({file, LineOf(text, at), what + " " + name});
  }
}

std::vector<Finding> ScanFile(const std::string& file, const std::string& source) {
  std::vector<Finding> found;
  const Code code = ReadCode(source);
  for (const char* call : kStoreCalls)
    FindLiteralArguments(file, code, call, '(', "literal passed to the settings store's", found);
  for (const char* type : kRowTypes) FindLiteralArguments(file, code, type, '{', "row made from literals:", found);
  for (const Literal& l : code.literals) {
    if (!kSections.count(l.text) || Compared(code.text, l)) continue;
    bool excepted = false;
    for (const Exception& e : kExceptions) excepted = excepted || (file == e.file && l.text == e.literal);
    if (!excepted) found.push_back({file, LineOf(code.text, l.begin), "section name \"" + l.text + "\" spelt out"});
  }
  return found;
}

TEST(SettingsLiterals, FindsEachKindOfLiteralAndNothingElse) {
  struct Case {
    const char* source;
    int findings;
  } cases[] = {
      {"int n = store.GetInt(\"Flock\", \"cnt\", 15, 3, 100);", 2},  // the call and the section
      {"store.PutString(kSection, \"Url\", address);", 1},
      {"store.GetString(kSection,\n    key, \"\");", 1},
      {"settings_.Put(kUrlSetting, address);", 0},
      {"row.Put(\"#\");", 0},
      {"const sys::IntSetting row{\"X\", \"y\", 1, -1, -1};", 1},
      {"return sys::TextSetting{kSection, \"Url\", \"\"};", 1},
      {"const sys::SettingKey keys[] = {{kSection, \"Url\"}};", 1},
      {"const sys::TextSetting row = RowFor(2);", 0},
      {"if (name == \"Desktopuhr\") {", 0},
      {"if (\"BilderInfo\" != name) {", 0},
      {"c.settings[\"BS\"][key] = name;", 1},
      {"// section \"Flock\": GetInt(\"Flock\")", 0},
      {"/* \"Ticker\" */ x = 1;", 0},
      {"const char* s = \"https://\"; // \"Uhr\"", 0},
      {"text = \"Desktopuhr \" + part;", 0},
      {"char c = '\"'; f(\"Werte\");", 1},
      {"int million = 1'000'000; f(\"Werte\");", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanFile("x.cpp", c.source).size(), static_cast<std::size_t>(c.findings)) << c.source;

  const std::vector<Finding> found = ScanFile("snow/snow_page.cpp", "\n\n  store.PutInt(\"Flock\", key, 1);\n");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].file, "snow/snow_page.cpp");
  EXPECT_EQ(found[0].line, 3);
  EXPECT_TRUE(ScanFile("net/core/download.cpp", "LogDownload(s, f, a, \"Download\");").empty());
  EXPECT_EQ(ScanFile("ticker/news.cpp", "LogDownload(s, f, a, \"Download\");").size(), 1u);
}

TEST(SettingsLiterals, SettingsFilesAreTheFeaturesOwn) {
  EXPECT_TRUE(IsSettingsFile("ticker/core/ticker_settings.h"));
  EXPECT_TRUE(IsSettingsFile("snow/core/snow_options.h"));
  EXPECT_TRUE(IsSettingsFile("clock/core/clock_options.h"));
  EXPECT_FALSE(IsSettingsFile("ticker/ticker_settings.h"));  // not in core/
  EXPECT_FALSE(IsSettingsFile("ticker/core/ticker_settings.cpp"));
  EXPECT_FALSE(IsSettingsFile("snow/core/flake_options.h"));
}

TEST(SettingsLiterals, NoFileOutsideTheSettingsFilesSpellsASetting) {
  const fs::path root = GLIMMERFALL_SOURCES;
  ASSERT_TRUE(fs::is_directory(root / "system")) << root;
  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string relative = fs::relative(entry.path(), root).generic_string();
    if (IsSettingsFile(relative)) continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const Finding& f : ScanFile(relative, source))
      ADD_FAILURE() << "src/" << f.file << ":" << f.line << ": " << f.what
                    << " (put the setting as a row in the feature's settings file)";
  }
  EXPECT_GT(files, 0);
}

}  // namespace
