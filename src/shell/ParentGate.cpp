/*
 * Builds the gate's panel once in Awake, hidden, then shows and drives it on request. Ask stores
 * the callback, resets the logic and opens the overlay; Update feeds the hold button's state to
 * GateLogic each frame until the sum appears, and from there the digit keys call PressDigit.
 * ShowPhase redraws everything from the logic's state, so the logic must change first and the
 * drawing follow. A right answer hides the panel and runs the callback, while Close drops it.
 * GatedAction puts an event list behind the same request.
 */
#include "shell/ParentGate.hpp"

#include <cmath>
#include <numbers>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

void ParentGate::Describe(TypeBuilder<ParentGate>& t) {
  t.Field("clipTap", &ParentGate::clipTap);
  t.Field("clipRight", &ParentGate::clipRight);
  t.Field("clipTryAgain", &ParentGate::clipTryAgain);
  t.Field("picturePanel", &ParentGate::picturePanel);
  t.Field("pictureHold", &ParentGate::pictureHold);
  t.Field("pictureClose", &ParentGate::pictureClose);
  t.Field("pictureKey", &ParentGate::pictureKey);
  t.Field("pictureRingOff", &ParentGate::pictureRingOff);
  t.Field("pictureRingOn", &ParentGate::pictureRingOn);
  t.Operation("OpenScene", &ParentGate::OpenScene);
  t.Operation("Close", &ParentGate::Close);
  t.Operation("PressDigit", &ParentGate::PressDigit);
}
TAMAN_REGISTER_COMPONENT(ParentGate);

void GatedAction::Describe(TypeBuilder<GatedAction>& t) {
  t.Field("onPassed", &GatedAction::onPassed);
  t.Operation("Ask", &GatedAction::Ask);
}
TAMAN_REGISTER_COMPONENT(GatedAction);

void GatedAction::Ask() {
  // The answer comes many frames later, so the callback holds a Ref and checks it: if this
  // component has gone by then, onPassed is not invoked. With no gate in the scene the action is
  // logged and does not run.
  Ref<GatedAction> self(this);
  if (!ParentGate::Ask(world(), [self] {
        if (self) self->onPassed.Invoke();
      }))
    world().log().Write("GatedAction on " + object().name() + ": no parents' gate in the scene");
}

namespace {

constexpr Color kInk{0.243f, 0.153f, 0.137f, 1};   // #3E2723
constexpr Color kGreen{0.18f, 0.49f, 0.196f, 1};   // #2E7D32
constexpr Color kRingOff{0.84f, 0.80f, 0.78f, 1};  // #D7CCC8
constexpr Color kRingOn{0.40f, 0.73f, 0.42f, 1};   // #66BB6A
constexpr Color kKey{1.0f, 0.97f, 0.88f, 1};
constexpr int kRingDots = 12;

// Both anchors are the same point, so `position` is an offset from it and `size` is the real size
// rather than a margin.
RectTransform& Place(SceneObject& o, Vector2 position, Vector2 size,
                     Vector2 anchor = {0.5f, 0.5f}) {
  auto& rt = o.AddComponent<RectTransform>();
  rt.SetPlacement(anchor, anchor, position, size);
  return rt;
}

Text& Label(World& w, SceneObject& parent, std::string name, std::string text, int size,
            Vector2 position, Vector2 box, Color color = kInk) {
  SceneObject& o = w.CreateObject(std::move(name), &parent);
  Place(o, position, box);
  auto& t = o.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.alignment = TextAnchor::MiddleCenter;
  t.color = color;
  t.raycastTarget = false;
  t.shrinkToFit = true;
  return t;
}

Button& AddButton(SceneObject& o, std::function<void()> onClick) {
  auto& b = o.AddComponent<Button>();
  b.onClick.AddListener(std::move(onClick));
  return b;
}

}  // namespace

void ParentGate::Awake() { Build(); }

