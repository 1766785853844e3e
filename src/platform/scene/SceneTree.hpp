// SceneTree: a scene file's JSON read once into flat nodes, with every string in one buffer, so a
// scene of a thousand objects costs a few allocations instead of one per value. A well-formed file
// is read by a small reader of our own; any other goes through nlohmann's reader, whose error texts
// are the ones players and tests see. A value becomes a nlohmann::json only where a field codec or
// an error message asks for one.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace taman {

// An object's members are in key order with the last of a repeated key kept, as a parsed
// nlohmann::json holds them, so fields are read and errors found in the same order.
struct SceneNode {
  enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::uint32_t count = 0;  // members or elements
  const SceneNode* members = nullptr;
  std::string_view key;  // as a member of an object
  union {
    std::int64_t integer = 0;
    std::uint64_t whole;  // Unsigned
    double number;        // Float
  };
  std::string_view text;  // String

  [[nodiscard]] bool is_object() const noexcept { return kind == Kind::Object; }
  [[nodiscard]] bool is_array() const noexcept { return kind == Kind::Array; }
  [[nodiscard]] bool is_string() const noexcept { return kind == Kind::String; }
  [[nodiscard]] bool is_number() const noexcept {
    return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Float;
  }
  [[nodiscard]] double as_double() const noexcept {
    return kind == Kind::Float     ? number
           : kind == Kind::Integer ? static_cast<double>(integer)
                                   : static_cast<double>(whole);
  }
  [[nodiscard]] std::size_t size() const noexcept { return count; }
  [[nodiscard]] const SceneNode* begin() const noexcept { return members; }
  [[nodiscard]] const SceneNode* end() const noexcept { return members + count; }
  [[nodiscard]] const SceneNode& operator[](std::size_t i) const noexcept { return members[i]; }
  // A member by key, or null (also for a value that is no object).
  [[nodiscard]] const SceneNode* find(std::string_view k) const noexcept;
};

// The same value as nlohmann::json, for field codecs and error messages.
[[nodiscard]] nlohmann::json ToJson(const SceneNode& node);

class SceneTree {
 public:
  SceneTree() = default;
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;
  SceneTree(SceneTree&&) noexcept = default;
  SceneTree& operator=(SceneTree&&) noexcept = default;

  // Reads `text`; false with `error` set to nlohmann's exception text when it is not valid JSON
  // (a number past a double's range included).
  bool Parse(std::string_view text, std::string& error);
  [[nodiscard]] const SceneNode& root() const noexcept { return root_; }

 private:
  friend class SceneTreeReader;
  SceneNode root_;
  std::vector<SceneNode> nodes_;  // every container's members, one block each
  std::unique_ptr<char[]> strings_;
  std::vector<std::unique_ptr<char[]>> extraStrings_;
};

}  // namespace taman
