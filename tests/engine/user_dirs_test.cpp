// The desktop's pictures folder from user-dirs.dirs, read without running the
// file, and where saved pictures go on a desktop.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/platform/platform.h"
#include "engine/platform/user_dirs.h"
#include "engine/store/settings.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestApp;
namespace fs = std::filesystem;

TEST(UserDirsTest, OnlyHomeRelativeOrAbsoluteQuotedValuesAreTaken) {
  using namespace std::string_literals;
  struct Case {
    std::string file;
    std::optional<fs::path> folder;
    const char* problem;  // a part of the reason, "" when none
  };
  const Case cases[] = {
      {"# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Imágenes\"\n", "/home/ana/Imágenes", ""},
      {"  XDG_PICTURES_DIR=\"/srv/fotos/\"  \r\n", "/srv/fotos", ""},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Best\\\" \\$pics\"\n", "/home/ana/My \"Best\" $pics", ""},
      {"XDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_PICTURESX_DIR=\"/x\"\n", std::nullopt, ""},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", std::nullopt, ""},  // the home folder: switched off
      {"XDG_PICTURES_DIR=\"/home/ana\"\n", std::nullopt, ""},
      {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ana/b", ""},  // the last one counts
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$(rm -rf ~)\"\n", std::nullopt, "expand"},
      {"XDG_PICTURES_DIR=\"`touch /tmp/x`\"\n", std::nullopt, "expand"},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/p\"\n", std::nullopt, "expand"},
      {"XDG_PICTURES_DIR=\"${HOME}/p\"\n", std::nullopt, "expand"},
      {"XDG_PICTURES_DIR=$HOME/p\n", std::nullopt, "double quotes"},
      {"XDG_PICTURES_DIR=\"/a\"; rm x\n", std::nullopt, "double quotes"},
      {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt, "absolute"},
      {"XDG_PICTURES_DIR=\"$HOME/a\0b\"\n"s, std::nullopt, "NUL"},  // the system would see "$HOME/a"
      {"XDG_PICTURES_DIR=\"/srv/a\x01b\"\n", std::nullopt, "control character"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.file);
    const UserDir dir = readUserDir(in, "XDG_PICTURES_DIR", "/home/ana");
    EXPECT_EQ(dir.folder, c.folder) << c.file;
    if (*c.problem) {
      EXPECT_NE(dir.problem.find(c.problem), std::string::npos) << c.file << ": " << dir.problem;
    } else {
      EXPECT_EQ(dir.problem, "") << c.file;
    }
  }
}

namespace {
// Sets an environment variable for one test, and puts it back.
struct ScopedEnv {
  std::string name;
  std::optional<std::string> old;
  ScopedEnv(const char* n, const std::string& value) : name(n) {
    if (const char* v = std::getenv(n)) old = v;
    setenv(n, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old) {
      setenv(name.c_str(), old->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
};
}  // namespace

TEST(UserDirsTest, TheDesktopsPicturesFolderHoldsTheGalleryElseTheSettingOrPicturesNubaro) {
  TestApp t;
  TempDir dir;
  const fs::path home = dir.path / "ana";
  ScopedEnv homeVar("HOME", home.string());
  ScopedEnv configVar("XDG_CONFIG_HOME", "");  // the default, ~/.config
  DesktopPlatform desktop;
  desktop.picturesFolderName = "Nubaro";
  EXPECT_EQ(desktop.galleryFolder(), home / "Pictures" / "Nubaro");  // no user-dirs.dirs

  fs::create_directories(home / ".config");
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Imágenes\"\n";
  EXPECT_EQ(desktop.galleryFolder(), home / "Imágenes" / "Nubaro");

  // XDG_CONFIG_HOME moves the file; one it cannot take is told, and the fallback used.
  fs::create_directories(dir.path / "config");
  std::ofstream(dir.path / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$(id)\"\n";
  ScopedEnv movedConfig("XDG_CONFIG_HOME", (dir.path / "config").string());
  EXPECT_EQ(desktop.galleryFolder(), home / "Pictures" / "Nubaro");
  EXPECT_TRUE(Log::contains("XDG_PICTURES_DIR asks the shell to expand"));

  Settings::setText("gallery_folder", (dir.path / "school").string());
  EXPECT_EQ(desktop.galleryFolder(), dir.path / "school");

  // A setting that names no folder to write into is refused, and the default used.
  using namespace std::string_literals;
  const struct {
    std::string value;  // as JSON
    const char* problem;
  } refused[] = {
      {R"("/srv/a\u0000b")", "holds a NUL character"},
      {R"("/srv/a\nb")", "holds a control character"},
      {R"("Pictures")", "is not an absolute path"},
      {R"("")", "is empty"},
      {"5", "is not a text"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.value);
    const fs::path file = dir.path / "settings.json";
    std::ofstream(file, std::ios::trunc) << R"({"gallery_folder": )" << c.value << "}";
    ASSERT_TRUE(Settings::overlay(file));
    EXPECT_EQ(desktop.galleryFolder(), home / "Pictures" / "Nubaro");
    EXPECT_TRUE(Log::claim("setting \"gallery_folder\" "s + c.problem));
  }
}
