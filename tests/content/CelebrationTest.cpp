// The confetti a flash card celebrates with stays below the scene's title: on the shipped
// flash-card scenes, at the window sizes we ship for, no particle of the burst the deck controller
// makes at its celebration point ever reaches the title's rectangle on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flashcards/GameManager.hpp"
#include "platform/Assets.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Screen.hpp"

namespace taman::testing {
namespace {

constexpr float kDt = 1.0f / 60.0f;

ParticleSystem* BurstIn(SceneObject& o) {
  if (auto* p = o.GetComponent<ParticleSystem>()) return p;
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (ParticleSystem* p = BurstIn(*o.child(i))) return p;
  return nullptr;
}

TEST(Celebration, TheCardConfettiNeverCoversTheTitle) {
  const char* scenes[] = {"kenal huruf rumi", "kenal huruf jawi", "kenal huruf hijaiyah",
                          "kenal nombor",     "kenal warna",      "kenal perkataan"};
  const struct { int w, h; } sizes[] = {{1280, 720}, {800, 600}, {1920, 1080}};
  for (const char* scene : scenes) {
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(size.w) + "x" +
                   std::to_string(size.h));
      World w(TAMAN_SOURCE_DIR "/assets");
      w.assets().AddRoot(TAMAN_GENERATED_DIR);
      std::string error;
      ASSERT_TRUE(w.scenes().LoadSceneList(&error)) << error;
      w.screen().SetSize(size.w, size.h);
      ASSERT_TRUE(w.scenes().LoadNow(scene)) << w.scenes().lastError();
      w.Step(kDt);
      SceneObject* title = w.Find("Canvas/Title");
      ASSERT_NE(title, nullptr);
      const float titleBottom = title->GetComponent<RectTransform>()->ScreenRect().y;
      const Ref<GameManager> deck = GameManager::Instance();
      ASSERT_TRUE(deck);

      // The point the card-change celebration bursts at.
      deck->SpawnParticleEffect({0, 4, 0}, 0);
      SceneObject* burst = nullptr;
      for (const auto& root : w.roots())
        if (root->name().rfind("PE_", 0) == 0 && root->life().Alive()) burst = root.get();
      ASSERT_NE(burst, nullptr);
      // The burst removes itself after its lifetime; the handle says when.
      const Ref<ParticleSystem> particles(BurstIn(*burst));
      ASSERT_TRUE(particles);
      const Camera& camera = Camera::Main(w);

      std::size_t seen = 0;
      float highest = -1e9f;  // the highest particle top, in screen pixels (y up)
      for (int frame = 0; frame < 200 && particles; ++frame) {
        w.Step(kDt);
        if (!particles) break;
        for (const Particle& p : particles->particles()) {
          ++seen;
          const Vector3 top = p.position + Vector3{0, p.size / 2, 0};
          highest = std::max(highest, camera.WorldToScreenPoint(top).y);
        }
      }
      ASSERT_GT(seen, 0u) << "the burst showed no particle";
      EXPECT_LT(highest, titleBottom) << "a particle reached " << highest
                                      << " px, the title's bottom edge is at " << titleBottom;
    }
  }
}

}  // namespace
}  // namespace taman::testing
