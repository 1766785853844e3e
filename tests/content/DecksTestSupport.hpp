// What the deck tests share: the shipped decks, the narrators, and the message of a refusal.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "decks/Decks.hpp"

namespace taman::testing {

using decks::Card;
using decks::DeckEntry;
using decks::DeckError;
using decks::DeckKind;
using decks::Json;
using decks::Table;

inline const std::filesystem::path kRoot = TAMAN_SOURCE_DIR;
inline const std::filesystem::path kAssets = kRoot / "assets";
inline const std::vector<std::string> kVoices = {"Tamsa", "Dorvi", "Vessa"};

inline const std::vector<DeckEntry>& Shipped() {
  static const std::vector<DeckEntry> decks = decks::ShippedDecks(kAssets);
  return decks;
}

inline const DeckEntry& Entry(DeckKind kind) {
  for (const DeckEntry& s : Shipped()) {
    if (s.kind == kind) return s;
  }
  throw std::logic_error("no deck of that kind");
}

// The message of the DeckError that `f` throws, or "" when it throws none.
template <typename F>
std::string Refusal(F&& f) {
  try {
    f();
  } catch (const DeckError& e) {
    return e.what();
  }
  return "";
}

}  // namespace taman::testing
