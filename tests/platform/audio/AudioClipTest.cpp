/*
 * Checks that WAV data becomes the right samples and that bad data is refused with a reason, both
 * from memory through Decode and from disk through Load. Test files are put together chunk by
 * chunk with WavBytes from a short repeating pattern, so the expected samples can be computed
 * again beside the result. The same tables of good and broken files serve both routes, which must
 * agree on samples and on error text. A clip from Load reads only its header at first; the later
 * tests cover the delayed read of its samples, files that change in between, and the shared cache
 * that holds them.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "../../support/TempDir.hpp"
#include "WavBytes.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/ClipCache.hpp"

namespace taman {
namespace {

using test::WavBytes;

// Exact in every format, and not +1, which integer PCM cannot hold.
const std::vector<double> kPattern = {-1.0, 0.0, 0.5, -0.25};

// Gives n samples by repeating the four values of kPattern. Channels are interleaved, so with two
// channels the left one gets -1 and 0.5 and the right one 0 and -0.25.
std::vector<double> Pattern(std::size_t n) {
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = kPattern[i % kPattern.size()];
  return v;
}

struct DecodeCase {
  const char* name;
  // The WAV format tag: 1 is integer PCM and 3 is IEEE float.
  std::uint16_t tag;
  std::uint16_t channels;
  std::uint32_t rate;
  std::uint16_t bits;
  // Samples per channel, so the data holds frames times channels samples.
  std::size_t frames;
  bool extensible = false;
  bool extraChunks = false;  // LIST before fmt, odd-sized junk between fmt and data
};

// Turns a case into the bytes of a whole WAV file. The fmt chunk goes before data, as the format
// requires, and the optional extra chunks sit around fmt, where a reader has to step over them.
std::vector<std::uint8_t> Build(const DecodeCase& c) {
  const auto data = WavBytes::Encode(Pattern(c.frames * c.channels), c.tag, c.bits);
  WavBytes w;
  // Its 14 bytes are an even size, so unlike the junk chunk below it needs no padding.
  if (c.extraChunks) w.Chunk("LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 2, 0, 0, 0, 'x', 0});
  // In the extensible layout the real format sits in a sub-format field, so the decoder has to
  // look past the outer tag.
  w.Chunk("fmt ", c.extensible ? WavBytes::FmtExtensible(c.tag, c.channels, c.rate, c.bits)
                               : WavBytes::Fmt(c.tag, c.channels, c.rate, c.bits));
  if (c.extraChunks) w.Chunk("junk", {1, 2, 3});  // odd size: a pad byte follows
  w.Chunk("data", data);
  return w.Bytes();
}

const std::vector<DecodeCase>& FormatCases() {
  // The table covers both tags, the plain and extensible layouts, and lengths that are easy to
  // check: 22050 frames at 44100 Hz last 0.5 s, and 2205 at 22050 Hz last 0.1 s. Being static, it
  // outlives the reference returned.
  static const std::vector<DecodeCase> cases = {
      {"pcm8 mono", 1, 1, 8000, 8, 4000},
      {"pcm16 stereo", 1, 2, 44100, 16, 22050},
      {"pcm24 mono", 1, 1, 22050, 24, 2205},
      {"pcm32 stereo", 1, 2, 48000, 32, 1200},
      {"float32 mono", 3, 1, 16000, 32, 4000},
      {"float64 stereo", 3, 2, 11025, 64, 11025},
      {"pcm16 six channels", 1, 6, 8000, 16, 80},
      {"extensible pcm16 stereo", 1, 2, 32000, 16, 320, true},
      {"extensible float32 mono", 3, 1, 8000, 32, 800, true},
      {"pcm16 with chunks to skip", 1, 2, 8000, 16, 2000, false, true},
  };
  return cases;
}

TEST(AudioClipDecode, FormatsChannelsRatesAndLengths) {
  for (const DecodeCase& c : FormatCases()) {
    SCOPED_TRACE(c.name);
    const auto bytes = Build(c);
    std::string error;
    auto clip = AudioClip::Decode(bytes, "sounds/beep.wav", &error);
    ASSERT_TRUE(clip) << error;
    // The name is the file name without its folder and extension.
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), static_cast<int>(c.rate));
    EXPECT_EQ(clip->frames(), c.frames);
    // The double length is the plain quotient, for example 4000 / 8000 = 0.5.
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), static_cast<double>(c.frames) / c.rate);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / static_cast<float>(c.rate));
    const auto want = Pattern(c.frames * c.channels);
    const std::vector<float> got = clip->samples();
    // An assertion rather than an expectation, because the loop below indexes got by the size of
    // want.
    ASSERT_EQ(got.size(), want.size());
    // Exact comparison is right here: the pattern values are sums of powers of two, so neither
    // encoding nor scaling rounds them.
    for (std::size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(got[i], static_cast<float>(want[i])) << "sample " << i;
  }
}

// Bytes are little-endian and divided by the size of the negative range. FF 7F is 32767, over
// 32768; 00 00 80 in 24 bits has its sign bit set and is -8388608, over 8388608, so exactly -1.
// The 8-bit 255 gives (255 - 128) / 128.
TEST(AudioClipDecode, IntegerScalingReachesFullScale) {
  // The most positive code of each width is just under +1; 8-bit is unsigned around 128.
  struct Case {
    std::uint16_t bits;
    std::vector<std::uint8_t> data;
    float want;
  } cases[] = {
      {8, {255}, 127.0f / 128},
      {16, {0xFF, 0x7F}, 32767.0f / 32768},
      {24, {0xFF, 0xFF, 0x7F}, static_cast<float>(8388607.0 / 8388608)},
      {24, {0x00, 0x00, 0x80}, -1.0f},
      {32, {0x00, 0x00, 0x00, 0x80}, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    // One mono sample makes one frame. For the 8- and 24-bit cases the data chunk has an odd size,
    // 1 or 3 bytes.
    auto bytes =
        WavBytes().Chunk("fmt ", WavBytes::Fmt(1, 1, 8000, c.bits)).Chunk("data", c.data).Bytes();
    std::string error;
    auto clip = AudioClip::Decode(bytes, "x.wav", &error);
    ASSERT_TRUE(clip) << error;
    ASSERT_EQ(clip->frames(), 1u);
    EXPECT_FLOAT_EQ(clip->samples().at(0), c.want);
  }
}

struct BrokenCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  // A part of the expected message, without the file name that comes before it.
  const char* says;
};

// Builds files that each break one rule of the reader, paired with the words that must name that
// rule. Both Decode and Load are run over this list, so a new entry is tested by both routes.
std::vector<BrokenCase> BrokenCases() {
  const auto fmt16 = WavBytes::Fmt(1, 1, 8000, 16);
  const std::vector<std::uint8_t> samples(64, 0);
  // 13 bytes, longer than the 12 of a RIFF/WAVE header, so this is refused for what it says and
  // not for being too short.
  std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'};
  auto avi = WavBytes().Chunk("fmt ", fmt16).Chunk("data", samples).Bytes();
  // Offset 8 holds the form type, after the RIFF tag and the 4-byte size. Everything else in the
  // file stays valid.
  std::memcpy(avi.data() + 8, "AVI ", 4);
  auto cut = WavBytes().Chunk("fmt ", fmt16).Chunk("data", samples).Bytes();
  // The data chunk comes last, so this takes 10 of its 64 bytes and leaves the 54 named in the
  // message.
  cut.resize(cut.size() - 10);
  // The optional last argument of Fmt sets the block align. Two channels of 16 bits need 4 bytes a
  // frame, so the 2 in the last case is refused. The rate 2147483648 is one more than a 32-bit int
  // can hold, and sampleRate() returns an int.
  return {
      {"empty", {}, "not a WAV file"},
      {"text", text, "not a WAV file"},
      {"RIFF of another kind", avi, "not a WAV file"},
      {"data cut short", cut, "truncated: chunk 'data' declares 64 bytes but only 54 follow"},
      {"cut inside a chunk header",
       WavBytes().Chunk("fmt ", fmt16).Raw({'d', 'a', 't', 'a', 64}).Bytes(),
       "truncated: 5 stray bytes where a chunk header should be"},
      {"no data", WavBytes().Chunk("fmt ", fmt16).Chunk("LIST", {1, 2}).Bytes(), "no 'data' chunk"},
      {"no fmt", WavBytes().Chunk("data", samples).Bytes(), "no 'fmt ' chunk"},
      {"fmt too short", WavBytes().Chunk("fmt ", {1, 0, 1, 0}).Chunk("data", samples).Bytes(),
       "'fmt ' chunk is 4 bytes"},
      {"12-bit PCM",
       WavBytes().Chunk("fmt ", WavBytes::Fmt(1, 1, 8000, 12, 2)).Chunk("data", samples).Bytes(),
       "unsupported sample format: integer PCM, 12-bit"},
      {"ADPCM",
       WavBytes().Chunk("fmt ", WavBytes::Fmt(2, 1, 8000, 4, 1)).Chunk("data", samples).Bytes(),
       "unsupported sample format: format tag 2"},
      {"zero channels",
       WavBytes().Chunk("fmt ", WavBytes::Fmt(1, 0, 8000, 16)).Chunk("data", samples).Bytes(),
       "0 channels"},
      {"zero rate",
       WavBytes().Chunk("fmt ", WavBytes::Fmt(1, 1, 0, 16)).Chunk("data", samples).Bytes(),
       "sample rate 0"},
      {"rate past int",
       WavBytes()
           .Chunk("fmt ", WavBytes::Fmt(1, 1, 2147483648u, 16))
           .Chunk("data", samples)
           .Bytes(),
       "sample rate 2147483648 Hz is above"},
      {"rate of all ones",
       WavBytes()
           .Chunk("fmt ", WavBytes::Fmt(1, 1, 0xFFFFFFFFu, 16))
           .Chunk("data", samples)
           .Bytes(),
       "sample rate 4294967295 Hz is above"},
      {"block align off",
       WavBytes().Chunk("fmt ", WavBytes::Fmt(1, 2, 8000, 16, 2)).Chunk("data", samples).Bytes(),
       "block align 2 does not match 2 channels of 16-bit samples"},
  };
}

TEST(AudioClipDecode, BrokenFilesAreRefusedWithTheReason) {
  for (const BrokenCase& c : BrokenCases()) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(AudioClip::Decode(c.bytes, "audio/bad.wav", &error));
    // rfind with position 0 can match only at the start, so this tests that the message begins
    // with the name given to Decode.
    EXPECT_EQ(error.rfind("audio/bad.wav: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// Every cut of a file before the end of its audio must be refused, never read beyond the bytes
// given (each prefix is its own exactly-sized buffer, so a sanitizer build catches over-reads).
TEST(AudioClipDecode, EveryTruncationIsRefused) {
  // Five stereo frames of 24 bits are 30 bytes, an even size, so no pad byte follows and the last
  // byte of the file is audio. That is why even the longest prefix must fail. The extra chunks add
  // cuts inside and between chunks that are skipped.
  const DecodeCase c{"stereo with extras", 1, 2, 8000, 24, 5, false, true};
  const auto full = Build(c);
  // The whole file has to decode first, or the refusals below would prove nothing. It also shows
  // that a null error pointer is accepted on success.
  ASSERT_TRUE(AudioClip::Decode(full, "full.wav", nullptr));
  // Starts at 0, so the empty buffer is covered, and stops one byte short of the whole file.
  for (std::size_t n = 0; n < full.size(); ++n) {
    std::vector<std::uint8_t> prefix(full.begin(), full.begin() + static_cast<long>(n));
    std::string error;
    EXPECT_FALSE(AudioClip::Decode(prefix, "cut.wav", &error)) << n << " bytes";
    EXPECT_FALSE(error.empty()) << n << " bytes";
  }
}

// The last chunk declares 500 bytes and has 3. The same fault in the data chunk is an error, but
// here the audio is already complete.
TEST(AudioClipDecode, TrailingJunkAfterTheAudioIsTolerated) {
  auto bytes = WavBytes()
                   .Chunk("fmt ", WavBytes::Fmt(1, 1, 8000, 16))
                   .Chunk("data", WavBytes::Encode({0.5, -0.5, 0.25}, 1, 16))
                   .ShortChunk("LIST", 500, {1, 2, 3})
                   .Bytes();
  std::string error;
  auto clip = AudioClip::Decode(bytes, "tail.wav", &error);
  ASSERT_TRUE(clip) << error;
  // Three 16-bit mono samples; nothing of the trailing chunk is taken for audio.
  EXPECT_EQ(clip->frames(), 3u);
}

TEST(AudioClipLoad, ReadsAFileAndNamesItInErrors) {
  // The process id keeps test runs that go on side by side out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("taman_audio_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto good = dir / "ding.wav";
  const auto bytes = WavBytes()
                         .Chunk("fmt ", WavBytes::Fmt(1, 1, 4000, 16))
                         .Chunk("data", WavBytes::Encode(Pattern(1000), 1, 16))
                         .Bytes();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Load opens the file.
  std::ofstream(good, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  std::ofstream(dir / "notes.wav") << "not audio at all";

  std::string error;
  auto clip = AudioClip::Load(good, &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "ding");
  // 1000 frames at 4000 Hz.
  EXPECT_FLOAT_EQ(clip->length(), 0.25f);

  // The same string is used for both failures, so each must replace the old text and not add to
  // it.
  EXPECT_FALSE(AudioClip::Load(dir / "notes.wav", &error));
  EXPECT_EQ(error, (dir / "notes.wav").string() + ": not a WAV file (no RIFF/WAVE header)");
  EXPECT_FALSE(AudioClip::Load(dir / "missing.wav", &error));
  EXPECT_EQ(error, (dir / "missing.wav").string() + ": cannot open the file");
  std::filesystem::remove_all(dir);
}

// Replaces whatever the file held before. The stream closes at the end of the statement, so the
// bytes can be read as soon as this returns.
void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A file clip reads its header at load and its samples when first asked for them; what it then
// holds is what decoding the whole file at once gives, 16-bit where the file is 8- or 16-bit.
TEST(AudioClipLoad, SamplesAreReadOnFirstUseAndMatchDecodingAtOnce) {
  testkit::TempDir dir("taman-clip");
  for (const DecodeCase& c : FormatCases()) {
    SCOPED_TRACE(c.name);
    const auto bytes = Build(c);
    const auto file = dir / "beep.wav";
    WriteFile(file, bytes);
    std::string error;
    auto clip = AudioClip::Load(file, &error);
    ASSERT_TRUE(clip) << error;
    // Everything a player times itself by is known before any sample is read.
    EXPECT_FALSE(clip->resident());
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), static_cast<int>(c.rate));
    EXPECT_EQ(clip->frames(), c.frames);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), static_cast<double>(c.frames) / c.rate);
    // Asked again, because the questions above must be answered from the header without causing a
    // read.
    EXPECT_FALSE(clip->resident());

    // The same bytes decoded from memory serve as the reference for the clip that reads late.
    const auto eager = AudioClip::Decode(bytes, "beep.wav", &error);
    ASSERT_TRUE(eager) << error;
    // This first request for samples is what makes the clip read them from the file.
    const auto decoded = clip->Decoded();
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(clip->resident());
    // The tag matters as well as the width: only integer PCM of 8 or 16 bits is kept as 16-bit,
    // and the rest is held as 4-byte floats.
    const bool narrow = c.tag == 1 && c.bits <= 16;
    EXPECT_EQ(decoded->is16Bit(), narrow);
    // Counts the memory held, not the size in the file. 4000 mono frames of 8-bit audio take 8000
    // bytes here, and 2205 of 24-bit take 8820.
    EXPECT_EQ(decoded->bytes(), c.frames * c.channels * (narrow ? 2 : 4));
    const std::vector<float> lazy = clip->samples();
    EXPECT_EQ(lazy, eager->samples());
    const auto want = Pattern(c.frames * c.channels);
    ASSERT_EQ(lazy.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(lazy[i], static_cast<float>(want[i])) << "sample " << i;
  }
}

// Read from disk, a broken file is refused at load with the same words as from memory, naming
// the file, however it is cut.
TEST(AudioClipLoad, BrokenFilesAreRefusedAtLoadNamingTheFile) {
  testkit::TempDir dir("taman-clip");
  const auto file = dir / "bad.wav";
  for (const BrokenCase& c : BrokenCases()) {
    SCOPED_TRACE(c.name);
    WriteFile(file, c.bytes);
    std::string fromFile;
    std::string fromMemory;
    EXPECT_FALSE(AudioClip::Load(file, &fromFile));
    // Passing the path as the name gives both messages the same prefix, so they can be compared
    // whole.
    EXPECT_FALSE(AudioClip::Decode(c.bytes, file.string(), &fromMemory));
    EXPECT_EQ(fromFile, fromMemory);
    EXPECT_EQ(fromFile.rfind(file.string() + ": ", 0), 0u) << fromFile;
  }
  // The same file as in the truncation test for Decode: its audio runs to the last byte, so each
  // shorter version must be refused when it is loaded, before any sample is asked for.
  const auto full = Build({"stereo with extras", 1, 2, 8000, 24, 5, false, true});
  for (std::size_t n = 0; n < full.size(); ++n) {
    WriteFile(file, std::vector<std::uint8_t>(full.begin(), full.begin() + static_cast<long>(n)));
    std::string error;
    EXPECT_FALSE(AudioClip::Load(file, &error)) << n << " bytes";
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << n << " bytes: " << error;
  }
}

// The samples are read where the header said they were: a file changed or removed since the
// load gives silence, not another file's sound read as this one.
TEST(AudioClipLoad, AFileChangedSinceLoadIsNotMisread) {
  testkit::TempDir dir("taman-clip");
  const auto file = dir / "kata.wav";
  // Makes a 16-bit mono file of the given length; with equal lengths the bytes are equal too.
  auto make = [](std::size_t frames) {
    return WavBytes()
        .Chunk("fmt ", WavBytes::Fmt(1, 1, 8000, 16))
        .Chunk("data", WavBytes::Encode(Pattern(frames), 1, 16))
        .Bytes();
  };
  // What happens to the file between Load and the first request for samples. In the case of
  // another format, 200 samples in two channels are again 100 frames, so the frame count alone
  // would not give the change away.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> after;  // empty: the file is removed
  } cases[] = {
      {"longer", make(200)},
      {"another format", WavBytes()
                             .Chunk("fmt ", WavBytes::Fmt(1, 2, 8000, 16))
                             .Chunk("data", WavBytes::Encode(Pattern(200), 1, 16))
                             .Bytes()},
      {"broken", {'R', 'I', 'F', 'F'}},
      {"removed", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(file, make(100));
    std::string error;
    auto clip = AudioClip::Load(file, &error);
    ASSERT_TRUE(clip) << error;
    // An empty vector stands for removal, so this table cannot hold a case of a file emptied in
    // place.
    if (c.after.empty())
      std::filesystem::remove(file);
    else
      WriteFile(file, c.after);
    // The samples were not asked for before the change, so this is the first read and has to
    // notice it.
    EXPECT_FALSE(clip->Decoded());
    EXPECT_TRUE(clip->samples().empty());
    EXPECT_EQ(clip->frames(), 100u);  // still what it was loaded as
  }
  // Rewritten with the same sound, it still plays.
  WriteFile(file, make(100));
  auto clip = AudioClip::Load(file, nullptr);
  ASSERT_TRUE(clip);
  // Written again after the load but with equal bytes, so rewriting alone must not silence the
  // clip.
  WriteFile(file, make(100));
  EXPECT_EQ(clip->samples().size(), 100u);
}

// The cache keeps a clip's samples only while the clip lives.
TEST(AudioClipLoad, AClipGoneTakesItsSamplesFromTheCache) {
  testkit::TempDir dir("taman-clip");
  const auto file = dir / "pop.wav";
  // 1000 frames of two 16-bit channels are 4000 bytes, the amount the cache must grow by.
  WriteFile(file, Build({"pcm16 stereo", 1, 2, 8000, 16, 1000}));
  ClipCache& cache = ClipCache::Shared();
  // The cache is shared by the whole process and may hold other clips' samples, so the test
  // measures against this value and not against zero.
  const std::size_t before = cache.bytes();
  auto clip = AudioClip::Load(file, nullptr);
  ASSERT_TRUE(clip);
  // The returned samples are not kept, so after this statement the test holds only the clip
  // itself.
  ASSERT_TRUE(clip->Decoded());
  EXPECT_EQ(cache.bytes(), before + 4000);
  // Drops the test's only reference to the clip, and the cache must give the bytes back at once.
  clip.reset();
  EXPECT_EQ(cache.bytes(), before);
}

// Samples made in code have no file to blame, so bad arguments throw here instead of filling an
// error string. Four samples in two channels are 2 frames, and at 100 Hz they last 0.02 s.
TEST(AudioClipFromSamples, RejectsSamplesThatDoNotFillFrames) {
  auto clip = AudioClip::FromSamples("tone", {0.1f, 0.2f, 0.3f, 0.4f}, 2, 100);
  EXPECT_EQ(clip->frames(), 2u);
  EXPECT_FLOAT_EQ(clip->length(), 0.02f);
  // Three samples cannot fill whole frames of two channels.
  EXPECT_THROW(AudioClip::FromSamples("odd", {0.1f, 0.2f, 0.3f}, 2, 100), std::invalid_argument);
  // A rate of zero would leave the length, frames over rate, without a value.
  EXPECT_THROW(AudioClip::FromSamples("norate", {0.1f}, 1, 0), std::invalid_argument);
  // With no channels there is no frame to divide the samples into.
  EXPECT_THROW(AudioClip::FromSamples("nochan", {0.1f}, 0, 100), std::invalid_argument);
}

}  // namespace
}  // namespace taman
