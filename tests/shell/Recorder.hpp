// Recorder: a test component whose bindable operation notes what it was called with, so scene
// event lists can be checked for what they invoke and in which order.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman::testing {

class Recorder : public Component {
 public:
  static void Describe(TypeBuilder<Recorder>& t) { t.Operation("Note", &Recorder::Note); }
  void Note(std::string text) { notes.push_back(std::move(text)); }
  std::vector<std::string> notes;
};

}  // namespace taman::testing
