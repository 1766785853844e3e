#include "platform/canvas/RunDeflate.hpp"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace taman {

namespace {

constexpr int kMaxMatch = 258;
constexpr std::uint32_t kMatch = 256;  // a match's token is kMatch + its length

struct LengthCodes {
  std::array<std::uint16_t, kMaxMatch + 1> symbol{};
  std::array<std::uint8_t, kMaxMatch + 1> extraBits{};
  std::array<std::uint16_t, kMaxMatch + 1> extra{};
  LengthCodes() {
    static constexpr int base[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                     15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                     67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int bits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    for (int code = 0; code < 29; ++code) {
      const int end = code == 28 ? 259 : (code == 27 ? 258 : base[code + 1]);
      for (int length = base[code]; length < end; ++length) {
        symbol[length] = std::uint16_t(257 + code);
        extraBits[length] = std::uint8_t(bits[code]);
        extra[length] = std::uint16_t(length - base[code]);
      }
    }
  }
};
const LengthCodes kLengths;

std::uint64_t Load64(const std::uint8_t* p) noexcept {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Huffman code lengths of at most maxBits; a single used symbol gets a partner, so every code
// is complete. Frequencies are halved until the tree is shallow enough. The tree is built with
// two queues (leaves sorted by weight, then the joined nodes in the order they are made), taking
// the lighter head and a leaf on a tie: the same tree as a heap ordered by weight and then by
// node number, with no allocation.
void CodeLengths(const std::uint32_t* freq, int n, int maxBits, std::uint8_t* lengths) {
  constexpr int kMax = 288;
  std::uint64_t weight[kMax];
  int used = 0;
  for (int s = 0; s < n; ++s) used += (weight[s] = freq[s]) > 0;
  if (used < 2)
    for (int s = 0; s < n && used < 2; ++s)
      if (!weight[s]) weight[s] = 1, ++used;
  for (;;) {
    int leaves[kMax], count = 0;
    for (int s = 0; s < n; ++s)
      if (weight[s]) leaves[count++] = s;
    std::stable_sort(leaves, leaves + count, [&](int a, int b) { return weight[a] < weight[b]; });
    std::uint64_t joined[kMax];  // weights of the joined nodes, n + k is node k
    int parent[2 * kMax];
    int nextLeaf = 0, made = 0, nextJoined = 0;
    auto take = [&]() {
      if (nextLeaf < count &&
          (nextJoined == made || weight[leaves[nextLeaf]] <= joined[nextJoined])) {
        const int s = leaves[nextLeaf++];
        return std::pair{weight[s], s};
      }
      const int k = nextJoined++;
      return std::pair{joined[k], n + k};
    };
    for (int left = count; left > 1; --left) {
      const auto a = take(), b = take();
      parent[a.second] = parent[b.second] = n + made;
      joined[made++] = a.first + b.first;
    }
    const int root = n + made - 1;
    // Depths from the root down: a joined node is made after its children, so walking them
    // from the last made gives each its parent's depth first.
    int depth[2 * kMax];
    depth[root] = 0;
    for (int k = made - 2; k >= 0; --k) depth[n + k] = depth[parent[n + k]] + 1;
    int deepest = 0;
    for (int s = 0; s < n; ++s) {
      const int d = weight[s] ? depth[parent[s]] + 1 : 0;
      lengths[s] = std::uint8_t(d);
      deepest = std::max(deepest, d);
    }
    if (deepest <= maxBits) return;
    for (int s = 0; s < n; ++s)
      if (weight[s]) weight[s] = std::max<std::uint64_t>(1, weight[s] >> 1);
  }
}

// Canonical codes, bit-reversed for deflate's least-significant-bit-first order.
void Codes(const std::uint8_t* lengths, int n, std::uint16_t* codes) {
  int count[16] = {}, next[16] = {};
  for (int s = 0; s < n; ++s) ++count[lengths[s]];
  count[0] = 0;
  for (int bits = 1, code = 0; bits < 16; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  for (int s = 0; s < n; ++s) {
    const int len = lengths[s];
    if (!len) continue;
    unsigned code = unsigned(next[len]++), reversed = 0;
    for (int i = 0; i < len; ++i) reversed |= ((code >> i) & 1u) << (len - 1 - i);
    codes[s] = std::uint16_t(reversed);
  }
}

}  // namespace

RunDeflate::RunDeflate(std::vector<std::uint8_t>& out) : out_(out) {
  out_.push_back(0x78);  // deflate, 32 KB window
  out_.push_back(0x01);  // fastest, no dictionary; (0x78 << 8 | 0x01) % 31 == 0
  used_ = out_.size();
}

void RunDeflate::Flush32() {
  const std::uint32_t word = std::uint32_t(bits_);
  std::uint8_t* at = out_.data() + used_;
  at[0] = std::uint8_t(word);
  at[1] = std::uint8_t(word >> 8);
  at[2] = std::uint8_t(word >> 16);
  at[3] = std::uint8_t(word >> 24);
  used_ += 4;
  bits_ >>= 32;
  count_ -= 32;
}

void RunDeflate::Add(const std::uint8_t* data, std::size_t size, bool last) {
  adler_ = libdeflate_adler32(adler_, data, size);
  std::uint32_t freq[kSymbols] = {};
  tokens_.resize(size + 1);  // never more tokens than bytes
  std::uint16_t* token = tokens_.data();
  std::size_t n = 0;
  for (std::size_t i = 0; i < size;) {
    const std::uint8_t c = data[i];
    token[n++] = c;
    ++freq[c];
    std::size_t j = i + 1;
    if (j < size && data[j] == c) {
      const std::uint64_t pattern = 0x0101010101010101ull * c;
      while (j + 8 <= size && Load64(data + j) == pattern) j += 8;
      while (j < size && data[j] == c) ++j;
    }
    std::size_t run = j - i - 1;
    i = j;
    for (; run >= 3; run -= std::min<std::size_t>(run, kMaxMatch)) {
      const int length = int(std::min<std::size_t>(run, kMaxMatch));
      token[n++] = std::uint16_t(kMatch + std::uint32_t(length));
      ++freq[kLengths.symbol[std::size_t(length)]];
    }
    for (; run > 0; --run) {
      token[n++] = c;
      ++freq[c];
    }
  }
  // Room for the worst case: a header, then at most 15 + 5 + 1 bits a token.
  out_.resize(used_ + 512 + n * 3);
  freq[256] = 1;  // end of block

  std::uint8_t lengths[kSymbols + 2] = {};
  CodeLengths(freq, kSymbols, 15, lengths);
  int literals = kSymbols;
  while (literals > 257 && !lengths[literals - 1]) --literals;
  // Two distance codes of one bit each (only distance 1 is used): a complete code any inflater
  // takes.
  lengths[literals] = lengths[literals + 1] = 1;
  const int all = literals + 2;
  std::uint32_t lengthFreq[19] = {};
  for (int s = 0; s < all; ++s) ++lengthFreq[lengths[s]];
  std::uint8_t lengthLengths[19] = {};
  CodeLengths(lengthFreq, 19, 7, lengthLengths);
  std::uint16_t lengthCodes[19] = {};
  Codes(lengthLengths, 19, lengthCodes);
  static constexpr int kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                     11, 4,  12, 3, 13, 2, 14, 1, 15};
  int sent = 19;
  while (sent > 4 && !lengthLengths[kOrder[sent - 1]]) --sent;

  Put(last ? 1 : 0, 1);
  Put(2, 2);  // dynamic Huffman codes
  Put(std::uint32_t(literals - 257), 5);
  Put(1, 5);  // two distance codes
  Put(std::uint32_t(sent - 4), 4);
  for (int k = 0; k < sent; ++k) Put(lengthLengths[kOrder[k]], 3);
  for (int s = 0; s < all; ++s) Put(lengthCodes[lengths[s]], lengthLengths[lengths[s]]);

  std::uint16_t codes[kSymbols] = {};
  Codes(lengths, literals, codes);
  // The tokens with the bit buffer and the output in locals, which the stores cannot alias.
  std::uint64_t bits = bits_;
  int count = count_;
  std::uint8_t* at = out_.data() + used_;
  // Eight bytes stored each time (the room above leaves the slack) and the whole ones kept: no
  // branch on how full the buffer is.
  auto put = [&](std::uint32_t value, int width) __attribute__((always_inline)) {
    bits |= std::uint64_t(value) << count;
    count += width;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(at, &bits, 8);
    } else {
      for (int b = 0; b < 8; ++b) at[b] = std::uint8_t(bits >> (8 * b));
    }
    const int whole = count >> 3;
    at += whole;
    bits >>= 8 * whole;
    count &= 7;
  };
  // Each token's whole bit pattern and width in one word (value below, width in the top byte):
  // a literal's code, or a match's length code, extra bits and distance 1 (a single 0 bit).
  std::uint32_t pattern[kMatch + kMaxMatch + 1];
  for (int t = 0; t < 256; ++t) pattern[t] = codes[t] | std::uint32_t(lengths[t]) << 24;
  for (int length = 3; length <= kMaxMatch; ++length) {
    const int symbol = kLengths.symbol[std::size_t(length)];
    const int width = lengths[symbol] + kLengths.extraBits[std::size_t(length)] + 1;
    pattern[kMatch + std::size_t(length)] =
        (codes[symbol] | std::uint32_t(kLengths.extra[std::size_t(length)]) << lengths[symbol]) |
        std::uint32_t(width) << 24;
  }
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t e = pattern[token[k]];
    put(e & 0xffffff, int(e >> 24));
  }
  bits_ = bits;
  count_ = count;
  used_ = std::size_t(at - out_.data());
  Put(codes[256], lengths[256]);
  out_.resize(used_);
}

void RunDeflate::Finish() {
  out_.resize(used_);
  while (count_ > 0) {
    out_.push_back(std::uint8_t(bits_));
    bits_ >>= 8;
    count_ -= 8;
  }
  bits_ = 0;
  count_ = 0;
  for (int shift = 24; shift >= 0; shift -= 8) out_.push_back(std::uint8_t(adler_ >> shift));
}

}  // namespace taman
