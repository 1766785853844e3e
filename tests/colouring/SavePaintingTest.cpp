// The save button of both books: the page goes into the pictures folder with a sound and a
// message saying where, the painting appears behind the button beside it, and a tap there puts
// it back on the page as one undo step. A folder that cannot be written is said in one line and
// gently on screen, and the painting stays on its page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "ColouringTestSupport.hpp"
#include "colouring/KeptPaintingsController.hpp"
#include "colouring/SavePaintingButtonController.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/canvas/PngCodec.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace taman::colouringtest {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name has to outlive this object; the string
  // literals passed in this file do.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // Copied into a string before the variable is changed, because setenv may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  // A variable that did not exist before is removed again rather than left empty. Nested scopes on
  // the same variable unwind in reverse, so each puts back the value it found.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A copy would restore the old value a second time, possibly over a newer one.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The parameter is the name of the scene to load, so each TEST_P below runs once for each book.
class SaveButton : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w->scenes().LoadNow(GetParam())) << w->scenes().lastError();
    Steps(3);
    canvas = w->FindObjectOfType<ColoringCanvas>();
    ASSERT_TRUE(canvas && canvas->page());
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) w->Step(kDt);
  }
  // Inactive objects too: under the always-active "Canvas".
  SceneObject& Obj(std::string_view path) {
    SceneObject* root = w->Find("Canvas");
    // Drops the seven characters of "Canvas/" and looks up the rest from the root. The bare path
    // "Canvas" is not accepted and throws like a missing object.
    SceneObject* o = root && path.rfind("Canvas/", 0) == 0 ? root->Find(path.substr(7)) : nullptr;
    // Throwing lets callers use the reference without a null check; gtest reports the exception as
    // a failure of the running test.
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return *o;
  }
  void Tap(std::string_view path) {
    const Vector2 at = Obj(path).GetComponent<RectTransform>()->ScreenRect().center();
    // Press and release are queued together, before any frame runs.
    w->input().QueuePointerDown(at, -1);
    w->input().QueuePointerUp();
    Steps(2);
  }
  // A tap on the save button, and the frames until its result shows.
  void Save() {
    Tap("Canvas/Save");
    const auto& save = *Obj("Canvas/Save").GetComponent<SavePaintingButtonController>();
    EXPECT_TRUE(save.saving());
    // The cast drops a part of a frame, but Tap has already run two frames since the press, so the
    // total still reaches resultSeconds.
    Steps(int(save.resultSeconds / kDt));
    EXPECT_FALSE(save.saving()) << "shown " << save.resultSeconds << " s after the press";
  }
  // A mouse stroke across the middle of the page.
  void Stroke(float dy) {
    // The stroke is 160 wide and shifted by dy, so calls with different dy leave different paint.
    w->input().QueuePointerDown(kPageCentre + Vector2{-80, dy}, -1);
    Steps(1);
    w->input().QueuePointerMove(kPageCentre + Vector2{80, dy});
    Steps(1);
    w->input().QueuePointerUp();
    Steps(1);
  }
  [[nodiscard]] std::string Text(std::string_view path) {
    return Obj(path).GetComponent<taman::Text>()->text;
  }
  [[nodiscard]] bool Active(std::string_view path) { return Obj(path).activeInHierarchy(); }
  // Looks for a live root object named "TempAudio" whose source is playing a clip of this name
  // right now; a sound that has already ended does not count.
  [[nodiscard]] bool Playing(std::string_view clip) const {
    for (const auto& root : w->roots())
      if (root->name() == "TempAudio" && !root->destroyed())
        if (const SoundSource* s = root->GetComponent<SoundSource>();
            s && s->clip && s->isPlaying() && s->clip->name() == clip)
          return true;
    return false;
  }
  [[nodiscard]] std::vector<fs::path> Files(const fs::path& dir) const {
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception. The order of the entries is unspecified.
    for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
    return out;
  }
  [[nodiscard]] std::string LogLineStarting(std::string_view start) const {
    for (const std::string& l : w->log().lines())
      if (l.rfind(start, 0) == 0) return l;
    // An empty string stands for no such line, so comparisons with the expected text fail by
    // themselves.
    return {};
  }

  // The order of these members matters: w and pictures are built from app, and env from pictures.
  // They are destroyed in reverse, so the variable is restored before the world goes.
  ShippedScenes app;
  std::unique_ptr<World>& w = app.w;
  fs::path pictures = app.dir / "Gambar";
  ScopedEnv env{"XDG_PICTURES_DIR", pictures.string()};
  ColoringCanvas* canvas = nullptr;
};

