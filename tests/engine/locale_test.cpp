// The language and region read from the environment, as gettext reads them.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/locale.h"
#include "engine/platform/platform.h"

using namespace engine;

// Reads the language and region through a lookup function, so the table can stand in for the
// process's real environment. LC_ALL beats LC_MESSAGES, which beats LANG; LANGUAGE goes before all
// three unless the locale they give is C or POSIX. The second test checks the parsing of single
// codes on its own.
TEST(LocaleTest, TheEnvironmentIsReadInGettextsOrderWithTheRegionKept) {
  struct Case {
    std::map<std::string, std::string> env;
    LocaleName expected;
  };
  const Case cases[] = {
      {{{"LANG", "en_US.UTF-8"}}, {"en", "US"}},
      {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "es_MX.UTF-8"}}, {"es", "MX"}},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "pt_PT.UTF-8"}}, {"pt", "PT"}},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "pt_PT.UTF-8"}, {"LC_ALL", "es_ES.UTF-8"}}, {"es", "ES"}},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "es_ES:en"}}, {"es", "ES"}},
      {{{"LANG", "pt_BR.UTF-8"}}, {"pt", "BR"}},
      {{{"LANG", "pt_BR"}, {"LANGUAGE", "pt_BR:pt:en"}}, {"pt", "BR"}},
      {{{"LANGUAGE", "fr:es"}, {"LANG", "fr_FR.UTF-8"}}, {"es", ""}},               // the first spoken of the list
      {{{"LANGUAGE", "fr:de"}, {"LANG", "fr_FR.UTF-8"}}, {"fr", ""}},               // none spoken: the first
      {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "es_AR.UTF-8"}}, {"es", "AR"}},  // empty is unset
      {{{"LANGUAGE", "es"}, {"LC_ALL", "C"}}, {"en", ""}},                          // C: no translation at all
      {{{"LANGUAGE", "es"}, {"LANG", "POSIX"}}, {"en", ""}},
      {{{"LANGUAGE", "es"}, {"LANG", "C.UTF-8"}}, {"es", ""}},  // C.UTF-8 is a locale like another
      {{{"LANG", "ca_ES.UTF-8@valencia"}}, {"ca", "ES"}},
      {{{"LANGUAGE", ":pt_BR:"}}, {"pt", "BR"}},
  };
  for (const Case& c : cases) {
    auto env = [&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      // Null stands for an unset variable, while one set to nothing gives an empty string; both
      // must be treated alike. The pointer stays valid because the case outlives the call.
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string shown;
    for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
    const std::optional<LocaleName> found = environmentLocale(env, spokenLanguages());
    // Must stop here on failure, as the next line dereferences the result.
    ASSERT_TRUE(found) << shown;
    EXPECT_EQ(*found, c.expected) << shown << "-> " << found->language << "_" << found->region;
  }
  // With no variable set there is no answer at all, unlike C, which answers English.
  EXPECT_FALSE(environmentLocale([](const char*) { return nullptr; }, spokenLanguages()));
}

TEST(LocaleTest, LocaleCodesOfEveryFormGiveTheirLanguageAndRegion) {
  EXPECT_EQ(parseLocale("pt-br"), (LocaleName{"pt", "BR"}));  // a browser's
  // Without a separator the whole code is the language, lowercased, and the region stays empty.
  EXPECT_EQ(parseLocale("ES"), (LocaleName{"es", ""}));
  EXPECT_EQ(parseLocale(""), (LocaleName{"", ""}));
  EXPECT_EQ(languageName(parseLocale("es_MX.UTF-8").language), "Spanish");
}
