// Builds small RIFF/WAVE images in memory for the audio tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace taman::test {

// Collects chunks through chained calls and puts the RIFF header in front only in Bytes(), when
// the total size is known. The static helpers produce chunk bodies. Nothing is checked for
// consistency, so a test can also build malformed images.
class WavBytes {
 public:
  WavBytes& Chunk(const char* id, const std::vector<std::uint8_t>& body) {
    // Exactly four characters are copied, without a terminator, so id must have at least four.
    chunks_.insert(chunks_.end(), id, id + 4);
    Put32(chunks_, static_cast<std::uint32_t>(body.size()));
    chunks_.insert(chunks_.end(), body.begin(), body.end());
    // RIFF chunks are padded to an even length, but the size field leaves the pad out: a 3-byte
    // body declares 3 and takes up 4.
    if (body.size() % 2) chunks_.push_back(0);
    return *this;
  }
  // A chunk header that claims `declared` bytes, followed by only `body`.
  WavBytes& ShortChunk(const char* id, std::uint32_t declared,
                       const std::vector<std::uint8_t>& body) {
    // No pad byte is added, so as the last chunk the image ends right where body does.
    chunks_.insert(chunks_.end(), id, id + 4);
    Put32(chunks_, declared);
    chunks_.insert(chunks_.end(), body.begin(), body.end());
    return *this;
  }
  WavBytes& Raw(const std::vector<std::uint8_t>& bytes) {
    chunks_.insert(chunks_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  [[nodiscard]] std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    // Counts "WAVE" and the chunks but not the 8 bytes before them. A 16-byte fmt body and 8000
    // data bytes give 4 + 24 + 8008 = 8036 in an image of 8044 bytes.
    Put32(out, static_cast<std::uint32_t>(4 + chunks_.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), chunks_.begin(), chunks_.end());
    return out;
  }

  static std::vector<std::uint8_t> Fmt(std::uint16_t tag, std::uint16_t channels,
                                       std::uint32_t rate, std::uint16_t bits,
                                       int blockAlign = -1) {
    // A negative blockAlign means compute it, with bits rounded up to whole bytes: 12-bit stereo
    // gives 2 × 2 = 4. Zero or more is written as given, and the byte rate below follows it.
    const std::uint16_t align = blockAlign >= 0
                                    ? static_cast<std::uint16_t>(blockAlign)
                                    : static_cast<std::uint16_t>(channels * ((bits + 7) / 8));
    std::vector<std::uint8_t> b;
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * align);
    Put16(b, align);
    Put16(b, bits);
    return b;
  }
  // WAVE_FORMAT_EXTENSIBLE carrying `subTag` in its sub-format GUID.
  static std::vector<std::uint8_t> FmtExtensible(std::uint16_t subTag, std::uint16_t channels,
                                                 std::uint32_t rate, std::uint16_t bits) {
    std::vector<std::uint8_t> b = Fmt(0xFFFE, channels, rate, bits);
    // Covers what follows this field: 2 + 4 + 2 + 14 bytes. With the 16 from Fmt and the field
    // itself, the body is 40 bytes.
    Put16(b, 22);    // extension size
    Put16(b, bits);  // valid bits
    Put32(b, 0);     // channel mask
    Put16(b, subTag);
    const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), rest, rest + 14);
    return b;
  }

  // Samples in -1..1 encoded as the given sample format (tag 1: integer PCM, 3: float).
  static std::vector<std::uint8_t> Encode(const std::vector<double>& v, std::uint16_t tag,
                                          std::uint16_t bits) {
    std::vector<std::uint8_t> b;
    for (double x : v) {
      if (tag == 3 && bits == 32) {
        float f = static_cast<float>(x);
        std::uint32_t u;
        // Copies the bit pattern, not the value, so that Put32 can write it low byte first on any
        // host.
        std::memcpy(&u, &f, 4);
        Put32(b, u);
      } else if (tag == 3) {
        std::uint64_t u;
        std::memcpy(&u, &x, 8);
        Put32(b, static_cast<std::uint32_t>(u));
        Put32(b, static_cast<std::uint32_t>(u >> 32));
      } else if (bits == 8) {
        // 8-bit WAV samples are unsigned around 128: 0.25 becomes 32 + 128 = 160, and -1 becomes
        // 0.
        b.push_back(static_cast<std::uint8_t>(std::lround(x * 128) + 128));
      } else {
        // At 16 bits the scale is 32768, so 0.25 becomes 8192, written as the bytes 0x00, 0x20.
        const double scale = std::ldexp(1.0, bits - 1);
        const auto s = static_cast<std::int64_t>(std::llround(x * scale));
        for (int i = 0; i < bits / 8; ++i) b.push_back(static_cast<std::uint8_t>(s >> (8 * i)));
      }
    }
    return b;
  }

  static void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  static void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }

 private:
  std::vector<std::uint8_t> chunks_;
};

}  // namespace taman::test
