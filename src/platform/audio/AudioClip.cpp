#include "platform/audio/AudioClip.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "platform/Assets.hpp"
#include "platform/FieldCodecs.hpp"
#include "platform/audio/ClipCache.hpp"

namespace taman {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
// Well above any real recording; keeps rate arithmetic inside int.
constexpr std::uint32_t kMaxSampleRate = 768000;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t U16(const std::uint8_t* p) noexcept {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) noexcept {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Chunk ids of broken files can be any bytes; keep messages printable.
std::string ChunkName(const std::uint8_t* id) {
  std::string s = "'";
  for (int i = 0; i < 4; ++i) s += (id[i] >= 0x20 && id[i] < 0x7F) ? static_cast<char>(id[i]) : '?';
  return s + "'";
}

struct WavFormat {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
};

// Reads `n` bytes at `pos` of the image into `out`; false on a read error.
using ReadAt = std::function<bool(std::size_t pos, std::size_t n, std::uint8_t* out)>;

struct WavLayout {
  WavFormat fmt;
  std::size_t dataOffset = 0;
  std::size_t frames = 0;
  [[nodiscard]] std::size_t frameBytes() const noexcept {
    return static_cast<std::size_t>(fmt.bits / 8) * fmt.channels;
  }
};

// Walks a WAV image's chunks without touching its samples: the whole file for an image in
// memory, only the chunk headers and the format for a file.
class WavHeader {
 public:
  WavHeader(std::size_t size, ReadAt read, std::string_view source, std::string* error)
      : size_(size), read_(std::move(read)), source_(source), error_(error) {}

  std::optional<WavLayout> Read() {
    std::uint8_t head[12];
    if (size_ < 12 || !Get(0, 12, head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
      if (!readError_) Fail("not a WAV file (no RIFF/WAVE header)");
      return std::nullopt;
    }
    if (!ScanChunks() || !Require() || !CheckFormat()) return std::nullopt;
    WavLayout layout;
    layout.fmt = *fmt_;
    layout.dataOffset = dataOffset_;
    // A partial frame at the end carries no whole sample set; it is dropped.
    layout.frames = dataSize_ / layout.frameBytes();
    return layout;
  }

 private:
  // Always false, so checks can `return Fail(...)`.
  bool Fail(const std::string& what) {
    if (error_) *error_ = std::string(source_) + ": " + what;
    return false;
  }

  bool Get(std::size_t pos, std::size_t n, std::uint8_t* out) {
    if (read_(pos, n, out)) return true;
    readError_ = true;
    return Fail("read error");
  }

  bool ScanChunks() {
    std::size_t pos = 12;
    const std::size_t end = size_;
    while (pos < end) {
      if (end - pos < 8) {
        if (fmt_ && hasData_) return true;  // trailing padding after the chunks that matter
        return Fail("truncated: " + std::to_string(end - pos) +
                    " stray bytes where a chunk header should be");
      }
      std::uint8_t id[8];
      if (!Get(pos, 8, id)) return false;
      const std::uint32_t size = U32(id + 4);
      pos += 8;
      const std::size_t avail = end - pos;
      if (size > avail) {
        if (fmt_ && hasData_) return true;  // junk after the audio does not spoil it
        return Fail("truncated: chunk " + ChunkName(id) + " declares " + std::to_string(size) +
                    " bytes but only " + std::to_string(avail) + " follow");
      }
      if (std::memcmp(id, "fmt ", 4) == 0) {
        // Nothing past the extensible form's 40 bytes is read.
        std::uint8_t body[40] = {};
        if (!Get(pos, std::min<std::size_t>(size, sizeof body), body)) return false;
        if (!ReadFormat(body, size)) return false;
      } else if (std::memcmp(id, "data", 4) == 0) {
        if (!hasData_) {
          hasData_ = true;
          dataOffset_ = pos;
          dataSize_ = size;
        }
      }                           // everything else (LIST, fact, cue, ...) is skipped
      pos += size + (size & 1u);  // chunks are padded to even sizes
    }
    return true;
  }

  bool Require() {
    if (!fmt_) return Fail("no 'fmt ' chunk");
    if (!hasData_) return Fail("no 'data' chunk");
    return true;
  }

  bool ReadFormat(const std::uint8_t* p, std::uint32_t size) {
    if (size < 16) {
      return Fail("'fmt ' chunk is " + std::to_string(size) + " bytes, needs at least 16");
    }
    WavFormat f;
    f.tag = U16(p);
    f.channels = U16(p + 2);
    f.rate = U32(p + 4);
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    // WAVE_FORMAT_EXTENSIBLE: the real format is the first two bytes of the sub-format GUID.
    if (f.tag == kFormatExtensible) {
      if (size < 40) {
        return Fail("extensible 'fmt ' chunk is " + std::to_string(size) + " bytes, needs 40");
      }
      f.tag = U16(p + 24);
    }
    fmt_ = f;
    return true;
  }

  bool CheckFormat() {
    const WavFormat& f = *fmt_;
    if (f.channels == 0) return Fail("0 channels");
    if (f.rate == 0) return Fail("sample rate 0");
    // Checked before any arithmetic: a rate past int's range would turn negative on the way in.
    if (f.rate > kMaxSampleRate)
      return Fail("sample rate " + std::to_string(f.rate) + " Hz is above " +
                  std::to_string(kMaxSampleRate) + " Hz");
    const bool pcm =
        f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool flt = f.tag == kFormatFloat && (f.bits == 32 || f.bits == 64);
    if (!pcm && !flt) {
      const char* kind = f.tag == kFormatPcm ? "integer PCM" : f.tag == kFormatFloat ? "float" : "";
      std::string what = *kind ? std::string(kind) : "format tag " + std::to_string(f.tag);
      return Fail("unsupported sample format: " + what + ", " + std::to_string(f.bits) + "-bit");
    }
    const std::size_t frameBytes = static_cast<std::size_t>(f.bits / 8) * f.channels;
    if (f.blockAlign != frameBytes)
      return Fail("block align " + std::to_string(f.blockAlign) + " does not match " +
                  std::to_string(f.channels) + " channels of " + std::to_string(f.bits) +
                  "-bit samples");
    return true;
  }

  std::size_t size_;
  ReadAt read_;
  std::string_view source_;
  std::string* error_;
  bool readError_ = false;
  std::optional<WavFormat> fmt_;
  bool hasData_ = false;
  std::size_t dataOffset_ = 0;
  std::size_t dataSize_ = 0;
};

// 8- and 16-bit PCM become 16-bit samples holding exactly the values the floats had (x / 32768);
// everything else becomes floats, as the mixer has always heard it.
std::shared_ptr<const ClipSamples> Convert(const std::uint8_t* p, std::uint16_t tag,
                                           std::uint16_t bits, std::size_t n) {
  if (tag == kFormatPcm && (bits == 8 || bits == 16)) {
    std::vector<std::int16_t> out(n);
    if (bits == 8) {  // unsigned, centred on 128
      for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::int16_t>((static_cast<int>(p[i]) - 128) * 256);
    } else {
      for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::int16_t>(U16(p + 2 * i));
    }
    return std::make_shared<const ClipSamples>(std::move(out));
  }
  std::vector<float> out(n);
  if (tag == kFormatFloat) {
    if (bits == 32) {
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t u = U32(p + 4 * i);
        std::memcpy(&out[i], &u, 4);
      }
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t u = U32(p + 8 * i) | (std::uint64_t{U32(p + 8 * i + 4)} << 32);
        double d;
        std::memcpy(&d, &u, 8);
        out[i] = static_cast<float>(d);
      }
    }
  } else if (bits == 24) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t* s = p + 3 * i;
      // Place the 24 bits at the top of an int32 so the sign comes along.
      const auto v = static_cast<std::int32_t>(
          (std::uint32_t{s[0]} << 8) | (std::uint32_t{s[1]} << 16) | (std::uint32_t{s[2]} << 24));
      out[i] = static_cast<float>(v / 2147483648.0);
    }
  } else {  // 32-bit integer
    for (std::size_t i = 0; i < n; ++i)
      out[i] = static_cast<float>(static_cast<std::int32_t>(U32(p + 4 * i)) / 2147483648.0);
  }
  return std::make_shared<const ClipSamples>(std::move(out));
}

