// CommandLine: the options `taman` understands, parsed from argv. Parsing never exits; main
// decides what to print and which code to return.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace taman {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string scene;       // empty: the preloader (build index 0)
  std::string script;      // headless script file
  std::string prefs;       // empty: the user's data folder
  std::uint64_t seed = 0;  // 0: seeded from the OS
  int fps = 60;
  int width = 1280;
  int height = 720;

  // Fills `out` from argv; on a bad argument returns false with `error` saying which.
  [[nodiscard]] static bool Parse(const std::vector<std::string>& args, CommandLine& out,
                                  std::string& error);
  [[nodiscard]] static std::string Usage();
};

}  // namespace taman