TEST_P(SaveButton, ThePageGoesToThePicturesFolderWithASoundAndAMessageSayingWhere) {
  EXPECT_FALSE(Active("Canvas/Saved"));
  EXPECT_FALSE(Obj("Canvas/Kept").GetComponent<Button>()->IsInteractable()) << "nothing kept yet";
  Stroke(0);
  Save();

  const std::vector<fs::path> files = Files(pictures / "Taman");
  ASSERT_EQ(files.size(), 1u);
  const fs::path file = files[0];
  EXPECT_EQ(file.filename().string().rfind(canvas->page()->name + "-20", 0), 0u) << file;
  EXPECT_EQ(LogLineStarting("painting saved: "), "painting saved: " + file.string());
  std::string error;
  const auto picture = PngCodec::ReadFile(file, &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width(), canvas->page()->width);
  EXPECT_EQ(picture->height(), canvas->page()->height);
  // The expected picture is composed from the live canvas, which works only because nothing has
  // been drawn since the save.
  EXPECT_TRUE(*picture == PaintingStore::Picture(PaintingStore::Job::Of(canvas->canvas())))
      << "the page as the child sees it";

  EXPECT_TRUE(Active("Canvas/Saved"));
  EXPECT_EQ(Text("Canvas/Saved/Title"), "Disimpan!");
  EXPECT_EQ(Text("Canvas/Saved/Where"), SavePaintingButtonController::ForPeople(file));
  EXPECT_TRUE(Playing("unlock"));
  EXPECT_TRUE(Obj("Canvas/Kept").GetComponent<Button>()->IsInteractable());
  EXPECT_TRUE(Active("Canvas/Kept/Picture")) << "the new painting shows on the button";

  Steps(int(Obj("Canvas/Save").GetComponent<SavePaintingButtonController>()->messageSeconds / kDt) +
        2);
  EXPECT_FALSE(Active("Canvas/Saved"));
}

TEST_P(SaveButton, AKeptPaintingComesBackOnThePageAsOneUndoStep) {
  Stroke(-60);
  Save();
  // A copy, so the next stroke does not change it. The page is not cleared between saves: the
  // second painting holds both strokes.
  const PixelImage first = canvas->canvas().paint();
  Stroke(60);
  Save();
  const PixelImage second = canvas->canvas().paint();
  ASSERT_FALSE(first == second);

  Tap("Canvas/Kept");
  EXPECT_TRUE(Active("Canvas/Kept Panel"));
  EXPECT_FALSE(Active("Canvas/Saved")) << "the panel takes the message's place";
  EXPECT_TRUE(Active("Canvas/Kept Panel/Slots/Slot 1"));
  EXPECT_TRUE(Active("Canvas/Kept Panel/Slots/Slot 2"));
  EXPECT_FALSE(Active("Canvas/Kept Panel/Slots/Slot 3"));

  // Slots run from newest to oldest, so with two paintings kept, slot 2 holds the first.
  Tap("Canvas/Kept Panel/Slots/Slot 2");  // the older one
  EXPECT_FALSE(Active("Canvas/Kept Panel"));
  EXPECT_TRUE(canvas->canvas().paint() == first);
  // A single undo has to bring back both strokes at once, which shows that the painting was put
  // back as one step.
  canvas->Undo();
  EXPECT_TRUE(canvas->canvas().paint() == second) << "undo brings back what was on the page";

  Tap("Canvas/Kept");
  Tap("Canvas/Kept Panel/Close");
  EXPECT_FALSE(Active("Canvas/Kept Panel"));
  EXPECT_TRUE(canvas->canvas().paint() == second);
}

