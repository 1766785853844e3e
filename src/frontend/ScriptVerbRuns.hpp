// What each script verb does, one family a file; ScriptVerbs() names them for the parser. A friend
// of the runner: the verbs move its pointer, marks and worlds.
#pragma once

#include <string>
#include <string_view>

#include "frontend/ScriptRunner.hpp"
#include "frontend/ScriptRunnerSupport.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

struct ScriptVerbRuns {
  using R = ScriptRunner;
  using C = ScriptCommand;

  // time and input (ScriptInputVerbs.cpp)
  static bool Wait(R& r, const C& c);
  static bool Frames(R& r, const C& c);
  static bool TapAt(R& r, Vector2 a);
  static bool Tap(R& r, const C& c);
  static bool TapText(R& r, const C& c);
  static bool PointAt(R& r, const C& c, Vector2& at);
  static bool Press(R& r, const C& c);  // and press-at
  static bool Move(R& r, const C& c);   // and move-at
  static bool Release(R& r, const C&);
  static bool ClickAt(R& r, const C& c);
  static bool Drag(R& r, const C& c);
  static bool TouchAt(R& r, const C& c);
  static bool TouchRelease(R& r, const C& c);
  static bool KeyBack(R& r, const C&);
  static bool Size(R& r, const C& c);
  static bool Mark(R& r, const C&);
  static bool Quit(R& r, const C&);
  // waits, the log and the app's life (ScriptWaitVerbs.cpp)
  static bool FindLog(R& r, std::string_view line);
  static std::string LogSince(R& r);
  static std::string Within(const C& c);
  static bool WaitForLog(R& r, const C& c);
  static bool WaitForScene(R& r, const C& c);
  static bool IsActive(R& r, std::string_view path);
  static bool WaitForActive(R& r, const C& c);
  static bool WaitForText(R& r, const C& c);
  static bool ExpectQuit(R& r, const C& c);
  static bool ExpectRunning(R& r, const C& c);
  static bool ExpectLog(R& r, const C& c);
  static bool ExpectNoLog(R& r, const C& c);
  static bool Restart(R& r, const C& c, bool orderly);
  static bool RestartApp(R& r, const C& c);
  static bool Kill(R& r, const C& c);
  // what is shown (ScriptShownVerbs.cpp)
  static bool ExpectScene(R& r, const C& c);
  static bool ExpectActive(R& r, const C& c);
  static bool ExpectAbsent(R& r, const C& c);
  static bool ExpectCount(R& r, const C& c);
  static const std::string* ShownText(R& r, std::string_view path, std::string* why);
  static bool ExpectText(R& r, const C& c);
  static bool ReadTransform(R& r, const SceneObject& o, std::string_view field, FieldReading& out);
  static bool ExpectField(R& r, const C& c);
  // the store, sound and files (ScriptStoreVerbs.cpp)
  static bool ExpectPref(R& r, const C& c);
  static bool ExpectNoPref(R& r, const C& c);
  static bool SetPref(R& r, const C& c);
  static bool ExpectPlaying(R& r, const C& c, bool wanted);
  static bool ExpectPlayingNow(R& r, const C& c);
  static bool ExpectNotPlaying(R& r, const C& c);
  static bool ExpectMusic(R& r, const C& c);
  static bool ExpectVolume(R& r, const C& c);
  static bool ExpectFile(R& r, const C& c, bool wanted);
  static bool ExpectFileThere(R& r, const C& c);
  static bool ExpectNoFile(R& r, const C& c);
  static bool ExpectImage(R& r, const C& c);
  static bool CopyIn(R& r, const C& c);
  // the drawn frame (ScriptPixelVerbs.cpp)
  static bool Screenshot(R& r, const C& c);
  static bool Draw(R& r, const C& c);
  static bool ExpectPixel(R& r, const C& c);
  static bool ExpectScreenshot(R& r, const C& c);
};

}  // namespace taman
