// Whole runs of the generator over a small assets folder: every kind is made
// in the right format, runs repeat byte for byte, and only what changed is
// made again.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "hash.hpp"
#include "pipeline.hpp"
#include "recipe.hpp"
#include "state.hpp"

namespace assetgen {
namespace {

// Runs generate() in-process over a temporary assets folder and checks the returned counts, the
// log and the files written. The fixture lays down a small SVG, a text file and a recipe with
// eight entries; the tests then edit the recipe, a source or the outputs between calls to run().
// What was already made is carried from one run to the next by the state file in the output
// folder. tree() reduces a folder to hashes, so whole outputs can be compared. The voice and sound
// entries need espeak-ng and sox on the machine.
constexpr const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect x="2" y="2" width="6" height="6" fill="#0000ff"/></svg>)";

// One entry of each kind, kept small so the run is quick.
constexpr const char* kRecipe = R"([
  { "kind": "emoji", "path": "img/dog", "emoji": "🐶", "size": 48,
    "background": { "shape": "rounded", "color": "#fff3c4", "border": { "width": 2, "color": "#c08000" } } },
  { "kind": "svg", "path": "img/box", "source": "svg/box.svg", "size": [40, 20] },
  { "kind": "text", "path": "keys/a", "text": "a", "size": 32, "color": "#102030" },
  { "kind": "voice", "path": "voices/hi", "text": "hi", "lang": "en", "speed": 200 },
  { "kind": "sound", "path": "snd/noise", "synth": [0.05, "whitenoise"], "effects": ["vol", 0.2] },
  { "kind": "sound", "path": "snd/seq", "parts": [ { "silence": 0.2 }, { "synth": [0.1, "sine", 440] } ] },
  { "kind": "sound", "path": "snd/mix", "mix": true, "effects": ["gain", "-3"],
    "parts": [ { "synth": [0.1, "sine", 697] }, { "synth": [0.3, "sine", 1209] } ] },
  { "kind": "copy", "path": "data/notes", "source": "notes.txt" }
])";

class Pipeline : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name and process id together give tests running at the same time separate folders.
    // Leftovers under the same name are deleted first, since an old state file would change the
    // counts.
    root_ =
        fs::temp_directory_path() / ("assetgen-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                     "-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    assets_ = root_ / "assets";
    fs::create_directories(assets_ / "recipes");
    fs::create_directories(assets_ / "svg");
    write(assets_ / "svg/box.svg", kSvg);
    write(assets_ / "notes.txt", "some notes\n");
    write(assets_ / "recipes/test.json", kRecipe);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Replaces the whole file. The stream is a temporary, so it is flushed and closed by the end of
  // the statement and the next run sees the full text. The parent folder must already exist.
  static void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  // The generator id is a fixed string, so repeated runs count as the same generator; passing
  // another one makes every output stale.
  Summary run(const std::string& out = "out", unsigned jobs = 4, std::string generator = "gen-1") {
    Options o;
    o.assets_dir = assets_;
    o.out_dir = root_ / out;
    o.jobs = jobs;
    o.generator_id = std::move(generator);
    // Only the latest run's messages are kept, so a search cannot match an earlier run. A test
    // that needs them later has to copy them first.
    log_.str("");
    return generate(o, log_);
  }

  // Relative path -> content hash of every file in a folder.
  std::map<std::string, std::string> tree(const std::string& out) {
    // Keys are relative to the output folder, so trees under different folders can compare equal.
    // The state file is included and is therefore compared too; empty folders do not show up.
    std::map<std::string, std::string> files;
    for (const auto& f : fs::recursive_directory_iterator(root_ / out)) {
      if (f.is_regular_file()) files[fs::relative(f.path(), root_ / out).string()] = hash_file(f.path());
    }
    return files;
  }

  fs::path root_, assets_;
  std::ostringstream log_;
};

struct Wav {
  int rate = 0, channels = 0;
  SDL_AudioFormat format = 0;
  double seconds = 0;
};