void ParentGate::Build() {
  World& w = world();
  SceneObject& root = object();
  // Components already on the object are reused. The sorting order of 100 is given only to a
  // Canvas added here; an existing one keeps its own.
  if (!root.GetComponent<RectTransform>()) root.AddComponent<RectTransform>();
  if (!root.GetComponent<Canvas>()) root.AddComponent<Canvas>().sortingOrder = 100;
  sound_ = root.GetComponent<SoundSource>() ? root.GetComponent<SoundSource>()
                                            : &root.AddComponent<SoundSource>();

  SceneObject& overlay = w.CreateObject("Gate", &root);
  overlay_ = overlay;
  {
    auto& rt = overlay.AddComponent<RectTransform>();
    // Anchors at opposite corners with zero offset and size stretch the overlay over the whole
    // root.
    rt.SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The shade takes every tap, so nothing behind the gate can be reached while it is open.
    auto& shade = overlay.AddComponent<Image>();
    shade.color = {0.1f, 0.08f, 0.06f, 0.72f};
  }
  SceneObject& card = w.CreateObject("Card", &overlay);
  Place(card, {0, 0}, {960, 640});
  auto& panel = card.AddComponent<Image>();
  panel.picture = picturePanel;
  // Each picture is optional: where one is missing, a flat colour keeps the part visible.
  if (!picturePanel) panel.color = {1, 0.96f, 0.84f, 1};

  Label(w, card, "Title", "Untuk ibu bapa", 52, {0, 250}, {700, 80}, kGreen);
  SceneObject& close = w.CreateObject("Close", &card);
  Place(close, {-395, 235}, {100, 100});
  auto& closeImage = close.AddComponent<Image>();
  closeImage.picture = pictureClose;
  if (!pictureClose) closeImage.color = {0.83f, 0.18f, 0.18f, 1};
  // The button callbacks below capture this Ref and test it before they touch the gate.
  Ref<ParentGate> self(this);
  AddButton(close, [self] {
    if (self) self->Close();
  });

  // Hold: the round button with its ring of dots.
  SceneObject& hold = w.CreateObject("Hold", &card);
  holdPanel_ = hold;
  Place(hold, {0, -30}, {900, 520});
  Label(w, hold, "Say", "Tekan dan tahan butang ini", 40, {0, 170}, {860, 64});
  SceneObject& button = w.CreateObject("HoldButton", &hold);
  holdButton_ = button;
  Place(button, {0, -40}, {220, 220});
  auto& holdImage = button.AddComponent<Image>();
  holdImage.picture = pictureHold;
  if (!pictureHold) holdImage.color = kGreen;
  // No click listener here: Update polls this button's pressed() state, because a hold is measured
  // over frames.
  button.AddComponent<Button>();
  // ShowPhase lights dots by index, so ring_ must hold exactly these dots in the order they are
  // made.
  ring_.clear();
  for (int i = 0; i < kRingDots; ++i) {
    // Clockwise from the top, as a clock's hand fills it.
    const double a = std::numbers::pi / 2 - 2 * std::numbers::pi * i / kRingDots;
    SceneObject& dot = w.CreateObject("Dot" + std::to_string(i), &hold);
    // The circle has radius 165 around the hold button's centre at (0, -40). Dot 0 lands at (0,
    // 125), and dot 3, a quarter turn on, at (165, -40).
    Place(dot, {static_cast<float>(165 * std::cos(a)), static_cast<float>(-40 + 165 * std::sin(a))},
          {52, 52});
    auto& img = dot.AddComponent<Image>();
    img.picture = pictureRingOff;
    img.color = pictureRingOff ? Color::White() : kRingOff;
    img.raycastTarget = false;
    ring_.push_back(Ref<Image>(img));
  }

  // The sum and its keypad.
  SceneObject& sum = w.CreateObject("Sum", &card);
  sumPanel_ = sum;
  Place(sum, {0, -30}, {900, 520});
  question_ = Label(w, sum, "Question", "", 46, {0, 190}, {860, 70});
  entry_ = Label(w, sum, "Entry", "", 60, {0, 110}, {300, 80}, kGreen);
  for (int d = 0; d <= 9; ++d) {
    // Adding 9 modulo 10 moves 0 behind 9. Digit 1 gives 0, so column 0, row 0, at (-300, -10);
    // digit 7 gives 6, so column 1, row 1, at (-150, -150); digit 0 gives 9, the last key of the
    // second row.
    const int col = (d + 9) % 10 % 5;  // 1 2 3 4 5 / 6 7 8 9 0
    const int row = (d + 9) % 10 / 5;
    SceneObject& key = w.CreateObject("Digit" + std::to_string(d), &sum);
    Place(key,
          {-300.0f + 150.0f * static_cast<float>(col), -10.0f - 140.0f * static_cast<float>(row)},
          {128, 120});
    auto& img = key.AddComponent<Image>();
    img.picture = pictureKey;
    if (!pictureKey) img.color = kKey;
    AddButton(key, [self, d] {
      if (self) self->PressDigit(d);
    });
    Label(w, key, "Label", std::to_string(d), 64, {0, 4}, {128, 120},
          pictureKey ? Color::White() : kInk);
  }
  // Only the overlay is switched off, and only after the whole tree under it exists; Ask switches
  // it on again.
  overlay.SetActive(false);
}

// Every request starts from the hold, even if the gate was already open at its sum. Clearing
// wasHeld_ lets the first press of the new hold sound its tap.
void ParentGate::Ask(std::function<void()> onPassed) {
  onPassed_ = std::move(onPassed);
  logic_.Reset();
  wasHeld_ = false;
  open_ = true;
  if (overlay_) overlay_->SetActive(true);
  ShowPhase();
  world().log().Write("ParentGate: open");
}

