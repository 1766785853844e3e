// RunDeflate: a zlib stream for PNG data made of long runs (a Sub-filtered painting is mostly
// zeros). It finds only repeats of the byte before (distance-one matches), eight bytes at a time,
// and codes each block with its own Huffman tables: several times faster than a general deflate
// at its fastest level, and about as small on such data. Blocks are added in order; Finish()
// ends the stream with its checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace taman {

class RunDeflate {
 public:
  explicit RunDeflate(std::vector<std::uint8_t>& out);
  void Add(const std::uint8_t* data, std::size_t size, bool last);
  void Finish();

 private:
  static constexpr int kSymbols = 286;  // literals, end of block, lengths
  void Put(std::uint32_t bits, int count) {
    bits_ |= std::uint64_t(bits) << count_;
    count_ += count;
    if (count_ >= 32) Flush32();
  }
  void Flush32();

  std::vector<std::uint8_t>& out_;
  std::size_t used_ = 0;  // bytes of out_ written; Add() makes room past it first
  std::uint64_t bits_ = 0;
  int count_ = 0;
  std::uint32_t adler_ = 1;
  std::vector<std::uint16_t> tokens_;  // a byte, or 256 + a match's length
};

}  // namespace taman
