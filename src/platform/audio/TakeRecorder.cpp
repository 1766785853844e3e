/*
 * Gathers microphone samples in raw_ while input_ is open, then closes it and shapes them into
 * take_.
 */
#include "platform/audio/TakeRecorder.hpp"

namespace taman {

void TakeRecorder::Start(std::unique_ptr<AudioInput> input) {
  Discard();
  if (!input) return;
  // Outlives the input, since Keep() needs the rate after Stop() has closed it.
  rate_ = input->sampleRate();
  input_ = std::move(input);
}

// Measures the raw samples, so it falls back to 0 once Stop() has shaped them.
double TakeRecorder::recordedSeconds() const noexcept {
  return rate_ > 0 ? static_cast<double>(raw_.size()) / rate_ : 0.0;
}

bool TakeRecorder::Pump() {
  if (!input_) return false;
  input_->Read(raw_);
  const auto longest = static_cast<std::size_t>(kLongestTake * rate_);
  if (raw_.size() >= longest) {
    raw_.resize(longest);  // what came in past the limit was never meant to be heard
    Stop();
    return false;
  }
  return true;
}

void TakeRecorder::Stop() {
  if (!input_) return;
  // Fetches what arrived since the last Pump(), which is why the length is limited again below.
  input_->Read(raw_);
  input_.reset();
  const auto longest = static_cast<std::size_t>(kLongestTake * rate_);
  if (raw_.size() > longest) raw_.resize(longest);
  take_ = ShapeTake(raw_, rate_, shaping);
  raw_.clear();
  raw_.shrink_to_fit();
}

void TakeRecorder::Discard() {
  input_.reset();
  raw_.clear();
  take_.clear();
}

bool TakeRecorder::Keep(const std::filesystem::path& file, std::string* error) const {
  if (take_.empty()) {
    if (error) *error = "there is no take to keep";
    return false;
  }
  return WriteWav16(file, take_, rate_, error);
}

}  // namespace taman
