/*
 * Fills one tile for each child from the active session's profiles, and on a tap switches to that
 * child and opens the next scene. Start puts the id behind each tile in ids_, and Choose turns a
 * tile's index back into a child through it, so Choose does nothing before Start has run. chosen_
 * lets a single choice through and is reset only when the switch is refused. The child's name clip
 * plays if there is one, else the tap sound, while a routine waits to change scene.
 */
#include "shell/ProfileChooser.hpp"

#include <algorithm>

#include "platform/Assets.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/render/VectorPicture.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/GridLayoutGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "shell/ChildSession.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

void ProfileChooser::Describe(TypeBuilder<ProfileChooser>& t) {
  t.Field("tiles", &ProfileChooser::tiles);
  t.Field("clipTap", &ProfileChooser::clipTap);
  t.Field("nextScene", &ProfileChooser::nextScene);
  t.Field("delay", &ProfileChooser::delay);
  t.Operation("Choose", &ProfileChooser::Choose);
}
TAMAN_REGISTER_COMPONENT(ProfileChooser);

std::string ProfileChooser::CheckConfiguration() const {
  if (!GetComponent<SoundSource>()) return "ProfileChooser needs a SoundSource on its own object";
  // Start shows only children that have a tile, so a child past the last tile could not be chosen.
  if (tiles.size() < static_cast<std::size_t>(Profiles::kMaxChildren))
    return "ProfileChooser needs a tile for each of the " + std::to_string(Profiles::kMaxChildren) +
           " children there can be";
  return {};
}

// "Adik 2" gives "audio/names/adik_2.wav". One character outside the plain set, such as an
// accented letter, gives an empty path, and Choose then plays the tap sound.
std::string ProfileChooser::NameClipPath(std::string_view name) {
  std::string file;
  for (char c : Profiles::CleanName(name)) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == ' ') c = '_';
    // Only plain letters and digits make a file name a narration clip can have.
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return {};
    file += c;
  }
  return file.empty() ? std::string() : "audio/names/" + file + ".wav";
}

void ProfileChooser::Start() {
  ChildSession* session = ChildSession::Active();
  const auto* children = session ? &session->profiles().children() : nullptr;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    SceneObject* tile = tiles[i].get();
    if (!tile) continue;
    const bool shown = children && i < children->size();
    tile->SetActive(shown);
    if (!shown) continue;
    const ChildProfile& child = (*children)[i];
    // Grows with the tile's index, not with the tiles filled: an empty tile Ref leaves a 0 in its
    // slot, and the later ids still line up with their tiles.
    ids_.resize(i + 1, 0);
    ids_[i] = child.id;
    // A tile's first child must hold the picture and its second the name.
    if (SceneObject* avatar = tile->child(0))
      if (auto* image = avatar->GetComponent<Image>())
        image->SetPicture(
            world().assets().Load<VectorPicture>(Profiles::PicturePath(child.avatar), nullptr));
    if (SceneObject* name = tile->child(1))
      if (auto* text = name->GetComponent<Text>()) text->SetText(child.name);
  }
  // Rows of at most three, and four as two by two rather than three and one. One row has the
  // room for bigger tiles, so small hands find them more easily.
  const int shown = children ? static_cast<int>(children->size()) : 0;
  if (!tiles.empty() && tiles.front() && tiles.front()->parent())
    if (auto* grid = tiles.front()->parent()->GetComponent<GridLayoutGroup>()) {
      // Five children make rows of 3 and 2; with none, the clamp keeps the count at 1.
      grid->constraintCount = shown == 4 ? 2 : std::clamp(shown, 1, 3);
      if (shown <= 3) {
        // The grid sizes each tile to its cell, so the tiles are scaled and the gaps widened.
        grid->spacing = grid->spacing + grid->cellSize * (kOneRowScale - 1);
        for (const auto& tile : tiles)
          if (tile) tile->SetLocalScale(tile->localScale() * kOneRowScale);
      }
    }
  if (!session) world().log().Write("siapa main: no profiles to choose from");
}

void ProfileChooser::Choose(int index) {
  ChildSession* session = ChildSession::Active();
  if (chosen_ || !session || index < 0 || static_cast<std::size_t>(index) >= ids_.size()) return;
  const ChildProfile* child = session->profiles().Find(ids_[static_cast<std::size_t>(index)]);
  if (!child) return;
  chosen_ = true;
  // Copied so that the lines after Switch don't depend on the pointer into the profiles.
  const std::string name = child->name;
  std::string reason;
  if (!session->Switch(world(), child->id, &reason)) {
    world().log().Write("siapa main: " + reason);
    chosen_ = false;
    return;
  }
  // The volume is the chosen child's own, read now that their store is open.
  AudioClipRef clip;
  // The path is resolved first, so a clip that does not exist is never loaded.
  if (const std::string path = NameClipPath(name); !path.empty())
    if (!world().assets().Resolve(path).empty())
      clip = world().assets().Load<AudioClip>(path, nullptr);
  Play(clip ? clip : clipTap);
  world().log().Write("siapa main: " + name);
  StartRoutine(IEOpenNext());
}

TimedRoutine ProfileChooser::IEOpenNext() {
  co_await Wait(delay);
  world().scenes().LoadScene(nextScene);
}

void ProfileChooser::Play(const AudioClipRef& clip) {
  SoundSource* source = GetComponent<SoundSource>();
  // Without a source or a clip the choice is silent, but the next scene still opens.
  if (!source || !clip) return;
  source->clip = clip;
  source->volume = Get(world().prefs(), kSfxVolume);
  source->Play();
}

}  // namespace taman
