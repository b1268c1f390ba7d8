// The base name of the files a package goes out in (B_SFX.exe, B_info.htm, B.zip), from the
// theme the sender typed.
#pragma once
#include <string>

namespace package {

// The theme with every character that cannot stand in a file name, and every "+", replaced by
// "_": a "+" in the package's path would be taken for the end of the path by older installer
// copies.
std::string OutputBaseName(const std::string& theme);

}  // namespace package
