#include "platform/audio/ClipCache.hpp"

#include "platform/audio/AudioClip.hpp"

namespace taman {

ClipCache& ClipCache::Shared() {
  // Never destroyed: clips held by statics may be freed after it would be.
  static ClipCache* shared = new ClipCache();
  return *shared;
}

std::shared_ptr<const ClipSamples> ClipCache::Get(const void* key, const Decoder& decode) {
  std::lock_guard lock(mutex_);
  std::shared_ptr<const ClipSamples> samples;
  if (auto it = index_.find(key); it != index_.end()) {
    order_.splice(order_.begin(), order_, it->second);
    samples = it->second->samples;
  } else {
    samples = decode();
    if (!samples) return nullptr;
    order_.push_front({key, samples, samples->bytes()});
    index_[key] = order_.begin();
    bytes_ += samples->bytes();
  }
  // Also on a hit: what stood over the limit while it played goes once it has ended. `samples`
  // is held here, so the entry asked for is never the one trimmed.
  TrimLocked();
  return samples;
}

void ClipCache::Forget(const void* key) {
  std::lock_guard lock(mutex_);
  auto it = index_.find(key);
  if (it == index_.end()) return;
  bytes_ -= it->second->bytes;
  order_.erase(it->second);
  index_.erase(it);
}

bool ClipCache::Holds(const void* key) const {
  std::lock_guard lock(mutex_);
  return index_.count(key) != 0;
}

void ClipCache::SetLimit(std::size_t limitBytes) {
  std::lock_guard lock(mutex_);
  limit_ = limitBytes;
  TrimLocked();
}

std::size_t ClipCache::limit() const {
  std::lock_guard lock(mutex_);
  return limit_;
}

std::size_t ClipCache::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

std::size_t ClipCache::size() const {
  std::lock_guard lock(mutex_);
  return order_.size();
}

void ClipCache::TrimLocked() {
  for (auto it = order_.end(); bytes_ > limit_ && it != order_.begin();) {
    --it;
    // Held by someone else: it may be playing.
    if (it->samples.use_count() > 1) continue;
    bytes_ -= it->bytes;
    index_.erase(it->key);
    it = order_.erase(it);
  }
}

}  // namespace taman