// A file read a piece at a time, for WavHeader.
struct FileBytes {
  std::ifstream in;
  std::size_t size = 0;

  bool Open(const std::filesystem::path& file) {
    in.open(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0) return false;
    size = static_cast<std::size_t>(end);
    return true;
  }
  ReadAt Reader() {
    return [this](std::size_t pos, std::size_t n, std::uint8_t* out) {
      in.clear();
      in.seekg(static_cast<std::streamoff>(pos));
      in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
      return static_cast<std::size_t>(in.gcount()) == n;
    };
  }
};

// Folders of file clips, kept for the life of the program: a few dozen, named by thousands of
// clips. Never destroyed, as clips held by statics may be freed after it would be.
const std::string* SharedFolder(std::string folder) {
  static std::mutex mutex;
  static auto* folders = new std::unordered_set<std::string>();
  std::lock_guard lock(mutex);
  return &*folders->insert(std::move(folder)).first;
}

}  // namespace

std::vector<float> ClipSamples::ToFloats() const {
  if (!is16Bit()) return float_;
  std::vector<float> out(pcm16_.size());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = pcm16_[i] * kScale16;
  return out;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string* error) {
  FileBytes bytes;
  if (!bytes.Open(file)) {
    if (error) *error = file.string() + ": cannot open the file";
    return nullptr;
  }
  const std::optional<WavLayout> layout =
      WavHeader(bytes.size, bytes.Reader(), file.string(), error).Read();
  if (!layout) return nullptr;
  auto clip = std::make_shared<AudioClip>(Made{}, file.filename().string(), layout->fmt.channels,
                                          static_cast<int>(layout->fmt.rate), layout->frames);
  clip->folder_ = SharedFolder(file.parent_path().string());
  clip->formatTag_ = layout->fmt.tag;
  clip->bits_ = layout->fmt.bits;
  clip->dataOffset_ = layout->dataOffset;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes,
                                             std::string_view source, std::string* error) {
  const ReadAt read = [bytes](std::size_t pos, std::size_t n, std::uint8_t* out) {
    std::memcpy(out, bytes.data() + pos, n);
    return true;
  };
  const std::optional<WavLayout> layout = WavHeader(bytes.size(), read, source, error).Read();
  if (!layout) return nullptr;
  auto clip = std::make_shared<AudioClip>(Made{}, std::filesystem::path(source).stem().string(),
                                          layout->fmt.channels, static_cast<int>(layout->fmt.rate),
                                          layout->frames);
  clip->own_ = Convert(bytes.data() + layout->dataOffset, layout->fmt.tag, layout->fmt.bits,
                       layout->frames * layout->fmt.channels);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int sampleRate) {
  if (channels <= 0 || sampleRate <= 0)
    throw std::invalid_argument("AudioClip '" + name + "': channels and sample rate must be > 0");
  if (interleaved.size() % static_cast<std::size_t>(channels) != 0)
    throw std::invalid_argument("AudioClip '" + name + "': samples do not fill whole frames");
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  auto clip = std::make_shared<AudioClip>(Made{}, std::move(name), channels, sampleRate, frames);
  clip->own_ = std::make_shared<const ClipSamples>(std::move(interleaved));
  return clip;
}

