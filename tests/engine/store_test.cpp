// Preferences (atomic write-through, corrupt files), resources and settings.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/store/system_font.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestApp;

namespace {
// Reads the bytes unchanged, zero bytes included. A file that cannot be opened gives an empty
// string, not an error.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

TEST(PrefsTest, MissingKeysReadAsTheDefaultAndValuesSurviveAReopen) {
  TempDir dir;
  Prefs::open(dir.path);
  EXPECT_EQ(Prefs::getInt("RATE_COUNT", 0), 0);
  EXPECT_EQ(Prefs::getString("name", "none"), "none");
  Prefs::setInt("RATE_COUNT", 15);
  Prefs::setString("Game2HScoreName0",
                   "Sof\xC3\xAD"
                   "a");
  EXPECT_EQ(Prefs::getString("RATE_COUNT", "x"), "x");  // an int is not a text
  EXPECT_TRUE(Log::claim("\"RATE_COUNT\" holds the number 15, not a text"));
  Prefs::open(dir.path);
  EXPECT_EQ(Prefs::getInt("RATE_COUNT", 0), 15);
  EXPECT_EQ(Prefs::getString("Game2HScoreName0"),
            "Sof\xC3\xAD"
            "a");
  Prefs::deleteKey("RATE_COUNT");
  Prefs::open(dir.path);
  EXPECT_FALSE(Prefs::hasKey("RATE_COUNT"));
}

TEST(PrefsTest, ABatchWritesOnceWhenItEnds) {
  TempDir dir;
  Prefs::open(dir.path);
  Prefs::setInt("before", 1);
  {
    const Prefs::Batch batch;
    Prefs::setInt("a", 1);
    {
      const Prefs::Batch inner;
      Prefs::setString("b", "two");
    }
    EXPECT_EQ(readFile(dir.path / "prefs.json").find("\"a\""), std::string::npos);  // not yet on disk
    EXPECT_EQ(Prefs::getInt("a"), 1);                                               // but readable
  }
  Prefs::open(dir.path);
  EXPECT_EQ(Prefs::getInt("a"), 1);
  EXPECT_EQ(Prefs::getString("b"), "two");
  EXPECT_EQ(Prefs::getInt("before"), 1);
}

TEST(PrefsTest, EachCompletedWriteIsReportedOnceAndAFailedOneNot) {
  TempDir dir;
  Prefs::open(dir.path);
  int saved = 0;
  Prefs::setOnSaved([&] { ++saved; });
  Prefs::setInt("a", 1);
  Prefs::setString("b", "two");
  // Outside a batch each set is a write of its own, so two sets give two reports.
  EXPECT_EQ(saved, 2);
  {
    const Prefs::Batch batch;
    // Twenty sets inside one batch end as a single write: the count stays at 2 until the block
    // closes and then becomes 3.
    for (int i = 0; i < 20; ++i) Prefs::setInt("score" + std::to_string(i), i);
    EXPECT_EQ(saved, 2);
  }
  EXPECT_EQ(saved, 3);
  std::filesystem::remove_all(dir.path);  // the folder is gone: the write fails
  Prefs::setInt("c", 3);
  EXPECT_EQ(saved, 3);
  EXPECT_TRUE(Log::claim("cannot write preferences"));
  // The callback holds a reference to the local counter, so it has to be removed before the test
  // returns; a later write would otherwise touch a dead variable.
  Prefs::setOnSaved(nullptr);
}

TEST(PrefsTest, ACorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
  TempDir dir;
  for (const std::string& bad :
       std::vector<std::string>{"{\"GAME2\": 1,", "not json at all", "[1, 2, 3]", std::string("\x00\xff\x10", 3)}) {
    std::ofstream(dir.path / "prefs.json") << bad;
    Prefs::open(dir.path);
    EXPECT_FALSE(Prefs::hasKey("GAME2"));
    EXPECT_TRUE(Log::claim("prefs.json is unreadable; moved to")) << bad;
    EXPECT_EQ(readFile(dir.path / "prefs.json.corrupt"), bad);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "prefs.json"));
    Prefs::setInt("GAME2", 1);  // the app goes on and writes a good file
    Prefs::open(dir.path);
    EXPECT_EQ(Prefs::getInt("GAME2", 0), 1);
  }
}

