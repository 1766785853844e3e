/*
 * Prepares one round and speaks its word. Awake settles the script, reads the playable words,
 * picks one and passes it through Fill and LayOut into the MiniGameKumpulHuruf on the same object.
 * Update then speaks the word once, waits for the controller to report it complete, hands the
 * result to Practice and has the word spoken again after a delay. When Awake finds no word or no
 * controller, ready_ stays false and the speaking and the answer are skipped. Changing the script
 * only stores the choice and reloads the scene, so the new round goes through Awake again.
 */
#include "letters/KumpulHurufRound.hpp"

#include <algorithm>

#include "audio/PlayAudio.hpp"
#include "audio/VoiceActorManager.hpp"
#include "learning/Practice.hpp"
#include "letters/MiniGameKumpulHuruf.hpp"
#include "platform/Assets.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/render/WorldText.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman {
namespace {

using Script = KumpulHurufWords::Script;

Script ScriptOf(bool jawi) { return jawi ? Script::jawi : Script::rumi; }

const char* RecentKey(bool jawi) {
  return jawi ? KumpulHurufRound::kRecentJawiKey : KumpulHurufRound::kRecentRumiKey;
}

// The glyph text is placed inside SVG markup, so characters that would start a tag or an entity
// are replaced. Quotes can stay as they are because the text goes between tags, never into an
// attribute.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

}  // namespace

void KumpulHurufRound::Describe(TypeBuilder<KumpulHurufRound>& t) {
  t.Field("jawi", &KumpulHurufRound::jawi);
  t.Field("minLetters", &KumpulHurufRound::minLetters);
  t.Field("maxLetters", &KumpulHurufRound::maxLetters);
  t.Field("recentWords", &KumpulHurufRound::recentWords);
  t.Field("voices", &KumpulHurufRound::voices);
  t.Field("slotTemplate", &KumpulHurufRound::slotTemplate);
  t.Field("slotRow", &KumpulHurufRound::slotRow);
  t.Field("picture", &KumpulHurufRound::picture);
  t.Field("pictureGap", &KumpulHurufRound::pictureGap);
  t.Field("switchLabel", &KumpulHurufRound::switchLabel);
  t.Operation("SwitchScript", &KumpulHurufRound::SwitchScript);
}
TAMAN_REGISTER_COMPONENT(KumpulHurufRound);

std::string KumpulHurufRound::CheckConfiguration() const {
  if (!object().GetComponent<MiniGameKumpulHuruf>())
    return "needs the MiniGameKumpulHuruf it fills on the same object";
  if (!slotTemplate) return "slotTemplate is not set";
  if (!slotRow) return "slotRow is not set";
  // Tested before the words are read, because the limits are cast to std::size_t there and a
  // negative one would become a huge number.
  if (minLetters < 1 || maxLetters < minLetters)
    return "minLetters to maxLetters is no range of letters";
  // Both scripts must offer a word whatever jawi says, since the switch can lead to either one.
  for (const bool script : {false, true}) {
    std::string error;
    const auto words = KumpulHurufWords::Read(world().assets(), ScriptOf(script),
                                              static_cast<std::size_t>(minLetters),
                                              static_cast<std::size_t>(maxLetters), &error);
    if (words.empty())
      return std::string("no ") + KumpulHurufWords::Name(ScriptOf(script)) + " word to play" +
             (error.empty() ? "" : ": " + error);
  }
  return {};
}

