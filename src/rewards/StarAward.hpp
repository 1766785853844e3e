// StarAward: the end-of-game award every game but the drag-and-drop board shares. The game-over
// panel slides in, the stars won light up one a second (each with its own "receive star", its
// parent's "rotate" and a celebration burst), the wallet is credited and closing sounds play.
// The games differ only in a Variant: the waits, the sounds, the burst kind and when the wallet
// is credited. Each game runs the award as a routine of its own component, so leaving the scene
// before the credit cancels it:
//
//   StarAward::Stage stage{.panel = panelGameOver, .stars = star, .compliments = clipCompliment};
//   StarAward::Start(*this, StarAward::Quiz(), std::move(stage), totalStar);
//
// Depends on StarManager (the wallet), PlayParticleEffect (bursts) and PlayAudio (clips), all
// reached through their Instance() when the step that needs them runs.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TimedRoutine.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class SceneObject;

class StarAward {
 public:
  // When the wallet gets the stars.
  enum class Credit {
    BeforeSequence,  // in the starting call, before the panel (letter collection)
    AfterStars,      // one second after the last star; leaving earlier credits nothing
  };
  // What plays at the end.
  enum class Closing {
    None,
    Cheer,               // compliments[3], in the step of the credit
    ComplimentAndCheer,  // compliments[r], r uniform in [0, 3), and compliments[3] together
  };

  struct Variant {
    double leadIn;     // seconds before the panel; 0 means none (not one frame)
    double panelTime;  // seconds from the panel to the first star
    int burstKind;     // PlayParticleEffect template spawned at each star
    bool panelSound;   // Stage::panelClip plays with the panel
    bool starSounds;   // Stage::starClips[i] plays with star i
    Credit credit;
    Closing closing;
  };

  // The quiz: panel at 1.0 s, stars at 2.0, 3.0, 4.0, credit and cheer at 2 + n.
  [[nodiscard]] static constexpr Variant Quiz() noexcept {
    return {1.0, 1.0, 0, false, false, Credit::AfterStars, Closing::Cheer};
  }
  // The line-matching games: as the quiz, with applause and a sound per star, and no closing.
  // The symbol game bursts with kind 2.
  [[nodiscard]] static constexpr Variant LineMatching(int burstKind = 0) noexcept {
    return {1.0, 1.0, burstKind, true, true, Credit::AfterStars, Closing::None};
  }
  // The letter collection: credit and panel at once, stars at 0.5, 1.5, 2.5, closing at 3.5 s.
  [[nodiscard]] static constexpr Variant LetterCollection() noexcept {
    return {0.0, 0.5, 0, false, false, Credit::BeforeSequence, Closing::ComplimentAndCheer};
  }

  static constexpr int kMaxStars = 3;
  static constexpr int kCheerIndex = 3;  // compliments[3] is the closing cheer
  static constexpr double kStarInterval = 1.0;

  // What the game hands over: its own panel, stars and clips (the game's field names in brackets).
  struct Stage {
    Ref<SceneObject> panel;                 // [panelGameOver] carries "move in"
    std::vector<Ref<SceneObject>> stars;    // [star] hidden until won; "receive star" on each,
                                            // "rotate" on each one's parent
    std::vector<AudioClipRef> compliments;  // [clipCompliment] 0..2 praise, 3 the cheer
    AudioClipRef panelClip;                 // [clipClap] line matching
    std::vector<AudioClipRef> starClips;    // [clipStar] line matching, one per star

    // The stage of a game whose fields carry the names above (panelGameOver, star,
    // clipCompliment); the line-matching clips are left for the game to add.
    template <class Game>
    [[nodiscard]] static Stage Of(const Game& game) {
      Stage stage;
      stage.panel = game.panelGameOver;
      stage.stars = game.star;
      stage.compliments = game.clipCompliment;
      return stage;
    }
  };

  // The award for `totalStar` stars as a routine; `owner` is the game component that starts it
  // on itself (the routine must not outlive it, which StartRoutine guarantees).
  [[nodiscard]] static TimedRoutine IEStarAward(Component& owner, Variant variant, Stage stage,
                                                int totalStar);
  // owner.StartRoutine(IEStarAward(owner, ...)).
  static RoutineId Start(Component& owner, Variant variant, Stage stage, int totalStar);

  // What a stage lacks for this variant (fewer than kMaxStars stars, fewer than 4 compliments
  // where the variant plays them, fewer star clips than stars where it plays those), or empty.
  // Game components return it from CheckConfiguration() so such a scene is refused at load.
  [[nodiscard]] static std::string CheckStage(const Variant& variant, const Stage& stage);
};

}  // namespace taman
