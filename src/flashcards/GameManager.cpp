#include "flashcards/GameManager.hpp"

#include <string>

#include "audio/PlayAudio.hpp"
#include "audio/PlayAudioAlphabet.hpp"
#include "audio/VoiceActorManager.hpp"
#include "flashcards/CardParts.hpp"
#include "flashcards/ParticleBurst.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "platform/ui/GridLayoutGroup.hpp"

namespace taman {

TAMAN_REGISTER_ENUM(GameManager::LearnType,
                    {{"aplhabets", 0}, {"numbers", 1}, {"colors", 2}, {"words", 3}});

void GameManager::Word::Describe(FieldBuilder<Word>& b) {
  b.Field("word", &Word::word);
  b.Field("sukuKata", &Word::sukuKata);
  b.Field("svgWord", &Word::svgWord);
  b.Field("audioSukuKata", &Word::audioSukuKata);
  b.Field("audioWord", &Word::audioWord);
  b.Field("audioWordArab", &Word::audioWordArab);
}

void GameManager::FlashCard::Describe(FieldBuilder<FlashCard>& b) {
  b.Field("alphabet", &FlashCard::alphabet);
  b.Field("pictureAlphabet", &FlashCard::pictureAlphabet);
  b.Field("color", &FlashCard::color);
  b.Field("picture", &FlashCard::picture);
  b.Field("audioAlphabet", &FlashCard::audioAlphabet);
  b.Field("audioPopup", &FlashCard::audioPopup);
  b.Field("words", &FlashCard::words);
  b.Field("goAnimation", &FlashCard::goAnimation);
}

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
  t.Operation("PlayAudioClipAlphabetAndWordArab",
              &GameManager::PlayAudioClipAlphabetAndWordArab);
  t.Operation("ToggleAutoPlay", &GameManager::ToggleAutoPlay);
  t.Operation("CheckAutoPlay", &GameManager::CheckAutoPlay);
  t.Operation("SpawnParticleEffect", &GameManager::SpawnParticleEffect);
}
TAMAN_REGISTER_COMPONENT(GameManager);

void GameManager::Awake() { instance = Ref<GameManager>(this); }

// The button rules. They only hide the navigation buttons; IsLoadedFinish shows them again.
void GameManager::Update() {
  if (btnAutoPlay) {
    if (SceneObject* indicator = btnAutoPlay->child(2)) {
      indicator->SetActive(!flagAutoPlay);
    } else if (!indicatorFaultLogged_) {
      indicatorFaultLogged_ = true;
      world().log().Write("GameManager: btnAutoPlay has no child 2 to show while auto-play is off");
    }
  }
  const int last = static_cast<int>(flashCard.size()) - 1;
  if (btnNext && flashCardIndex >= last) btnNext->SetActive(false);
  if (btnPrevious && flashCardIndex <= 0) btnPrevious->SetActive(false);
}

void GameManager::NextFlashCard() {
  if (isLoaded || flashCardIndex >= static_cast<int>(flashCard.size()) - 1) return;
  ++flashCardIndex;
  StartGenerator();
}

void GameManager::PreviousFlashCard() {
  if (isLoaded || flashCardIndex <= 0) return;
  --flashCardIndex;
  StartGenerator();
}

