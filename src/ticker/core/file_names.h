// Names of the loader's local copies in the program's "Temp" folder. Source names and picture
// addresses come from a downloaded ticker INI, so a name is only used when it is one plain file
// name that stays inside the folder.
#pragma once
#include <string>

namespace ticker {

// "Temp" and the separator the platform's paths use: the one place that tells them apart (the
// macro lets file names under "Temp" be literals too).
#if defined(_WIN32)
#define TICKER_TEMP_FOLDER "Temp\\"
constexpr const char* kPathSeparator = "\\";
#else
#define TICKER_TEMP_FOLDER "Temp/"
constexpr const char* kPathSeparator = "/";
#endif
constexpr const char* kTempFolder = TICKER_TEMP_FOLDER;

std::string TempPath(const std::string& name);

// True for a name that names a file directly inside a folder on every system the program runs
// on: not empty, not "." or "..", no path separator, drive colon, wildcard or control byte, no
// trailing dot or blank (Windows drops them) and no device name (CON, NUL, COM1 ... with any
// extension).
bool IsSafeFileName(const std::string& name);

// The file name of a downloaded picture: the text after the last "/" once every "\" became "/";
// empty when that is not a safe file name (see above), so a hostile address writes nothing.
std::string PictureFileName(const std::string& url);

}  // namespace ticker