// Values the app never writes are left out, and the file as it was is kept
// beside it before the first write that would lose them: once, and never over
// an older copy.
TEST(PrefsTest, ValuesTheStoreDoesNotKeepAreCopiedAsideBeforeTheyAreDropped) {
  TempDir dir;
  const std::filesystem::path file = dir.path / "prefs.json";
  const std::string longText(Prefs::kLongestText + 1, 'x');
  const std::string original = R"({"GAME2": [1, 2], "SOUND_ON": true, "n": null, "o": {}, "f": 1.5, "e": 1e308, )"
                               R"("big": 4294967296, "low": -2147483648, "GAME5": 3, "ok": "yes", "long": ")" +
                               longText + "\"}";
  std::ofstream(file) << original;
  Prefs::open(dir.path);
  EXPECT_EQ(Prefs::getInt("GAME5", 0), 3);
  EXPECT_EQ(Prefs::getInt("low", 0), INT32_MIN);
  EXPECT_EQ(Prefs::getString("ok"), "yes");
  const std::pair<const char*, const char*> dropped[] = {
      {"GAME2", "neither an int nor a text"}, {"SOUND_ON", "neither an int nor a text"},
      {"n", "neither an int nor a text"},     {"o", "neither an int nor a text"},
      {"f", "neither an int nor a text"},     {"e", "neither an int nor a text"},
      {"big", "a number beyond an int"},      {"long", "a text of 257 bytes"}};
  for (const auto& [key, why] : dropped) {
    EXPECT_FALSE(Prefs::hasKey(key)) << key;
    EXPECT_TRUE(Log::claim(std::string("ignoring \"") + key + "\", which is " + why)) << key;
  }
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".dropped"));  // nothing written, nothing lost yet

  Prefs::setInt("RATE_COUNT", 2);
  EXPECT_EQ(readFile(file.string() + ".dropped"), original);
  EXPECT_TRUE(Log::contains("dropping \"GAME2\", \"SOUND_ON\""));
  const auto now = nlohmann::json::parse(readFile(file));
  EXPECT_FALSE(now.contains("GAME2"));
  EXPECT_EQ(now["GAME5"], 3);
  Prefs::setInt("RATE_COUNT", 3);  // once: the next write copies nothing
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".dropped-2"));
  // Killed after the copy and before the rewrite: the same file, read again,
  // is already kept, and no second copy of it is made.
  std::ofstream(file, std::ios::trunc) << original;
  Prefs::open(dir.path);
  Log::claim("ignoring");
  Prefs::setInt("RATE_COUNT", 4);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".dropped-2"));
  EXPECT_TRUE(Log::contains("is kept as " + file.string() + ".dropped"));

  // A later damaged file gets its own copy; the older one stays as it was.
  std::ofstream(file, std::ios::trunc) << R"({"GAME6": [6]})";
  Prefs::open(dir.path);
  EXPECT_TRUE(Log::claim("ignoring \"GAME6\""));
  Prefs::deleteAll();
  EXPECT_EQ(readFile(file.string() + ".dropped"), original);
  EXPECT_EQ(readFile(file.string() + ".dropped-2"), R"({"GAME6": [6]})");
}

// Every key read as the other type than it holds is reported the same way,
// once, and reads as the caller's default.
TEST(PrefsTest, AKeyReadAsTheOtherTypeIsReportedOnceAndReadsAsTheDefault) {
  TempDir dir;
  std::ofstream(dir.path / "prefs.json") << R"({"GAME5": "3", "GAME2": "casa", "Game2HScoreName0": 7})";
  Prefs::open(dir.path);
  for (const char* key : {"GAME5", "GAME2"}) {
    EXPECT_EQ(Prefs::getInt(key, -1), -1) << key;
    EXPECT_EQ(Prefs::getInt(key, -1), -1) << key;
    EXPECT_TRUE(Log::claim(std::string("\"") + key + "\" holds the text")) << key;
    EXPECT_FALSE(Log::claim(std::string("\"") + key + "\" holds")) << key << " reported twice";
  }
  EXPECT_EQ(Prefs::getString("Game2HScoreName0", "Player"), "Player");
  EXPECT_TRUE(Log::claim("\"Game2HScoreName0\" holds the number 7, not a text"));
  Prefs::setInt("GAME5", 4);  // the app's own value replaces it
  EXPECT_EQ(Prefs::getInt("GAME5", -1), 4);
}

TEST(PrefsTest, TextsKeysAndKeyCountsBeyondWhatTheAppWritesAreRefused) {
  TempDir dir;
  Prefs::open(dir.path);
  const std::string longest(Prefs::kLongestText, 'a'), tooLong(Prefs::kLongestText + 1, 'a');
  Prefs::setString("name", longest);
  EXPECT_EQ(Prefs::getString("name"), longest);
  Prefs::setString("name", tooLong);
  EXPECT_TRUE(Log::claim("refusing \"name\""));
  Prefs::setInt(tooLong, 1);
  EXPECT_TRUE(Log::claim("refusing"));
  EXPECT_FALSE(Prefs::hasKey(tooLong));
  Prefs::open(dir.path);
  EXPECT_EQ(Prefs::getString("name"), longest);

  // A file of more keys than the store keeps: the rest are dropped (the file
  // is copied aside first) and no new key is taken beyond the limit.
  nlohmann::json many = nlohmann::json::object();
  for (size_t i = 0; i < Prefs::kMostKeys + 100; ++i) many["k" + std::to_string(i)] = 1;
  std::ofstream(dir.path / "prefs.json", std::ios::trunc) << many.dump();
  Prefs::open(dir.path);
  EXPECT_EQ(Prefs::keys().size(), Prefs::kMostKeys);
  EXPECT_TRUE(Log::claim("ignoring 100 keys beyond the first 1024"));
  Prefs::setInt("k0", 2);  // a key it holds can change
  EXPECT_TRUE(std::filesystem::exists(dir.path / "prefs.json.dropped"));
  Prefs::setInt("GAME2", 1);
  EXPECT_TRUE(Log::claim("refusing the new key \"GAME2\""));
  EXPECT_FALSE(Prefs::hasKey("GAME2"));
}

