// Where a painting that leaves the app goes: the user's pictures folder as the desktop names it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "CanvasTestKit.hpp"
#include "platform/UserFolder.hpp"

namespace taman {
namespace {

using namespace canvastest;
namespace fs = std::filesystem;

// One setting of environment and config file, with the folder that must come out. A variable
// missing from env is unset, which differs from one set to an empty string.
struct FolderCase {
  const char* name;
  std::map<std::string, std::string> env;  // "@" in a value: the scratch folder
  const char* userDirs;                    // written under the config folder; null: no file
  // Not used when userDirs is null.
  const char* configUnder;                 // where user-dirs.dirs goes, under the scratch folder
  const char* expected;                    // "@" as above; "" for no folder at all
};

// Puts the scratch folder in place of each "@", as its path is not known until the test runs. The
// search starts again from the front after every replacement, so the root itself must hold no "@".
std::string Expand(std::string s, const fs::path& root) {
  for (std::size_t at; (at = s.find('@')) != std::string::npos;) s.replace(at, 1, root.string());
  return s;
}

TEST(PicturesFolder, FollowsTheEnvironmentThenUserDirsThenHome) {
  // The file texts are C++ literals, so one layer of backslashes goes before the file is written:
  // the line with the escaped quote and dollar reads $HOME/a \"b\" \$c on disk, and the parser
  // must take off the second layer. Where a line or variable is to be ignored, the answer is the
  // fallback @/home/Pictures, which shows that a bad value does not end the search.
  const FolderCase cases[] = {
      {"the variable wins over the file",
       {{"XDG_PICTURES_DIR", "/srv/gambar"}, {"HOME", "@/home"}},
       "XDG_PICTURES_DIR=\"$HOME/Foto\"\n",
       "home/.config",
       "/srv/gambar"},
      {"a relative variable is not followed",
       {{"XDG_PICTURES_DIR", "gambar"}, {"HOME", "@/home"}},
       nullptr,
       "",
       "@/home/Pictures"},
      {"an empty variable is not followed",
       {{"XDG_PICTURES_DIR", ""}, {"HOME", "@/home"}},
       nullptr,
       "",
       "@/home/Pictures"},
      {"user-dirs.dirs under ~/.config, $HOME expanded",
       {{"HOME", "@/home"}},
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Gambar\"\n",
       "home/.config",
       "@/home/Gambar"},
      {"XDG_CONFIG_HOME is where the file is",
       {{"HOME", "@/home"}, {"XDG_CONFIG_HOME", "@/cfg"}},
       "XDG_PICTURES_DIR=\"$HOME/Foto Saya\"\n",
       "cfg",
       "@/home/Foto Saya"},
      {"a relative XDG_CONFIG_HOME falls back to ~/.config",
       {{"HOME", "@/home"}, {"XDG_CONFIG_HOME", "cfg"}},
       "XDG_PICTURES_DIR=\"$HOME/Foto\"\n",
       "home/.config",
       "@/home/Foto"},
      {"an absolute path in the file",
       {{"HOME", "@/home"}},
       "  XDG_PICTURES_DIR = \"/media/gambar\"  \n",
       "home/.config",
       "/media/gambar"},
      {"escaped quote and dollar",
       {{"HOME", "@/home"}},
       "XDG_PICTURES_DIR=\"$HOME/a \\\"b\\\" \\$c\"\n",
       "home/.config",
       "@/home/a \"b\" $c"},
      {"$HOME alone is the home folder",
       {{"HOME", "@/home"}},
       "XDG_PICTURES_DIR=\"$HOME/\"\n",
       "home/.config",
       "@/home"},
      {"the last line wins",
       {{"HOME", "@/home"}},
       "XDG_PICTURES_DIR=\"$HOME/Satu\"\nXDG_PICTURES_DIR=\"$HOME/Dua\"\n",
       "home/.config",
       "@/home/Dua"},
      {"a relative value in the file is ignored",
       {{"HOME", "@/home"}},
       "XDG_PICTURES_DIR=\"Gambar\"\n",
       "home/.config",
       "@/home/Pictures"},
      {"$HOMEX is no $HOME",
       {{"HOME", "@/home"}},
       "XDG_PICTURES_DIR=\"$HOMEX/Gambar\"\n",
       "home/.config",
       "@/home/Pictures"},
      {"an unclosed quote is ignored",
       {{"HOME", "@/home"}},
       "XDG_PICTURES_DIR=\"$HOME/Gambar\n",
       "home/.config",
       "@/home/Pictures"},
      {"a commented-out line is ignored",
       {{"HOME", "@/home"}},
       "#XDG_PICTURES_DIR=\"$HOME/Gambar\"\n",
       "home/.config",
       "@/home/Pictures"},
      {"another key with the same start is ignored",
       {{"HOME", "@/home"}},
       "XDG_PICTURES_DIRS=\"$HOME/Gambar\"\n",
       "home/.config",
       "@/home/Pictures"},
      {"no file: ~/Pictures", {{"HOME", "@/home"}}, nullptr, "", "@/home/Pictures"},
      {"no home and no file: nothing", {}, nullptr, "", ""},
      {"no home: an absolute line of XDG_CONFIG_HOME still counts",
       {{"XDG_CONFIG_HOME", "@/cfg"}},
       "XDG_PICTURES_DIR=\"/media/gambar\"\n",
       "cfg",
       "/media/gambar"},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so no user-dirs.dirs is left over from the one before.
    ScratchFolder dir;
    if (c.userDirs) {
      // The config folder must exist first, since an ofstream does not make folders and would fail
      // silently.
      fs::create_directories(dir.path() / c.configUnder);
      std::ofstream(dir.path() / c.configUnder / "user-dirs.dirs") << c.userDirs;
    }
    // Stands in for the process environment, so the result does not depend on the desktop running
    // the test. An unset name gives nullopt, while one set to "" gives an empty string.
    const auto env = [&](const char* name) -> std::optional<std::string> {
      const auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return Expand(it->second, dir.path());
    };
    // "PICTURES" is the middle of the key XDG_PICTURES_DIR, and "Pictures" is the folder name used
    // under home when nothing else fits. The expected folders are not created beforehand, so Find
    // has to name a folder whether or not it exists. With no home and no file, the path is empty.
    EXPECT_EQ(UserFolder::Find("PICTURES", "Pictures", env).string(),
              Expand(c.expected, dir.path()));
  }
}

}  // namespace
}  // namespace taman
