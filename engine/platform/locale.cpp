/*
 * Finds the user's language from two sources, the environment variables and SDL's list, and turns
 * both into LocaleName values. systemLocale() asks one of them first, depending on the platform,
 * and the other only when that one gives nothing. Lists from either source go through
 * firstSpoken(), and English without a region is the last resort.
 */
#include "engine/platform/locale.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

bool speaks(const std::vector<std::string>& spoken, const LocaleName& l) {
  return std::find(spoken.begin(), spoken.end(), l.language) != spoken.end();
}

// The first spoken of a list of locales, else the first of them.
std::optional<LocaleName> firstSpoken(const std::vector<LocaleName>& list, const std::vector<std::string>& spoken) {
  for (const LocaleName& l : list) {
    if (speaks(spoken, l)) return l;
  }
  if (list.empty()) return std::nullopt;
  return list.front();
}

}  // namespace

LocaleName parseLocale(std::string_view code) {
  // With no '.' or '@' the search gives npos, and substr() keeps the whole code.
  code = code.substr(0, code.find_first_of(".@"));
  const size_t cut = code.find_first_of("_-");
  LocaleName l;
  for (char c : code.substr(0, cut)) l.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (cut != std::string_view::npos) {
    for (char c : code.substr(cut + 1)) l.region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return l;
}

std::optional<LocaleName> environmentLocale(const EnvironmentLookup& env, const std::vector<std::string>& spoken) {
  auto set = [&](const char* name) -> std::optional<std::string> {
    const char* v = env(name);
    // A variable set to an empty string counts as unset, so the next one is tried.
    if (!v || !*v) return std::nullopt;
    return std::string(v);
  };
  std::optional<std::string> locale = set("LC_ALL");
  if (!locale) locale = set("LC_MESSAGES");
  if (!locale) locale = set("LANG");
  if (locale && (*locale == "C" || *locale == "POSIX")) return LocaleName{"en", ""};
  if (const std::optional<std::string> language = set("LANGUAGE")) {
    std::vector<LocaleName> list;
    size_t start = 0;
    // For "es::en" end is 2, 3 and 6: the empty middle entry is skipped, and start then becomes 7,
    // past the size of 6, which ends the loop.
    while (start <= language->size()) {
      const size_t end = std::min(language->find(':', start), language->size());
      if (end > start) list.push_back(parseLocale(std::string_view(*language).substr(start, end - start)));
      start = end + 1;
    }
    if (auto chosen = firstSpoken(list, spoken)) return chosen;
  }
  if (locale) return parseLocale(*locale);
  return std::nullopt;
}

std::optional<LocaleName> sdlPreferredLocale(const std::vector<std::string>& spoken) {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::vector<LocaleName> list;
  // SDL marks the end of the array with a null language, and may return null for the whole array.
  // The strings are copied before SDL_free() releases them.
  for (SDL_Locale* l = locales; l && l->language; ++l)
    list.push_back({parseLocale(l->language).language, l->country ? l->country : ""});
  SDL_free(locales);
  return firstSpoken(list, spoken);
}

LocaleName systemLocale(const std::vector<std::string>& spoken) {
  const EnvironmentLookup env = [](const char* name) { return std::getenv(name); };
#if defined(_WIN32) || defined(__APPLE__) || defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  std::optional<LocaleName> found = sdlPreferredLocale(spoken);
  if (!found) found = environmentLocale(env, spoken);
#else
  // SDL reads LANG before LANGUAGE here, and never LC_ALL or LC_MESSAGES.
  std::optional<LocaleName> found = environmentLocale(env, spoken);
  if (!found) found = sdlPreferredLocale(spoken);
#endif
  // A locale can be found and still name no language, as "_BR" does, so that is tested too.
  return found && !found->language.empty() ? *found : LocaleName{"en", ""};
}

}  // namespace engine
