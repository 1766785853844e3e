#include "frontend/CommandLine.hpp"

#include <charconv>

namespace taman {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

constexpr int kMaxScreenSide = 8192;

bool ParseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  // 8192 a side is past any screen; 16384x16384 would take a gigabyte of frame before failing.
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 &&
         h > 0 && w <= kMaxScreenSide && h <= kMaxScreenSide;
}

}  // namespace

bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out,
                        std::string& error) {
  out = CommandLine{};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--scene") {
      if (!value(out.scene)) return false;
    } else if (a == "--script") {
      if (!value(out.script)) return false;
    } else if (a == "--prefs") {
      if (!value(out.prefs)) return false;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!ParseNumber(v, out.seed)) {
        error = "--seed takes a whole number, not '" + v + "'";
        return false;
      }
    } else if (a == "--fps") {
      if (!value(v)) return false;
      if (!ParseNumber(v, out.fps) || out.fps < 1 || out.fps > 1000) {
        error = "--fps takes a frame rate from 1 to 1000, not '" + v + "'";
        return false;
      }
    } else if (a == "--size") {
      if (!value(v)) return false;
      if (!ParseSize(v, out.width, out.height)) {
        error = "--size takes WIDTHxHEIGHT up to 8192x8192 (e.g. 1280x720), not '" + v + "'";
        return false;
      }
    } else {
      error = "unknown argument '" + a + "'";
      return false;
    }
  }
  if (out.help || out.version) return true;
  if (out.headless && out.script.empty()) {
    error = "--headless needs --script FILE";
    return false;
  }
  if (!out.script.empty() && !out.headless) {
    error = "--script runs only with --headless";
    return false;
  }
  return true;
}

std::string CommandLine::Usage() {
  return "usage:\n"
         "  taman                          run the app in a window\n"
         "  taman --scene NAME             start in another scene than the preloader\n"
         "  taman --headless --script FILE run without a window, with a fixed frame rate,\n"
         "                                 driven by FILE\n"
         "        [--prefs FILE] [--seed N] [--fps 60] [--size 1280x720]\n"
         "  taman --help | --version\n"
         "Preferences live in $XDG_DATA_HOME/taman/prefs.db (else ~/.local/share/taman);\n"
         "a headless run keeps them in memory unless --prefs names a file.\n";
}

}  // namespace taman
