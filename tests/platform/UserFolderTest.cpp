// The user's folders found as desktop programs find them: the variable, user-dirs.dirs, the
// fallback under home, and nothing relative.
#include "platform/UserFolder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace taman {
namespace {

namespace fs = std::filesystem;

TEST(UserFolder, DocumentsAreFoundAsDesktopProgramsFindThem) {
  // The process id gives each run a folder of its own.
  const fs::path scratch = fs::temp_directory_path() / ("taman-docs-" + std::to_string(getpid()));
  fs::create_directories(scratch / "home" / ".config");
  const fs::path home = scratch / "home";
  // The temporary stream closes with this statement, so the file is complete before Find reads it.
  std::ofstream(home / ".config" / "user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Gambar\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumen\"\n";
  using Env = std::map<std::string, std::string>;
  // In order: an absolute variable wins; a relative one is passed over for the file's entry, with
  // $HOME filled in; without the variable the file decides; a config folder that does not exist
  // leaves the fallback under home; with no HOME either, the path is empty.
  const struct {
    Env env;
    fs::path want;
  } cases[] = {
      {{{"XDG_DOCUMENTS_DIR", "/srv/docs"}, {"HOME", home.string()}}, "/srv/docs"},
      {{{"XDG_DOCUMENTS_DIR", "relative/docs"}, {"HOME", home.string()}}, home / "Dokumen"},
      {{{"HOME", home.string()}}, home / "Dokumen"},
      {{{"HOME", home.string()}, {"XDG_CONFIG_HOME", (scratch / "none").string()}},
       home / "Documents"},
      {{}, fs::path()},
  };
  for (const auto& c : cases) {
    // Variables come from the row through this lookup, so the real environment has no say in the
    // result.
    const fs::path got = UserFolder::Find("DOCUMENTS", "Documents",
                                          [&](const char* n) -> std::optional<std::string> {
                                            auto it = c.env.find(n);
                                            if (it == c.env.end()) return std::nullopt;
                                            return it->second;
                                          });
    EXPECT_EQ(got, c.want);
  }
  // Of repeated entries the last one counts.
  EXPECT_EQ(UserFolder::FromUserDirs("XDG_DOCUMENTS_DIR=\"/a\"\nXDG_DOCUMENTS_DIR=\"/b\"\n",
                                     "DOCUMENTS", home),
            fs::path("/b"));
  // A value without its closing quote gives no folder at all.
  EXPECT_FALSE(UserFolder::FromUserDirs("XDG_DOCUMENTS_DIR=\"unclosed\n", "DOCUMENTS", home));
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace taman