// A file of more keys than the store keeps, the app's own sorting after the
// others: the app's are read and kept, the others beyond the limit are copied
// aside and dropped, and the file is written again from then on.
TEST(PrefsTest, TheAppsOwnKeysAreKeptWhateverElseTheFileHolds) {
  TempDir dir;
  Prefs::keepAlways([](std::string_view key) { return key == "GAME2" || key == "SOUND_ON" || key == "GAME5"; });
  nlohmann::json many = nlohmann::json::object();
  for (int i = 0; i < 1100; ++i) many["A" + std::to_string(1000 + i)] = i;  // "A1000" ... sort before "GAME2"
  many["GAME2"] = 3;
  many["SOUND_ON"] = 0;
  const std::string original = many.dump();
  std::ofstream(dir.path / "prefs.json") << original;
  Prefs::open(dir.path);
  EXPECT_TRUE(Log::claim("ignoring 76 keys beyond the first 1024 that are not the app's own"));
  EXPECT_EQ(Prefs::getInt("GAME2", 0), 3);
  EXPECT_EQ(Prefs::getInt("SOUND_ON", 1), 0);
  Prefs::setInt("GAME2", 4);
  Prefs::setInt("GAME5", 1);  // a new key of the app's is taken
  Prefs::setInt("B", 1);      // another is not
  EXPECT_TRUE(Log::claim("refusing the new key \"B\""));
  EXPECT_EQ(readFile(dir.path / "prefs.json.dropped"), original);
  auto written = nlohmann::json::parse(readFile(dir.path / "prefs.json"));
  EXPECT_EQ(written.size(), 1024u + 3u);
  EXPECT_EQ(written["GAME2"], 4);
  EXPECT_EQ(written["SOUND_ON"], 0);
  EXPECT_EQ(written["GAME5"], 1);
  // Read again, nothing more is dropped, and every write lands.
  Prefs::open(dir.path);
  Prefs::setInt("SOUND_ON", 1);
  Prefs::deleteKey("A1000");
  Prefs::setInt("B", 1);  // room for one more of the others
  written = nlohmann::json::parse(readFile(dir.path / "prefs.json"));
  EXPECT_EQ(written["SOUND_ON"], 1);
  EXPECT_EQ(written["B"], 1);
  EXPECT_FALSE(std::filesystem::exists(dir.path / "prefs.json.dropped-2"));
  Prefs::keepAlways(nullptr);
}

// Only a regular file of at most a few megabytes is read: one that is no
// file (a FIFO would hang the start, /dev/zero never ends) or too large is
// moved aside as damaged, and the store starts from defaults and writes anew.
TEST(PrefsTest, AFileThatIsNoRegularFileOrTooLargeIsMovedAside) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const fs::path& file)> make;
    const char* says;
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "is not a regular file"},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "is not a regular file"},
      {"a file one byte too large",
       [](const fs::path& f) {
         std::ofstream(f) << R"({"GAME2": 5})";
         fs::resize_file(f, Prefs::kLargestFile + 1);  // a sparse file: no disk spent
       },
       "is larger than the 4194304 bytes preferences may have"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = dir.path / "prefs.json";
    c.make(file);
    Prefs::open(dir.path);
    EXPECT_TRUE(Log::claim(file.string() + " " + c.says + "; moved to " + file.string() + ".corrupt"));
    EXPECT_EQ(Prefs::getInt("GAME2", 0), 0);
    EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".corrupt")));
    Prefs::setInt("GAME2", 1);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    Prefs::open(dir.path);
    EXPECT_EQ(Prefs::getInt("GAME2", 0), 1);
  }
}

// One program at a time on a preferences folder: a second finds the first's
// lock, says so and opens nothing; once the first is gone, the folder is free.
TEST(PrefsTest, TwoProgramsOnOneFolder) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    Prefs::open(dir.path);
    Prefs::setInt("GAME2", 7);
    const char ok = 1;
    if (::write(ready[1], &ok, 1) != 1) _exit(1);
    for (;;) pause();
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  {
    AppOptions o;
    o.prefsDir = dir.path;
    TestApp second(o);
    EXPECT_TRUE(second.app->prefsHeldElsewhere());
    EXPECT_TRUE(Log::claim("is in use by another running Nubaro (process " + std::to_string(first) + ")"));
    Prefs::setInt("GAME2", 1);  // nothing reaches the first one's file
  }
  EXPECT_EQ(nlohmann::json::parse(readFile(dir.path / "prefs.json"))["GAME2"], 7);
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_TRUE(Prefs::open(dir.path));
  EXPECT_EQ(Prefs::getInt("GAME2", 0), 7);
}