// On a failed load the failure is recorded and an all-zero Wav returned, so the caller needs no
// check of its own.
Wav load_wav(const fs::path& file) {
  SDL_AudioSpec details;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(file.c_str(), &details, &buf, &len)) {
    ADD_FAILURE() << file << ": " << SDL_GetError();
    return {};
  }
  SDL_FreeWAV(buf);
  // Dividing by 2 assumes 16-bit samples, which the caller confirms through the format. For
  // example, 0.05 s of mono at 44100 Hz is 2205 samples or 4410 bytes, and 4410 / 2 / 44100 / 1
  // gives 0.05 again.
  return {details.freq, details.channels, details.format, len / 2.0 / details.freq / details.channels};
}

TEST_F(Pipeline, MakesEveryKindInItsFormat) {
  Summary s = run();
  EXPECT_EQ(s.made, 8u) << log_.str();
  EXPECT_EQ(s.failed, 0u) << log_.str();

  for (auto [file, w, h] :
       {std::tuple{"img/dog.png", 48, 48}, std::tuple{"img/box.png", 40, 20}, std::tuple{"keys/a.png", 32, 32}}) {
    SDL_Surface* img = IMG_Load((root_ / "out" / file).c_str());
    ASSERT_NE(img, nullptr) << file << ": " << IMG_GetError();
    EXPECT_EQ(img->w, w) << file;
    EXPECT_EQ(img->h, h) << file;
    SDL_FreeSurface(img);
  }

  struct Sound {
    const char* file;
    double min_seconds, max_seconds;
  };
  // The length of speech is up to espeak-ng and gets a wide range; the synthesised sounds must be
  // right to a millisecond.
  for (const Sound& snd : {Sound{"voices/hi.wav", 0.1, 1.0}, Sound{"snd/noise.wav", 0.049, 0.051},
                           Sound{"snd/seq.wav", 0.299, 0.301},     // one after the other
                           Sound{"snd/mix.wav", 0.299, 0.301}}) {  // together: as long as the longest
    Wav w = load_wav(root_ / "out" / snd.file);
    EXPECT_EQ(w.rate, 44100) << snd.file;
    EXPECT_EQ(w.channels, 1) << snd.file;
    EXPECT_EQ(w.format, AUDIO_S16LSB) << snd.file;
    EXPECT_GE(w.seconds, snd.min_seconds) << snd.file;
    EXPECT_LE(w.seconds, snd.max_seconds) << snd.file;
  }
  EXPECT_EQ(read_file(root_ / "out/data/notes.txt"), "some notes\n");
  // Nothing but outputs and the state file is left behind.
  EXPECT_EQ(tree("out").size(), 9u);
  EXPECT_TRUE(fs::exists(root_ / "out" / kStateFile));
}

TEST_F(Pipeline, RunsRepeatByteForByte) {
  ASSERT_EQ(run("one", 1).failed, 0u) << log_.str();
  // One job against eight: the order in which entries finish must not show in the files or in the
  // state. The white noise has to repeat exactly as well.
  ASSERT_EQ(run("two", 8).failed, 0u) << log_.str();
  EXPECT_EQ(tree("one"), tree("two"));
}

// A dashed, round-capped stroke drawn by many threads at once comes out the
// same every time: the pizza's dashed circle, two dozen times over.
TEST_F(Pipeline, ManyCopiesOfOneDrawingMadeSideBySideAreAlike) {
  // copy_file does not create folders, so the target folder must come first.
  fs::create_directories(assets_ / "svg/pizza");
  fs::copy_file(fs::path(ASSETS_SOURCE_DIR) / "svg/pizza/spot.svg", assets_ / "svg/pizza/spot.svg");
  std::string recipe = "[";
  for (int i = 0; i < 24; ++i)
    recipe += std::string(i ? "," : "") + R"({ "kind": "svg", "path": "spot/)" + std::to_string(i) +
              R"(", "source": "svg/pizza/spot.svg", "size": 512 })";
  write(assets_ / "recipes/test.json", recipe + "]");
  for (const char* out : {"one", "two"}) {
    ASSERT_EQ(run(out, 8).failed, 0u) << log_.str();
    const auto files = tree(out);
    const std::string first = files.at("spot/0.png");
    // Comparing within one run shows differences between threads working side by side; the tree
    // comparison after the loop shows differences between runs.
    for (int i = 1; i < 24; ++i) EXPECT_EQ(files.at("spot/" + std::to_string(i) + ".png"), first) << out << " " << i;
  }
  EXPECT_EQ(tree("one"), tree("two"));
}

