// The world of the tween and animator tests: frames of 1/60 s, and tween components set up from
// the few fields those tests vary.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/tween/TweenAnimation.hpp"

namespace taman::test {

class TweenWorld : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  // A tween that starts from `from`, not from where the object stands.
  static TweenAnimation& AddTween(SceneObject& o, std::string id, TweenKind kind, Vector3 from,
                                  Vector3 to, float duration = 1) {
    auto& t = o.AddComponent<TweenAnimation>();
    t.tweenId = std::move(id);
    static_cast<TweenSettings&>(t) = {
        .kind = kind, .from = from, .to = to, .fromCurrent = false, .duration = duration};
    return t;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  // Runs `frames` frames and checks that `t` ends on the last of them, not a frame before.
  void EndsOnFrame(const TweenAnimation& t, int frames) {
    Frames(frames - 1);
    EXPECT_TRUE(t.isPlaying()) << "ended before frame " << frames;
    Frames(1);
    EXPECT_FALSE(t.isPlaying()) << "still playing after frame " << frames;
  }

  World world;
};

}  // namespace taman::test
