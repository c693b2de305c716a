// Recipe parsing: what is accepted, and that every mistake is reported with
// the entry and the field, not ignored.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <set>

#include "recipe.hpp"

namespace assetgen {
namespace {

using nlohmann::json;

// Feeds recipe text to the parser and checks the entries or the error message that come back; no
// image or sound is made. Most tests go through parse, which treats an inline string as the file
// r.json and looks up sources in the shipped assets folder. error_of turns a rejection into its
// message, and expected messages are matched as fragments. Finding, ordering and cross-checking of
// files is tested through load_recipes, on a temporary folder and on the shipped recipes.
const fs::path kAssets = ASSETS_SOURCE_DIR;

// The JSON is read here with the library's defaults, so comments or broken syntax throw the
// library's own exception and not a RecipeError. Recipes with comments have to be tested through
// load_recipes.
std::vector<Entry> parse(const std::string& text) { return parse_recipe(json::parse(text), "r.json", kAssets); }

// An accepted recipe gives a text that contains none of the expected fragments, so the table test
// fails and shows what happened. The message is copied into the returned string before the
// exception goes away.
std::string error_of(const std::string& text) {
  try {
    parse(text);
  } catch (const RecipeError& e) {
    return e.what();
  }
  return "(accepted)";
}

struct BadCase {
  const char* recipe;
  const char* message;
};

TEST(Recipe, RejectsMistakesWithAClearMessage) {
  // The cases with a bad path name settings.json, a source that does exist, so the path error is
  // not hidden by a missing file. U+D800 is a surrogate and so no character of its own. A border
  // of 40 on both sides would need 80 pixels where the canvas has 64.
  const BadCase cases[] = {
      {R"({"entry": []})", "r.json: missing field 'entries'"},
      {R"(42)", "expected a JSON array of entries"},
      {R"([{"path": "a"}])", "r.json entry 0 (a): missing field 'kind'"},
      {R"([{"kind": "picture", "path": "a"}])", "unknown kind 'picture'"},
      {R"([{"kind": "copy", "path": "../up", "source": "settings.json"}])", "path '../up'"},
      {R"([{"kind": "copy", "path": "/abs", "source": "settings.json"}])", "must be relative"},
      {R"([{"kind": "copy", "path": "a//b", "source": "settings.json"}])", "path 'a//b'"},
      {R"([{"kind": "copy", "path": ".hidden", "source": "settings.json"}])", "not start with '.'"},
      {R"([{"kind": "copy", "path": "a b", "source": "settings.json"}])", "path 'a b'"},
      {R"([{"kind": "copy", "path": "a", "source": "nothing/here.txt"}])", "no such file"},
      {R"([{"kind": "copy", "path": "a", "source": "../CMakeLists.txt"}])", "must not leave the assets folder"},
      {R"([{"kind": "text", "path": "k", "text": "A", "size": 64, "colour": "#000000"}])", "entry 0 (k): unknown field 'colour'"},
      {R"([{"kind": "text", "path": "k", "text": "A", "size": 64, "color": "red"}])", "colour 'red'"},
      {R"([{"kind": "text", "path": "k", "text": "", "size": 64}])", "field 'text' is empty"},
      {R"([{"kind": "text", "path": "k", "text": "A", "size": 64, "font": "comic"}])", "field 'font'"},
      {R"([{"kind": "emoji", "path": "e", "emoji": "x", "size": 0}])", "each side must be between 1 and 4096"},
      {R"([{"kind": "emoji", "path": "e", "emoji": "x", "size": [1, 2, 3]}])", "field 'size' must be"},
      {R"([{"kind": "emoji", "path": "e", "emoji": "x", "size": "big"}])", "field 'size' must be"},
      {R"([{"kind": "emoji", "path": "e", "emoji": "x", "size": 64, "scale": 3}])", "field 'scale' is 3"},
      {R"([{"kind": "emoji", "path": "e", "emoji": "U+ZZ", "size": 64}])", "expected code points"},
      {R"([{"kind": "emoji", "path": "e", "emoji": "U+D800", "size": 64}])", "not a valid code point"},
      {R"([{"kind": "emoji", "path": "e", "emoji": "x", "size": 64, "background": {"shape": "star", "color": "#ffffff"}}])",
       "shape 'star'"},
      {R"([{"kind": "emoji", "path": "e", "emoji": "x", "size": 64, "background": {"shape": "circle"}}])",
       "background: missing field 'color'"},
      {R"([{"kind": "emoji", "path": "e", "emoji": "x", "size": 64,
            "background": {"shape": "circle", "color": "#ffffff", "border": {"color": "#000000"}}}])",
       "border: missing field 'width'"},
      {R"([{"kind": "emoji", "path": "e", "emoji": "x", "size": 64,
            "background": {"shape": "circle", "color": "#ffffff", "border": {"width": 40, "color": "#000000"}}}])",
       "field 'width' is 40"},
      {R"([{"kind": "svg", "path": "s", "source": "svg/none.svg", "size": 64}])", "no such file"},
      {R"([{"kind": "voice", "path": "v", "text": "hi"}])", "missing field 'lang'"},
      {R"([{"kind": "voice", "path": "v", "text": "hi", "lang": "-x"}])", "lang '-x'"},
      {R"([{"kind": "voice", "path": "v", "text": "hi", "lang": "en", "variant": "a;b"}])", "variant 'a;b'"},
      {R"([{"kind": "voice", "path": "v", "text": "hi", "lang": "en", "speed": 10}])", "field 'speed' is 10"},
      {R"([{"kind": "voice", "path": "v", "text": "hi", "lang": "en", "pitch": 1.5}])", "must be an integer"},
      {R"([{"kind": "sound", "path": "s"}])", "missing field 'synth'"},
      {R"([{"kind": "sound", "path": "s", "synth": []}])", "field 'synth' is empty"},
      {R"([{"kind": "sound", "path": "s", "synth": [0.1, {"x": 1}]}])", "array of non-empty strings and numbers"},
      {R"([{"kind": "sound", "path": "s", "synth": [0.1], "parts": [{"silence": 1}]}])", "either 'parts'"},
      {R"([{"kind": "sound", "path": "s", "parts": []}])", "non-empty array of parts"},
      {R"([{"kind": "sound", "path": "s", "parts": [{"silence": 0.1, "synth": [1]}]}])", "part 0: a part has either"},
      {R"([{"kind": "sound", "path": "s", "parts": [{"silence": 0.1}], "mix": "yes"}])", "field 'mix' must be true"},
  };
  for (const BadCase& c : cases) {
    // The second call to error_of, after the stream operators, runs only when the check fails.
    EXPECT_NE(error_of(c.recipe).find(c.message), std::string::npos)
        << "recipe: " << c.recipe << "\nexpected: " << c.message << "\ngot: " << error_of(c.recipe);
  }
}

