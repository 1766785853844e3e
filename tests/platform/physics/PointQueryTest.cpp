/*
 * Checks which 2D collider a world point falls in, once the owning object's position, rotation and
 * scale and the collider's own offset and size have been applied. Each test builds its own World,
 * places objects with the kit's helpers and compares what OverlapPoint and OverlapPointAll return
 * with the collider's address. The table cases cover the geometry of single shapes; the tests
 * after them cover parents, colliders going away and coming back, the order of overlapping hits,
 * and moves made within a frame. The last one loads colliders from a scene file and checks the
 * fields and the defaults.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "PhysicsTestKit.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman::test {
namespace {

// One shape, its transform and one point to probe. A box reads both parts of sizeOrRadius, a
// circle only x, so circle rows leave y at 0.
struct PointCase {
  const char* name;
  bool circle;
  Vector2 sizeOrRadius;  // box size, or radius in x
  Vector2 offset;
  Vector3 position;
  // In degrees, counterclockwise: at 90 an offset of (1, 0) ends up at (0, 1).
  float rotationZ;
  Vector3 scale;
  Vector2 point;
  bool hit;
};

// Each shape is probed just inside and just outside an edge that a wrong offset, scale or
// rotation would move.
const PointCase kPointCases[] = {
    {"box inside", false, {1, 1}, {}, {0, 0, 0}, 0, {1, 1, 1}, {0.49f, 0.49f}, true},
    {"box outside", false, {1, 1}, {}, {0, 0, 0}, 0, {1, 1, 1}, {0.51f, 0}, false},
    {"box offset inside", false, {2, 1}, {1, 0}, {3, 0, 0}, 0, {1, 1, 1}, {3.1f, 0.4f}, true},
    {"box offset outside", false, {2, 1}, {1, 0}, {3, 0, 0}, 0, {1, 1, 1}, {2.9f, 0}, false},
    {"box scaled inside", false, {1, 1}, {}, {0, 0, 0}, 0, {2, 3, 1}, {0.9f, 1.4f}, true},
    {"box scaled outside x", false, {1, 1}, {}, {0, 0, 0}, 0, {2, 3, 1}, {1.1f, 0}, false},
    {"box scaled outside y", false, {1, 1}, {}, {0, 0, 0}, 0, {2, 3, 1}, {0, 1.6f}, false},
    {"box scaled offset", false, {1, 1}, {1, 0}, {0, 0, 0}, 0, {2, 1, 1}, {2.9f, 0}, true},
    {"box rotated reaches corner", false, {1, 1}, {}, {0, 0, 0}, 45, {1, 1, 1}, {0.65f, 0}, true},
    {"box rotated loses corner",
     false,
     {1, 1},
     {},
     {0, 0, 0},
     45,
     {1, 1, 1},
     {0.45f, 0.45f},
     false},
    {"box rotated offset turns", false, {1, 1}, {1, 0}, {0, 0, 0}, 90, {1, 1, 1}, {0, 1}, true},
    {"box rotated offset not unturned",
     false,
     {1, 1},
     {1, 0},
     {0, 0, 0},
     90,
     {1, 1, 1},
     {1, 0},
     false},
    {"box rotated uneven scale", false, {1, 1}, {}, {0, 0, 0}, 90, {4, 1, 1}, {0, 1.9f}, true},
    {"box rotated uneven scale across", false, {1, 1}, {}, {0, 0, 0}, 90, {4, 1, 1}, {1, 0}, false},
    {"box mirrored offset", false, {1, 1}, {1, 0}, {0, 0, 0}, 0, {-1, 1, 1}, {-1, 0}, true},
    {"circle inside", true, {0.5f, 0}, {}, {2, 2, 0}, 0, {1, 1, 1}, {2.45f, 2}, true},
    {"circle outside diagonal",
     true,
     {0.5f, 0},
     {},
     {2, 2, 0},
     0,
     {1, 1, 1},
     {2.36f, 2.36f},
     false},
    {"circle takes larger scale", true, {0.5f, 0}, {}, {0, 0, 0}, 0, {1, 3, 1}, {1.4f, 0}, true},
    {"circle larger scale limit", true, {0.5f, 0}, {}, {0, 0, 0}, 0, {1, 3, 1}, {1.6f, 0}, false},
    {"circle offset rotated", true, {0.25f, 0}, {0, 1}, {5, 0, 0}, 90, {1, 1, 1}, {4.1f, 0}, true},
    {"circle offset rotated away",
     true,
     {0.25f, 0},
     {0, 1},
     {5, 0, 0},
     90,
     {1, 1, 1},
     {5, 1},
     false},
};

class PointQuery : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointQuery, FindsShapeWhereTransformPutsIt) {
  const PointCase& pc = GetParam();
  World w;
  SceneObject& o = MakeObject(w, "shape", pc.position, "Shape");
  o.SetLocalEulerAngles({0, 0, pc.rotationZ});
  o.SetLocalScale(pc.scale);
  // The two branches yield different pointer types, so one is cast to the base for the conditional
  // to have a common type.
  Collider2D* c = pc.circle
                      ? static_cast<Collider2D*>(&AddCircle(o, pc.sizeOrRadius.x, false, pc.offset))
                      : &AddBox(o, pc.sizeOrRadius, false, pc.offset);
  w.Step(1.0f / 60);
  Collider2D* found = w.physics().OverlapPoint(pc.point);
  EXPECT_EQ(found, pc.hit ? c : nullptr);
  if (found) {
    EXPECT_EQ(found->object().tag(), "Shape");
  }
  // The object is the only one with a collider, so the list holds one entry on a hit and is empty
  // on a miss.
  EXPECT_EQ(w.physics().OverlapPointAll(pc.point).size(), pc.hit ? 1u : 0u);
}

// GoogleTest takes only letters, digits and underscores in these names and needs them unique, so
// two case names must not differ in punctuation or spaces alone.
INSTANTIATE_TEST_SUITE_P(Shapes, PointQuery, ::testing::ValuesIn(kPointCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // The cast to unsigned char matters because isalnum is undefined for
                           // negative values, which a plain char can hold.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(PointQueryHierarchy, ChildFollowsParentScaleAndRotation) {
  World w;
  SceneObject& parent = MakeObject(w, "parent", {10, 0, 0});
  parent.SetLocalScale({2, 2, 1});
  parent.SetLocalEulerAngles({0, 0, 90});
  SceneObject& child = w.CreateObject("child", &parent);
  // The parent's scale makes (1, 0) into (2, 0), its quarter turn makes that (0, 2), and its
  // position adds 10 to x.
  child.SetLocalPosition({1, 0, 0});   // lands at (10, 2)
  BoxCollider2D& box = AddBox(child);  // 2 x 2 in the world
  EXPECT_EQ(w.physics().OverlapPoint({10.9f, 2.9f}), &box);
  EXPECT_EQ(w.physics().OverlapPoint({11.1f, 2}), nullptr);
  // Where the child would be if the parent's rotation were ignored.
  EXPECT_EQ(w.physics().OverlapPoint({12, 0}), nullptr);
}

TEST(PointQueryLife, DisabledInactiveAndDestroyedAreAbsent) {
  World w;
  SceneObject& o = MakeObject(w, "item", {0, 0, 0});
  BoxCollider2D& box = AddBox(o);
  w.Step(1.0f / 60);
  ASSERT_EQ(w.physics().OverlapPoint({0, 0}), &box);

  box.SetEnabled(false);
  EXPECT_EQ(w.physics().OverlapPoint({0, 0}), nullptr);
  // A disabled collider leaves the count too, rather than just being passed over by queries.
  EXPECT_EQ(w.physics().colliderCount(), 0u);
  box.SetEnabled(true);
  EXPECT_EQ(w.physics().OverlapPoint({0, 0}), &box);

  o.SetActive(false);
  EXPECT_EQ(w.physics().OverlapPoint({0, 0}), nullptr);
  o.SetActive(true);
  EXPECT_EQ(w.physics().OverlapPoint({0, 0}), &box);

  SceneObject& holder = MakeObject(w, "holder", {});
  SceneObject& inner = w.CreateObject("inner", &holder);
  // The offset puts this box at x from 4.5 to 5.5, clear of the first box at the origin, so each
  // probe can meet only one of them.
  BoxCollider2D& innerBox = AddBox(inner, {1, 1}, false, {5, 0});
  holder.SetActive(false);  // a parent switched off hides its children's colliders
  EXPECT_EQ(w.physics().OverlapPoint({5, 0}), nullptr);
  holder.SetActive(true);
  EXPECT_EQ(w.physics().OverlapPoint({5, 0}), &innerBox);

  w.Destroy(o);  // marked: absent at once, gone at the end of the frame
  EXPECT_EQ(w.physics().OverlapPoint({0, 0}), nullptr);
  w.Step(1.0f / 60);
  // Only innerBox is left.
  EXPECT_EQ(w.physics().colliderCount(), 1u);
}

// Box a spans x from -0.5 to 0.5 and box b from -0.3 to 0.7, so 0.1 lies in both and -0.4 in a
// alone. At equal z the collider enabled last comes first, which at the start is b's, added
// second.
TEST(PointQueryOrder, NearestThenMostRecentlyEnabled) {
  World w;
  SceneObject& a = MakeObject(w, "a", {0, 0, 0});
  SceneObject& b = MakeObject(w, "b", {0.2f, 0, 0});
  BoxCollider2D& boxA = AddBox(a);
  BoxCollider2D& boxB = AddBox(b);
  EXPECT_EQ(w.physics().OverlapPoint({0.1f, 0}), &boxB);
  EXPECT_EQ(w.physics().OverlapPointAll({0.1f, 0}), (std::vector<Collider2D*>{&boxB, &boxA}));

  boxA.SetEnabled(false);
  boxA.SetEnabled(true);  // now the most recently enabled
  EXPECT_EQ(w.physics().OverlapPoint({0.1f, 0}), &boxA);

  // The smaller z counts as nearer. boxA is still the last one enabled, so this shows that depth
  // is compared before recency.
  b.SetLocalPosition({0.2f, 0, -1});  // nearer the camera wins over recency
  EXPECT_EQ(w.physics().OverlapPoint({0.1f, 0}), &boxB);
  EXPECT_EQ(w.physics().OverlapPointAll({0.1f, 0}), (std::vector<Collider2D*>{&boxB, &boxA}));
  // Only where both lie.
  EXPECT_EQ(w.physics().OverlapPointAll({-0.4f, 0}), (std::vector<Collider2D*>{&boxA}));
}

// A drag moves an item in Update and asks what lies under the pointer in the same Update.
class DragProbe : public Component {
 public:
  // Has to be set before the first step, as Update uses it straight away.
  Ref<SceneObject> dragged;
  Vector2 to;
  Collider2D* seen = nullptr;
  // Keeps the probe to its first Update, so later frames neither move the item again nor overwrite
  // what was seen.
  bool queried = false;
  void Update() override {
    if (queried) return;
    dragged->SetPosition({to.x, to.y, 0});
    // Asked right after the move, before the step has ended, so a collider position cached from
    // before the move would miss here.
    seen = world().physics().OverlapPoint(to);
    queried = true;
  }
};

TEST(PointQuerySync, SeesObjectsMovedEarlierInTheFrame) {
  World w;
  SceneObject& item = MakeObject(w, "item", {0, 0, 0});
  BoxCollider2D& box = AddBox(item);
  auto& probe = MakeObject(w, "probe", {}).AddComponent<DragProbe>();
  probe.dragged = Ref<SceneObject>(item);
  probe.to = {7, -3};
  w.Step(1.0f / 60);
  ASSERT_TRUE(probe.queried);
  EXPECT_EQ(probe.seen, &box);
  // The item's old place must be empty as well, not just its new one filled.
  EXPECT_EQ(w.physics().OverlapPoint({0, 0}), nullptr);

  // Size and scale changes are seen without a step too.
  box.size = {4, 1};
  // Centred on x = 7 with a half width of 2, the box now ends at 9.
  EXPECT_EQ(w.physics().OverlapPoint({8.9f, -3}), &box);
  // Half the width brings the right edge back to 8, so 8.9 falls outside and 7.9 stays in.
  item.SetLocalScale({0.5f, 1, 1});
  EXPECT_EQ(w.physics().OverlapPoint({8.9f, -3}), nullptr);
  EXPECT_EQ(w.physics().OverlapPoint({7.9f, -3}), &box);
}

TEST(ColliderFields, SceneFileConfiguresColliders) {
  // The process id in the name keeps test processes running at the same time from writing over
  // each other's file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("physics_fields_" + std::to_string(::getpid()) + ".json");
  {
    // The stream lives in its own block so that it is flushed and closed before LoadFile reads the
    // file.
    std::ofstream out(file);
    out << R"({"objects": [
      {"name": "Box", "tag": "MatchingItem", "position": [1, 0, 0], "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "offset": [0.5, 0], "size": [2, 3]}]},
      {"name": "Ball", "position": [-4, 0, 0], "components": [
        {"type": "CircleCollider2D", "radius": 1.5, "offset": [0, 1]}]},
      {"name": "Plain", "position": [20, 0, 0], "components": [{"type": "BoxCollider2D"},
        {"type": "CircleCollider2D"}]}
    ]})";
  }
  World w;
  ASSERT_TRUE(w.scenes().LoadFile(file, "fields")) << w.scenes().lastError();
  std::filesystem::remove(file);

  auto* box = w.Find("Box")->GetComponent<BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->offset, (Vector2{0.5f, 0}));
  EXPECT_EQ(box->size, (Vector2{2, 3}));
  // The centre is at 1 + 0.5 = 1.5 and the halves are 1 and 1.5, so the corner is (2.5, 1.5) and
  // the probe lies just within it. The box is a trigger, and point queries find triggers too.
  Collider2D* hit = w.physics().OverlapPoint({2.4f, 1.4f});
  ASSERT_EQ(hit, box);
  EXPECT_EQ(hit->object().tag(), "MatchingItem");

  auto* ball = w.Find("Ball")->GetComponent<CircleCollider2D>();
  ASSERT_NE(ball, nullptr);
  EXPECT_FALSE(ball->isTrigger);
  EXPECT_FLOAT_EQ(ball->radius, 1.5f);
  // The offset lifts the centre to y = 1, so the top is at 2.5; without the offset it would be 1.5
  // and the probe would miss.
  EXPECT_EQ(w.physics().OverlapPoint({-4, 2.4f}), ball);

  // Its components give nothing but their type, so the values below are the defaults that scene
  // files may rely on when they leave a field out.
  SceneObject* plain = w.Find("Plain");
  auto* plainBox = plain->GetComponent<BoxCollider2D>();
  auto* plainCircle = plain->GetComponent<CircleCollider2D>();
  EXPECT_EQ(plainBox->size, (Vector2{1, 1}));
  EXPECT_FLOAT_EQ(plainCircle->radius, 0.5f);
  EXPECT_FALSE(plainBox->isTrigger);
}

}  // namespace
}  // namespace taman::test
