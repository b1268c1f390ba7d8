/*
 * Builds the maker's base addresses from a scheme and two domains, recognises addresses that hold
 * one of those domains, and forms the search address for a topic. The domains are lower-cased once
 * while building, and the check lower-cases only the address it is given, so both sides compare in
 * the same case.
 */
#include "system/core/maker_addresses.h"

#include "text/core/text_utils.h"

namespace sys {

namespace {

// Changes only A to Z, independent of the locale; the bytes of umlauts pass through untouched.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

MakerAddresses BuildMakerAddresses(const std::string& scheme, const std::string& domain1, const std::string& domain2) {
  MakerAddresses m;
  m.domain1 = Lower(domain1);
  m.domain2 = Lower(domain2);
  // The scheme is joined directly to the host, so it must bring its own separator.
  m.site = scheme + "www." + m.domain1 + "/";
  m.search = scheme + "www." + m.domain2 + "/";
  return m;
}

bool HoldsMakerDomain(const MakerAddresses& maker, const std::string& address) {
  std::string lower = Lower(address);
  // An empty domain has to be skipped: find returns 0 for an empty string, so every address would
  // count as the maker's.
  return (!maker.domain1.empty() && lower.find(maker.domain1) != std::string::npos) ||
         (!maker.domain2.empty() && lower.find(maker.domain2) != std::string::npos);
}

std::string TopicAddress(const MakerAddresses& maker, const std::string& topic, const std::string& programName) {
  return maker.search + "cgi-bin/suche.pl?suche=" + text::UrlFormEncode(topic) + "&Program=" + programName;
}

const std::vector<std::string>& KnowledgeTopics() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Inserting an entry in the middle shifts the topics of all later command ids.
  static const std::vector<std::string> topics = {
      "Was kann ich gegen den CO2 Ausstoß tun",
      "Das Kyoto-Protokoll",
      "Klimaschutz beim Autofahren",
      "Warum schneit es nicht",
      "Warum schneit es nicht im Sommer",
      "Warum schneit es immer weniger",
      "Spass im Schnee",
      "Warum ist der Schnee weiss",
      "Wo schneit es am meisten ?",
      "Schneesüchtig",
      "Warum lieben Kinder Schnee",
      "Wann gibt es Pulverschee",
      "Der sanfte Weg zum Skifahrer",
      "Schneeabhängigkeit",
      "Endlich wieder Schnee",
      "Leben ohne Schnee",
      "Der Unterschied zwischen Schifahrer und Skifahrer",
      "Tödliche Unfälle beim Skifahren",
      "Selbstüberschätzung der Skifahrer",
      "Die weltbesten Skifahrer",
      "Wo sind die schönsten Skigebiete",
      "Schneit es in der Wüste",
      "Wasserskifahren",
      "Aktuelle Schneeberichte",
  };
  return topics;
}

}  // namespace sys
