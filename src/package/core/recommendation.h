// The texts of the recommendation mail and the addresses of the extras page's links.
#pragma once
#include <string>

namespace package {

std::string RecommendationSubject(const std::string& programName);
std::string RecommendationText(const std::string& programName, const std::string& site);
// The display name of the program file attached to the mail.
std::string AttachmentName(const std::string& programName);

// The "Einsatz" page with a prepared tip: as the link shows it, and as the page's command opens it.
std::string UsesLinkAddress(const std::string& site, const std::string& programName);
std::string UsesCommandAddress(const std::string& site, const std::string& programName);
std::string FreewareAddress(const std::string& site);

}  // namespace package