// A writer killed at random instants must always leave a whole file behind:
// either an older state or a newer one, never a torn one.
TEST(PrefsTest, AKilledWriterLeavesAWholeFile) {
  TempDir dir;
  // The fixed seed gives the same series of waits on every run, though where each kill lands in
  // the child's work still varies.
  std::mt19937 rng(99);
  for (int round = 0; round < 40; ++round) {
    // The child loops without end and leaves only through the kill, so it never returns into the
    // test framework. Each new child opens the file that the round before left behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Prefs::open(dir.path);
      for (int i = 0;; ++i) {
        Prefs::setInt("counter", i);
        // The text runs from 2000 to 4999 characters and changes its letter each time, so the file
        // keeps changing in size and content and a half-finished write would not pass for a whole
        // one.
        Prefs::setString("padding", std::string(static_cast<size_t>(2000 + i % 3000), static_cast<char>('a' + i % 26)));
      }
    }
    // Waits from 0 to 19999 microseconds, so the kill may fall before the first write or in the
    // midst of later ones.
    usleep(static_cast<useconds_t>(rng() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    // Collects the child and makes sure it is gone before the file is read; a writer still running
    // could change it under the check.
    waitpid(child, &status, 0);
    const std::filesystem::path file = dir.path / "prefs.json";
    if (!std::filesystem::exists(file)) continue;  // killed before the first rename
    // With exceptions turned off, text that does not parse comes back as a discarded value, which
    // lets the assertion name the round.
    const auto doc = nlohmann::json::parse(readFile(file), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << "torn file in round " << round;
    // The counter is the first key a child sets, so any whole file must hold it, whichever write
    // was the last to finish.
    ASSERT_TRUE(doc.contains("counter"));
  }
}

// A file that is there but cannot be read (or, not parsing, cannot be moved
// aside) may hold the family's progress: the store runs on defaults in memory,
// says why, and never writes over the file.
TEST(PrefsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder)> make;
    const char* reason;
    bool needsNonRoot;
  };
  const std::vector<Case> cases = {
      {"a folder in the file's place",
       [](const fs::path& d) {
         fs::create_directory(d / "prefs.json");
         std::ofstream(d / "prefs.json" / "inside") << "{\"GAME2\": 5}";
       },
       "Is a directory", false},
      {"a file without read permission",
       [](const fs::path& d) {
         std::ofstream(d / "prefs.json") << "{\"GAME2\": 5}";
         fs::permissions(d / "prefs.json", fs::perms::none);
       },
       "Permission denied", true},
      {"a broken file that cannot be moved aside",
       [](const fs::path& d) {
         std::ofstream(d / "prefs.json") << "{\"GAME2\": 5";
         fs::create_directory(d / "prefs.json.corrupt");
         std::ofstream(d / "prefs.json.corrupt" / "older") << "x";
       },
       "cannot be moved", false},
  };
  for (const Case& c : cases) {
    if (c.needsNonRoot && ::geteuid() == 0) continue;  // root reads every file
    TempDir dir;
    c.make(dir.path);
    auto snapshot = [&] {
      std::string all;
      for (const auto& e : fs::recursive_directory_iterator(dir.path)) {
        if (e.path().filename() == "prefs.lock") continue;  // the store's own, beside the file
        all += e.path().string() + (e.is_regular_file() ? "=" + std::to_string(e.file_size()) : "/") + "\n";
      }
      return all;
    };
    const std::string before = snapshot();
    Prefs::open(dir.path);
    EXPECT_TRUE(Log::contains((dir.path / "prefs.json").string())) << c.what;
    EXPECT_TRUE(Log::claim(c.reason)) << c.what;
    EXPECT_EQ(Prefs::getInt("GAME2", 0), 0) << c.what;  // defaults
    Prefs::setInt("GAME2", 1);
    {
      const Prefs::Batch batch;
      Prefs::setString("name", "Ana");
    }
    EXPECT_EQ(Prefs::getInt("GAME2", 0), 1) << c.what;  // kept in memory
    Prefs::deleteAll();
    fs::permissions(dir.path / "prefs.json", fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(snapshot(), before) << c.what;  // the file, and all beside it, as it was
  }
}

TEST(ResourcesTest, LoadsByPathNamesByLastPartAndReportsMissingOnes) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "animals/1");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
  IMG_SavePNG(s, (dir.path / "animals/1/01.png").c_str());
  SDL_FreeSurface(s);
  // One value is a text and the other a list, to be read back through the two different Settings
  // calls.
  std::ofstream(dir.path / "settings.json") << R"({"store_app_link": "market://details?id=x", "ids": ["a", "b"]})";
  AppOptions o;
  o.resources = dir.path;
  TestApp t(o);
  SpritePtr sprite = Resources::sprite("animals/1/01");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name, "01");
  EXPECT_EQ(sprite->texture->width(), 8);
  // Compares the pointers: a second request must give the same sprite, not an equal copy.
  EXPECT_EQ(Resources::sprite("animals/1/01"), sprite);  // cached
  EXPECT_EQ(Resources::sprite("animals/1/02"), nullptr);
  EXPECT_TRUE(Log::claim("resource not found: animals/1/02"));
  EXPECT_EQ(Resources::clip("sounds/none"), nullptr);
  EXPECT_TRUE(Log::claim("resource not found: sounds/none"));
  EXPECT_EQ(Resources::sprite("../outside"), nullptr);
  EXPECT_TRUE(Log::claim("resource not found: ../outside"));
  EXPECT_EQ(Settings::text("store_app_link"), "market://details?id=x");
  EXPECT_EQ(Settings::list("ids"), (std::vector<std::string>{"a", "b"}));
}

