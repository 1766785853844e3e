/*
 * Runs a flash-card scene by holding its shared state and passing each operation to a role object
 * that works on that state. A build starts in StartGenerator, which takes the isLoaded lock,
 * clears the previous card's objects and calls the builders for the scene's mode. The lock stays
 * on after the build returns, and until it is cleared from outside this class, navigation and
 * further builds are refused. Update reapplies the button rules each frame.
 */
#include "flashcards/GameManager.hpp"

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {

// The numbers repeat the enum's own values, so a mode added or renumbered in LearnType has to
// change here too.
TAMAN_REGISTER_ENUM(GameManager::LearnType,
                    {{"aplhabets", 0}, {"numbers", 1}, {"colors", 2}, {"words", 3}});

void GameManager::Describe(TypeBuilder<GameManager>& t) {
  t.Field("parentAlphabet", &GameManager::parentAlphabet);
  t.Field("parentPicture", &GameManager::parentPicture);
  t.Field("parentSukuKata", &GameManager::parentSukuKata);
  t.Field("parentWord", &GameManager::parentWord);
  t.Field("parentWordBahasa", &GameManager::parentWordBahasa);
  t.Field("alphabetGo", &GameManager::alphabetGo);
  t.Field("pictureGo", &GameManager::pictureGo);
  t.Field("sukuKataGo", &GameManager::sukuKataGo);
  t.Field("wordGo", &GameManager::wordGo);
  t.Field("wordBahasaGo", &GameManager::wordBahasaGo);
  t.Field("btnAutoPlay", &GameManager::btnAutoPlay);
  t.Field("colorGo", &GameManager::colorGo);
  t.Field("flashCardIndex", &GameManager::flashCardIndex);
  t.Field("color", &GameManager::color);
  t.Field("isLoaded", &GameManager::isLoaded);
  t.Field("flagAutoPlay", &GameManager::flagAutoPlay);
  t.Field("btnNext", &GameManager::btnNext);
  t.Field("btnPrevious", &GameManager::btnPrevious);
  t.Field("learnType", &GameManager::learnType);
  t.Field("flashCard", &GameManager::flashCard);
  t.Field("ParticleEffectLifetimes", &GameManager::ParticleEffectLifetimes);
  t.Field("ParticleEffectPrefabs", &GameManager::ParticleEffectPrefabs);
  t.Field("spawnPosition", &GameManager::spawnPosition);
  t.Field("clipFirework", &GameManager::clipFirework);
  t.Field("clipConfettiBlast", &GameManager::clipConfettiBlast);

  t.Operation("NextFlashCard", &GameManager::NextFlashCard);
  t.Operation("PreviousFlashCard", &GameManager::PreviousFlashCard);
  t.Operation("StartGenerator", &GameManager::StartGenerator);
  t.Operation("DestroyAllChild", &GameManager::DestroyAllChild);
  t.Operation("GeneratePictureAlphabet", &GameManager::GeneratePictureAlphabet);
  t.Operation("GenerateAlphabet", &GameManager::GenerateAlphabet);
  t.Operation("GenerateAlphabetPicture", &GameManager::GenerateAlphabetPicture);
  t.Operation("GenerateNumber", &GameManager::GenerateNumber);
  t.Operation("GenerateNumberPicture", &GameManager::GenerateNumberPicture);
  t.Operation("GenerateColor", &GameManager::GenerateColor);
  t.Operation("GenerateColorPicture", &GameManager::GenerateColorPicture);
  t.Operation("GenerateSukuKata", &GameManager::GenerateSukuKata);
  t.Operation("GenerateWord", &GameManager::GenerateWord);
  t.Operation("GenerateWordBahasa", &GameManager::GenerateWordBahasa);
  t.Operation("ChangeLayout", &GameManager::ChangeLayout);
  t.Operation("PlayAudioClipAlphabet", &GameManager::PlayAudioClipAlphabet);
  t.Operation("PlayAudioClipAlphabetAndWord", &GameManager::PlayAudioClipAlphabetAndWord);
  t.Operation("PlayAudioClipAlphabetAndWordArab", &GameManager::PlayAudioClipAlphabetAndWordArab);
  t.Operation("ToggleAutoPlay", &GameManager::ToggleAutoPlay);
  t.Operation("CheckAutoPlay", &GameManager::CheckAutoPlay);
  t.Operation("SpawnParticleEffect", &GameManager::SpawnParticleEffect);
}
TAMAN_REGISTER_COMPONENT(GameManager);

// Each Awake overwrites the shared instance, so the controller that woke last is the one other
// components reach.
void GameManager::Awake() {
  instance = Ref<GameManager>(this);
  Publish();
}

// Running every frame lets the rules catch up with changes made elsewhere, such as a toggled
// auto-play flag or buttons shown again at a deck end.
void GameManager::Update() { navigation_.ApplyButtonRules(); }

void GameManager::NextFlashCard() { navigation_.Next(); }
void GameManager::PreviousFlashCard() { navigation_.Previous(); }
// Only flips the flag: the card on show stays until CheckAutoPlay is called, and the indicator
// follows at the next Update.
void GameManager::ToggleAutoPlay() { flagAutoPlay = !flagAutoPlay; }
void GameManager::CheckAutoPlay() { navigation_.CheckAutoPlay(); }

void GameManager::StartGenerator() {
  if (isLoaded) return;
  // The lock goes on before any building, so a second call during the build returns at the check
  // above. Next and Previous call in here with the lock still off, which is why they leave setting
  // it to this step.
  navigation_.BeginBuild();
  // Clearing has to precede the builders: it collects whatever sits under the parents at that
  // moment, so calling it later would take the new card's objects as well.
  DestroyAllChild();
  switch (learnType) {
    case LearnType::aplhabets:
      // Letters mode makes this single call, so it adds no separate glyph; words mode below builds
      // the glyph with GenerateAlphabet first.
      GeneratePictureAlphabet();
      break;
    case LearnType::numbers:
      GenerateNumber();
      GenerateNumberPicture();
      break;
    case LearnType::colors:
      GenerateColor();
      GenerateColorPicture();
      break;
    case LearnType::words:
      GenerateAlphabet();
      GenerateAlphabetPicture();
      break;
    default:
      break;  // an unknown mode builds nothing and keeps the lock
  }
}

// An unset parent is skipped, so a scene may leave out those its mode doesn't use. The parents
// themselves stay; only their direct children are handed to Destroy.
void GameManager::DestroyAllChild() {
  for (const Ref<SceneObject>* parent :
       {&parentAlphabet, &parentPicture, &parentSukuKata, &parentWord, &parentWordBahasa}) {
    if (!*parent) continue;
    // The children are gathered before the first Destroy, so the index loop never walks a list
    // that is being changed.
    std::vector<SceneObject*> children;
    for (std::size_t i = 0; i < (*parent)->childCount(); ++i)
      children.push_back((*parent)->child(i));
    for (SceneObject* child : children) world().Destroy(*child);
  }
}

// The index is read once, so the face, character and word text all belong to the same card. Face
// comes first because Character needs the object it returns.
void GameManager::GeneratePictureAlphabet() {
  const int card = flashCardIndex;
  SceneObject* face = builder_.Face(card, /*blackIllustration=*/true, /*tintIllustration=*/true);
  builder_.Character(card, face);
  builder_.WordBahasa(card);
}

// Differs from GeneratePictureAlphabet in leaving the illustration neither black nor tinted and in
// adding the word picture.
void GameManager::GenerateAlphabetPicture() {
  const int card = flashCardIndex;
  SceneObject* face = builder_.Face(card, false, /*tintIllustration=*/false);
  builder_.Character(card, face);
  builder_.Word(card);
  builder_.WordBahasa(card);
}

void GameManager::GenerateColorPicture() {
  const int card = flashCardIndex;
  SceneObject* face = builder_.Face(card, false, /*tintIllustration=*/false);
  builder_.Character(card, face);
  // Syllables is a routine, so it must go through StartRoutine, unlike the direct builder calls
  // above.
  StartRoutine(builder_.Syllables(card));
}

// Letters and numbers share one glyph builder; what differs is the picture each card record holds.
void GameManager::GenerateAlphabet() { builder_.Glyph(flashCardIndex); }
void GameManager::GenerateNumber() { builder_.Glyph(flashCardIndex); }
void GameManager::GenerateNumberPicture() { StartRoutine(builder_.NumberPictures(flashCardIndex)); }
void GameManager::GenerateColor() { builder_.ColourSwatch(flashCardIndex); }
void GameManager::GenerateSukuKata() { StartRoutine(builder_.Syllables(flashCardIndex)); }
void GameManager::GenerateWord() { builder_.Word(flashCardIndex); }
void GameManager::GenerateWordBahasa() { builder_.WordBahasa(flashCardIndex); }
void GameManager::ChangeLayout(float x, float y) { builder_.ChangeLayout(x, y); }

void GameManager::PlayAudioClipAlphabet() { narration_.Name("PlayAudioClipAlphabet"); }
// Both readings run the same routine and differ only in the Reading value, so a change to the
// sequence reaches both.
void GameManager::PlayAudioClipAlphabetAndWord() {
  StartRoutine(narration_.NameAndWord(CardNarration::Reading::Rumi));
}
void GameManager::PlayAudioClipAlphabetAndWordArab() {
  StartRoutine(narration_.NameAndWord(CardNarration::Reading::Arab));
}

void GameManager::SpawnParticleEffect(Vector3 positionInWorldToSpawn, int particleIndex) {
  celebration_.Burst(positionInWorldToSpawn, particleIndex);
}

// Hands the routine back without starting it; the caller has to run it, for instance with
// StartRoutine.
TimedRoutine GameManager::IESpawnParticleEffect(Vector3 positionInWorldToSpawn, float delay,
                                                int particleIndex) {
  return celebration_.DelayedBurst(positionInWorldToSpawn, delay, particleIndex);
}

}  // namespace taman
