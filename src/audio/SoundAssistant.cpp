/*
 * Connects a scene's settings controls and music to the SoundManager and redraws the controls from
 * the preference store. Awake prepares the manager before Start hands it the music. The on/off and
 * pause operations call the manager first and then UpdateSoundStatus, which reads the preferences
 * again for the marks and the label. The volume operations only pass the slider's value on.
 * Controls that are not set are skipped.
 */
#include "audio/SoundAssistant.hpp"

#include <string>

#include "audio/SoundManager.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {
namespace {

// The "off" mark of a switch button is its child at index 1; a stored 0 shows it.
void ShowOffMark(const Ref<SceneObject>& button, int status) {
  if (!button) return;
  // Status 0 activates the mark and any other value hides it; a button without a second child is
  // left alone.
  if (SceneObject* mark = button->child(1)) mark->SetActive(status == 0);
}

}  // namespace

void SoundAssistant::Describe(TypeBuilder<SoundAssistant>& t) {
  t.Field("sfx", &SoundAssistant::sfx);
  t.Field("music", &SoundAssistant::music);
  t.Field("sliderSfx", &SoundAssistant::sliderSfx);
  t.Field("sliderMusic", &SoundAssistant::sliderMusic);
  t.Field("btnSfxStatus", &SoundAssistant::btnSfxStatus);
  t.Field("btnMusicStatus", &SoundAssistant::btnMusicStatus);
  t.Field("btnPause", &SoundAssistant::btnPause);
  t.Field("flag", &SoundAssistant::flag);
  t.Operation("PlaySfx", &SoundAssistant::PlaySfx);
  t.Operation("PlayMusic", &SoundAssistant::PlayMusic);
  t.Operation("SetMusicVolume", &SoundAssistant::SetMusicVolume);
  t.Operation("SetSfxVolume", &SoundAssistant::SetSfxVolume);
  t.Operation("TurnOnOffMusic", &SoundAssistant::TurnOnOffMusic);
  t.Operation("PauseUnpauseMusic", &SoundAssistant::PauseUnpauseMusic);
  t.Operation("TurnOnOffSfx", &SoundAssistant::TurnOnOffSfx);
}
TAMAN_REGISTER_COMPONENT(SoundAssistant);

SoundManager& SoundAssistant::Manager() const { return SoundManager::Instance(world()); }

void SoundAssistant::Awake() {
  // Creates the manager on first use.
  if (!flag) Manager().InitializeSound();
}

void SoundAssistant::Start() {
  // Runs before the music is handed over, so the manager's volume fields already match the sliders
  // that are present.
  UpdateSoundStatus();
  if (!flag && music) Manager().PlayBackgroundMusic(music);
}

void SoundAssistant::UpdateSoundStatus() {
  const PreferenceStore& prefs = world().prefs();
  // Set without notifying: a refresh shows the stored values and must not write them back.
  if (sliderSfx) {
    sliderSfx->SetValueWithoutNotify(Get(prefs, kSfxVolume));
    // Setting the slider sends no event, so the manager's field has to be filled here by hand.
    Manager().SfxVolume = sliderSfx->value();
  }
  if (sliderMusic) {
    // Only the manager's field: the playing music keeps its volume.
    sliderMusic->SetValueWithoutNotify(Get(prefs, kMusicVolume));
    Manager().MusicVolume = sliderMusic->value();
  }
  ShowOffMark(btnSfxStatus, Get(prefs, kSfxStatus));
  ShowOffMark(btnMusicStatus, Get(prefs, kMusicStatus));
  // Each step may find nothing: no button, no child of that name, or no Text component on it. The
  // label is then left as it is.
  if (btnPause)
    if (SceneObject* label = btnPause->object().Find("Text"))
      if (Text* text = label->GetComponent<Text>()) text->SetText(Get(prefs, kMusicPause));
}

void SoundAssistant::PlaySfx() {
  if (sfx) (void)Manager().PlaySound(sfx, object().position(), false);
}

void SoundAssistant::PlayMusic() {
  if (music) Manager().PlayBackgroundMusic(music);
}

void SoundAssistant::SetMusicVolume() {
  if (sliderMusic) Manager().SetMusicVolume(sliderMusic->value());
}

void SoundAssistant::SetSfxVolume() {
  if (sliderSfx) Manager().SetSfxVolume(sliderSfx->value());
}

void SoundAssistant::TurnOnOffMusic() {
  // The result decides whether the scene's music is started again. The refresh comes last because
  // it reads the preferences, which must be looked at only after the manager has done the switch.
  const bool on = Manager().SetOnOffMusic();
  if (on) PlayMusic();
  world().log().Write(std::string("flag = ") + (on ? "true" : "false"));
  UpdateSoundStatus();
}

void SoundAssistant::PauseUnpauseMusic() {
  Manager().PauseUnpauseBackgroundMusic();
  UpdateSoundStatus();
}

void SoundAssistant::TurnOnOffSfx() {
  Manager().SetOnOffSfx();
  UpdateSoundStatus();
}

}  // namespace taman
