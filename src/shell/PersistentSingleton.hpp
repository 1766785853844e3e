// PersistentSingleton<T>: a component base that keeps one instance of T for the whole process.
// The first T created registers itself and survives scene loads; a later copy (say, the same
// service placed in another scene) destroys its whole object when it is created.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {

template <class T>
class PersistentSingleton : public Component {
 public:
  // The registered instance; a destroyed one tests false. Never unregistered.
  static inline Ref<T> _instance;

  // The one T: the registered one, else any T already in the world, else a new one on a new
  // object (which registers itself and survives scene loads).
  static T& Instance(World& world) {
    if (_instance) return *_instance;
    if (T* found = FindInScene(world)) {
      // Registered without being marked to survive; its own creation hook then does nothing.
      _instance = Ref<T>(found);
      return *found;
    }
    SceneObject& holder = world.CreateObject("New Game Object");
    T& made = holder.AddComponent<T>();
    _instance = Ref<T>(&made);
    return made;
  }

  // The creation hook. A derived class that needs Awake of its own calls this first.
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!_instance) {
      _instance = Ref<T>(self);
      world().DontDestroyOnLoad(object());
    } else if (_instance.get() != self) {
      world().Destroy(object());
    }
  }

 private:
  // Any T in the scene graph, inactive objects included. The graph, not the frame loop's list,
  // so a T still waiting for its Awake during a scene load is found too.
  static T* FindInScene(World& world) {
    std::vector<SceneObject*> stack;
    for (const auto& root : world.roots()) stack.push_back(root.get());
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (o->destroyed() || !o->life().Alive()) continue;
      if (T* t = o->GetComponent<T>()) return t;
      for (std::size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
    }
    return nullptr;
  }
};

}  // namespace taman
