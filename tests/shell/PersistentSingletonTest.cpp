// PersistentSingleton: the first instance survives scene loads, a later copy removes its whole
// object, and Instance finds or makes the one instance.
#include <gtest/gtest.h>

#include "ShellTestSupport.hpp"
#include "shell/PersistentSingleton.hpp"
#include "shell/SetActive.hpp"

namespace taman::testing {
namespace {

class Keeper : public PersistentSingleton<Keeper> {
 public:
  static void Describe(TypeBuilder<Keeper>&) {}
};
TAMAN_REGISTER_COMPONENT(Keeper);

// Asks for the Keeper while the scene is still waking, before the Keeper's own creation hook.
class KeeperAsker : public Component {
 public:
  static void Describe(TypeBuilder<KeeperAsker>&) {}
  void Awake() override { got = &Keeper::Instance(world()); }
  Keeper* got = nullptr;
};
TAMAN_REGISTER_COMPONENT(KeeperAsker);

TEST_F(FixtureWorld, ALaterCopyDestroysItsWholeObjectAndTheFirstSurvives) {
  Load("keeper_a");
  SceneObject* a = w.Find("KeeperA");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Keeper::_instance.get(), a->GetComponent<Keeper>());
  EXPECT_TRUE(a->survivesSceneLoad());

  Load("keeper_b");
  // Already marked, so World::Find no longer sees it.
  EXPECT_EQ(w.Find("KeeperB"), nullptr);
  Ref<SceneObject> b = FindAny(w, "KeeperB");
  Ref<SceneObject> bPart = FindAny(w, "KeeperB/Part");
  Ref<SetActive> bOther = b ? b->GetComponent<SetActive>() : nullptr;
  ASSERT_TRUE(b && bPart && bOther);
  Steps(1);  // the copy was marked when it was created; it goes at the end of the frame
  EXPECT_FALSE(b);
  EXPECT_FALSE(bPart);
  EXPECT_FALSE(bOther) << "everything on the copy's object goes with it";
  EXPECT_NE(w.Find("Other B"), nullptr) << "the rest of the scene stays";

  Ref<SceneObject> first = a;
  Load("start");
  Steps(1);
  EXPECT_TRUE(first) << "the first instance lives on";
  EXPECT_EQ(Keeper::_instance.get(), first->GetComponent<Keeper>());
  EXPECT_EQ(w.FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(FixtureWorld, InstanceMakesOneSurvivingKeeperWhenThereIsNone) {
  Load("start");
  Keeper& made = Keeper::Instance(w);
  EXPECT_EQ(&Keeper::Instance(w), &made);
  EXPECT_TRUE(made.object().survivesSceneLoad());
  EXPECT_EQ(made.object().name(), "New Game Object");
  Load("menu");
  Steps(1);
  EXPECT_EQ(Keeper::_instance.get(), &made);
  EXPECT_EQ(w.FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(FixtureWorld, AKeeperFoundBeforeItsCreationHookIsRegisteredButNotKeptAcrossLoads) {
  Load("keeper_early");
  SceneObject* c = w.Find("KeeperC");
  ASSERT_NE(c, nullptr);
  auto* asker = w.Find("Asker")->GetComponent<KeeperAsker>();
  EXPECT_EQ(asker->got, c->GetComponent<Keeper>()) << "found in the scene, none made";
  EXPECT_EQ(Keeper::_instance.get(), c->GetComponent<Keeper>());
  EXPECT_FALSE(c->survivesSceneLoad());
  Steps(1);
  Ref<SceneObject> kept = c;
  EXPECT_TRUE(kept) << "its own creation hook found itself registered and did nothing";
  EXPECT_EQ(w.FindObjectsOfType<Keeper>().size(), 1u);

  Load("start");
  EXPECT_FALSE(kept) << "not marked to survive, it goes with its scene";
  EXPECT_FALSE(Keeper::_instance);
}

}  // namespace
}  // namespace taman::testing
