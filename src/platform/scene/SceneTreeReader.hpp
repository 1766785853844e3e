// The builder both scene-file readers feed: nlohmann's event reader, and the direct reader of
// SceneTreeFastReader.cpp for well-formed files. Only SceneTree's own files include it.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/SceneTree.hpp"

namespace taman {

// Builds a SceneTree from nlohmann's reader events. Each open container gathers its members in a
// frame (kept between containers, so their buffers are reused); when it closes they move into the
// tree as one block.
class SceneTreeReader {
 public:
  using Json = nlohmann::json;
  SceneTreeReader(SceneTree& tree, std::size_t textSize) : tree_(tree) {
    // Decoded strings and keys are never longer than their text in the file.
    tree_.strings_.reset(new char[textSize + 1]);
    free_ = tree_.strings_.get();
    left_ = textSize + 1;
    tree_.nodes_.reserve(textSize / 16 + 8);
  }

  bool null() { return Put(SceneNode{}); }
  bool boolean(bool v) {
    SceneNode n;
    n.kind = SceneNode::Kind::Boolean;
    n.boolean = v;
    return Put(n);
  }
  bool number_integer(Json::number_integer_t v) {
    SceneNode n;
    n.kind = SceneNode::Kind::Integer;
    n.integer = v;
    return Put(n);
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    SceneNode n;
    n.kind = SceneNode::Kind::Unsigned;
    n.whole = v;
    return Put(n);
  }
  bool number_float(Json::number_float_t v, const Json::string_t&) {
    SceneNode n;
    n.kind = SceneNode::Kind::Float;
    n.number = v;
    return Put(n);
  }
  bool string(Json::string_t& v) { return Text(v); }
  bool Text(std::string_view v) {
    SceneNode n;
    n.kind = SceneNode::Kind::String;
    n.text = Keep(v);
    return Put(n);
  }
  bool binary(Json::binary_t&) { return Put(SceneNode{}); }  // not produced by the JSON reader
  bool start_object(std::size_t) { return Open(SceneNode::Kind::Object); }
  bool start_array(std::size_t) { return Open(SceneNode::Kind::Array); }
  bool key(Json::string_t& k) { return Key(k); }
  bool Key(std::string_view k) {
    frames_[depth_ - 1].key = Keep(k);
    return true;
  }
  bool end_object() {
    SortMembers(frames_[depth_ - 1].items);
    return Close();
  }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const Json::exception& e) {
    error_ = e.what();
    return false;
  }

  [[nodiscard]] const std::string& error() const noexcept { return error_; }

  // Containers held their first member's index while the node array could still move.
  void LinkMembers() {
    SceneNode* base = tree_.nodes_.data();
    auto link = [base](SceneNode& n) {
      if (n.kind == SceneNode::Kind::Array || n.kind == SceneNode::Kind::Object) {
        n.members = base + n.whole;
        n.whole = 0;
      }
    };
    for (SceneNode& n : tree_.nodes_) link(n);
    link(tree_.root_);
  }

 private:
  struct Frame {
    SceneNode self;
    std::string_view key;  // of the member being read, in an object
    std::vector<SceneNode> items;
  };

  std::string_view Keep(std::string_view s) {
    if (s.size() > left_) {  // cannot happen for JSON text; kept safe all the same
      auto& extra = tree_.extraStrings_.emplace_back(new char[s.size() + 1]);
      std::memcpy(extra.get(), s.data(), s.size());
      return {extra.get(), s.size()};
    }
    std::memcpy(free_, s.data(), s.size());
    std::string_view kept(free_, s.size());
    free_ += s.size();
    left_ -= s.size();
    return kept;
  }

  bool Put(SceneNode n) {
    if (depth_ == 0) {
      tree_.root_ = n;
      return true;
    }
    Frame& f = frames_[depth_ - 1];
    if (f.self.kind == SceneNode::Kind::Object) n.key = f.key;
    f.items.push_back(n);
    return true;
  }

  bool Open(SceneNode::Kind kind) {
    if (frames_.size() == depth_) frames_.emplace_back();
    Frame& f = frames_[depth_];
    f.self = SceneNode{};
    f.self.kind = kind;
    f.items.clear();
    ++depth_;
    return true;
  }

  bool Close() {
    Frame& f = frames_[depth_ - 1];
    SceneNode n = f.self;
    n.count = static_cast<std::uint32_t>(f.items.size());
    n.whole = tree_.nodes_.size();
    tree_.nodes_.insert(tree_.nodes_.end(), f.items.begin(), f.items.end());
    --depth_;
    return Put(n);
  }

  // Key order, and of a repeated key only the last, as nlohmann's objects keep them.
  static void SortMembers(std::vector<SceneNode>& items) {
    const auto byKey = [](const SceneNode& a, const SceneNode& b) { return a.key < b.key; };
    if (items.size() > 16)
      std::stable_sort(items.begin(), items.end(), byKey);
    else
      for (std::size_t i = 1; i < items.size(); ++i) {
        SceneNode n = items[i];
        std::size_t j = i;
        for (; j > 0 && byKey(n, items[j - 1]); --j) items[j] = items[j - 1];
        items[j] = n;
      }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (i + 1 == items.size() || items[i + 1].key != items[i].key) items[kept++] = items[i];
    items.resize(kept);
  }

  SceneTree& tree_;
  std::vector<Frame> frames_;
  std::size_t depth_ = 0;
  char* free_ = nullptr;
  std::size_t left_ = 0;
  std::string error_;
};

// Reads well-formed JSON straight into `out`; false for anything it does not take, which the
// caller then gives to nlohmann's reader.
bool ReadSceneTreeFast(std::string_view text, SceneTreeReader& out);

}  // namespace taman
