// The table of script verbs: what the parser reads, what runs each one, and the help that --help
// and the README list.
#include "frontend/ScriptVerbRuns.hpp"

#include <algorithm>

namespace taman {

// The table is static, so the span and the handlers in it stay valid for the whole run.
// ScriptVerbsHelp walks the same rows, so a new row shows up in the help without further work.
std::span<const ScriptVerb> ScriptVerbs() {
  using V = ScriptVerbRuns;
  // A row gives the name, the form of the arguments, the help and the handler, then optional
  // extras. The 0.5 of `drag` and the 5 of `expect quit` are the seconds their help mentions, so
  // change both together. Handlers share one signature, which is why ExpectPlaying, ExpectFile and
  // Restart, with their extra bool, are reached through two small wrappers each. `press` and
  // `press-at` share a handler, as do `move` and `move-at`. Rows appear in the help in this order.
  static const ScriptVerb verbs[] = {
      {"wait", "SECONDS", "advance scene time", V::Wait},
      {"frames", "N", "advance N frames", V::Frames},
      {"tap", "OBJECT", "press over OBJECT in one frame, release in the next", V::Tap},
      {"tap-text", "\"TEXT\"", "tap the first shown object whose text reads TEXT", V::TapText},
      {"press", "OBJECT", "press over OBJECT", V::Press},
      {"press-at", "X Y", "press at a screen point", V::Press},
      {"move", "OBJECT", "move the pointer over OBJECT", V::Move},
      {"move-at", "X Y", "move the pointer to a screen point", V::Move},
      {"release", "", "release the pointer", V::Release},
      {"click-at", "X Y", "press and release at a screen point in one frame", V::ClickAt},
      {"drag", "OBJECT OBJECT [SECONDS]", "press on the first, move to the second (0.5 s), release",
       V::Drag, 0.5},
      {"touch-at", "X Y", "a finger down at a screen point (again: moved there)", V::TouchAt},
      {"touch-release", "", "the finger up", V::TouchRelease},
      {"key", "back", "the device's back key (Escape)", V::KeyBack},
      {"size", "WxH", "the screen size, as the script's first command", V::Size},
      {"screenshot", "FILE.png", "write the frame as a PNG", V::Screenshot},
      {"mark", "", "later log checks look only at lines written from here", V::Mark},
      {"wait-for log", "\"LINE\" SECONDS", "frames until the line is written, or fail",
       V::WaitForLog},
      {"wait-for scene", "NAME SECONDS",
       "frames until the scene is on (its objects start next frame)", V::WaitForScene},
      {"wait-for active", "OBJECT true|false SECONDS", "frames until the object is shown or hidden",
       V::WaitForActive},
      {"wait-for text", "OBJECT \"TEXT\" SECONDS", "frames until a Text or WorldText shows TEXT",
       V::WaitForText},
      {"expect scene", "NAME", "the scene on now", V::ExpectScene},
      {"expect active", "OBJECT true|false", "an object shown or hidden (a missing one fails)",
       V::ExpectActive},
      {"expect absent", "OBJECT", "no such object, or destroyed", V::ExpectAbsent},
      {"expect count", "OBJECT N", "N live children of that name at that place", V::ExpectCount},
      {"expect text", "OBJECT \"TEXT\"", "what a Text or WorldText shows", V::ExpectText},
      {"expect field", "OBJECT Component.field VALUE [TOL]",
       "a field of a component (as scene files name it), or Transform.position, localPosition, "
       "rotation, localRotation, scale, localScale, screenPosition; a #RRGGBB colour's TOL is in "
       "steps of 1/255",
       V::ExpectField},
      {"expect pref", "KEY VALUE", "a stored preference (numbers compared as numbers)",
       V::ExpectPref},
      {"expect no-pref", "KEY", "nothing stored under KEY", V::ExpectNoPref},
      {"expect log", "\"LINE\"", "a log line written since the last expect log (or mark)",
       V::ExpectLog},
      {"expect no-log", "\"LINE\"", "a log line not written since the last mark (or the start)",
       V::ExpectNoLog},
      {"expect playing", "CLIP [on OBJECT]", "a clip sounding now (file name, or folder/file)",
       V::ExpectPlayingNow},
      {"expect not-playing", "CLIP", "a clip not sounding now", V::ExpectNotPlaying},
      {"expect music", "playing|paused|stopped", "the looping background music", V::ExpectMusic},
      {"expect volume", "music|sfx|narration VOLUME",
       "what is heard: the music source, the sound service's effects (0 while switched off), "
       "narration (Sfx Volume)",
       V::ExpectVolume},
      {"expect pixel", "X Y #RRGGBB [TOL]",
       "a pixel of the frame drawn now (TOL per channel, 0-255)", V::ExpectPixel},
      {"expect screenshot", "FILE.png [TOL]",
       "the frame against a reference; FILE-diff.png and FILE-actual.png are written beside it "
       "when it differs",
       V::ExpectScreenshot},
      {"expect file", "NAME", "a file in the data folder (paintings/kucing.png)",
       V::ExpectFileThere},
      {"expect no-file", "NAME", "no such file in the data folder", V::ExpectNoFile},
      {"expect image", "NAME WxH", "a picture in the data folder that decodes at that size",
       V::ExpectImage},
      {"expect quit", "[SECONDS]", "the app quits within SECONDS (5), or quit on the line before",
       V::ExpectQuit, 5, true},
      {"expect running", "SECONDS", "the app does not quit for SECONDS", V::ExpectRunning},
      {"set pref", "KEY VALUE", "store a preference (whole number, number or text)", V::SetPref},
      {"copy-in", "FILE NAME", "copy a file into the data folder (needs --data)", V::CopyIn},
      {"restart", "", "end the app as a quit does and start it from the preloader", V::RestartApp,
       0, true},
      {"kill", "", "the same without the orderly end (no save, no quit hooks)", V::Kill, 0, true},
      {"quit", "", "end the run", V::Quit, 0, true},
  };
  // The span takes its length from the array, so there is no count to keep in step with the rows.
  return verbs;
}

// Builds one entry for each verb: name and form on the left, help wrapped word by word on the
// right. The indent must not be negative, as the cast to an unsigned size would turn it into a
// huge length.
std::string ScriptVerbsHelp(int indent) {
  // The help starts in this column, or three spaces after a longer verb; lines wrap before kWidth.
  constexpr std::size_t kColumn = 38, kWidth = 100;
  const std::string margin(static_cast<std::size_t>(indent), ' ');
  // Serves twice: its length is where the help starts, and its spaces open each wrapped line. With
  // an indent of 2 it is 40 spaces long.
  const std::string hanging = margin + std::string(kColumn, ' ');
  std::string out;
  for (const ScriptVerb& v : ScriptVerbs()) {
    std::string line = margin + std::string(v.name);
    if (!v.form.empty()) line += " " + std::string(v.form);
    // Pads to the help column, or by three spaces if the verb is too long for it. With an indent
    // of 2, "wait SECONDS" ends at 14 and is padded to 40, while `expect field` with its form ends
    // at 49 and its help follows after 52. Its wrapped lines still start after 40.
    line.resize(std::max(line.size() + 3, hanging.size()), ' ');
    bool fresh = true;  // no word on this line yet
    for (std::size_t at = 0; at < v.help.size();) {
      std::size_t end = v.help.find(' ', at);
      // The last word has no space after it and runs to the end of the text.
      if (end == std::string_view::npos) end = v.help.size();
      const std::string_view word = v.help.substr(at, end - at);
      // The 1 is the space before the word, and the margin counts towards the width, so a line may
      // be exactly 100 characters long. The first word on a line is placed even if it is too long;
      // without that test a line of mere padding would be written before it.
      if (!fresh && line.size() + 1 + word.size() > kWidth) {
        out += line + "\n";
        line = hanging;
        fresh = true;
      }
      // The padding already sets off the first word, so a space goes only between words.
      if (!fresh) line += ' ';
      line += word;
      fresh = false;
      // Steps over the space. After the last word this is one past the size, which is why the loop
      // tests with < and not for equality.
      at = end + 1;
    }
    // The loop writes a line only when it wraps, so the last one, or the only one, is written
    // here, even for a verb with an empty help.
    out += line + "\n";
  }
  return out;
}

}  // namespace taman
