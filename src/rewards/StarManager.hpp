// StarManager: the star wallet of a scene. It loads the total from the preference store on its
// first frame, shows it on a label every frame, and writes it back with an explicit save after
// every change, so a star once added survives the app being killed. Games and the unlockable
// items reach it through Instance(), the most recently created one.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class Text;

class StarManager : public Component {
 public:
  static void Describe(TypeBuilder<StarManager>& t);

  int totalStar = 0;   // stars in the wallet; spending keeps it at 0 or more
  Ref<Text> textStar;  // shows totalStar; optional

  [[nodiscard]] static Ref<StarManager> Instance() { return instance; }

  void Awake() override;
  void Start() override;
  void Update() override;

  // Adds `num` (not checked: a negative one takes stars away) and saves.
  void IncreaseStar(int num);
  // Takes `num` away, never below 0, and saves.
  void DecreaseStar(int num);
  // Stores totalStar and saves the store.
  void SaveStar();
  // Stores `num` and saves the store; totalStar and the label keep their value.
  void SaveStar(int num);

 private:
  void LoadIfNotStarted();

  static inline Ref<StarManager> instance;
};

}  // namespace taman
