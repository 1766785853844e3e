// Driving the grown-ups' gate through the screen, as a parent would: hold the round button,
// then tap the digits of the sum. Shared by the tests of everything that sits behind the gate.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ShellTestSupport.hpp"
#include "platform/ui/RectTransform.hpp"
#include "shell/ParentGate.hpp"

namespace taman::testing {

inline Vector2 CentreOf(World& w, std::string_view path) {
  SceneObject* o = FindAny(w, path);
  EXPECT_NE(o, nullptr) << path;
  if (!o || !o->GetComponent<RectTransform>()) return {};
  return o->GetComponent<RectTransform>()->ScreenRect().center();
}

inline void TapOn(World& w, std::string_view path) {
  w.input().QueuePointerDown(CentreOf(w, path));
  w.Step(kDt);
  w.input().QueuePointerUp();
  w.Step(kDt);
}

// The gate object's path: where its panel hangs.
inline std::string GatePath(World& w) {
  ParentGate* g = w.FindObjectOfType<ParentGate>(true);
  return g ? g->object().name() + "/Gate" : std::string("?");
}

inline void HoldGateButton(World& w, int frames) {
  w.input().QueuePointerDown(CentreOf(w, GatePath(w) + "/Card/Hold/HoldButton"));
  for (int i = 0; i < frames; ++i) w.Step(kDt);
  w.input().QueuePointerUp();
  w.Step(kDt);
}

inline void TypeGateAnswer(World& w, int n) {
  const std::string sum = GatePath(w) + "/Card/Sum/Digit";
  TapOn(w, sum + std::to_string(n / 10));
  TapOn(w, sum + std::to_string(n % 10));
}

// Holds, then answers the sum shown: the gate of the scene opens.
inline void PassGate(World& w) {
  ParentGate* g = w.FindObjectOfType<ParentGate>(true);
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->isOpen());
  HoldGateButton(w, 182);
  ASSERT_EQ(g->logic().phase(), gate::GateLogic::Phase::Sum);
  TypeGateAnswer(w, g->logic().sum().answer());
}

}  // namespace taman::testing
