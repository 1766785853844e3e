// ParentGateLogic: the rules of the gate in front of the parents' corner, the shop's purchases
// and every outside link, kept apart from its screen so they can be checked frame by frame. A
// button is held for three seconds of scene time (letting go starts the count again), then a sum
// written in Malay words is answered digit by digit. A wrong answer draws a new sum; nothing
// else happens, so a child who wanders in loses nothing and learns no way through.
#pragma once

#include <string>
#include <string_view>

#include "platform/Random.hpp"

namespace taman::gate {

// Malay words for 0 to 20 ("tujuh", "dua belas"); empty outside that range.
[[nodiscard]] std::string_view NumberInWords(int n) noexcept;

struct Sum {
  int a = 0;
  int b = 0;
  [[nodiscard]] int answer() const noexcept { return a + b; }
  // "tujuh tambah lima"
  [[nodiscard]] std::string words() const;
  friend bool operator==(const Sum&, const Sum&) = default;
};

// Two numbers from 2 to 9 whose sum is 10 to 18, so every answer takes two digits; never the
// same pair as `previous` (in either order), so a new sum looks new.
[[nodiscard]] Sum DrawSum(Random& random, const Sum& previous = {});

class GateLogic {
 public:
  enum class Phase { Hold, Sum, Passed };
  enum class Entry { Incomplete, Right, Wrong };
  static constexpr double kHoldSeconds = 3.0;

  // Back to the start: the button waits to be held.
  void Reset() noexcept;
  // One frame of `dt` seconds with the button held or not. Letting go before the end empties
  // the ring; a full hold draws the first sum.
  void Advance(bool held, double dt, Random& random);
  // A digit button (0 to 9) during the sum. The answer is judged once it has as many digits as
  // the right one; a wrong answer draws a new sum and clears the digits.
  Entry PressDigit(int digit, Random& random);
  // Takes back the last digit typed.
  void EraseDigit() noexcept;

  [[nodiscard]] Phase phase() const noexcept { return phase_; }
  // How full the ring is, 0 to 1.
  [[nodiscard]] double holdProgress() const noexcept;
  [[nodiscard]] const Sum& sum() const noexcept { return sum_; }
  [[nodiscard]] const std::string& digits() const noexcept { return digits_; }
  // Wrong answers since the last Reset (for the log; nothing is taken away for them).
  [[nodiscard]] int wrongAnswers() const noexcept { return wrong_; }

 private:
  Phase phase_ = Phase::Hold;
  double held_ = 0;
  Sum sum_;
  std::string digits_;
  int wrong_ = 0;
};

}  // namespace taman::gate
