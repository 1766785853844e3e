/*
 * Saves the canvas's painting on a worker thread and reports the result on the scene's own thread.
 * A press gathers what the worker needs and stores its future in pending_, which doubles as the
 * flag for a save under way. Update counts down to Finish, which takes the result, logs it, fills
 * the message and refreshes the kept paintings; Update also hides the message when its time runs
 * out. If the component is destroyed during a save, OnDestroy waits for the worker and logs the
 * result without showing it.
 */
#include "colouring/SavePaintingButtonController.hpp"

#include <cstdlib>
#include <ctime>

#include "audio/PlayAudio.hpp"
#include "colouring/KeptPaintingsController.hpp"
#include "platform/FieldCodecs.hpp"
#include "platform/SceneObject.hpp"
#include "platform/UserFolder.hpp"
#include "platform/World.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/canvas/KeptPaintings.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace taman {

void SavePaintingButtonController::Describe(TypeBuilder<SavePaintingButtonController>& t) {
  t.Field("Canvas", &SavePaintingButtonController::Canvas);
  t.Field("kept", &SavePaintingButtonController::kept);
  t.Field("message", &SavePaintingButtonController::message);
  t.Field("messageTitle", &SavePaintingButtonController::messageTitle);
  t.Field("messageDetail", &SavePaintingButtonController::messageDetail);
  t.Field("clipSaved", &SavePaintingButtonController::clipSaved);
  t.Field("clipNotSaved", &SavePaintingButtonController::clipNotSaved);
  t.Field("folderName", &SavePaintingButtonController::folderName);
  t.Field("savedTitle", &SavePaintingButtonController::savedTitle);
  t.Field("notSavedTitle", &SavePaintingButtonController::notSavedTitle);
  t.Field("notSavedDetail", &SavePaintingButtonController::notSavedDetail);
  t.Field("messageSeconds", &SavePaintingButtonController::messageSeconds);
  t.Field("resultSeconds", &SavePaintingButtonController::resultSeconds);
  t.Field("clipPress", &SavePaintingButtonController::clipPress);
  t.Operation("OnButtonClick", &SavePaintingButtonController::OnButtonClick);
}
TAMAN_REGISTER_COMPONENT(SavePaintingButtonController);

std::filesystem::path SavePaintingButtonController::FolderFor(const std::string& name) {
  const std::filesystem::path pictures = UserFolder::Pictures();
  // An empty pictures path is passed on as it is; joining the name to it would give the relative
  // path "Taman", which lies in the working directory.
  return pictures.empty() ? pictures : pictures / name;
}

std::filesystem::path SavePaintingButtonController::LayersFolder() {
  return PaintingStore::Shared().folder() / "kept";
}

std::string SavePaintingButtonController::ForPeople(const std::filesystem::path& path) {
  const std::string p = path.string();
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') {
    std::string h = home;
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    // The slash test keeps the match to whole folder names: with HOME as /home/user/, trimmed
    // above to /home/user, the path /home/user/Pictures becomes ~/Pictures, but
    // /home/user2/Pictures stays whole.
    if (p.size() > h.size() && p.compare(0, h.size(), h) == 0 && p[h.size()] == '/')
      return "~" + p.substr(h.size());
  }
  return p;
}

void SavePaintingButtonController::Start() {
  if (Button* button = GetComponent<Button>())
    button->onClick.AddListener([self = Ref<SavePaintingButtonController>(this)] {
      if (SavePaintingButtonController* s = self.get()) s->OnButtonClick();
    });
  if (SceneObject* m = message.get()) m->SetActive(false);
}

void SavePaintingButtonController::Update() {
  if (pending_.valid()) {
    // The countdown, not the worker, decides when the result appears: with resultSeconds 0.2 and
    // frames of 0.1 s, Finish runs on the second update, even if the files were done sooner.
    resultLeft_ -= world().time().deltaTime;
    if (resultLeft_ <= 0) Finish(true);
  }
  if (messageLeft_ <= 0) return;
  // Finish may have set messageLeft_ just above, so a message that arrives while the panel is open
  // is hidden again in this same update.
  messageLeft_ -= world().time().deltaTime;
  // The kept paintings, opened, take the child's eye: the message has said its word.
  if (const KeptPaintingsController* k = kept.get(); k && k->panelOpen()) messageLeft_ = 0;
  if (messageLeft_ <= 0)
    if (SceneObject* m = message.get()) m->SetActive(false);
}

void SavePaintingButtonController::OnDestroy() {
  // The files are finished either way; the log still says where they went.
  if (pending_.valid()) Finish(false);
}

void SavePaintingButtonController::OnButtonClick() {
  if (pending_.valid()) return;
  ColoringCanvas* canvas = Canvas.get();
  if (!canvas) {
    world().log().Write("SavePaintingButtonController on '" + object().name() +
                        "': no canvas to save");
    return;
  }
  PaintingStore::Job job = PaintingStore::Job::Of(canvas->canvas());
  // Everything the thread needs is its own: the folders are looked up here, the layers are
  // copies or never changed.
  Outcome start;
  start.folder = FolderFor(folderName);
  KeptPaintings paintings(start.folder, LayersFolder(), canvas->page() ? canvas->page()->name : "");
  // launch::async starts the save on its own thread; a deferred one would run inside get() and
  // hold up the frame. The lambda is mutable because it writes to its captures and moves the
  // outcome out of them.
  pending_ = std::async(std::launch::async,
                        [paintings = std::move(paintings), job = std::move(job),
                         start = std::move(start), now = std::time(nullptr)]() mutable {
                          start.saved = paintings.Save(job, now, &start.error);
                          return std::move(start);
                        });
  resultLeft_ = resultSeconds;
  Play(clipPress);
}

void SavePaintingButtonController::Finish(bool show) {
  // get() blocks until the worker is done and leaves pending_ invalid, which lets the next press
  // save again.
  const Outcome outcome = pending_.get();
  if (!outcome.saved) {
    world().log().Write("painting not saved: " + outcome.error + "; it stays on its page");
    if (!show) return;
    Say(notSavedTitle, ForPeople(outcome.folder) + " " + notSavedDetail);
    Play(clipNotSaved);
    return;
  }
  const KeptPaintings::Saved& saved = *outcome.saved;
  std::string line = "painting saved: " + saved.picture.string();
  if (saved.unchanged) line += " (already, as it is now)";
  for (const std::filesystem::path& dropped : saved.dropped)
    line += " (the oldest, " + dropped.filename().string() + ", made room)";
  world().log().Write(line);
  if (!saved.warning.empty())
    world().log().Write("painting saved, but it cannot be opened again here: " + saved.warning);
  // From here on other objects of the scene are used, so the call from OnDestroy stops at the log.
  if (!show) return;
  Say(savedTitle, ForPeople(saved.picture));
  Play(clipSaved);
  if (KeptPaintingsController* k = kept.get()) k->Refresh();
}

void SavePaintingButtonController::Say(const std::string& title, const std::string& detail) {
  if (Text* t = messageTitle.get()) t->SetText(title);
  if (Text* t = messageDetail.get()) t->SetText(detail);
  if (SceneObject* m = message.get()) m->SetActive(true);
  // Sets the full time afresh, so a second message does not inherit what was left of the first.
  messageLeft_ = messageSeconds;
}

void SavePaintingButtonController::Play(const AudioClipRef& clip) {
  if (!clip) return;
  if (Ref<PlayAudio> player = PlayAudio::Instance()) player->PlayAudioClip(clip);
}

}  // namespace taman