// True means only that the gate was opened, not that it was passed; the callback may still be
// dropped by Close or replaced by another request.
bool ParentGate::Ask(World& world, std::function<void()> onPassed) {
  ParentGate* gate = world.FindObjectOfType<ParentGate>(true);
  if (!gate) return false;
  gate->Ask(std::move(onPassed));
  return true;
}

void ParentGate::OpenScene(std::string name) {
  World& w = world();
  // The name is copied into the callback because it is used only after the gate is passed.
  Ask([&w, name] { w.scenes().LoadScene(name); });
}

void ParentGate::Close() {
  // A gate that is not open ignores the call, so there is no stray tap sound or log line.
  if (!open_) return;
  open_ = false;
  onPassed_ = nullptr;
  if (overlay_) overlay_->SetActive(false);
  Play(clipTap);
  world().log().Write("ParentGate: closed");
}

void ParentGate::PressDigit(int d) {
  if (!open_) return;
  Play(clipTap);
  // The logic judges the digit and, on a wrong answer, has already drawn the next sum when it
  // returns; the log line therefore names the new sum, and ShowPhase below displays it with an
  // empty entry.
  switch (logic_.PressDigit(d, world().random())) {
    case gate::GateLogic::Entry::Incomplete:
      break;
    case gate::GateLogic::Entry::Wrong:
      Play(clipTryAgain);
      world().log().Write("ParentGate: new sum " + logic_.sum().words());
      break;
    case gate::GateLogic::Entry::Right: {
      Play(clipRight);
      world().log().Write("ParentGate: passed");
      open_ = false;
      if (overlay_) overlay_->SetActive(false);
      // Taken out first: what runs may ask the gate again.
      std::function<void()> run = std::move(onPassed_);
      onPassed_ = nullptr;
      if (run) run();
      // Skips ShowPhase: the panel is hidden, or the callback has asked again and Ask has drawn
      // the new state itself.
      return;
    }
  }
  ShowPhase();
}

void ParentGate::Update() {
  // Once the sum is showing, nothing depends on time, and redrawing is left to PressDigit.
  if (!open_ || logic_.phase() != gate::GateLogic::Phase::Hold) return;
  Button* button = holdButton_ ? holdButton_->GetComponent<Button>() : nullptr;
  const bool held = button && button->pressed();
  // Sounds on the first frame of a press only, not on every frame it lasts.
  if (held && !wasHeld_) Play(clipTap);
  wasHeld_ = held;
  logic_.Advance(held, world().time().deltaTime, world().random());
  // Reached once per opening, in the frame that completes the hold, since the next Update returns
  // at its first line.
  if (logic_.phase() == gate::GateLogic::Phase::Sum)
    world().log().Write("ParentGate: sum " + logic_.sum().words());
  ShowPhase();
}

void ParentGate::ShowPhase() {
  const bool holding = logic_.phase() == gate::GateLogic::Phase::Hold;
  if (holdPanel_) holdPanel_->SetActive(holding);
  if (sumPanel_) sumPanel_->SetActive(!holding);
  // Twelve dots over three seconds make one dot per 0.25 s: at 1.5 s the progress is 0.5 and six
  // dots are lit. The small addition keeps rounding just below a whole number from delaying a dot.
  const int lit = static_cast<int>(std::floor(logic_.holdProgress() * kRingDots + 1e-6));
  for (int i = 0; i < static_cast<int>(ring_.size()); ++i) {
    Image* dot = ring_[static_cast<std::size_t>(i)].get();
    if (!dot) continue;
    // Pictures are swapped only if both exist; with one missing, the dots are told apart by colour
    // instead.
    if (pictureRingOn && pictureRingOff)
      dot->SetPicture(i < lit ? pictureRingOn : pictureRingOff);
    else
      dot->color = i < lit ? kRingOn : kRingOff;
  }
  if (question_) question_->SetText(logic_.sum().words() + " = ?");
  if (entry_) {
    // Pads to the two digits an answer has and spaces them out: nothing typed shows "_ _", and a
    // typed 1 shows "1 _".
    std::string shown = logic_.digits();
    while (shown.size() < 2) shown += "_";
    std::string spaced;
    for (char c : shown) spaced += spaced.empty() ? std::string(1, c) : std::string(" ") + c;
    entry_->SetText(spaced);
  }
}

void ParentGate::Play(const AudioClipRef& clip) {
  if (!clip || !sound_) return;
  // The volume is read from the preferences at each play, so a changed setting applies from the
  // next clip.
  sound_->PlayOneShot(clip, Get(world().prefs(), kSfxVolume));
}

}  // namespace taman