void GameManager::StartGenerator() {
  if (isLoaded) return;
  isLoaded = true;
  if (btnNext) btnNext->SetActive(false);
  if (btnPrevious) btnPrevious->SetActive(false);
  DestroyAllChild();
  switch (learnType) {
    case LearnType::aplhabets:
      GeneratePictureAlphabet();
      break;
    case LearnType::numbers:
      GenerateNumber();
      StartRoutine(IEGenerateNumberPicture(flashCardIndex));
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

void GameManager::DestroyAllChild() {
  for (const Ref<SceneObject>* parent :
       {&parentAlphabet, &parentPicture, &parentSukuKata, &parentWord, &parentWordBahasa}) {
    if (!*parent) continue;
    std::vector<SceneObject*> children;
    for (std::size_t i = 0; i < (*parent)->childCount(); ++i)
      children.push_back((*parent)->child(i));
    for (SceneObject* child : children) world().Destroy(*child);
  }
}

GameManager::FlashCard* GameManager::Card(int index, const char* operation) {
  if (index >= 0 && static_cast<std::size_t>(index) < flashCard.size())
    return &flashCard[static_cast<std::size_t>(index)];
  world().log().Write("GameManager: " + std::string(operation) + ": no card at index " +
                      std::to_string(index) + " (" + std::to_string(flashCard.size()) +
                      " in the deck)");
  return nullptr;
}

void GameManager::ChangeLayout(float x, float y) {
  GridLayoutGroup* grid = parentSukuKata ? parentSukuKata->GetComponent<GridLayoutGroup>() : nullptr;
  if (!grid) {
    world().log().Write("GameManager: parentSukuKata has no GridLayoutGroup for ChangeLayout");
    return;
  }
  grid->SetCellSize(x, y);
}

// ---- builders ----------------------------------------------------------------------------

// The coloured card face under parentPicture with the card's illustration.
SceneObject* GameManager::BuildFace(int card, bool blackIllustration, bool tintIllustration) {
  FlashCard* c = Card(card, "card face");
  if (!c) return nullptr;
  CardParts parts(*this);
  SceneObject* face = parts.CloneAtParent(pictureGo, "pictureGo", parentPicture, "parentPicture");
  parts.SetPictureTint(face, CardParts::kSelf, c->color, "pictureGo");
  parts.SetPicture(face, 1, c->picture, "pictureGo");
  if (tintIllustration)
    parts.SetPictureTint(face, 1, blackIllustration ? Color::Black() : c->color, "pictureGo");
  return face;
}

// At most one character is on show, and it takes the illustration's place.
void GameManager::CharacterStep(int card, SceneObject* face) {
  FlashCard* c = Card(card, "character");
  if (!c) return;
  const bool hasCharacter = c->goAnimation.valid();
  if (SceneObject* previous = world().FindWithTag(kCharacterTag)) world().Destroy(*previous);
  if (!hasCharacter || !face) return;
  CardParts(*this).SetPicture(face, 1, nullptr, "pictureGo");
  if (SceneObject* character = c->goAnimation.Instantiate(world(), face->position()))
    character->SetTag(kCharacterTag);
}

void GameManager::BuildGlyph(int card) {
  FlashCard* c = Card(card, "glyph");
  if (!c) return;
  CardParts parts(*this);
  SceneObject* glyph =
      parts.CloneAtTemplate(alphabetGo, "alphabetGo", parentAlphabet, "parentAlphabet");
  parts.SetPicture(glyph, 2, c->pictureAlphabet, "alphabetGo");
  parts.SetPictureTint(glyph, 2, Color::Black(), "alphabetGo");
}

namespace {
// Every word's text is rebuilt from its syllables; the caller shows each in turn on one object.
void RebuildWord(GameManager::Word& word) {
  word.word.clear();
  for (const std::string& syllable : word.sukuKata) word.word += syllable;
}
}  // namespace

void GameManager::BuildWord(int card) {
  FlashCard* c = Card(card, "GenerateWord");
  if (!c) return;
  CardParts parts(*this);
  SceneObject* picture = parts.CloneAtParent(wordGo, "wordGo", parentWord, "parentWord");
  for (Word& word : c->words) {
    RebuildWord(word);
    parts.SetPicture(picture, 0, word.svgWord, "wordGo");
    parts.SetPictureTint(picture, 0, Color::Black(), "wordGo");
  }
  CelebrationStep();
}

void GameManager::BuildWordBahasa(int card) {
  FlashCard* c = Card(card, "GenerateWordBahasa");
  if (!c) return;
  CardParts parts(*this);
  SceneObject* text =
      parts.CloneAtParent(wordBahasaGo, "wordBahasaGo", parentWordBahasa, "parentWordBahasa");
  for (Word& word : c->words) {
    RebuildWord(word);
    parts.SetText(text, 0, word.word, "wordBahasaGo");
  }
  CelebrationStep();
}

void GameManager::GeneratePictureAlphabet() {
  const int card = flashCardIndex;
  SceneObject* face = BuildFace(card, /*blackIllustration=*/true, /*tintIllustration=*/true);
  CharacterStep(card, face);
  BuildWordBahasa(card);
}

void GameManager::GenerateAlphabet() { BuildGlyph(flashCardIndex); }
void GameManager::GenerateNumber() { BuildGlyph(flashCardIndex); }

void GameManager::GenerateAlphabetPicture() {
  const int card = flashCardIndex;
  SceneObject* face = BuildFace(card, false, /*tintIllustration=*/false);
  CharacterStep(card, face);
  BuildWord(card);
  BuildWordBahasa(card);
}

void GameManager::GenerateNumberPicture() { StartRoutine(IEGenerateNumberPicture(flashCardIndex)); }

void GameManager::GenerateColor() {
  FlashCard* c = Card(flashCardIndex, "GenerateColor");
  if (!c) return;
  CardParts parts(*this);
  SceneObject* swatch = parts.CloneAtTemplate(colorGo, "colorGo", parentAlphabet, "parentAlphabet");
  parts.SetPictureTint(swatch, 0, c->color, "colorGo");
}

void GameManager::GenerateColorPicture() {
  const int card = flashCardIndex;
  SceneObject* face = BuildFace(card, false, /*tintIllustration=*/false);
  CharacterStep(card, face);
  StartRoutine(IEGenerateSukuKata(card));
}

void GameManager::GenerateSukuKata() { StartRoutine(IEGenerateSukuKata(flashCardIndex)); }
void GameManager::GenerateWord() { BuildWord(flashCardIndex); }
void GameManager::GenerateWordBahasa() { BuildWordBahasa(flashCardIndex); }

// N pictures of the card for the count N, placed 0.1 s apart, then animated one a second, then
// the word. The animations address parentPicture's children by index, which are exactly the new
// pictures once the previous card's objects have gone at the end of the build's frame.
TimedRoutine GameManager::IEGenerateNumberPicture(int card) {
  const int count = card + 1;
  CardParts parts(*this);
  for (int i = 0; i < count; ++i) {
    FlashCard* c = Card(card, "number pictures");
    if (!c) co_return;
    SceneObject* picture =
        parts.CloneAtParent(pictureGo, "pictureGo", parentPicture, "parentPicture");
    parts.SetPictureTint(picture, CardParts::kSelf, c->color, "pictureGo");
    parts.SetPicture(picture, 1, c->picture, "pictureGo");
    co_await Wait(kNumberPlaceInterval);
  }
  for (int i = 0; i < count; ++i) {
    SceneObject* picture =
        parentPicture ? parentPicture->child(static_cast<std::size_t>(i)) : nullptr;
    std::vector<TweenAnimation*> tweens;
    if (picture) tweens = picture->GetComponents<TweenAnimation>();
    if (tweens.empty())
      parts.Fault("parentPicture has no child " + std::to_string(i) + " with a tween to play");
    for (TweenAnimation* tween : tweens) tween->Play();
    if (i < count - 1) co_await Wait(kNumberPlayInterval);
  }
  BuildWord(card);
  BuildWordBahasa(card);
}

// A tile a second for every syllable of every word; the last word's syllable count decides the
// cell size of the grid.
TimedRoutine GameManager::IEGenerateSukuKata(int card) {
  static constexpr PlayAudioAlphabet::AudioType kSyllableTypes[] = {
      PlayAudioAlphabet::AudioType::syllable_one, PlayAudioAlphabet::AudioType::syllable_two,
      PlayAudioAlphabet::AudioType::syllable_three};
  CardParts parts(*this);
  FlashCard* c = Card(card, "syllables");
  if (!c) co_return;
  const std::size_t wordCount = c->words.size();
  for (std::size_t w = 0; w < wordCount; ++w) {
    std::size_t syllables = 0;
    for (std::size_t j = 0;; ++j) {
      // The deck is re-read after every wait; its contents do not change while a scene runs.
      c = Card(card, "syllables");
      if (!c || w >= c->words.size()) co_return;
      const Word& word = c->words[w];
      syllables = word.sukuKata.size();
      if (j >= syllables) break;
      SceneObject* tile =
          parts.CloneAtParent(sukuKataGo, "sukuKataGo", parentSukuKata, "parentSukuKata");
      parts.SetText(tile, 0, word.sukuKata[j], "sukuKataGo");
      if (color.size() > j % 2)
        parts.SetTextColor(tile, 0, color[j % 2], "sukuKataGo");
      else
        parts.Fault("no syllable colour at index " + std::to_string(j % 2) + " (" +
                    std::to_string(color.size()) + " configured)");
      // A tile says its syllable only where the narration has one: the first word's first
      // three syllables that have a clip. Any other tile (a second word, such as the Jawi
      // spelling, or a syllable without a clip) keeps the template's type and says what it says.
      const bool spoken = w == 0 && j < 3 && j < word.audioSukuKata.size();
      if (tile && spoken) {
        if (auto* tap = tile->GetComponent<PlayAudioAlphabet>())
          tap->audioType = kSyllableTypes[j];
        else
          parts.Fault("sukuKataGo has no PlayAudioAlphabet for syllable " + std::to_string(j));
      }
      co_await Wait(kSyllableInterval);
    }
    ChangeLayout(syllables == 1 ? 210.0f : syllables == 2 ? 105.0f : 70.0f, kSyllableCellHeight);
  }
  world().log().Write("Generate lepas function generate word");
}

// ---- narration and auto-play -------------------------------------------------------------

void GameManager::PlayHere(const AudioClipRef& clip, const char* operation) {
  // The narration plays on the PlayAudio beside this component, not through PlayAudio::Instance.
  if (PlayAudio* player = GetComponent<PlayAudio>()) {
    player->PlayAudioClip(clip);
    return;
  }
  world().log().Write("GameManager: " + std::string(operation) + ": no PlayAudio on '" +
                      object().name() + "'");
}

void GameManager::PlayName(const char* operation) {
  FlashCard* card = Card(flashCardIndex, operation);
  if (!card) return;
  const Ref<VoiceActorManager> voices = VoiceActorManager::Instance();
  if (!voices) {
    world().log().Write("GameManager: " + std::string(operation) + ": no VoiceActorManager");
    return;
  }
  const int voice = voices->voiceActorId;
  if (voice < 0 || static_cast<std::size_t>(voice) >= card->audioAlphabet.size()) {
    world().log().Write("GameManager: " + std::string(operation) + ": card " +
                        std::to_string(flashCardIndex) + " has no name clip for voice " +
                        std::to_string(voice) + " (" +
                        std::to_string(card->audioAlphabet.size()) + " configured)");
    return;
  }
  PlayHere(card->audioAlphabet[static_cast<std::size_t>(voice)], operation);
}

void GameManager::PlayFirstWord(WordReading reading, const char* operation) {
  FlashCard* card = Card(flashCardIndex, operation);
  if (!card) return;
  if (card->words.empty()) {
    world().log().Write("GameManager: " + std::string(operation) + ": card " +
                        std::to_string(flashCardIndex) + " has no word to narrate");
    return;
  }
  const Word& word = card->words.front();
  PlayHere(reading == WordReading::Rumi ? word.audioWord : word.audioWordArab, operation);
}

void GameManager::PlayAudioClipAlphabet() { PlayName("PlayAudioClipAlphabet"); }

void GameManager::PlayAudioClipAlphabetAndWord() {
  StartRoutine(IEPlayAudioClipAlphabetAndWord(WordReading::Rumi));
}

void GameManager::PlayAudioClipAlphabetAndWordArab() {
  StartRoutine(IEPlayAudioClipAlphabetAndWord(WordReading::Arab));
}

// The word starts a fixed second after the name, whatever the name's length; each step reads
// the card current when it runs.
TimedRoutine GameManager::IEPlayAudioClipAlphabetAndWord(WordReading reading) {
  const char* operation = reading == WordReading::Rumi ? "PlayAudioClipAlphabetAndWord"
                                                       : "PlayAudioClipAlphabetAndWordArab";
  PlayName(operation);
  co_await Wait(kWordAfterName);
  PlayFirstWord(reading, operation);
}

void GameManager::ToggleAutoPlay() { flagAutoPlay = !flagAutoPlay; }

void GameManager::CheckAutoPlay() {
  if (flagAutoPlay) NextFlashCard();
}

// ---- celebration bursts ------------------------------------------------------------------

void GameManager::SpawnParticleEffect(Vector3 positionInWorldToSpawn, int particleIndex) {
  ParticleBurst::Spawn(*this, {ParticleEffectPrefabs, ParticleEffectLifetimes}, spawnPosition,
                       positionInWorldToSpawn, particleIndex);
}

TimedRoutine GameManager::IESpawnParticleEffect(Vector3 positionInWorldToSpawn, float delay,
                                                int particleIndex) {
  co_await Wait(delay);
  if (!ParticleBurst::Spawn(*this, {ParticleEffectPrefabs, ParticleEffectLifetimes},
                            spawnPosition, positionInWorldToSpawn, particleIndex))
    co_return;
  if (Ref<PlayAudio> player = PlayAudio::Instance())
    player->PlayAudioClip(clipConfettiBlast);
  else
    world().log().Write("GameManager: no PlayAudio for the confetti clip");
}

void GameManager::CelebrationStep() {
  double delay = 0;
  switch (learnType) {
    case LearnType::aplhabets:
      delay = kLetterBurstDelay;
      break;
    case LearnType::numbers:
    case LearnType::words:
      delay = kNumberWordBurstDelay;
      break;
    default:
      return;  // colour cards, and unknown modes, are not celebrated
  }
  StartRoutine(IESpawnParticleEffect({0, 4, 0}, static_cast<float>(delay), 0));
}

}  // namespace taman