TEST(Recipe, OutputNamesAndInputsFollowTheKind) {
  struct Case {
    const char* entry;
    const char* output;
    const char* input;  // "" when the entry reads no file
  };
  // The extension comes from the kind: png for pictures, wav for voices and sounds, and for a copy
  // the extension of its source, so f/cn made from an otf font becomes f/cn.otf. Fonts count as
  // inputs just as an SVG source does. An absolute source in the system font folder is accepted,
  // whereas one that climbs out of the assets folder with .. is refused.
  const Case cases[] = {
      {R"({"kind": "emoji", "path": "animals/1/01", "emoji": "🐶", "size": 128})", "animals/1/01.png", kEmojiFont},
      {R"({"kind": "svg", "path": "ui/check", "source": "svg/check.svg", "size": [64, 32]})", "ui/check.png", "svg/check.svg"},
      {R"({"kind": "text", "path": "keys/a", "text": "a", "size": 64, "font": "regular"})", "keys/a.png", kRegularFont},
      {R"({"kind": "voice", "path": "voices/x/1", "text": "olá", "lang": "pt", "variant": "f3"})", "voices/x/1.wav", ""},
      {R"({"kind": "sound", "path": "ui/beep", "synth": [0.1, "sine", 440]})", "ui/beep.wav", ""},
      {R"({"kind": "copy", "path": "settings", "source": "settings.json"})", "settings.json", "settings.json"},
      {R"({"kind": "copy", "path": "f/cn", "source": "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"})", "f/cn.otf",
       kBoldFont},
  };
  for (const Case& c : cases) {
    // The parser expects an array, so the single entry is wrapped in brackets.
    auto entries = parse(std::string("[") + c.entry + "]");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].output, c.output) << c.entry;
    // Tests the first character: an empty string marks a kind that reads no file, and then the
    // input list must be empty.
    if (*c.input) {
      // Fatal, because the next check indexes the first input.
      ASSERT_EQ(entries[0].inputs.size(), 1u) << c.entry;
      // Sources written relative in a recipe must come back resolved against the assets folder,
      // while system fonts keep their absolute path.
      fs::path want = fs::path(c.input).is_absolute() ? fs::path(c.input) : kAssets / c.input;
      EXPECT_EQ(entries[0].inputs[0], want) << c.entry;
    } else {
      EXPECT_TRUE(entries[0].inputs.empty()) << c.entry;
    }
  }
}

TEST(Recipe, EmojiAsTextOrCodePoints) {
  auto entries = parse(R"([
    {"kind": "emoji", "path": "a", "emoji": "⭐", "size": 64},
    {"kind": "emoji", "path": "b", "emoji": "U+1F468 U+200D u+1F469", "size": 64}])");
  // std::get throws if the entry holds another kind, which also fails the test.
  const auto& star = std::get<EmojiSpec>(entries[0].details);
  EXPECT_EQ(star.codepoints, std::vector<char32_t>{0x2B50});
  const auto& family = std::get<EmojiSpec>(entries[1].details);
  // Code points are separated by spaces and the U may be lower case. The joiner U+200D stays an
  // element of its own, since the sequence needs it to be drawn as one emoji.
  EXPECT_EQ(family.codepoints, (std::vector<char32_t>{0x1F468, 0x200D, 0x1F469}));
  // The text is rebuilt from the code points as UTF-8: 4 + 3 + 4 bytes, with nothing left of the
  // spaces.
  EXPECT_EQ(family.text, "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9");
}

