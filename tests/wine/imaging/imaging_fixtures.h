// Fixture paths of the imaging tests.
#pragma once
#include <string>

namespace imagingtest {

inline std::string Fixture(const std::string& name) { return std::string(GLIMMERFALL_FIXTURES) + "/imaging/" + name; }

}  // namespace imagingtest