TEST_F(Pipeline, MakesAgainOnlyWhatChanged) {
  ASSERT_EQ(run().made, 8u) << log_.str();

  Summary again = run();
  EXPECT_EQ(again.made, 0u);
  EXPECT_EQ(again.unchanged, 8u);

  // An edited entry.
  std::string recipe = kRecipe;
  // The four characters replaced are the quoted word hi; the rest of the search string only
  // anchors the match and stays in place.
  recipe.replace(recipe.find("\"hi\", \"lang\""), 4, "\"hey\"");
  write(assets_ / "recipes/test.json", recipe);
  // One, although the whole recipe file was rewritten: changes are tracked for each entry, not for
  // each file.
  EXPECT_EQ(run().made, 1u);

  // An edited source file.
  write(assets_ / "svg/box.svg", std::string(kSvg).replace(std::string(kSvg).find("#0000ff"), 7, "#00ff00"));
  EXPECT_EQ(run().made, 1u);

  // A deleted output.
  fs::remove(root_ / "out/keys/a.png");
  // The recorded hash still matches here, so the generator must also look whether the output
  // exists.
  EXPECT_EQ(run().made, 1u);
  EXPECT_TRUE(fs::exists(root_ / "out/keys/a.png"));

  // A new generator remakes everything.
  EXPECT_EQ(run("out", 4, "gen-2").made, 8u);
}

TEST_F(Pipeline, RemovesOutputsNoRecipeMakesAnyMore) {
  ASSERT_EQ(run().made, 8u) << log_.str();
  write(assets_ / "recipes/test.json", R"([{ "kind": "copy", "path": "data/notes", "source": "notes.txt" }])");
  Summary s = run();
  // Eight outputs less the one still listed.
  EXPECT_EQ(s.removed, 7u);
  EXPECT_EQ(s.unchanged, 1u);
  EXPECT_FALSE(fs::exists(root_ / "out/img"));  // emptied folders go too
  EXPECT_FALSE(fs::exists(root_ / "out/snd"));
  EXPECT_TRUE(fs::exists(root_ / "out/data/notes.txt"));
}

// A big picture comes with a copy at two thirds of its size, made, kept and
// removed with it; a small one has none.
TEST_F(Pipeline, BigPicturesGetATwoThirdsCopy) {
  write(assets_ / "recipes/test.json", R"([
    { "kind": "svg", "path": "img/wide", "source": "svg/box.svg", "size": [1000, 300] },
    { "kind": "svg", "path": "img/small", "source": "svg/box.svg", "size": [150, 150] } ])");
  // Counts entries, not files: the wide picture and its copy count as one.
  ASSERT_EQ(run().made, 2u) << log_.str();
  SDL_Surface* full = IMG_Load((root_ / "out/img/wide.png").c_str());
  SDL_Surface* copy = IMG_Load((root_ / "out/img/wide-two-thirds.png").c_str());
  ASSERT_TRUE(full && copy);
  // 1000 * 2 / 3 is 666.7 and rounds to 667; 300 gives exactly 200.
  EXPECT_EQ(copy->w, 667);
  EXPECT_EQ(copy->h, 200);
  // The same drawing: the middle pixel is the square's blue in both.
  auto middle = [](SDL_Surface* s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + (rgba->w / 2) * 4;
    const Uint32 v = (Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | p[2];
    SDL_FreeSurface(rgba);
    return v;
  };
  EXPECT_EQ(middle(full), 0x0000ffu);
  EXPECT_EQ(middle(copy), 0x0000ffu);
  SDL_FreeSurface(full);
  SDL_FreeSurface(copy);
  EXPECT_FALSE(fs::exists(root_ / "out/img/small-two-thirds.png"));

  fs::remove(root_ / "out/img/wide-two-thirds.png");
  Summary again = run();
  // The entry is remade as a whole when only its copy is gone, and the small picture is left
  // alone.
  EXPECT_EQ(again.made, 1u) << "a lost copy is made again";
  EXPECT_TRUE(fs::exists(root_ / "out/img/wide-two-thirds.png"));

  write(assets_ / "recipes/test.json",
        R"([{ "kind": "svg", "path": "img/small", "source": "svg/box.svg", "size": [150, 150] }])");
  // Removal counts files, so the single dropped entry gives two: the picture and its copy.
  EXPECT_EQ(run().removed, 2u);
  EXPECT_FALSE(fs::exists(root_ / "out/img/wide-two-thirds.png"));
}

