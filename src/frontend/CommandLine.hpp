// CommandLine: the options `taman` understands, parsed from argv. Parsing never exits; main
// decides what to print and which code to return.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace taman {

class PreferenceStore;

struct CommandLine {
  bool help = false;
  bool scriptVerbs = false;  // --script-verbs: the script commands as the README lists them
  bool version = false;
  bool headless = false;
  std::string scene;       // empty: the preloader (build index 0)
  std::string script;      // headless script file
  std::string prefs;       // empty: the user's data folder
  std::string data;        // the user data folder (paintings); empty: the user's own
  std::uint64_t seed = 0;  // 0: seeded from the OS
  int fps = 60;
  int width = 1280;
  int height = 720;
  bool sizeGiven = false;  // --size named: the window opens at that size
  // --fullscreen (true) or --windowed (false); unset: the remembered mode, else a window.
  std::optional<bool> fullScreen;

  // Fills `out` from argv; on a bad argument returns false with `error` saying which.
  [[nodiscard]] static bool Parse(const std::vector<std::string>& args, CommandLine& out,
                                  std::string& error);
  // The --help text. The manual page is made from it at build time, so its layout is kept
  // regular: a line ending in ':' opens a section, "  --option ARG  what" an entry.
  [[nodiscard]] static std::string Usage();
  // The usage lines alone, the start of Usage(): what a bad argument is answered with.
  [[nodiscard]] static std::string Synopsis();

  // The preference that remembers --fullscreen (1) and --windowed (0).
  static constexpr const char* kFullScreenKey = "Window Full Screen";
  // Whether to start in full screen: --fullscreen or --windowed wins and is stored in `prefs`;
  // without either, the stored choice; never chosen, a window.
  [[nodiscard]] static bool StartFullScreen(const std::optional<bool>& asked,
                                            PreferenceStore& prefs);
};

}  // namespace taman