AudioClip::~AudioClip() {
  if (folder_) ClipCache::Shared().Forget(this);
}

std::string AudioClip::name() const {
  return folder_ ? std::filesystem::path(leaf_).stem().string() : leaf_;
}

std::filesystem::path AudioClip::file() const {
  return folder_ ? std::filesystem::path(*folder_) / leaf_ : std::filesystem::path();
}

std::string AudioClip::FilePath() const { return file().string(); }

std::shared_ptr<const ClipSamples> AudioClip::Decoded() const {
  if (own_) return own_;
  if (unreadable_.load(std::memory_order_relaxed)) return nullptr;
  return ClipCache::Shared().Get(this, [this] { return ReadFile(); });
}

std::vector<float> AudioClip::samples() const {
  const std::shared_ptr<const ClipSamples> s = Decoded();
  return s ? s->ToFloats() : std::vector<float>{};
}

bool AudioClip::resident() const { return own_ || ClipCache::Shared().Holds(this); }

std::shared_ptr<const ClipSamples> AudioClip::ReadFile() const {
  const std::string file = FilePath();
  std::string error;
  FileBytes bytes;
  if (!bytes.Open(file)) {
    error = file + ": cannot open the file";
  } else if (const std::optional<WavLayout> now =
                 WavHeader(bytes.size, bytes.Reader(), file, &error).Read()) {
    // The header read at load says where the samples are; a file rewritten since then is not
    // read as if it were the old one.
    if (now->fmt.tag != formatTag_ || now->fmt.bits != bits_ || now->fmt.channels != channels_ ||
        static_cast<int>(now->fmt.rate) != sampleRate_ || now->frames != frames_ ||
        now->dataOffset != dataOffset_) {
      error = file + ": changed since it was loaded";
    } else {
      const std::size_t n = frames_ * static_cast<std::size_t>(channels_);
      std::vector<std::uint8_t> data(now->frames * now->frameBytes());
      if (bytes.Reader()(dataOffset_, data.size(), data.data()))
        return Convert(data.data(), formatTag_, bits_, n);
      error = file + ": read error";
    }
  }
  unreadable_.store(true, std::memory_order_relaxed);
  std::fprintf(stderr, "taman: %s; the clip stays silent\n", error.c_str());
  return nullptr;
}

void FieldCodec<AudioClipRef>::Read(const Json& j, AudioClipRef& v, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Fail("an audio clip path or null", j);
  const std::string path = j.get<std::string>();
  std::string error;
  v = ctx.assets().Load<AudioClip>(path, &error);
  if (!v) ctx.Fail("cannot load audio clip '" + path + "': " + error);
}

}  // namespace taman
