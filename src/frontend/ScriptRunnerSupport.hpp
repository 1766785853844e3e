// What the script runner and its verbs share: the words of messages, object paths, clip names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/SceneObject.hpp"

namespace taman {

class AudioClip;

namespace script {

std::string Quote(std::string_view s);
std::string Number(double v);
bool ParseNumber(const std::string& s, double& out);

// One step of a path: a name, and which of the siblings of that name (0: the first).
struct Step {
  std::string_view name;
  std::size_t index = 0;
  bool indexed = false;
};
bool SplitPath(std::string_view path, std::vector<Step>& steps);

inline bool Live(const SceneObject& o) { return o.life().Alive() && !o.destroyed(); }

// The `index`th live object named `name` in a list of siblings.
template <class List>
SceneObject* NthNamed(const List& list, std::string_view name, std::size_t index) {
  for (const auto& o : list)
    if (o->name() == name && Live(*o) && index-- == 0) return o.get();
  return nullptr;
}

// The first parent (depth first, roots first) that has children named `name`.
const SceneObject* FirstParentOf(const SceneObject& o, std::string_view name);
std::string PathOf(const SceneObject& o);
// A clip as scripts and the log name it: its voice or effects folder and its file.
std::string ClipName(const AudioClip& clip);

}  // namespace script
}  // namespace taman