TEST_F(Pipeline, AFailingEntryIsReportedAndRetriedWhileTheOthersAreKept) {
  // A first, valid version of loud leaves an output behind, which the failing version must not
  // leave in place.
  write(assets_ / "recipes/test.json", R"([{ "kind": "sound", "path": "loud", "synth": [0.1, "sine", 440] }])");
  ASSERT_EQ(run().made, 1u) << log_.str();
  // Two of the five can succeed, good and fine. A gain of 20 dB is ten times the amplitude and
  // clips the sine, espeak-ng refuses the language xx, and nosuch is not one of its variants.
  write(assets_ / "recipes/test.json", R"([
    { "kind": "sound", "path": "good", "synth": [0.1, "sine", 440] },
    { "kind": "sound", "path": "loud", "synth": [0.1, "sine", 440], "effects": ["gain", 20] },
    { "kind": "voice", "path": "nobody", "text": "hi", "lang": "xx" },
    { "kind": "voice", "path": "odd", "text": "hi", "lang": "en", "variant": "nosuch" },
    { "kind": "voice", "path": "fine", "text": "hi", "lang": "en", "variant": "f3" } ])");
  Summary s = run();
  EXPECT_EQ(s.made, 2u);
  EXPECT_EQ(s.failed, 3u);
  const std::string log = log_.str();
  // Entries are numbered from 0, so loud, the second in the file, is entry 1. Clipping counts as a
  // failure with its own reason instead of an exit status.
  EXPECT_NE(log.find("recipes/test.json entry 1 (loud): command failed (samples clipped; lower the volume): sox"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("recipes/test.json entry 2 (nobody): command failed (exit status 1): espeak-ng -v xx"), std::string::npos)
      << log;
  EXPECT_NE(log.find("entry 3 (odd): espeak-ng has no voice variant 'nosuch'"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(root_ / "out/loud.wav")) << "the output of an older recipe is stale";

  Summary again = run();
  EXPECT_EQ(again.unchanged, 2u);
  // A failure is not recorded as done, so the three are tried again on the next run although
  // nothing changed.
  EXPECT_EQ(again.failed, 3u);
}

TEST_F(Pipeline, AnInvalidRecipeStopsBeforeAnythingIsMade) {
  write(assets_ / "recipes/zz.json", R"([{ "kind": "sound", "path": "bad" }])");
  // The bad entry has neither synth nor parts. It sits in a second file beside the valid
  // test.json, so all recipes must be read before the output folder is even created.
  EXPECT_THROW(run(), RecipeError);
  EXPECT_FALSE(fs::exists(root_ / "out"));
}

TEST_F(Pipeline, ABrokenStateFileMeansMakingEverythingAgain) {
  ASSERT_EQ(run().made, 8u) << log_.str();
  write(root_ / "out" / kStateFile, "{ not json");
  Summary s = run();
  // The outputs are still there, but without their recorded hashes none of them can be taken as up
  // to date.
  EXPECT_EQ(s.made, 8u);
  EXPECT_NE(log_.str().find("ignoring unreadable state file"), std::string::npos) << log_.str();
  // The run that ignored the broken state must also have replaced it with a good one.
  EXPECT_EQ(run().made, 0u);
}

}  // namespace
}  // namespace assetgen
