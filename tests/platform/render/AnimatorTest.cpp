/*
 * Checks how an Animator moves between named states, starts and stops the tweens each state lists,
 * steps picture frames on a VectorRenderer, and words its configuration errors. The fixture builds
 * a two-object character whose tweens are named by the animator's states. Tests advance time with
 * Frames, switch states with SetTrigger or Play, then read currentState and isPlaying. One frame
 * runs before any trigger, so the animator is already in its default state.
 */
#include <gtest/gtest.h>

#include <string>

#include "../tween/TweenWorld.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/tween/TweenAnimation.hpp"

namespace taman {
namespace {

AnimatorState State(std::string name, std::vector<std::string> tweens, bool loop,
                    std::string next = {}) {
  AnimatorState s;
  s.name = std::move(name);
  s.tweens = std::move(tweens);
  s.loop = loop;
  s.next = std::move(next);
  return s;
}

// A cat that breathes while idle, bounces when happy and hops when it jumps (its body is a
// child, so the hop is a tween on a part).
class AnimatorTest : public test::TweenWorld {
 protected:
  // The strings in each state's tween list must match the names passed to AddTween, including the
  // one on the child body. Jump lasts 0.25 s and happy 0.5 s, which the frame counts in the tests
  // rely on.
  void SetUp() override {
    idle = &AddTween(cat, "idle", TweenKind::scale, {1, 1, 1}, {1.1f, 1.1f, 1}, 0.5f);
    idle->loop = TweenLoop::pingPong;
    happy = &AddTween(cat, "happy", TweenKind::punchScale, {}, {0.3f, 0.3f, 0}, 0.5f);
    happy->fromCurrent = true;
    jump = &AddTween(body, "jump", TweenKind::punchPosition, {}, {0, 1, 0}, 0.25f);
    jump->fromCurrent = true;
    animator.states = {State("idle", {"idle"}, true), State("happy", {"happy"}, false),
                       State("jump", {"jump"}, false, "happy")};
  }
  // Initialisers run in declaration order, so cat has to stay above body and animator, which both
  // use it.
  SceneObject& cat = world.CreateObject("Pelka");
  SceneObject& body = world.CreateObject("Body", &cat);
  Animator& animator = cat.AddComponent<Animator>();
  TweenAnimation* idle = nullptr;
  TweenAnimation* happy = nullptr;
  TweenAnimation* jump = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndATriggerChangesState) {
  Frames(1);
  EXPECT_EQ(animator.currentState(), "idle");
  EXPECT_TRUE(idle->isPlaying());

  animator.SetTrigger("happy");
  EXPECT_EQ(animator.currentState(), "happy");
  EXPECT_TRUE(happy->isPlaying());
  EXPECT_FALSE(idle->isPlaying()) << "the state left stops its tweens";

  // The happy bounce ends on frame 30 after the trigger; the next frame is idle again.
  Frames(30);
  EXPECT_FALSE(happy->isPlaying());
  Frames(1);
  EXPECT_EQ(animator.currentState(), "idle");
  EXPECT_TRUE(idle->isPlaying());
}

TEST_F(AnimatorTest, AStateEndsIntoItsNextAndPlaysTweensOfTheCharactersParts) {
  Frames(1);
  animator.SetTrigger("jump");
  EXPECT_TRUE(jump->isPlaying()) << "a tween on a child belongs to the state";
  // At 60 frames a second the 0.25 s hop takes 15 frames; the 16th has the animator in the state
  // named by next.
  Frames(16);
  EXPECT_EQ(animator.currentState(), "happy");
  EXPECT_TRUE(happy->isPlaying());
}

TEST_F(AnimatorTest, TransitionsLimitWhereATriggerLeadsFrom) {
  // The fields are trigger, from and to; an empty from matches whichever state is current. Once
  // transitions are listed, a trigger that merely shares a state's name no longer leads there.
  animator.transitions = {{"jump", "happy", "jump"}, {"cheer", "", "happy"}};
  Frames(1);
  animator.SetTrigger("jump");
  EXPECT_EQ(animator.currentState(), "idle") << "no jump from idle";
  animator.SetTrigger("dance");
  EXPECT_EQ(animator.currentState(), "idle") << "an unknown trigger does nothing";
  animator.SetTrigger("cheer");
  EXPECT_EQ(animator.currentState(), "happy");
  animator.SetTrigger("jump");
  EXPECT_EQ(animator.currentState(), "jump");
}

TEST_F(AnimatorTest, FramesStepOnTheRendererAndTheStateEndsAfterTheLast) {
  auto& renderer = cat.AddComponent<VectorRenderer>();
  std::vector<VectorPictureRef> frames;
  for (int i = 1; i <= 3; ++i)
    frames.push_back(VectorPicture::Parse("<svg width='" + std::to_string(i) + "' height='1'/>",
                                          "f.svg", nullptr));
  AnimatorState blink = State("blink", {}, false);
  blink.frames = frames;
  blink.frameRate = 10;
  int ends = 0;
  blink.onEnd.AddListener([&] { ++ends; });
  // push_back copies blink, so its frames, rate and listener must be set before this line.
  animator.states.push_back(blink);
  Frames(1);
  animator.Play("blink");
  EXPECT_EQ(renderer.picture, frames[0]);
  // A rate of 10 gives each picture six steps: 5/60 s is still short of 0.1 s, the sixth step
  // reaches it, and the state ends after 18.
  Frames(5);
  EXPECT_EQ(renderer.picture, frames[0]);
  Frames(1);
  EXPECT_EQ(renderer.picture, frames[1]) << "0.1 s a frame";
  Frames(6);
  EXPECT_EQ(renderer.picture, frames[2]);
  EXPECT_EQ(animator.currentState(), "blink");
  Frames(6);
  EXPECT_EQ(animator.currentState(), "idle");
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(animator.currentFrame(), nullptr);
}

TEST_F(AnimatorTest, ConfigurationFaultsAreRefused) {
  EXPECT_EQ(animator.CheckConfiguration(), "");
  animator.defaultState = "sleep";
  EXPECT_NE(animator.CheckConfiguration().find("sleep"), std::string::npos);
  // Each fault is undone before the next is set, so a message can only come from the one under
  // test.
  animator.defaultState = "";
  animator.transitions = {{"wave", "", "waving"}};
  EXPECT_NE(animator.CheckConfiguration().find("waving"), std::string::npos);
  animator.transitions.clear();
  animator.states.push_back(State("idle", {}, true));
  EXPECT_NE(animator.CheckConfiguration().find("two states"), std::string::npos);
}

}  // namespace
}  // namespace taman
