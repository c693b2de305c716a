#pragma once
// The language and region the person at the computer asked for.
//
// On Linux and the other Unix systems the environment says it, as gettext
// reads it for a program's messages: LANGUAGE (a list, "es_ES:en", its first
// language the program speaks), else the first set of LC_ALL, LC_MESSAGES and
// LANG. A locale of "C" or "POSIX" there means no translation, and LANGUAGE is
// then not read. Windows, macOS, Android and a browser have a list of
// preferred locales of their own, which SDL reports: there it comes first.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LocaleName {
  std::string language;  // "pt"
  std::string region;    // "BR"; empty when the locale names none
  bool operator==(const LocaleName&) const = default;
};

// "pt_BR.UTF-8@euro", "pt-BR", "pt" -> {"pt", "BR"}, {"pt", "BR"}, {"pt", ""}.
LocaleName parseLocale(std::string_view code);

using EnvironmentLookup = std::function<const char*(const char*)>;

// The locale the environment asks for, preferring among LANGUAGE's list the
// first whose language is one of `spoken` (the first of the list when none
// is). nullopt when none of the variables is set.
std::optional<LocaleName> environmentLocale(const EnvironmentLookup& env, const std::vector<std::string>& spoken);

// The first of SDL's preferred locales whose language is spoken (else the
// first); nullopt when SDL knows none.
std::optional<LocaleName> sdlPreferredLocale(const std::vector<std::string>& spoken);

// The system's locale, from where this platform keeps it (above); English
// when nothing says.
LocaleName systemLocale(const std::vector<std::string>& spoken);

}  // namespace engine
