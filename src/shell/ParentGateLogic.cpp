/*
 * Keeps the gate's state machine: Hold moves to Sum after an unbroken hold, and Sum to Passed on a
 * right answer. Only Reset leads back to Hold. Time and randomness come in as arguments, so the
 * caller drives every step.
 */
#include "shell/ParentGateLogic.hpp"

#include <algorithm>
#include <array>

namespace taman::gate {

std::string_view NumberInWords(int n) noexcept {
  static constexpr std::array<std::string_view, 21> kWords = {
      "sifar",       "satu",           "dua",         "tiga",       "empat",      "lima",
      "enam",        "tujuh",          "lapan",       "sembilan",   "sepuluh",    "sebelas",
      "dua belas",   "tiga belas",     "empat belas", "lima belas", "enam belas", "tujuh belas",
      "lapan belas", "sembilan belas", "dua puluh"};
  if (n < 0 || n >= static_cast<int>(kWords.size())) return {};
  return kWords[static_cast<std::size_t>(n)];
}

std::string Sum::words() const {
  return std::string(NumberInWords(a)) + " tambah " + std::string(NumberInWords(b));
}

Sum DrawSum(Random& random, const Sum& previous) {
  for (;;) {
    Sum s;
    s.a = random.Range(2, 10);
    // The lower bound keeps the total at 10 or more: with a = 3, b is drawn from 7 to 9; with a =
    // 9, from 2 to 9.
    s.b = random.Range(std::max(2, 10 - s.a), 10);
    const bool same =
        (s.a == previous.a && s.b == previous.b) || (s.a == previous.b && s.b == previous.a);
    // The default previous of 0 and 0 matches no draw, so a first sum is accepted at once. Each a
    // allows at least two values of b, so a repeat can always be replaced.
    if (!same) return s;
  }
}

void GateLogic::Reset() noexcept {
  phase_ = Phase::Hold;
  held_ = 0;
  sum_ = {};
  digits_.clear();
  wrong_ = 0;
}

void GateLogic::Advance(bool held, double dt, Random& random) {
  if (phase_ != Phase::Hold) return;
  if (!held) {
    held_ = 0;
    return;
  }
  held_ += dt;
  // A microsecond of slack: 180 frames of 1/60 s make three seconds.
  if (held_ + 1e-6 >= kHoldSeconds) {
    phase_ = Phase::Sum;
    sum_ = DrawSum(random);
    digits_.clear();
  }
}

GateLogic::Entry GateLogic::PressDigit(int digit, Random& random) {
  if (phase_ != Phase::Sum || digit < 0 || digit > 9) return Entry::Incomplete;
  digits_.push_back(static_cast<char>('0' + digit));
  // For 7 + 5 the text is "12": a first digit is never judged alone, even a wrong one, and "21"
  // fails because order counts.
  const std::string want = std::to_string(sum_.answer());
  if (digits_.size() < want.size()) return Entry::Incomplete;
  if (digits_ == want) {
    phase_ = Phase::Passed;
    return Entry::Right;
  }
  ++wrong_;
  sum_ = DrawSum(random, sum_);
  digits_.clear();
  return Entry::Wrong;
}

void GateLogic::EraseDigit() noexcept {
  if (!digits_.empty()) digits_.pop_back();
}

double GateLogic::holdProgress() const noexcept {
  // The ring stays full after the hold, although held_ is no longer advanced.
  if (phase_ != Phase::Hold) return 1;
  return std::clamp(held_ / kHoldSeconds, 0.0, 1.0);
}

}  // namespace taman::gate
