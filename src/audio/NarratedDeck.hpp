// NarratedDeck: the flash card on show, as the clip player narrates it. The flash-card deck
// controller derives from this, so PlayAudio reads the current card's clips without depending
// on the deck's own types. The deck created last is the one narrated.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class NarratedDeck : public Component {
 public:
  // The clips of one card. `firstWord` is false when the card has no words, and then the three
  // word entries are empty.
  struct CardClips {
    const std::vector<AudioClipRef>& names;  // the name, one clip per narration voice
    const AudioClipRef& pop;
    bool firstWord;
    const std::vector<AudioClipRef>& syllables;
    const AudioClipRef& word;
    const AudioClipRef& wordArab;
  };

  [[nodiscard]] static Ref<NarratedDeck> Current() { return current_; }

  [[nodiscard]] virtual int currentCard() const = 0;
  [[nodiscard]] virtual std::size_t cardCount() const = 0;
  // Card `index` (0 <= index < cardCount()).
  [[nodiscard]] virtual CardClips ClipsOf(std::size_t index) const = 0;

 protected:
  // Makes this the deck narrated from now on.
  void Publish() { current_ = Ref<NarratedDeck>(this); }

 private:
  static inline Ref<NarratedDeck> current_;
};

}  // namespace taman
