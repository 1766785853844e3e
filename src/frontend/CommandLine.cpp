/*
 * Reads the arguments into a CommandLine in one pass from left to right, then checks the options
 * against each other once all are known. Parse stops at the first bad argument with a message and
 * leaves printing to its caller. StartFullScreen settles the window mode from the parsed choice
 * and the stored preference, and Usage puts the option list and ScriptVerbsHelp's text after
 * Synopsis.
 */
#include "frontend/CommandLine.hpp"

#include <charconv>

#include "frontend/Script.hpp"
#include "platform/PreferenceStore.hpp"

namespace taman {

namespace {

// Succeeds only when the whole text is one number that fits T: from_chars takes no leading space
// or plus sign, and a minus only for signed types. For "60x" it stops at the x, so ptr is not end
// and the result is false, though `out` already holds 60.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// The --size error in Parse spells this limit out as well, so the two must change together.
constexpr int kMaxScreenSide = 8192;

// Splits at the first x, so 1280x720 gives 1280 and 720, while 1280x720x2 fails because 720x2 is
// no number.
bool ParseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  // 8192 a side is past any screen; 16384x16384 would take a gigabyte of frame before failing.
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 &&
         h > 0 && w <= kMaxScreenSide && h <= kMaxScreenSide;
}

}  // namespace

// `args` must come without the program's name, since the loop starts at 0 and refuses what it does
// not know. On false, `out` keeps whatever was read before the bad argument.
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
      // Moving i on here keeps the loop from reading the value as an option of its own.
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--script-verbs") {
      out.scriptVerbs = true;
    } else if (a == "--fullscreen" || a == "--windowed") {
      const bool full = a == "--fullscreen";
      if (out.fullScreen && *out.fullScreen != full) {
        error = "--fullscreen and --windowed exclude each other";
        return false;
      }
      out.fullScreen = full;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--scene") {
      if (!value(out.scene)) return false;
    } else if (a == "--script") {
      if (!value(out.script)) return false;
    } else if (a == "--prefs") {
      if (!value(out.prefs)) return false;
    } else if (a == "--data") {
      if (!value(out.data)) return false;
      // An empty value would read as the option not given, which means the user's own folder.
      if (out.data.empty()) {
        error = "--data needs a folder";
        return false;
      }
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
      // Kept apart from the numbers, since --size 1280x720 gives the same width and height as the
      // default.
      out.sizeGiven = true;
    } else {
      error = "unknown argument '" + a + "'";
      return false;
    }
  }
  // These three skip the checks below, so --help --headless passes without a script; a bad
  // argument beside them has already failed in the loop.
  if (out.help || out.version || out.scriptVerbs) return true;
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

// A choice made on the command line is stored before it is returned, so it also decides later
// starts; a stored value other than 1 means a window.
bool CommandLine::StartFullScreen(const std::optional<bool>& asked, PreferenceStore& prefs) {
  if (asked) {
    prefs.SetInt(kFullScreenKey, *asked ? 1 : 0);
    return *asked;
  }
  return prefs.GetInt(kFullScreenKey) == 1;
}

std::string CommandLine::Synopsis() {
  return "usage:\n"
         "  taman [--fullscreen | --windowed] [--size WxH] [--scene NAME]\n"
         "  taman --headless --script FILE [--prefs FILE] [--data DIR] [--seed N] [--fps N]\n"
         "        [--size WxH]\n"
         "  taman --help | --version | --script-verbs\n";
}

// The defaults named here (1280x720, 60) are typed out and must follow the struct's when those
// change.
std::string CommandLine::Usage() {
  return Synopsis() +
         "\n"
         "Taman: learning games for children of 3 to 7 with a Malay interface: Jawi, Arabic\n"
         "and Rumi letters, numbers, colours, syllables and first words. It opens in a\n"
         "window or in full screen; without a display (DISPLAY or WAYLAND_DISPLAY) only a\n"
         "headless run starts.\n"
         "\n"
         "Options:\n"
         "  --fullscreen     start in full screen; remembered for the next start\n"
         "  --windowed       start in a window; remembered for the next start\n"
         "  --size WxH       size of the window, or of the picture when headless\n"
         "                   (default 1280x720, made smaller to fit the desktop)\n"
         "  --scene NAME     start in another scene than the preloader\n"
         "  --headless       run without a window or sound at a fixed frame rate, driven\n"
         "                   by the script named with --script\n"
         "  --script FILE    the script of a headless run\n"
         "  --prefs FILE     keep the preferences in FILE\n"
         "  --data DIR       keep the paintings and their thumbnails in DIR/paintings\n"
         "  --seed N         seed of the random draws (default: from the system)\n"
         "  --fps N          frame rate of a headless run (default 60)\n"
         "  --help           print this text\n"
         "  --version        print the version\n"
         "  --script-verbs   print the script commands below as the README lists them\n"
         "\n"
         "Script commands:\n" +
         ScriptVerbsHelp(2) +
         "\n"
         "Keys:\n"
         "  F11              full screen on or off\n"
         "  Alt+Enter        full screen on or off\n"
         "  Escape           back; on the home screen, say goodbye and quit\n"
         "\n"
         "Files:\n"
         "  $XDG_DATA_HOME/taman/prefs.db\n"
         "                   preferences and stars (else ~/.local/share/taman/prefs.db);\n"
         "                   a headless run keeps them in memory unless --prefs names a file\n"
         "  $XDG_DATA_HOME/taman/paintings/\n"
         "                   the child's paintings\n";
}

}  // namespace taman
