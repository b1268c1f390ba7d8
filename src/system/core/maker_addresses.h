// The maker's web addresses. They are settings: the program builds them at run time from the
// stored scheme and domains, which default to reserved example domains.
#pragma once
#include <string>
#include <vector>

namespace sys {

struct MakerAddresses {
  std::string site;    // base address of the maker's site, ends with '/'
  std::string search;  // base address of the maker's search, ends with '/'
  std::string domain1;
  std::string domain2;
};

MakerAddresses BuildMakerAddresses(const std::string& scheme, const std::string& domain1, const std::string& domain2);

// True when the lower-cased address holds one of the maker's domains.
bool HoldsMakerDomain(const MakerAddresses& maker, const std::string& address);

// The maker's search for one of the "Wissenswertes" topics.
std::string TopicAddress(const MakerAddresses& maker, const std::string& topic, const std::string& programName);

// The 24 "Wissenswertes" topics; command id n shows topic n - 1.
const std::vector<std::string>& KnowledgeTopics();

}  // namespace sys