TEST(ResourcesTest, AFontTheResourcesDoNotHoldIsTakenFromTheFontFoldersByNameElseFromTheSystem) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "res/fonts");
  std::filesystem::create_directories(dir.path / "system");
  std::ofstream(dir.path / "res/settings.json") << "{}";
  std::ofstream(dir.path / "res/fonts/Own.ttf") << "own";
  std::ofstream(dir.path / "system/Own.ttf") << "system";
  std::ofstream(dir.path / "system/ComicNeue-Bold.otf") << "system";
  AppOptions o;
  o.resources = dir.path / "res";
  o.fontFolders = {dir.path / "elsewhere", dir.path / "system"};
  o.fontPackage = "fonts-comic-neue";
  TestApp t(o);
  EXPECT_EQ(Resources::fontFile("fonts/Own"), (dir.path / "res/fonts/Own.ttf").string());  // the resources' first
  EXPECT_EQ(Resources::fontFile("fonts/ComicNeue-Bold"), (dir.path / "system/ComicNeue-Bold.otf").string());

  // Found nowhere: the system's sans-serif (a bold one for a bold font), and
  // one line naming the package to install, however often it is asked for.
  const std::optional<std::filesystem::path> sans = systemSansFont(false), bold = systemSansFont(true);
  ASSERT_TRUE(sans && bold) << "this machine's fontconfig has no sans-serif font";
  EXPECT_TRUE(std::filesystem::is_regular_file(*sans));
  EXPECT_EQ(Resources::fontFile("fonts/ComicNeue-Regular"), sans->string());
  EXPECT_EQ(Resources::fontFile("fonts/ComicNeue-Regular"), sans->string());
  EXPECT_EQ(Resources::fontFile("fonts/Other-Bold"), bold->string());
  const std::string line = "font not found: ComicNeue-Regular in " + (dir.path / "res/fonts/ComicNeue-Regular").string() + ", " +
                           (dir.path / "elsewhere").string() + ", " + (dir.path / "system").string() +
                           " (install the package fonts-comic-neue); its words are drawn in " + sans->string();
  EXPECT_TRUE(Log::claim(line)) << "no line: " << line;
  EXPECT_FALSE(Log::claim("font not found: ComicNeue-Regular"));  // once
  EXPECT_TRUE(Log::claim("font not found: Other-Bold"));
}

TEST(SettingsTest, FilesReadOverTheShippedOnesReplaceOnlyTheKeysTheyHold) {
  TempDir dir;
  std::ofstream(dir.path / "settings.json") << R"({"privacy_link": "https://shipped", "ad_load_delay_seconds": 1.0})";
  std::filesystem::create_directories(dir.path / "etc");
  std::ofstream(dir.path / "etc/school.json") << R"({"gallery_folder": "/srv/pictures", "privacy_link": "https://school"})";
  std::ofstream(dir.path / "etc/user.json") << R"({"gallery_folder": "/home/ana/Art"})";
  std::ofstream(dir.path / "etc/broken.json") << R"({"gallery_folder": )";
  AppOptions o;
  o.resources = dir.path;
  o.settingsOverrides = {dir.path / "etc/none.json", dir.path / "etc/school.json", dir.path / "etc/broken.json",
                         dir.path / "etc/user.json"};
  TestApp t(o);
  EXPECT_TRUE(Log::claim("settings file " + (dir.path / "etc/broken.json").string() + " is not a JSON object"));
  EXPECT_EQ(Settings::text("gallery_folder"), "/home/ana/Art");  // the last file wins
  EXPECT_EQ(Settings::text("privacy_link"), "https://school");   // an earlier one still counts for its keys
  EXPECT_EQ(Settings::number("ad_load_delay_seconds", 0), 1.0);  // and the shipped value where none is set
  EXPECT_TRUE(Log::contains("settings read from " + (dir.path / "etc/school.json").string()));
  EXPECT_FALSE(Log::contains("none.json"));  // a file nobody wrote is no news

  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(Settings::desktopOverrides("/etc"),
            (std::vector<std::filesystem::path>{"/etc/nubaro/settings.json", "/cfg/nubaro/settings.json"}));
  setenv("XDG_CONFIG_HOME", "relative", 1);
  setenv("HOME", "/home/ana", 1);
  EXPECT_EQ(Settings::desktopOverrides("/etc").back(), "/home/ana/.config/nubaro/settings.json");
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
}

TEST(ResourcesTest, PicturesDecodeAlongsideAndABrokenFileIsReportedNotFatal) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "set");
  for (int i = 0; i < 12; ++i) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64 + i, 32, 32, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(s, (dir.path / ("set/" + std::to_string(i) + ".png")).c_str());
    SDL_FreeSurface(s);
  }
  std::ofstream(dir.path / "set/broken.png") << "not a picture";
  // Damaged bytes that look like another kind of picture (GIMP's, whose reader
  // asked for exabytes here) are read only as the kind the name says.
  std::ofstream(dir.path / "set/gimp.png", std::ios::binary)
      << std::string("gimp xcf cx\0\0a\x10\0 \xdfQ=\"16\" r=\"12\" fie\"12\" fiewinfonts-wid@th=\"3\"/></svg>", 70);
  std::ofstream(dir.path / "settings.json") << "{}";
  AppOptions o;
  o.resources = dir.path;
  TestApp t(o);
  std::vector<SpritePtr> sprites;
  for (int i = 0; i < 12; ++i) sprites.push_back(Resources::sprite("set/" + std::to_string(i)));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(sprites[static_cast<size_t>(i)]->texture->width(), 64 + i);
  SpritePtr broken = Resources::sprite("set/broken");
  ASSERT_NE(broken, nullptr);  // the file is there; its pixels are not
  EXPECT_EQ(broken->texture->width(), 0);
  EXPECT_TRUE(Log::claim("cannot load picture broken"));
  EXPECT_EQ(Resources::sprite("set/gimp")->texture->width(), 0);
  EXPECT_TRUE(Log::claim("cannot load picture gimp"));
}

