// ClipCache: the decoded samples of file clips, bounded in bytes. Whenever it stands over its
// limit after a use, the least recently used entries go first; an entry whose samples are held
// elsewhere (a voice playing it) is never evicted, so while long clips play the cache may stand
// over its limit until the first use after they end. Thread-safe.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace taman {

class ClipSamples;

class ClipCache {
 public:
  // 8 MB: about three minutes of 22 kHz mono narration (some 200 clips), far more than a scene
  // plays in a while; a clip dropped is read again in a fraction of a millisecond.
  static constexpr std::size_t kDefaultLimit = std::size_t{8} << 20;

  explicit ClipCache(std::size_t limitBytes = kDefaultLimit) : limit_(limitBytes) {}
  ClipCache(const ClipCache&) = delete;
  ClipCache& operator=(const ClipCache&) = delete;

  // The one that file clips use.
  static ClipCache& Shared();

  using Decoder = std::function<std::shared_ptr<const ClipSamples>()>;
  // The samples kept under `key`, made by `decode` when there are none (not kept when it gives
  // null). The entry becomes the most recently used, and the cache is trimmed to its limit.
  std::shared_ptr<const ClipSamples> Get(const void* key, const Decoder& decode);
  // Drops the entry of `key` (its clip is gone).
  void Forget(const void* key);
  [[nodiscard]] bool Holds(const void* key) const;

  void SetLimit(std::size_t limitBytes);
  [[nodiscard]] std::size_t limit() const;
  // Bytes of samples held now, and the number of clips they belong to.
  [[nodiscard]] std::size_t bytes() const;
  [[nodiscard]] std::size_t size() const;

 private:
  struct Entry {
    const void* key;
    std::shared_ptr<const ClipSamples> samples;
    std::size_t bytes;
  };
  void TrimLocked();

  mutable std::mutex mutex_;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<const void*, std::list<Entry>::iterator> index_;
  std::size_t bytes_ = 0;
  std::size_t limit_;
};

}  // namespace taman
