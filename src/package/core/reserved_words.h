// Words that must not travel in texts one user hands to another. A package's name, homepage and
// ticker address are later shown as links or used as addresses, so a script or file scheme in
// them is disarmed by replacing its colon.
#pragma once
#include <string>

namespace package {

// Replaces every reserved word, in any letter case, by its disarmed form, in list order.
std::string MaskReservedWords(const std::string& text);

}  // namespace package