// Only the kinds of picture the asset build makes are read, and a header that
// asks for more pixels than a picture may have never reaches the decoder.
TEST(ResourcesTest, OnlyBuiltKindsOfPictureAreReadAndEachWithinItsSize) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::create_directories(dir.path / "p");
  std::ofstream(dir.path / "settings.json") << "{}";
  // A small SVG (SDL_image's vector reader once asked for gigabytes on one like it).
  std::ofstream(dir.path / "p/vector.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e9" height="1e9"/>)";
  const auto bytes = [](std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
  };
  struct Case {
    const char* name;
    std::string content;
    const char* says;  // the error's words after the file's name
  };
  const Case cases[] = {
      // a PNG's header 60000 pixels wide and high
      {"wide.png", bytes({0x89, 'P', 'N', 'G',  '\r', '\n', 0x1a, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
                          'R',  0,   0,   0xEA, 0x60, 0,    0,    0xEA, 0x60, 8, 6, 0,  0,   0}),
       "says it is 60000x60000 pixels"},
      // a JPEG whose frame, after a comment, is 65000 by 65000
      {"tall.jpg", bytes({0xFF, 0xD8, 0xFF, 0xFE, 0, 4, 'h', 'i', 0xFF, 0xC0, 0, 17, 8, 0xFD, 0xE8, 0xFD, 0xE8, 3}),
       "says it is 65000x65000 pixels"},
      {"sizeless.jpg", bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 2}), "has no picture size in its header"},
  };
  for (const Case& c : cases) std::ofstream(dir.path / "p" / c.name, std::ios::binary) << c.content;
  AppOptions o;
  o.resources = dir.path;
  TestApp t(o);
  EXPECT_EQ(Resources::sprite("p/vector"), nullptr);
  EXPECT_TRUE(Log::claim("resource not found: p/vector"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "p/" + fs::path(c.name).stem().string();
    EXPECT_EQ(Resources::loadTexture(path), nullptr);
    EXPECT_TRUE(Log::claim((dir.path / "p" / c.name).string() + " " + c.says));
  }
  const Texture::Decoded svg = Texture::decode((dir.path / "p/vector.svg").string());
  EXPECT_EQ(svg.surface, nullptr);
  EXPECT_NE(svg.error.find("is not a kind of picture the app reads"), std::string::npos);
}

TEST(ResourcesTest, AFolderWithoutTheBuildsSettingsIsNoResourceFolder) {
  TempDir dir;
  EXPECT_NE(Resources::folderProblem(dir.path).find("holds no settings.json"), std::string::npos);
  EXPECT_NE(Resources::folderProblem(dir.path / "none").find("is not a folder"), std::string::npos);
  std::ofstream(dir.path / "settings.json") << "{}";
  EXPECT_EQ(Resources::folderProblem(dir.path), "");
}

// A big picture's two-thirds copy is what a screen of at most 1280×720
// pixels decodes, under the whole picture's size; a bigger screen (or one
// grown to it, or one as dense) gets the whole picture.
TEST(ResourcesTest, SmallScreensDecodeTheTwoThirdsCopyUnderTheWholePicturesSize) {
  TempDir dir;
  auto save = [&](const std::string& name, int w, int h, Uint8 red) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red, 0, 0, 255));
    IMG_SavePNG(s, (dir.path / (name + ".png")).c_str());
    SDL_FreeSurface(s);
  };
  save("back", 30, 18, 200);
  save("back-two-thirds", 20, 12, 100);
  save("plain", 9, 6, 50);
  std::ofstream(dir.path / "settings.json") << "{}";
  struct Case {
    int w, h;
    float ratio;
    bool copy;
  };
  for (const Case c : {Case{1280, 720, 1, true}, Case{1024, 576, 1, true}, Case{640, 360, 2, true}, Case{1281, 720, 1, false},
                       Case{1920, 1080, 1, false}, Case{720, 1280, 1, false}, Case{844, 390, 2, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " ratio " + std::to_string(c.ratio));
    AppOptions o = testing_support::sized(c.w, c.h);
    o.resources = dir.path;
    o.pixelRatio = c.ratio;
    TestApp t(o);
    SpritePtr back = Resources::sprite("back");
    EXPECT_EQ(back->size(), glm::vec2(30, 18));
    EXPECT_EQ(back->texture->width(), c.copy ? 20 : 30);
    EXPECT_EQ(back->texture->pixel(0, 0).r, c.copy ? 100 : 200);
    EXPECT_EQ(Resources::sprite("plain")->texture->width(), 9);  // none to choose
  }

  AppOptions o;
  o.resources = dir.path;
  TestApp t(o);
  SpritePtr back = Resources::sprite("back");
  const uint64_t version = back->texture->version();
  t.app->resize(1200, 700);
  EXPECT_EQ(back->texture->width(), 20) << "still small enough";
  t.app->resize(1920, 1080);
  EXPECT_EQ(back->texture->width(), 30);
  EXPECT_EQ(back->texture->pixel(0, 0).r, 200);
  EXPECT_EQ(back->size(), glm::vec2(30, 18));
  EXPECT_GT(back->texture->version(), version) << "copies made of the small pixels are stale";
  t.app->resize(1280, 720);
  EXPECT_EQ(back->texture->width(), 30) << "whole pixels are kept";
}

