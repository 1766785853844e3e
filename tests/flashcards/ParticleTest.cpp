// Celebration bursts: the scene-wide PlayParticleEffect with its clips and lifetimes, the deck
// controller's delayed confetti, and the fireworks show the games share.
#include <gtest/gtest.h>

#include <set>

#include "DeckTestKit.hpp"
#include "flashcards/FireworksShow.hpp"
#include "flashcards/PlayParticleEffect.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace taman {
namespace {

using namespace decktest;

// Test fixture that adds the particles scene to DeckWorld. The tests drive `effects` and read what
// happened from `watch`, which is inherited.
class Particles : public DeckWorld {
 protected:
  // Returns void because a failing ASSERT_ macro returns from the function it stands in. Call it
  // before touching `effects`, which is null until then.
  void LoadParticles() {
    ASSERT_TRUE(w.scenes().LoadNow("particles")) << w.scenes().lastError();
    watch = &w.CreateObject("SceneWatch").AddComponent<SceneWatch>();
    effects = PlayParticleEffect::Instance().get();
    ASSERT_NE(effects, nullptr);
    w.Step(kDt);
  }
  PlayParticleEffect* effects = nullptr;
};

TEST_F(Particles, ABurstIsNamedAfterItsTemplateAndLivesForItsLifetime) {
  LoadParticles();
  // No step runs between this reading and the first Spawn, so the burst's age can be counted from
  // t.
  const double t = Now();
  SceneObject* lasting = effects->Spawn({1, 2, 0}, 0);
  ASSERT_NE(lasting, nullptr);
  EXPECT_EQ(lasting->name(), "PE_Spark0 (SceneObject)");
  EXPECT_EQ(lasting->position(), (Vector3{1, 2, 0}));
  EXPECT_EQ(lasting->parent(), nullptr);
  EXPECT_NE(lasting->GetComponent<ParticleSystem>(), nullptr);
  EXPECT_EQ(effects->spawnPosition, (Vector3{1, 2, 0}));
  // A Ref turns false once its object is destroyed, so the burst's end can be tested without
  // reading a dead pointer.
  Ref<SceneObject> first(lasting);
  Ref<SceneObject> forever(effects->Spawn({-1, 0, 0}, 1));
  ASSERT_TRUE(forever);
  EXPECT_NEAR(forever->eulerAngles().z, 15, 1e-3) << "the template's rotation";
  EXPECT_EQ(effects->spawnPosition, (Vector3{-1, 0, 0}));

  // Stops one step short of the 2.5 s lifetime. The burst must still be there, and the single step
  // that follows must remove it.
  StepTo(t, 2.5 - kDt);
  EXPECT_TRUE(first);
  Steps(1);
  EXPECT_FALSE(first) << "gone 2.5 s after it was made";
  StepTo(t, 30);
  EXPECT_TRUE(forever) << "a lifetime of 0 keeps the burst";
}

TEST_F(Particles, EachBurstPlaysItsOwnClipAndAnEmptyEntryIsSilent) {
  LoadParticles();
  // Three bursts but two clip names are expected: the template whose clip entry is empty still
  // makes its burst.
  effects->SpawnParticleEffect({0, 0, 0}, 0);
  effects->SpawnParticleEffect({0, 0, 0}, 2);
  effects->SpawnParticleEffect({0, 0, 0}, 5);
  Steps(1);
  EXPECT_EQ(watch->bursts.size(), 3u);
  EXPECT_EQ(watch->ClipNames(), (std::vector<std::string>{"confetti", "pop"}));
}

TEST_F(Particles, AnIndexWithoutATemplateMakesNothingAndSaysSo) {
  LoadParticles();
  // A valid burst first, so spawnPosition holds {3, 3, 0}; a refused call that stored its own {9,
  // 9, 0} would then show.
  effects->SpawnParticleEffect({3, 3, 0}, 1);
  // With 8 templates the valid indices are 0 to 7, so 8 is the first one past the end and -1 the
  // first one below.
  for (int index : {8, -1}) {
    effects->SpawnParticleEffect({9, 9, 0}, index);
    EXPECT_TRUE(w.log().Contains("PlayParticleEffect: no particle burst " + std::to_string(index) +
                                 " (8 templates, 8 lifetimes)"));
  }
  Steps(1);
  EXPECT_EQ(watch->bursts.size(), 1u);
  EXPECT_EQ(effects->spawnPosition, (Vector3{3, 3, 0})) << "a refused burst moves nothing";
}

// The letter-collection game's show: its bursts go through the scene's PlayParticleEffect with
// a template drawn from 3 to 7, each with that template's clip.
class LetterShow : public Component {
 public:
  // The routine is started on this component and its callback captures `this`, so it must not run
  // on after the component is destroyed.
  void Begin() {
    StartRoutine(FireworksShow::Run(world(), [this](Vector3 at) {
      positions.push_back(at);
      // The upper bound of Range is exclusive: Range(3, 8) gives 3 to 7.
      PlayParticleEffect::Instance()->SpawnParticleEffect(at, world().random().Range(3, 8));
    }));
  }
  std::vector<Vector3> positions;
};

TEST_F(Particles, TheFireworksShowBurstsFiveTimesAtItsFixedMomentsWithinTheMiddleOfTheScreen) {
  LoadParticles();
  auto& show = w.CreateObject("Show").AddComponent<LetterShow>();
  const double t = Now();
  show.Begin();
  // Runs well past the last burst at 2.5 s, so that a sixth one would be counted too.
  StepTo(t, 4);
  std::vector<double> offsets;
  std::set<std::string> templates;
  for (const auto& burst : watch->bursts) {
    offsets.push_back(burst.time - t);
    templates.insert(burst.name);
  }
  ASSERT_EQ(offsets.size(), 5u);
  // The first burst comes at 1.3 s and the others 0.3 s apart, so the fifth is at 1.3 + 4 * 0.3 =
  // 2.5.
  const double expected[] = {1.3, 1.6, 1.9, 2.2, 2.5};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(offsets[i], expected[i], 1e-6) << i;
  for (const Vector3& p : show.positions) {
    EXPECT_GE(p.x, -2);
    EXPECT_LE(p.x, 2);
    EXPECT_GE(p.y, -4);
    EXPECT_LE(p.y, 4);
    EXPECT_EQ(p.z, 0);
  }
  for (const std::string& name : templates) {
    // The template's number follows the prefix, as the 5 in "PE_Spark5 (SceneObject)". One
    // character is enough, since the indices end at 7.
    const char digit = name[std::string("PE_Spark").size()];
    EXPECT_GE(digit, '3') << name;
    EXPECT_LE(digit, '7') << name;
  }
  EXPECT_EQ(watch->ClipNames(), std::vector<std::string>(5, "pop"));
}

TEST_F(Particles, AShowWhoseOwnerGoesEarlyEndsWithIt) {
  LoadParticles();
  SceneObject& owner = w.CreateObject("Show");
  auto& show = owner.AddComponent<LetterShow>();
  const double t = Now();
  show.Begin();
  // 1.7 s lies between the second burst at 1.6 and the third at 1.9, so exactly two have come when
  // the owner is destroyed.
  StepTo(t, 1.7);
  EXPECT_EQ(watch->bursts.size(), 2u);
  w.Destroy(owner);
  StepTo(t, 4);
  EXPECT_EQ(watch->bursts.size(), 2u);
}

TEST_F(Particles, TheDeckControllersBurstComesWithTheConfettiClipAndDiesWithTheScene) {
  // This test starts in the letters scene without LoadParticles, so `effects` stays null here.
  Load("letters");
  const double t = BuildFirstCard();
  StepTo(t, 2 - kDt);
  EXPECT_TRUE(watch->bursts.empty());
  Steps(1);
  ASSERT_EQ(watch->bursts.size(), 1u) << "a letter card: one burst 2 s after the build";
  EXPECT_EQ(watch->ClipNames(), (std::vector<std::string>{"confetti"}));
  SceneObject* burst = w.Find("PE_Confetti (SceneObject)");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->position(), (Vector3{0, 4, 0}));

  // Leaving during the delay: the next card's burst never comes, nor its sound.
  StepUntilReleased();
  Tap("Canvas/Next");
  const double left = Now();
  Steps(30);
  ASSERT_TRUE(w.scenes().LoadNow("particles"));
  // The new scene gets its own watch, whose empty lists count only what happens after the change.
  watch = &w.CreateObject("SceneWatch").AddComponent<SceneWatch>();
  // Counted from the tap, 4 s is past the 2 s delay, so a burst that survived the change of scene
  // would have shown by then.
  StepTo(left, 4);
  EXPECT_TRUE(watch->bursts.empty());
  EXPECT_TRUE(watch->clips.empty());
}

}  // namespace
}  // namespace taman
