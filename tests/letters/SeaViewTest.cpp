// The shipped sea scene at the screen shapes children's devices have (4:3, 16:9, a wide 20:9
// phone, a phone held upright): scenery wraps and letters arrive only out of sight, the sea and
// the steering area cover the view, and the buttons stay on screen because the camera keeps a
// minimum width. The clips the scene names are stand-ins written for the test.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "LettersTestKit.hpp"
#include "letters/CoverView.hpp"
#include "letters/PropsMovement.hpp"
#include "letters/SeaView.hpp"
#include "platform/ui/Screen.hpp"

namespace taman::letterstest {
namespace {

// Loads one scene file from the source tree into a World at several screen sizes and compares
// object positions with the edges of the camera's view. The fixture first writes clip files into a
// temporary directory and adds it as an asset root, since the scene can only find its sounds
// there. A test then sets a shape through LoadAt, looks up root objects by name and, where
// movement matters, steps the World frame by frame. The left and right edges come from the seaview
// functions, the top and bottom from the main camera's position and half height.
const std::filesystem::path kScene = TAMAN_SOURCE_DIR "/assets/activities/kumpul huruf/scene.json";

// A quiet clip for every clip path the scene names.
class SceneClips {
 public:
  // The process id in the directory name keeps test processes that run at the same time from
  // deleting each other's clips.
  SceneClips()
      : root_(std::filesystem::temp_directory_path() /
              ("taman-letters-sea-" + std::to_string(::getpid()))) {
    std::ifstream in(kScene);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    // The group leaves out the quotes, so "audio/a/b.wav" in the JSON becomes the file
    // audio/a/b.wav under root_. A scene file that cannot be read gives an empty text and no
    // clips.
    static const std::regex clip("\"(audio/[^\"]+\\.wav)\"");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), clip); it != std::sregex_iterator();
         ++it) {
      const auto file = root_ / (*it)[1].str();
      std::filesystem::create_directories(file.parent_path());
      WriteWav(file);
    }
  }
  ~SceneClips() {
    std::error_code ec;
    // The overload with an error code is used because a destructor must not throw when the
    // directory cannot be removed.
    std::filesystem::remove_all(root_, ec);
  }
  [[nodiscard]] const std::filesystem::path& root() const noexcept { return root_; }

 private:
  std::filesystem::path root_;
};

struct Shape {
  int width, height;
};
// Width over height is about 1.33, 1.78, 2.22 and 0.56. A test goes through all four in one World,
// so the scene is loaded again for each shape.
constexpr Shape kShapes[] = {{1024, 768}, {1280, 720}, {2400, 1080}, {720, 1280}};

// Adding 0.5 rounds to the nearest frame at 60 frames a second: 40 seconds give 2400 frames.
int Frames(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }

