// Physics2D: the Box2D world mirrored from the scene's 2D colliders. The scene stays in charge of
// where things are: every mirrored collider is a dynamic body without gravity whose transform is
// copied from its object each frame, with sensor fixtures, so Box2D only finds overlaps. It
// answers point queries and reports trigger contacts (OnTriggerEnter2D) after its step.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Math.hpp"

namespace taman {

class World;
class Collider2D;

class Physics2D {
 public:
  explicit Physics2D(World& world);
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;
  ~Physics2D();

  // Frame step 3: sync collider transforms into Box2D, step it, then deliver the trigger
  // contacts that began, in the order the colliders were enabled (lower first, then by the
  // partner). Each side's active components get OnTriggerEnter2D with the other's collider.
  // A pair is skipped when, at its turn, either collider is no longer enabled on a live,
  // active object (an earlier handler switched it off or destroyed it).
  void Step(float dt);

  // The first enabled collider containing `worldPoint`, or null. "First" is the one nearest the
  // camera (smallest world z of the shape's centre); among equals, the most recently enabled.
  // Transforms are synced before the query, so objects moved earlier in the frame are found
  // where they are now. Triggers are included; objects marked for destruction are not.
  [[nodiscard]] Collider2D* OverlapPoint(Vector2 worldPoint);
  // Every such collider, in the same order.
  [[nodiscard]] std::vector<Collider2D*> OverlapPointAll(Vector2 worldPoint);

  // How many colliders are mirrored now (enabled on active objects).
  [[nodiscard]] std::size_t colliderCount() const noexcept;

 private:
  friend class Collider2D;
  // Called from Collider2D's OnEnable and OnDisable/OnDestroy; Remove is idempotent.
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);

  struct Impl;
  World& world_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace taman