TEST_P(SaveButton, AFolderThatCannotBeWrittenIsNamedAndThePaintingStaysOnItsPage) {
  // A file where the pictures folder would be.
  std::ofstream(app.dir / "not-a-folder") << "x";
  // No folder can be made beneath a regular file, so the save fails whatever the user's
  // permissions. This overrides the fixture's value after the scene has loaded, so the test needs
  // the variable to be read later than that.
  ScopedEnv blocked("XDG_PICTURES_DIR", (app.dir / "not-a-folder").string());
  const fs::path folder = app.dir / "not-a-folder" / "Taman";
  Stroke(0);
  const PixelImage before = canvas->canvas().paint();
  Save();

  const std::string line = LogLineStarting("painting not saved: ");
  EXPECT_EQ(line.rfind("painting not saved: cannot save into " + folder.string() + ": ", 0), 0u)
      << line;
  EXPECT_NE(line.find("it stays on its page"), std::string::npos) << line;
  EXPECT_TRUE(Active("Canvas/Saved"));
  EXPECT_EQ(Text("Canvas/Saved/Title"), "Belum dapat disimpan");
  EXPECT_EQ(Text("Canvas/Saved/Where").rfind(folder.string(), 0), 0u) << "the folder, named";
  EXPECT_TRUE(Playing("drop"));
  EXPECT_FALSE(Playing("unlock"));
  EXPECT_FALSE(Obj("Canvas/Kept").GetComponent<Button>()->IsInteractable());

  EXPECT_TRUE(canvas->canvas().paint() == before);
  // Waits for the write to finish, so that the load below reads the completed file.
  canvas->SaveAndWait();
  std::string error;
  const auto own = PaintingStore::Shared().Load(
      canvas->page()->PaintingPath(), canvas->page()->width, canvas->page()->height, &error);
  ASSERT_TRUE(own) << error;
  EXPECT_TRUE(*own == before) << "the app's own copy of the painting is kept as always";
}

TEST_P(SaveButton, TheKeptPaintingsAreThoseOfThePageShown) {
  Stroke(0);
  Save();
  const auto& kept = *Obj("Canvas/Kept").GetComponent<KeptPaintingsController>();
  ASSERT_EQ(kept.kept().size(), 1u);
  const PageRef first = canvas->page();
  std::string error;
  // Wrapped in std::string so that the text is compared, not two pointers. Each book gets a
  // different page of its own kind.
  const PageRef other = w->assets().Load<PageDescription>(
      std::string(GetParam()) == "buku mewarna" ? "pages/ikan.json" : "pages/huruf_b.json", &error);
  ASSERT_TRUE(other) << error;
  canvas->ShowPage(other);
  Steps(1);
  EXPECT_TRUE(kept.kept().empty()) << "another page has none yet";
  EXPECT_FALSE(Obj("Canvas/Kept").GetComponent<Button>()->IsInteractable());
  canvas->ShowPage(first);
  Steps(1);
  EXPECT_EQ(kept.kept().size(), 1u);
}

// Skipping five characters removes "buku " and leaves "mewarna" or "menulis"; a gtest name may not
// contain a space.
INSTANTIATE_TEST_SUITE_P(BothBooks, SaveButton, ::testing::Values("buku mewarna", "buku menulis"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

// The home folder must match as a whole path component: "/home/anis" only shares its first letters
// with "/home/ani" and stays as it is. A trailing slash on HOME makes no difference, and the home
// folder itself is not shortened.
TEST(SavePaintingButton, APathUnderTheHomeFolderIsWrittenWithATilde) {
  struct Case {
    const char* home;
    const char* path;
    const char* shown;
  } cases[] = {{"/home/ani", "/home/ani/Pictures/Taman/kucing.png", "~/Pictures/Taman/kucing.png"},
               {"/home/ani/", "/home/ani/Gambar", "~/Gambar"},
               {"/home/ani", "/home/anis/Gambar", "/home/anis/Gambar"},
               {"/home/ani", "/home/ani", "/home/ani"},
               {"/home/ani", "/srv/gambar", "/srv/gambar"}};
  for (const Case& c : cases) {
    // Set anew for each case and restored at the end of each pass, so ForPeople has to read HOME
    // at every call.
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(SavePaintingButtonController::ForPeople(c.path), c.shown) << c.home << " " << c.path;
  }
}

}  // namespace
}  // namespace taman::colouringtest