std::string Name(const Shape& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

class SeaView : public ::testing::Test {
 protected:
  SeaView() : w(std::string(TAMAN_SOURCE_DIR "/assets")) {
    w.assets().AddRoot(clips_.root());
    std::string error;
    // ADD_FAILURE rather than an ASSERT, because GoogleTest's ASSERT macros return from the
    // function and cannot be used in a constructor.
    if (!w.scenes().LoadSceneList(&error)) ADD_FAILURE() << error;
  }
  void LoadAt(const Shape& s) {
    // The size is set before the load so that the scene's objects already meet this shape in their
    // first frame.
    w.screen().SetSize(s.width, s.height);
    ASSERT_TRUE(w.scenes().LoadNow("kumpul huruf")) << w.scenes().lastError();
    w.Step(kDt);
  }
  SceneObject& Obj(std::string_view name) {
    for (const auto& root : w.roots())
      if (root->name() == name && root->life().Alive()) return *root;
    throw std::runtime_error("no object " + std::string(name));
  }
  [[nodiscard]] float Left() { return seaview::Left(w); }
  [[nodiscard]] float Right() { return seaview::Right(w); }
  [[nodiscard]] float Top() {
    return Camera::Main(w).object().position().y + Camera::Main(w).halfHeight();
  }
  [[nodiscard]] float Bottom() {
    return Camera::Main(w).object().position().y - Camera::Main(w).halfHeight();
  }

  // Declared before the World so that the clips exist when it is built and are deleted only after
  // it is gone.
  SceneClips clips_;
  World w;
};

TEST_F(SeaView, SceneryWrapsOnlyWhereNobodySeesIt) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(Name(shape));
    LoadAt(shape);
    MiniGameKumpulHuruf& game = *w.FindObjectOfType<MiniGameKumpulHuruf>();
    // At 3 units a second the slowest prop, with its factor of 0.3, covers 0.9 × 40 = 36 units
    // during the run.
    game.propsSpeed = 3;
    std::vector<PropsMovement*> props;
    for (const auto& root : w.roots())
      if (auto* p = root->GetComponent<PropsMovement>()) props.push_back(p);
    // Without a minimum, an empty list would let the loops below pass without checking anything.
    ASSERT_GE(props.size(), 5u);
    std::vector<float> before;
    for (PropsMovement* p : props) before.push_back(p->object().position().x);
    int wraps = 0;
    // Long enough for every prop, the slowest at 0.3 of the drift, to go round once.
    for (int frame = 0; frame < Frames(40); ++frame) {
      w.Step(kDt);
      for (std::size_t i = 0; i < props.size(); ++i) {
        const float x = props[i]->object().position().x, hw = props[i]->halfWidth();
        // Props drift to the left, so an x greater than in the frame before can only be a wrap.
        // The old right edge must then have been past the left of the view, and the new left edge
        // must be past its right.
        if (x > before[i]) {
          ++wraps;
          EXPECT_LT(before[i] + hw, Left()) << props[i]->object().name() << " left in sight";
          EXPECT_GT(x - hw, Right()) << props[i]->object().name() << " came back in sight";
        }
        before[i] = x;
      }
    }
    EXPECT_GE(wraps, static_cast<int>(props.size()));
  }
}

TEST_F(SeaView, LettersAreSentFromOutOfSight) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(Name(shape));
    LoadAt(shape);
    SceneObject* letter = nullptr;
    // The search ends in the first frame that has a letter, before it can drift far from where it
    // was sent; 120 frames are the limit.
    for (int frame = 0; frame < Frames(2) && !letter; ++frame) {
      w.Step(kDt);
      SceneObject& answers = Obj("Answers");
      if (answers.childCount() > 0) letter = answers.child(0);
    }
    ASSERT_NE(letter, nullptr);
    // The bubble is 1.6 across.
    EXPECT_GT(letter->position().x - 0.8f, Right());
  }
}

TEST_F(SeaView, TheSeaAndTheSteeringAreaCoverTheView) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(Name(shape));
    LoadAt(shape);
    for (const char* name : {"Sea", "Steer"}) {
      SceneObject& o = Obj(name);
      // The x scale is used for both sides, which takes the object to be scaled evenly. The
      // tolerance in the checks below allows for rounding when an edge lies exactly on the view's.
      const Vector2 size = o.GetComponent<CoverView>()->size * o.lossyScale().x;
      const Vector3 c = o.position();
      EXPECT_LE(c.x - size.x / 2, Left() + 1e-3f) << name;
      EXPECT_GE(c.x + size.x / 2, Right() - 1e-3f) << name;
      EXPECT_LE(c.y - size.y / 2, Bottom() + 1e-3f) << name;
      EXPECT_GE(c.y + size.y / 2, Top() - 1e-3f) << name;
    }
  }
}

TEST_F(SeaView, TheButtonsAreOnScreenEvenUpright) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(Name(shape));
    LoadAt(shape);
    for (const char* name : {"SpeedButton", "ScriptSwitch"}) {
      const Vector3 p = Obj(name).position();
      // The whole button must fit, so a square 1.5 across around its centre is tested, not just
      // the centre.
      const float half = 0.75f;
      EXPECT_GE(p.x - half, Left()) << name;
      EXPECT_LE(p.x + half, Right()) << name;
      EXPECT_LE(p.y + half, Top()) << name;
      EXPECT_GE(p.y - half, Bottom()) << name;
    }
    // The word's row and its picture stay in view too.
    EXPECT_GE(Obj("WordPicture").position().x - 0.85f, Left());
  }
}

}  // namespace
}  // namespace taman::letterstest