TEST(Recipe, ChangeHashIgnoresKeyOrderAndComments) {
  auto a = parse(R"([{"kind": "sound", "path": "s", "synth": [0.1, "sine", 440]}])");
  auto b = parse(R"([{"synth": [0.1, "sine", 440], "comment": "a beep", "path": "s", "kind": "sound"}])");
  auto c = parse(R"([{"kind": "sound", "path": "s", "synth": [0.1, "sine", 441]}])");
  // Key order and the comment field must not reach the canonical form, or tidying a recipe would
  // make its outputs again.
  EXPECT_EQ(a[0].canonical, b[0].canonical);
  // A change of 1 Hz, from 440 to 441, is a different sound and must show.
  EXPECT_NE(a[0].canonical, c[0].canonical);
}

TEST(Recipe, ColourForms) {
  // Six digits mean opaque, so alpha is 255. With eight, the last pair is alpha: 0x40 is 64.
  EXPECT_EQ(parse_color("#ff8000"), (Color{255, 128, 0, 255}));
  EXPECT_EQ(parse_color("#FF800040"), (Color{255, 128, 0, 64}));
  // In turn: no hash sign, five digits, seven digits, letters that are not hexadecimal, and
  // nothing at all.
  for (const char* bad : {"ff8000", "#ff800", "#ff80000", "#gg8000", ""}) {
    EXPECT_THROW(parse_color(bad), RecipeError) << bad;
  }
}

TEST(Recipe, LoadsFilesInOrderAndRejectsAPathUsedTwice) {
  fs::path dir = fs::temp_directory_path() / ("assetgen-recipe-" + std::to_string(::getpid()));
  // Old recipe files under the same name would add entries and upset the counts below.
  fs::remove_all(dir);
  fs::create_directories(dir / "recipes");
  auto write = [&](const char* name, const char* text) { std::ofstream(dir / "recipes" / name) << text; };
  // Written before a.json, so the expected order can only come from the names and not from the
  // order of creation. This one also uses the object form with an entries field.
  write("b.json", R"({"entries": [{"kind": "sound", "path": "two", "synth": [0.1, "sine", 440]}]})");
  write("a.json", R"([
    // the first sound
    {"kind": "sound", "path": "one", "synth": [0.1, "sine", 440]} /* a beep */ ])");
  // Must be skipped by its extension; read as a recipe it would be a JSON error.
  write("notes.txt", "not a recipe");
  auto entries = load_recipes(dir);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].path, "one");
  // The position names the file relative to the assets folder, the index within that file and the
  // path, which is what the error messages are built on.
  EXPECT_EQ(entries[1].where, "recipes/b.json entry 0 (two)");

  // The path alone makes the clash, although the synth length differs from the one in a.json.
  write("c.json", R"([{"kind": "sound", "path": "one", "synth": [0.2, "sine", 440]}])");
  try {
    load_recipes(dir);
    // Reached only if loading did not throw, so a missing error cannot pass unnoticed.
    ADD_FAILURE() << "duplicate path accepted";
  } catch (const RecipeError& e) {
    EXPECT_NE(std::string(e.what()).find("path 'one' is already used by recipes/a.json entry 0"), std::string::npos) << e.what();
  }

  // A big picture's copy takes a path of its own.
  write("c.json", R"([{"kind": "emoji", "path": "big", "emoji": "🐶", "size": 160},
                      {"kind": "sound", "path": "big-two-thirds", "synth": [0.2, "sine", 440]}])");
  // The rewrite of c.json took the second one away, so the only clash left is within this file. At
  // 160 pixels the emoji is big enough for a copy and claims both big and big-two-thirds, which
  // the sound then asks for.
  try {
    load_recipes(dir);
    ADD_FAILURE() << "a path clashing with a two-thirds copy accepted";
  } catch (const RecipeError& e) {
    EXPECT_NE(
        std::string(e.what()).find("path 'big-two-thirds' is already used by recipes/c.json entry 0 (big) (its two-thirds copy)"),
        std::string::npos)
        << e.what();
  }
  fs::remove_all(dir);
}

TEST(Recipe, ShippedRecipesAreValid) {
  // A mistake in a shipped recipe throws here and fails the test before the names are looked at.
  auto entries = load_recipes(kAssets);
  std::set<std::string> outputs;
  for (const Entry& e : entries) outputs.insert(e.output);
  // Only these outputs are required to exist; further entries in the recipes do not disturb the
  // test.
  for (const char* want : {"fonts/ComicNeue-Regular.otf", "fonts/ComicNeue-Bold.otf", "settings.json", "ui/click.wav",
                           "ui/star.png", "ui/check.png", "voices/hello/1.wav", "voices/hello/2.wav", "voices/hello/3.wav"}) {
    EXPECT_TRUE(outputs.count(want)) << want;
  }
}

}  // namespace
}  // namespace assetgen