// Pictures decoded ahead for the scenes likely next: at most two sets, the
// oldest let go for a third, none noted as the showing scene's; the scene
// built next finds its own set's pictures, and the set goes when the scene does.
TEST(ResourcesTest, PicturesDecodedAheadAreTheNextScenesAndGoWithIt) {
  TempDir dir;
  for (const char* name : {"a", "b", "c", "d"}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(s, (dir.path / (std::string(name) + ".png")).c_str());
    SDL_FreeSurface(s);
  }
  std::ofstream(dir.path / "settings.json") << "{}";
  AppOptions o;
  o.resources = dir.path;
  TestApp t(o);
  const auto nothing = [](Scene&) {};
  Scenes::add("Menu", nothing);
  Scenes::add("Other", nothing);
  SpritePtr shown;
  Scenes::add("Next", [&](Scene&) { shown = Resources::sprite("a"); });
  t.app->start("Menu");
  Resources::takeAsked();
  const auto waitForDecoding = [] {
    while (Resources::decodingAhead()) SDL_Delay(1);
  };

  Resources::decodeAhead("Next", {"a", "b", "missing"});  // a missing one is the scene's to report
  Resources::decodeAhead("Other", {"c"});
  Resources::decodeAhead("Third", {"d"});
  EXPECT_EQ(Resources::aheadScenes(), (std::vector<std::string>{"Other", "Third"}));
  Resources::decodeAhead("Next", {"a", "b"});
  EXPECT_EQ(Resources::aheadScenes(), (std::vector<std::string>{"Third", "Next"}));
  Resources::decodeAhead("Menu", {"d"});  // the scene showing
  EXPECT_EQ(Resources::aheadScenes(), (std::vector<std::string>{"Third", "Next"}));
  waitForDecoding();
  EXPECT_TRUE(Resources::takeAsked().empty()) << "nothing the menu itself asked for";

  std::weak_ptr<Texture> a, b;
  {
    SpritePtr sa = Resources::sprite("a"), sb = Resources::sprite("b");
    a = sa->texture;
    b = sb->texture;
  }
  Scenes::load("Next");
  t.frames(1);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->texture, a.lock()) << "the picture decoded ahead";
  EXPECT_EQ(Resources::aheadScenes(), (std::vector<std::string>{"Next"}));
  EXPECT_EQ(Resources::picturesOf("Next"), (std::vector<std::string>{"a"}));

  shown = nullptr;
  Scenes::load("Menu");
  t.frames(1);
  EXPECT_TRUE(Resources::aheadScenes().empty());
  EXPECT_TRUE(a.expired() && b.expired());

  Resources::decodeAhead("Next", {"a"});
  Resources::decodeAhead("Other", {"c"});
  waitForDecoding();
  std::weak_ptr<Texture> c = Resources::texture("c");
  Resources::keepAheadOnly({"Next"});
  EXPECT_EQ(Resources::aheadScenes(), (std::vector<std::string>{"Next"}));
  EXPECT_TRUE(c.expired());
}

// A spare picture (one of many a game may show) is decoded only once shown,
// and only then does the scene's frame wait for it.
TEST(ResourcesTest, ASparePictureDecodesOnceShown) {
  TempDir dir;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, SDL_PIXELFORMAT_RGBA32);
  IMG_SavePNG(s, (dir.path / "spare.png").c_str());
  SDL_FreeSurface(s);
  std::ofstream(dir.path / "settings.json") << "{}";
  AppOptions o;
  o.resources = dir.path;
  TestApp t(o);
  TexturePtr spare = Resources::spare("spare");
  ASSERT_NE(spare, nullptr);
  EXPECT_EQ(spare->pictureSize(), glm::ivec2(24, 16)) << "its size from the header, for layouts";
  EXPECT_FALSE(spare->ready());
  EXPECT_FALSE(Resources::decoding()) << "nothing shown waits";
  Resources::await(spare);
  while (Resources::decoding()) SDL_Delay(1);
  EXPECT_TRUE(spare->ready());
  EXPECT_EQ(spare->width(), 24);
}

TEST(ResourcesTest, TheFolderIsFoundFromTheProgramsOwnFolderBuiltOrInstalled) {
  namespace fs = std::filesystem;
  struct Case {
    const char* layout;  // the folders that exist under the temporary root
    const char* found;   // the one found, relative to the root; empty: none
  };
  const Case cases[] = {
      {"build/resources", "build/resources"},                       // a build tree
      {"usr/share/nubaro", "usr/share/nubaro"},                     // installed, or unpacked anywhere
      {"usr/bin/resources usr/share/nubaro", "usr/bin/resources"},  // the program's own folder first
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    TempDir dir;
    std::istringstream layout(c.layout);
    for (std::string folder; layout >> folder;) fs::create_directories(dir.path / folder);
    const fs::path program = dir.path / (std::string(c.layout).starts_with("build") ? "build" : "usr/bin");
    fs::create_directories(program);
    const ResourceSearch search = Resources::find(program);
    EXPECT_EQ(search.found, *c.found ? (dir.path / c.found).lexically_normal() : fs::path());
    if (!*c.found) {
      EXPECT_EQ(search.lookedIn(), "looked in " + (program / "resources").string() + " and " +
                                       (dir.path / "usr/share/nubaro").lexically_normal().string());
    }
  }
}

