/*
 * Lists the kept paintings of the canvas's current page and puts a chosen one back on the canvas.
 * Refresh is the centre: it rebuilds kept_, the thumbnails, the button and the slots together, so
 * that slot i stands for kept_[i]. Start, a page change seen in Update, and ShowPanel all call it.
 * OpenKept then trusts that pairing when a slot is pressed.
 */
#include "colouring/KeptPaintingsController.hpp"

#include <map>

#include "audio/PlayAudio.hpp"
#include "colouring/SavePaintingButtonController.hpp"
#include "colouring/Thumbnail.hpp"
#include "platform/FieldCodecs.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

namespace taman {

void KeptPaintingsController::Describe(TypeBuilder<KeptPaintingsController>& t) {
  t.Field("Canvas", &KeptPaintingsController::Canvas);
  t.Field("picture", &KeptPaintingsController::picture);
  t.Field("panel", &KeptPaintingsController::panel);
  t.Field("slots", &KeptPaintingsController::slots);
  t.Field("clipOpen", &KeptPaintingsController::clipOpen);
  t.Field("clipClose", &KeptPaintingsController::clipClose);
  t.Field("folderName", &KeptPaintingsController::folderName);
  t.Operation("Refresh", &KeptPaintingsController::Refresh);
  t.Operation("ShowPanel", &KeptPaintingsController::ShowPanel);
  t.Operation("HidePanel", &KeptPaintingsController::HidePanel);
  t.Operation("OpenKept", &KeptPaintingsController::OpenKept);
}
TAMAN_REGISTER_COMPONENT(KeptPaintingsController);

namespace {

// The image a slot shows its painting on: its child 0's, else its button's target graphic.
Image* SlotImage(SceneObject& o) {
  if (SceneObject* first = o.child(0))
    if (Image* image = first->GetComponent<Image>()) return image;
  // The target graphic may be some other kind of graphic, so it is cast and used only if it is an
  // Image. The last resort is an Image on the slot object itself.
  const Button* button = o.GetComponent<Button>();
  if (auto* image = button ? dynamic_cast<Image*>(button->targetGraphic.get()) : nullptr)
    return image;
  return o.GetComponent<Image>();
}

}  // namespace

void KeptPaintingsController::Start() {
  const Ref<KeptPaintingsController> self(this);
  if (Button* button = GetComponent<Button>())
    button->onClick.AddListener([self] {
      if (KeptPaintingsController* k = self.get()) k->ShowPanel();
    });
  // Each slot's listener captures its child index by value, and that index is later used in kept_.
  // Reordering the children after this would break the pairing.
  if (SceneObject* s = slots.get())
    for (std::size_t i = 0; i < s->childCount(); ++i)
      if (Button* b = s->child(i)->GetComponent<Button>())
        b->onClick.AddListener([self, i] {
          if (KeptPaintingsController* k = self.get()) k->OpenKept(int(i));
        });
  // The panel starts hidden whatever state the scene gave it.
  if (SceneObject* p = panel.get()) p->SetActive(false);
  Refresh();
}

void KeptPaintingsController::Update() {
  // Another page on the canvas (or its first, when the canvas started after this): its own.
  if (const ColoringCanvas* canvas = Canvas.get(); canvas && canvas->pagesOpened() != pagesSeen_)
    Refresh();
}

void KeptPaintingsController::Refresh() {
  const ColoringCanvas* canvas = Canvas.get();
  // Recorded here rather than in Update, so a Refresh from elsewhere also counts and Update does
  // not repeat it.
  if (canvas) pagesSeen_ = canvas->pagesOpened();
  const std::string page = canvas && canvas->page() ? canvas->page()->name : std::string();
  kept_ = KeptPaintings(SavePaintingButtonController::FolderFor(folderName),
                        SavePaintingButtonController::LayersFolder(), page)
              .List();

  // One thumbnail read per painting shown, in the button and its slot; those shown before are
  // not read again (a save adds one).
  std::vector<std::shared_ptr<const PixelImage>> thumbs;
  std::map<std::filesystem::path, std::shared_ptr<const PixelImage>> read;
  SceneObject* s = slots.get();
  // With five paintings and three slots, three are shown. Without a slots object the limit is one,
  // for the button's own picture.
  const std::size_t shown = std::min(kept_.size(), s ? s->childCount() : std::size_t(1));
  for (std::size_t i = 0; i < shown; ++i) {
    const std::filesystem::path& file = kept_[i].thumbnail;
    std::shared_ptr<const PixelImage> thumb;
    // A thumbnail that failed to read was never cached, so it is tried, and logged if it fails, on
    // each Refresh.
    if (auto it = thumbnails_.find(file); it != thumbnails_.end()) thumb = it->second;
    std::string error;
    if (!thumb) thumb = Thumbnail::Read(file, &error);
    if (!thumb)
      world().log().Write("kept painting " + kept_[i].picture.filename().string() +
                          ": no small picture to show: " + error);
    else
      read[file] = thumb;
    // Added even when null, to keep thumbs, kept_ and the slots on the same index.
    thumbs.push_back(std::move(thumb));
  }
  // Replacing the cache with this round's map drops thumbnails that are no longer shown.
  thumbnails_ = std::move(read);
  if (Image* image = picture.get()) {
    if (!thumbs.empty() && thumbs[0]) image->SetRasterPicture(thumbs[0]);
    // The button's picture shows the first painting in the list and is hidden when there is none
    // or its thumbnail is missing.
    image->object().SetActive(!thumbs.empty() && thumbs[0]);
  }
  if (Button* button = GetComponent<Button>()) button->SetInteractable(!kept_.empty());
  if (s)
    for (std::size_t i = 0; i < s->childCount(); ++i) {
      SceneObject* slot = s->child(i);
      const bool used = i < shown;
      slot->SetActive(used);
      // The image is null for an unused slot, which also stops thumbs[i] from being read past its
      // end.
      if (Image* image = used ? SlotImage(*slot) : nullptr; image && thumbs[i])
        image->SetRasterPicture(thumbs[i]);
    }
}

void KeptPaintingsController::ShowPanel() {
  // Refreshed before the emptiness test, so paintings saved since the last listing count.
  Refresh();
  SceneObject* p = panel.get();
  if (!p || kept_.empty()) return;
  p->SetActive(true);
  Play(clipOpen);
}

bool KeptPaintingsController::panelOpen() const {
  const SceneObject* p = panel.get();
  return p && p->activeSelf();
}

void KeptPaintingsController::HidePanel() {
  SceneObject* p = panel.get();
  // Returning when already closed keeps the closing sound from playing twice.
  if (!p || !p->activeSelf()) return;
  p->SetActive(false);
  Play(clipClose);
}

void KeptPaintingsController::OpenKept(int index) {
  ColoringCanvas* canvas = Canvas.get();
  // An index beyond the list is ignored.
  if (!canvas || index < 0 || std::size_t(index) >= kept_.size()) return;
  // This refers into kept_, so nothing may call Refresh before the last use of entry below.
  const KeptPaintings::Entry& entry = kept_[std::size_t(index)];
  std::string error;
  std::optional<PixelImage> paint =
      KeptPaintings::Open(entry, canvas->canvas().width(), canvas->canvas().height(), &error);
  // The panel closes and the sound plays before the result is checked, so a painting that cannot
  // be read still closes the panel and leaves the page as it was.
  if (SceneObject* p = panel.get()) p->SetActive(false);
  Play(clipOpen);
  if (!paint) {
    world().log().Write("kept painting " + entry.picture.filename().string() +
                        " not opened: " + error);
    return;
  }
  canvas->ShowPaint(*paint);
  world().log().Write("kept painting " + entry.picture.filename().string() + " back on the page");
}

void KeptPaintingsController::Play(const AudioClipRef& clip) {
  if (!clip) return;
  // Without a PlayAudio instance the panel works silently.
  if (Ref<PlayAudio> player = PlayAudio::Instance()) player->PlayAudioClip(clip);
}

}  // namespace taman
