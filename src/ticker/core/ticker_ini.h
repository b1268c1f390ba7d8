// The ticker INI: a small INI-like text naming news sources and picture downloads.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace ticker {

// std::string compares through char_traits<char>, i.e. as unsigned bytes: maps are in byte order.
using IniSection = std::map<std::string, std::string>;
using SectionMap = std::map<std::string, IniSection>;

struct TickerIni {
  SectionMap sections;
  int linesRead = 0;  // lines ended by a line feed, after comments and empty lines are gone
};

// Reads any text in time linear in its size. Rules, in order: CR LF becomes LF; ';' cuts the rest
// of a line (also inside a value) and a ';' before LF goes; empty lines go; a last line without LF
// is ignored; "[...]" starts a section named by the line without its brackets (not trimmed);
// "key=value" lines inside a section give an untrimmed key and a trimmed value, later keys win.
TickerIni ParseTickerIni(std::string_view text);

}  // namespace ticker