TEST(AudioTest, SoundPlayersRecordOverlappingPlaysWithVolumeAndPitch) {
  TempDir dir;
  // A one-second silent WAV: 44100 Hz, mono, 16 bit.
  {
    std::ofstream w(dir.path / "tick.wav", std::ios::binary);
    // One second at 44100 samples of two bytes is 88200 bytes of sound. The RIFF size counts all
    // that follows its own field, the remaining 36 bytes of header plus the data: 88236.
    const uint32_t rate = 44100, bytes = rate * 2, riff = 36 + bytes, fmtLen = 16, byteRate = rate * 2;
    const uint16_t pcm = 1, mono = 1, align = 2, bits = 16;
    w.write("RIFF", 4).write(reinterpret_cast<const char*>(&riff), 4).write("WAVEfmt ", 8);
    w.write(reinterpret_cast<const char*>(&fmtLen), 4).write(reinterpret_cast<const char*>(&pcm), 2);
    w.write(reinterpret_cast<const char*>(&mono), 2).write(reinterpret_cast<const char*>(&rate), 4);
    w.write(reinterpret_cast<const char*>(&byteRate), 4).write(reinterpret_cast<const char*>(&align), 2);
    w.write(reinterpret_cast<const char*>(&bits), 2).write("data", 4).write(reinterpret_cast<const char*>(&bytes), 4);
    w << std::string(bytes, '\0');
  }
  std::ofstream(dir.path / "settings.json") << "{}";
  AppOptions o;
  o.resources = dir.path;
  TestApp t(o);
  t.loadBuilt("Sound", [](Scene& s) { s.create("Player").add<AudioSource>(); });
  auto* src = t.find("/Player")->get<AudioSource>();
  ClipPtr tick = Resources::clip("tick");
  ASSERT_NE(tick, nullptr);
  EXPECT_NEAR(tick->length(), 1.0f, 1e-3);
  // Pitch belongs to the player and is set before the plays, while volume is given with each play;
  // the log entry must hold both.
  src->pitch = 1.5f;
  src->playOneShot(tick, 0.5f);
  src->playOneShot(tick);
  // The second play starts while the first is still sounding and must be logged beside it, not in
  // place of it.
  ASSERT_EQ(playLog().size(), 2u);
  EXPECT_FLOAT_EQ(playLog()[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(playLog()[0].pitch, 1.5f);
  EXPECT_EQ(playLog()[0].file, tick->file());
  EXPECT_TRUE(src->isPlaying());
  src->stop();
  EXPECT_FALSE(src->isPlaying());
}

TEST(AudioTest, OggVorbisClipsKnowTheirLengthAndTheMixerDecodesThem) {
  TempDir dir;
  const std::filesystem::path ogg = dir.path / "tone.ogg";
  // Needs the sox program on the machine; it makes a tone of 0.75 seconds, the length that both
  // halves of the test expect.
  const std::string make = "sox -q -n -r 44100 -c 1 '" + ogg.string() + "' synth 0.75 sine 440";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  std::ofstream(dir.path / "broken.ogg", std::ios::binary) << "OggS but nothing more";
  std::ofstream(dir.path / "settings.json") << "{}";
  AppOptions o;
  o.resources = dir.path;
  {
    // The block ends the app before SDL's audio is started directly below, so the two do not share
    // SDL's global state.
    TestApp t(o);
    ClipPtr tone = Resources::clip("tone");
    ASSERT_NE(tone, nullptr);
    EXPECT_NEAR(tone->length(), 0.75f, 1e-3);
    ClipPtr broken = Resources::clip("broken");
    ASSERT_NE(broken, nullptr);  // headless, nothing is decoded: only the length is unknown
    EXPECT_EQ(broken->length(), 0.0f);
  }
  // The desktop's SDL_mixer decodes Ogg Vorbis (on a silent device).
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The device may open with other settings than those asked for, so the length is worked out from
  // what it really uses.
  Mix_QuerySpec(&rate, &format, &channels);
  Mix_Chunk* chunk = Mix_LoadWAV(ogg.c_str());
  ASSERT_NE(chunk, nullptr) << Mix_GetError();
  // Bytes divided by bytes per second. With 44100 Hz, two channels and 16 bits a second takes
  // 176400 bytes, so 0.75 seconds is about 132300.
  EXPECT_NEAR(static_cast<double>(chunk->alen) / (rate * channels * SDL_AUDIO_BITSIZE(format) / 8), 0.75, 0.01);
  EXPECT_EQ(Mix_LoadWAV((dir.path / "broken.ogg").c_str()), nullptr);
  // The chunk is freed while the mixer is still open, then the mixer is closed and SDL shut down
  // last.
  Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_Quit();
}
