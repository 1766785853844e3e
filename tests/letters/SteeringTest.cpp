// Steering the character by pressing the sea, the speed button, and the scrolling props, all
// driven through the input layer on the fixture scene.
#include <gtest/gtest.h>

#include <cmath>

#include "LettersTestKit.hpp"
#include "letters/ClickToIncreaseSpeed.hpp"
#include "letters/PlayerMovePointClick.hpp"
#include "letters/PropsMovement.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "platform/ui/Screen.hpp"

namespace taman::letterstest {
namespace {

// Same rotation: q and -q are one rotation.
void ExpectSameRotation(Quaternion got, Quaternion want) {
  const float dot = got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w;
  EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4)
      << "got (" << got.x << ", " << got.y << ", " << got.z << ", " << got.w << ")";
}

struct HeadingCase {
  Vector2 d;      // from the character to the press
  Vector3 euler;  // the rotation it must get
  float angle;    // the heading it remembers, degrees
};

class Steering : public LettersWorld {
 protected:
  void SetUp() override {
    Load();
    Steps(1);
  }
  SceneObject& Player() { return Obj("Player"); }
};

TEST_F(Steering, HeadsWherePressedAndKeepsItsTopUpSwimmingLeft) {
  const HeadingCase cases[] = {
      {{2, 0}, {0, 0, 0}, 0},           {{2, 2}, {0, 0, 45}, 45},
      {{0, 2}, {0, 0, 90}, 90},         {{0, -2}, {0, 0, -90}, -90},
      {{-2, 0}, {-180, 0, -180}, 180},  {{-2, 2}, {-180, 0, -135}, 135},
      {{-2, -2}, {-180, 0, 135}, -135}, {{3, -1}, {0, 0, -18.43495f}, -18.43495f},
  };
  auto& steer = Comp<PlayerMovePointClick>("Sea");
  for (const HeadingCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "d = (" << c.d.x << ", " << c.d.y << ")");
    w.tweens().Pause(Player());
    Player().SetPosition({0, 0, 0});
    Player().SetEulerAngles({0, 0, 0});
    PressAt({c.d.x, c.d.y, 0});
    EXPECT_NEAR(steer.angle, c.angle, 1e-3);
    const Quaternion q = Player().rotation();
    ExpectSameRotation(q, Quaternion::Euler(c.euler));
    // Its own x axis points where it swims; its top never points down.
    const Vector3 forward = q.Rotate({1, 0, 0});
    const float len = c.d.Length();
    EXPECT_NEAR(forward.x, c.d.x / len, 1e-4);
    EXPECT_NEAR(forward.y, c.d.y / len, 1e-4);
    EXPECT_GE(q.Rotate({0, 1, 0}).y, -1e-4);
    Release();
  }
}

TEST_F(Steering, SwimsAtThreeUnitsASecondAndANewPressReplacesTheMove) {
  TapAt({3, 0, 0});
  const float start = Player().position().x;
  Seconds(0.5);
  EXPECT_NEAR(Player().position().x - start, 1.5f, 0.06f);
  const Vector3 from = Player().position();

  // Pressed again while swimming: it turns at once and goes on from where it is.
  TapAt({from.x, from.y + 2, 0});
  EXPECT_NEAR(Player().position().x, from.x, 1e-3) << "the first move went on";
  float farthest = Player().position().x;
  ASSERT_TRUE(StepUntil(
      [&] {
        farthest = std::max(farthest, Player().position().x);
        return std::fabs(Player().position().y - (from.y + 2)) < 1e-4;
      },
      2));
  EXPECT_NEAR(farthest, from.x, 1e-3);
  Seconds(1);
  EXPECT_NEAR(Player().position().x, from.x, 1e-3);
  EXPECT_NEAR(Player().position().y, from.y + 2, 1e-4);
  EXPECT_NEAR(Comp<PlayerMovePointClick>("Sea").angle, 90, 0.1);
}

TEST_F(Steering, TheSpeedButtonSpeedsTheDriftWhileHeldAndLeavesItAtOneAndAHalf) {
  MiniGameKumpulHuruf& game = Game();
  ASSERT_EQ(game.propsSpeed, 6.0f);  // the scene's first value
  SceneObject& rock = Obj("Rock");   // drifts at half the speed
  SceneObject& button = Obj("SpeedButton");

  PressAt(button.position());
  EXPECT_EQ(game.propsSpeed, ClickToIncreaseSpeed::kFastSpeed);
  EXPECT_EQ(Player().position(), Vector3(0, 0, 0)) << "the press steered the character";
  float x = rock.position().x;
  Seconds(1);
  EXPECT_NEAR(x - rock.position().x, 1.5f, 1e-3);

  // Released away from the button: the drift still goes back, to 1.5 whatever it was before.
  w.input().QueuePointerMove(ScreenOf({-3, 2, 0}));
  Steps(1);
  Release();
  EXPECT_EQ(game.propsSpeed, ClickToIncreaseSpeed::kNormalSpeed);
  x = rock.position().x;
  Seconds(1);
  EXPECT_NEAR(x - rock.position().x, 0.75f, 1e-3);
}

using Props = LettersWorld;

TEST_F(Props, APropAtMinusFiveStaysAndWrapsInTheFrameThatTakesItPast) {
  // Steps of 1/64 s from the first frame (so the smoothed step is exactly 1/64) at a drift of
  // 2 × the rock's factor 0.5 move it by exactly 1/64 a frame.
  // A view whose left edge is right of -5 (4:3, centred at x = 2: -4.67 to 8.67), where the
  // wrap stays at -5 and the re-entry at goToXpos; wider views are in PropsWrapTest.
  constexpr float kDt64 = 1.0f / 64;
  Load();
  w.screen().SetSize(800, 600);
  Obj("Main Camera").SetPosition({2, 0, -10});
  Game().propsSpeed = 2;
  SceneObject& rock = Obj("Rock");
  rock.SetPosition({PropsMovement::kWrapX + kDt64, -4.5f, 0.25f});
  w.Step(kDt64);
  EXPECT_EQ(rock.position(), Vector3(PropsMovement::kWrapX, -4.5f, 0.25f))
      << "wrapped at exactly -5, or moved another distance";
  w.Step(kDt64);
  EXPECT_EQ(rock.position(), Vector3(10, -4.5f, 0)) << "not wrapped once below -5";
  w.Step(kDt64);
  EXPECT_EQ(rock.position(), Vector3(10 - kDt64, -4.5f, 0));
}

}  // namespace
}  // namespace taman::letterstest
