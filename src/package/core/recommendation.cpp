/*
 * Builds the mail's subject, body and attachment name and the page addresses by joining the
 * program name and site as they are given. Only the tip text of UsesLinkAddress goes through form
 * encoding.
 */
#include "package/core/recommendation.h"

#include "text/core/url_form.h"

namespace package {

namespace {

// Ends in the open "tipp" parameter, so the caller must append its value directly.
std::string UsesBase(const std::string& site, const std::string& programName) {
  return site + "?seite=Einsatz_Von_" + programName + "&tipp=";
}

}  // namespace

std::string RecommendationSubject(const std::string& programName) { return "Empfehlung für: " + programName; }

// Given "site/" or "site", the download address is "site/?Download" both times; an empty site
// gives "/?Download".
std::string RecommendationText(const std::string& programName, const std::string& site) {
  // The site address ends with "/" already; the download page is not given a second one.
  const std::string download = site + (!site.empty() && site.back() == '/' ? "?Download" : "/?Download");
  return "Hallo,\r\n\r\nVor kurzem habe ich " + programName +
         " gefunden . \r\n\r\n.....................................\r\n\r\n" + "Webseite: " + site + "\r\n" +
         "Download Link: " + download + "\r\n";
}

std::string AttachmentName(const std::string& programName) { return programName + "_Installer.exe"; }

std::string UsesLinkAddress(const std::string& site, const std::string& programName) {
  return UsesBase(site, programName) + text::UrlFormEncode("Ich habe mit " + programName + " ein\n...\nerstellt");
}

std::string UsesCommandAddress(const std::string& site, const std::string& programName) {
  return UsesBase(site, programName) + "Ich+habe+mit+" + programName + "+ein+... erstellt";
}

std::string FreewareAddress(const std::string& site) { return site + "?seite=Freeware"; }

}  // namespace package
