// A French locale in ISO-8859-1, made for the tests when first asked for:
// Debian ships only its source (the locales package).
#pragma once

#include <optional>
#include <string>

namespace qv::test {

inline constexpr const char* kLatin1Locale = "fr_FR.ISO-8859-1";

// The folder to give as LOCPATH for kLatin1Locale, or nothing when localedef
// could not make it.
std::optional<std::string> latin1_locpath();

}  // namespace qv::test