std::vector<std::string> KumpulHurufRound::Recent(const PreferenceStore& prefs, bool jawi) {
  std::vector<std::string> out;
  const std::string list = prefs.GetString(RecentKey(jawi));
  std::size_t start = 0;
  // Empty pieces are dropped, so "a,,b" gives a and b, and an empty list gives no words.
  while (start < list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    if (comma > start) out.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

// Returns an index into words, which the caller must make sure is not empty because 0 is the
// fallback result. With five recent ids and a keep of 3, from is 2 and only the last three ids
// hold a word back.
std::size_t KumpulHurufRound::Choose(const std::vector<KumpulHurufWords::Word>& words,
                                     const std::vector<std::string>& recent, std::size_t keep,
                                     Random& random) {
  const std::size_t from = recent.size() > keep ? recent.size() - keep : 0;
  auto isRecent = [&](const std::string& id, std::size_t since) {
    return std::find(recent.begin() + static_cast<std::ptrdiff_t>(since), recent.end(), id) !=
           recent.end();
  };
  std::vector<std::size_t> fresh;
  for (std::size_t i = 0; i < words.size(); ++i)
    if (!isRecent(words[i].id, from)) fresh.push_back(i);
  // Every word was held back, so the limit is relaxed to the last one played. If that is the only
  // word there is, fresh stays empty and index 0 is returned, which repeats it.
  if (fresh.empty() && !recent.empty())
    for (std::size_t i = 0; i < words.size(); ++i)
      if (words[i].id != recent.back()) fresh.push_back(i);
  if (fresh.empty()) return 0;
  return fresh[static_cast<std::size_t>(random.Range(0, static_cast<int>(fresh.size())))];
}

VectorPictureRef KumpulHurufRound::GlyphPicture(const std::string& glyph, bool jawi) {
  // Scheherazade's letters sit higher and reach lower than Andika's; both are drawn in white so
  // the renderer's tint gives the colour.
  const std::string font =
      jawi ? "Scheherazade New, Scheherazade, sans-serif" : "Andika, sans-serif";
  const std::string svg = std::string(
                              "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='200' "
                              "viewBox='0 0 200 200'><text x='100' y='") +
                          (jawi ? "84" : "122") + "' font-size='" + (jawi ? "270" : "150") +
                          "' font-family='" + font + "' text-anchor='middle' dominant-baseline='" +
                          (jawi ? "central" : "middle") + "' fill='#FFFFFF'" +
                          (jawi ? " direction='rtl'" : "") + ">" + Escape(glyph) + "</text></svg>";
  std::string error;
  return VectorPicture::Parse(svg, "glyph:" + glyph, &error);
}

void KumpulHurufRound::Awake() {
  PreferenceStore& prefs = world().prefs();
  // A stored choice outranks the jawi field. HasKey is needed to tell a stored 0, meaning Rumi,
  // from no choice at all.
  jawiRound_ = prefs.HasKey(kScriptKey) ? prefs.GetInt(kScriptKey) != 0 : jawi;
  // The switch shows where it leads: jim for the Jawi round, a for the Rumi one.
  if (switchLabel)
    if (auto* label = switchLabel->GetComponent<WorldText>()) label->text = jawiRound_ ? "a" : "ج";
  std::string error;
  const auto words = KumpulHurufWords::Read(world().assets(), ScriptOf(jawiRound_),
                                            static_cast<std::size_t>(minLetters),
                                            static_cast<std::size_t>(maxLetters), &error);
  MiniGameKumpulHuruf* game = object().GetComponent<MiniGameKumpulHuruf>();
  // This return must come before keep is worked out: with no words, size() - 1 would wrap round to
  // a huge number.
  if (words.empty() || !game) {
    world().log().Write("KumpulHurufRound: no word to play" + (error.empty() ? "" : ": " + error));
    return;
  }
  std::vector<std::string> recent = Recent(prefs, jawiRound_);
  // Capped at one less than the number of words, so the recent list cannot hold back all of them:
  // 4 words with recentWords at 5 give 3. A negative recentWords counts as 0.
  const std::size_t keep =
      std::min(static_cast<std::size_t>(std::max(recentWords, 0)), words.size() - 1);
  // Stays negative when practice is off; Choose then picks the word below, as it also does if
  // PickOne returns a negative index.
  int chosen = -1;
  if (Practice::On(world())) {
    // The record chooses among the words not played lately.
    std::vector<std::string> items;
    std::vector<int> lately;
    const std::size_t from = recent.size() > keep ? recent.size() - keep : 0;
    // items gets one entry per word in the same order, so an index from PickOne is also an index
    // into words. lately holds such indexes too, for the words among the last keep played.
    for (std::size_t i = 0; i < words.size(); ++i) {
      items.push_back(ItemId("kata", words[i].id));
      if (std::find(recent.begin() + static_cast<std::ptrdiff_t>(from), recent.end(),
                    words[i].id) != recent.end())
        lately.push_back(static_cast<int>(i));
    }
    chosen = Practice(world(), world().scenes().activeSceneName())
                 .PickOne(items, world().random(), lately);
  }
  word_ = words[chosen >= 0 ? static_cast<std::size_t>(chosen)
                            : Choose(words, recent, keep, world().random())];
  shownAt_ = world().time().time;
  // The new word is added before the list is cut, so it counts towards keep: with a keep of 3,
  // a,b,c followed by d is stored as b,c,d. A keep of 0 stores an empty list.
  recent.push_back(word_.id);
  // Only what the next choice reads is kept.
  if (recent.size() > keep)
    recent.erase(recent.begin(), recent.end() - static_cast<std::ptrdiff_t>(keep));
  std::string list;
  for (const std::string& id : recent) list += (list.empty() ? "" : ",") + id;
  prefs.SetString(RecentKey(jawiRound_), list);
  Fill(*game);
  // Set only after the controller has been filled, as Update and SpeakWord take it to mean that
  // word_ holds a real word.
  ready_ = true;
  world().log().Write(std::string("word ") + word_.id + " (" +
                      KumpulHurufWords::Name(ScriptOf(jawiRound_)) + ")");
}

// Replaces whatever the controller's lists held. The lists run in parallel: index i in the glyphs,
// the slots and each narrator's clips belongs to letter i of the word, so all of them must grow
// together.
void KumpulHurufRound::Fill(MiniGameKumpulHuruf& game) {
  Assets& assets = world().assets();
  const std::string script = KumpulHurufWords::Name(ScriptOf(jawiRound_));
  game.setOfAlphabets.clear();
  game.listOfQuestionGo.clear();
  std::vector<AudioClipRef>* clips[] = {&game.clipHuruf, &game.clipHurufVoiceActor2,
                                        &game.clipHurufVoiceActor3};
  for (auto* c : clips) c->clear();
  for (const KumpulHurufWords::Letter& letter : word_.letters) {
    VectorPictureRef glyph = GlyphPicture(letter.glyph, jawiRound_);
    game.setOfAlphabets.push_back(glyph);
    SceneObject* slot = slotTemplate.Instantiate(world(), slotRow.get());
    if (slot) {
      // Named by place in the word, so scripts and tests can find slot i.
      slot->SetName("Slot" + std::to_string(game.listOfQuestionGo.size()));
      // The slot's glyph renderer, child 1, shares the picture already made for the letter rather
      // than parsing the SVG a second time.
      if (SceneObject* g = slot->child(1))
        if (auto* r = g->GetComponent<VectorRenderer>()) r->picture = glyph;
    }
    game.listOfQuestionGo.emplace_back(slot);
    // A letter without its clip is silent; the word is still spoken.
    for (std::size_t v = 0; v < 3; ++v) {
      // Left null when there are fewer than three voices, but still pushed, so that later clips
      // keep the index of their letter.
      AudioClipRef clip;
      if (v < voices.size())
        clip = assets.Load<AudioClip>(
            "audio/narration/" + voices[v] + "/huruf_" + script + "_" + letter.id + ".wav",
            nullptr);
      clips[v]->push_back(std::move(clip));
    }
  }
  LayOut(game);
  if (picture)
    if (auto* r = picture->GetComponent<VectorRenderer>())
      r->picture = assets.Load<VectorPicture>("pictures/words/" + word_.id + ".svg", nullptr);
}

void KumpulHurufRound::LayOut(MiniGameKumpulHuruf& game) {
  auto& slots = game.listOfQuestionGo;
  if (slots.empty()) return;
  // Read before RepositionQuestion and written back in the loop below, so the slots keep their
  // depth whatever that call does to it.
  const float z = slots.front()->position().z;
  // Jawi reads from the right: the first letter's slot is the rightmost.
  if (jawiRound_) std::reverse(slots.begin(), slots.end());
  game.RepositionQuestion();
  // Restores reading order, so that slot i matches letter i again and front() is the slot of the
  // word's first letter, which the picture is placed against.
  if (jawiRound_) std::reverse(slots.begin(), slots.end());
  // The picture stands before the first slot, on the side the word starts; the whole group is
  // centred on the row.
  const float side = jawiRound_ ? 1.0f : -1.0f;
  // Each slot moves half the gap away from the picture's side. Rumi slots at -1, 0 and 1 with a
  // gap of 1.7 move to -0.15, 0.85 and 1.85, and the picture lands at -1.85, so the group stays
  // centred on 0.
  for (const Ref<SceneObject>& s : slots) {
    const Vector3 p = s->position();
    s->SetPosition({p.x - side * pictureGap * 0.5f, p.y, z});
  }
  if (picture) {
    const Vector3 first = slots.front()->position();
    picture->SetPosition({first.x + side * pictureGap, first.y, picture->position().z});
  }
}

void KumpulHurufRound::Update() {
  // In the first update rather than at Start: by then the voice manager has read the voice.
  if (!startSpoken_) {
    startSpoken_ = true;
    SpeakWord();
  }
  // endSpoken_ lets a finished word through only once; without it the answer would be recorded
  // again on each later frame that wordComplete() holds.
  if (!ready_ || endSpoken_) return;
  const MiniGameKumpulHuruf* game = object().GetComponent<MiniGameKumpulHuruf>();
  if (game && game->wordComplete()) {
    endSpoken_ = true;
    // The answer counts as right only if no letter was missed, and its time runs from the choice
    // of the word to its completion.
    Practice(world(), world().scenes().activeSceneName())
        .Answer(ItemId("kata", word_.id), game->lettersMissed == 0, world().time().time - shownAt_);
    StartRoutine(IESpeakWordAgain());
  }
}

TimedRoutine KumpulHurufRound::IESpeakWordAgain() {
  co_await Wait(kWordAgainDelay);
  SpeakWord();
}

// Uses voice 0 when there is no voice manager, and says nothing for a voice id that has no folder
// in voices.
void KumpulHurufRound::SpeakWord() {
  if (!ready_) return;
  const Ref<VoiceActorManager> manager = VoiceActorManager::Instance();
  const int voice = manager ? manager->voiceActorId : 0;
  if (voice < 0 || static_cast<std::size_t>(voice) >= voices.size()) return;
  AudioClipRef clip = world().assets().Load<AudioClip>(
      "audio/narration/" + voices[static_cast<std::size_t>(voice)] + "/kata_" + word_.id + ".wav",
      nullptr);
  if (Ref<PlayAudio> audio = PlayAudio::Instance()) audio->PlayAudioClip(clip);
  world().log().Write("say " + word_.id);
}

// jawiRound_ is left unchanged until the scene reloads, so a second tap during the delay stores
// the same script again instead of switching back.
void KumpulHurufRound::SwitchScript() {
  world().prefs().SetInt(kScriptKey, jawiRound_ ? 0 : 1);
  StartRoutine(IESwitchSoon());
}

TimedRoutine KumpulHurufRound::IESwitchSoon() {
  // The switch's pop is heard before the scene goes.
  co_await Wait(kSwitchDelay);
  world().scenes().LoadScene(world().scenes().activeSceneName());
}

}  // namespace taman
