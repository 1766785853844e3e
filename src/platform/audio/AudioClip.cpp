#include "platform/audio/AudioClip.hpp"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "platform/Assets.hpp"
#include "platform/FieldCodecs.hpp"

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

class WavReader {
 public:
  WavReader(std::span<const std::uint8_t> bytes, std::string_view source, std::string* error)
      : b_(bytes), source_(source), error_(error) {}

  std::shared_ptr<AudioClip> Read(std::string name) {
    if (b_.size() < 12 || std::memcmp(b_.data(), "RIFF", 4) != 0 ||
        std::memcmp(b_.data() + 8, "WAVE", 4) != 0) {
      Fail("not a WAV file (no RIFF/WAVE header)");
      return nullptr;
    }
    if (!ScanChunks() || !Require() || !CheckFormat()) return nullptr;

    const std::size_t bytesPerSample = fmt_->bits / 8;
    const std::size_t frameBytes = bytesPerSample * fmt_->channels;
    // A partial frame at the end carries no whole sample set; it is dropped.
    const std::size_t frames = data_->size() / frameBytes;
    std::vector<float> samples(frames * fmt_->channels);
    Convert(data_->data(), samples);
    return AudioClip::FromSamples(std::move(name), std::move(samples), fmt_->channels,
                                  static_cast<int>(fmt_->rate));
  }

 private:
  // Always false, so checks can `return Fail(...)`.
  bool Fail(const std::string& what) {
    if (error_) *error_ = std::string(source_) + ": " + what;
    return false;
  }

  bool ScanChunks() {
    std::size_t pos = 12;
    const std::size_t end = b_.size();
    while (pos < end) {
      if (end - pos < 8) {
        if (fmt_ && data_) return true;  // trailing padding after the chunks that matter
        return Fail("truncated: " + std::to_string(end - pos) +
                    " stray bytes where a chunk header should be");
      }
      const std::uint8_t* id = b_.data() + pos;
      const std::uint32_t size = U32(id + 4);
      pos += 8;
      const std::size_t avail = end - pos;
      if (size > avail) {
        if (fmt_ && data_) return true;  // junk after the audio does not spoil it
        return Fail("truncated: chunk " + ChunkName(id) + " declares " + std::to_string(size) +
                    " bytes but only " + std::to_string(avail) + " follow");
      }
      const std::uint8_t* body = b_.data() + pos;
      if (std::memcmp(id, "fmt ", 4) == 0) {
        if (!ReadFormat(body, size)) return false;
      } else if (std::memcmp(id, "data", 4) == 0) {
        if (!data_) data_ = std::span<const std::uint8_t>(body, size);
      }  // everything else (LIST, fact, cue, ...) is skipped
      pos += size + (size & 1u);  // chunks are padded to even sizes
    }
    return true;
  }

  bool Require() {
    if (!fmt_) return Fail("no 'fmt ' chunk");
    if (!data_) return Fail("no 'data' chunk");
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
    const bool pcm = f.tag == kFormatPcm &&
                     (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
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

  void Convert(const std::uint8_t* p, std::vector<float>& out) const {
    const std::size_t n = out.size();
    if (fmt_->tag == kFormatFloat) {
      if (fmt_->bits == 32) {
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
      return;
    }
    switch (fmt_->bits) {
      case 8:  // unsigned, centred on 128
        for (std::size_t i = 0; i < n; ++i) out[i] = (static_cast<int>(p[i]) - 128) / 128.0f;
        break;
      case 16:
        for (std::size_t i = 0; i < n; ++i)
          out[i] = static_cast<std::int16_t>(U16(p + 2 * i)) / 32768.0f;
        break;
      case 24:
        for (std::size_t i = 0; i < n; ++i) {
          const std::uint8_t* s = p + 3 * i;
          // Place the 24 bits at the top of an int32 so the sign comes along.
          const auto v = static_cast<std::int32_t>((std::uint32_t{s[0]} << 8) |
                                                   (std::uint32_t{s[1]} << 16) |
                                                   (std::uint32_t{s[2]} << 24));
          out[i] = static_cast<float>(v / 2147483648.0);
        }
        break;
      default:  // 32
        for (std::size_t i = 0; i < n; ++i)
          out[i] = static_cast<float>(static_cast<std::int32_t>(U32(p + 4 * i)) / 2147483648.0);
        break;
    }
  }

  std::span<const std::uint8_t> b_;
  std::string_view source_;
  std::string* error_;
  std::optional<WavFormat> fmt_;
  std::optional<std::span<const std::uint8_t>> data_;
};

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot open the file";
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (error) *error = file.string() + ": read error";
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip = WavReader(bytes, file.string(), error).Read(file.stem().string());
  if (clip) clip->file_ = file;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes,
                                             std::string_view source, std::string* error) {
  return WavReader(bytes, source, error).Read(std::filesystem::path(source).stem().string());
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int sampleRate) {
  if (channels <= 0 || sampleRate <= 0)
    throw std::invalid_argument("AudioClip '" + name + "': channels and sample rate must be > 0");
  if (interleaved.size() % static_cast<std::size_t>(channels) != 0)
    throw std::invalid_argument("AudioClip '" + name + "': samples do not fill whole frames");
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), std::move(interleaved), channels, sampleRate));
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
