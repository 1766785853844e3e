/*
 * Loads, edits and saves the list of children. Open() builds a Profiles from the JSON file, or
 * from one default child, and the edits then share a pattern: check the input, copy the whole
 * object, change it in memory, call Write(), and put the copy back if the write fails.
 * SetCurrent() is the exception and keeps its change. Paths are worked out from a child's id
 * alone, so an id must stay unique and stay with its child. children_ is never empty: Open()
 * refuses an empty list and Remove() refuses the last child.
 */
#include "shell/Profiles.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/canvas/AtomicFile.hpp"
#include "platform/prefs/MoveAside.hpp"

namespace taman {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFirstName = "Anak 1";

// Matches ASCII bytes only. The bytes of a multi-byte UTF-8 character are all 0x80 or above, so
// CleanName() can work byte by byte without splitting one.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Code points of `s`, or -1 when it is no valid UTF-8 or holds a control character.
int PrintableLength(std::string_view s) {
  // Each turn decodes one code point: the lead byte tells how many continuation bytes follow and
  // each of those adds six bits. 0xC3 0xA9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, and counts
  // as one.
  int count = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = 0;
    int extra = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      return -1;
    }
    // A sequence cut short by the end of the text is refused before the loop below could read past
    // it: a lone 0xC3 has i = 0, extra = 1 and size 1, and 0 + 1 >= 1.
    if (i + static_cast<std::size_t>(extra) >= s.size()) return -1;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) return -1;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return -1;
    // Refuses the control ranges 0x00-0x1F and 0x7F-0x9F. CleanName() has by then turned tabs and
    // line breaks into spaces, so those do not cost a parent the name.
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return -1;
    i += 1 + static_cast<std::size_t>(extra);
    ++count;
  }
  return count;
}

// The first `n` characters of valid UTF-8 text.
std::string FirstCharacters(std::string_view s, int n) {
  // Steps over one lead byte and then its continuation bytes, so the cut falls between characters
  // and the result is still valid UTF-8. Text shorter than `n` characters comes back whole.
  std::size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(s.substr(0, i));
}

// A name read from the list that the app would not have written: cut to length when it is only
// too long, else named after the child's place, so one bad entry does not cost the whole list.
std::string UsableName(std::string_view stored, int id) {
  std::string name = Profiles::CleanName(stored);
  if (Profiles::CheckName(name).empty()) return name;
  // CheckName() has just refused the name, so a positive length here can only mean it is too long.
  // Invalid text (-1) and an empty name (0) go on to the fallback.
  if (PrintableLength(name) > 0) {
    // Cleaned again because the cut can leave a space at the end: when the 20th character is the
    // space between two words, 19 characters are kept.
    name = Profiles::CleanName(FirstCharacters(name, Profiles::kMaxNameLength));
    if (Profiles::CheckName(name).empty()) return name;
  }
  return "Anak " + std::to_string(id);
}

std::string Folded(std::string_view s) {
  // Used only to compare names, so "SITI" and "Siti" count as the same child while the stored
  // spelling stays as typed. Letters outside A-Z are compared as they are.
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsAvatar(std::string_view avatar) {
  const auto& choices = Profiles::AvatarChoices();
  return std::find(choices.begin(), choices.end(), avatar) != choices.end();
}

// Removes a store file with the files SQLite keeps beside it.
void RemoveStore(const fs::path& file) {
  // With an empty path the suffixes alone would be file names, such as "-wal" in the working
  // directory. An empty path means the store is in memory and there is nothing to delete.
  if (file.empty()) return;
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    fs::remove(fs::path(file.string() + suffix), ec);
}

}  // namespace

ProfileLayout ProfileLayout::ForDataDir(const fs::path& dataDir) {
  ProfileLayout layout;
  layout.list = dataDir / "profiles.json";
  layout.firstPrefs = dataDir / "prefs.db";
  layout.firstPaintings = dataDir / "paintings";
  layout.othersRoot = dataDir / "children";
  return layout;
}

ProfileLayout ProfileLayout::ForPrefsFile(const fs::path& prefs, const fs::path& paintings) {
  ProfileLayout layout;
  // The suffix is added to the text of the path, not as a folder below it: "a/test.db" gives
  // "a/test.db-profiles.json" in the same folder.
  layout.list = fs::path(prefs.string() + "-profiles.json");
  layout.firstPrefs = prefs;
  layout.firstPaintings = paintings;
  layout.othersRoot = fs::path(prefs.string() + "-children");
  return layout;
}

const std::vector<std::string>& Profiles::AvatarChoices() {
  // The first entry is also the default, given to the first child and to any child whose stored
  // avatar is not in this list. Taking an id out therefore changes the picture of the children who
  // had it at the next Open().
  static const std::vector<std::string> choices = {
      "words/kucing",  "words/arnab",     "words/gajah", "words/ikan",
      "words/burung",  "words/itik",      "words/katak", "words/kuda",
      "words/harimau", "words/rama-rama", "words/ayam",  "words/lembu"};
  return choices;
}

std::string Profiles::PicturePath(std::string_view avatar) {
  return "pictures/" + std::string(avatar) + ".svg";
}

std::string Profiles::CleanName(std::string_view name) {
  std::string out;
  // A space is only noted here and written when another character follows, so those at the end are
  // dropped; those at the start are never noted because `out` is still empty. "  Siti \t Aminah "
  // becomes "Siti Aminah".
  bool pendingSpace = false;
  for (char c : name) {
    if (IsSpace(c)) {
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    out += c;
  }
  return out;
}

std::string Profiles::CheckName(std::string_view name) {
  const std::string clean = CleanName(name);
  if (clean.empty()) return "Tulis nama anak dahulu.";
  const int length = PrintableLength(clean);
  if (length < 0) return "Nama ini ada tanda yang tidak boleh dipakai.";
  if (length > kMaxNameLength) return "Nama terlalu panjang: paling banyak 20 huruf.";
  return {};
}

std::unique_ptr<Profiles> Profiles::Open(ProfileLayout layout, std::string* notice) {
  std::unique_ptr<Profiles> p(new Profiles(std::move(layout)));
  // Sets the three fields that must agree: the children, the current id and the next free id. It
  // runs up front for the early return and again after a failed read.
  auto makeFirst = [&p] {
    p->children_ = {ChildProfile{1, kFirstName, AvatarChoices().front()}};
    p->current_ = 1;
    p->nextId_ = 2;
  };
  makeFirst();
  const fs::path& list = p->layout_.list;
  std::error_code ec;
  // No list: a fresh install or one from before profiles. Its one child owns the files there
  // are; nothing is written until a parent changes something.
  if (list.empty() || !fs::exists(list, ec)) return p;

  std::string problem;
  // Anything wrong with the shape of the file throws, from the parser, at(), get() or the checks
  // below, and ends in the one catch. A bad name or avatar is mended instead and does not cost the
  // list.
  try {
    std::ifstream in(list, std::ios::binary);
    if (!in) throw std::runtime_error("it cannot be read");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<ChildProfile> children;
    std::set<int> ids;
    for (const auto& entry : doc.at("children")) {
      ChildProfile child;
      child.id = entry.at("id").get<int>();
      child.avatar = entry.value("avatar", std::string());
      // An id names a child's folder, so two children under one id would share a store. Such a
      // list is refused whole, since nothing tells which child owns the files.
      if (child.id < 1 || !ids.insert(child.id).second)
        throw std::runtime_error("a child's id is missing or used twice");
      child.name = UsableName(entry.value("name", std::string()), child.id);
      if (!IsAvatar(child.avatar)) child.avatar = AvatarChoices().front();
      children.push_back(std::move(child));
    }
    if (children.empty() || children.size() > static_cast<std::size_t>(kMaxChildren))
      throw std::runtime_error("it lists " + std::to_string(children.size()) + " children");
    const int current = doc.value("current", children.front().id);
    const int highest = *ids.rbegin();
    p->children_ = std::move(children);
    // A current id that is not among the children falls back to the first one, so current_ names a
    // listed child.
    p->current_ = ids.count(current) ? current : p->children_.front().id;
    // The stored "next" keeps the ids of removed children out of use. With children 1 and 3 and a
    // next of 5, the result is 5; without a stored value it is 4, and a value too low is raised to
    // 4.
    p->nextId_ = std::max(doc.value("next", highest + 1), highest + 1);
    return p;
  } catch (const std::exception& e) {
    problem = e.what();
  }
  // The fields may already be partly replaced when reading "next" throws, so the default child is
  // set again in full.
  makeFirst();
  const MoveAsideResult moved = MoveAside(list, "unreadable");
  if (notice) {
    *notice = "The children's profiles " + list.string() + " could not be used (" + problem + ")";
    *notice += moved.to.empty() ? "; it was left where it is (" + moved.error + ")"
                                : " and was moved to " + moved.to.string();
    *notice += "; the first child's files are used";
  }
  return p;
}

const ChildProfile* Profiles::Find(int id) const {
  // The pointer goes into children_, so do not hold it across an edit: adding, removing or
  // restoring the copy can move or replace the entries.
  for (const auto& child : children_)
    if (child.id == id) return &child;
  return nullptr;
}

ChildProfile* Profiles::FindMutable(int id) {
  return const_cast<ChildProfile*>(std::as_const(*this).Find(id));
}

const ChildProfile& Profiles::current() const {
  const ChildProfile* child = Find(current_);
  return child ? *child : children_.front();
}

Profiles::Result Profiles::Add(std::string_view name, std::string_view avatar) {
  if (children_.size() >= static_cast<std::size_t>(kMaxChildren))
    return {false, "Sudah ada enam anak: buang seorang dahulu.", 0};
  const std::string clean = CleanName(name);
  if (std::string why = CheckName(clean); !why.empty()) return {false, why, 0};
  for (const auto& child : children_)
    if (Folded(child.name) == Folded(clean)) return {false, "Nama ini sudah ada.", 0};
  if (!IsAvatar(avatar)) return {false, "Pilih gambar untuk anak ini.", 0};
  // A folder left under this id (a list written by hand, say) is never adopted.
  int id = nextId_;
  std::error_code ec;
  // Skips ids whose folder is there already: with nextId_ at 3 and folders 3 and 4 present, the
  // child gets 5 and nextId_ becomes 6.
  while (!layout_.othersRoot.empty() && fs::exists(layout_.othersRoot / std::to_string(id), ec))
    ++id;
  const auto before = *this;
  children_.push_back(ChildProfile{id, clean, std::string(avatar)});
  nextId_ = id + 1;
  if (!Write()) {
    std::string why = writeError_;
    *this = before;
    // The copy holds the older writeError_ too, so the new reason is saved before the restore and
    // set again after it.
    writeError_ = why;
    return {false, "Tidak dapat disimpan: " + why, 0};
  }
  return {true, {}, id};
}

Profiles::Result Profiles::Rename(int id, std::string_view name) {
  if (!Find(id)) return {false, "Tiada anak ini.", id};
  const std::string clean = CleanName(name);
  if (std::string why = CheckName(clean); !why.empty()) return {false, why, id};
  // The child itself is left out of the comparison, so a change of capitals alone, "siti" to
  // "Siti", is accepted.
  for (const auto& child : children_)
    if (child.id != id && Folded(child.name) == Folded(clean))
      return {false, "Nama ini sudah ada.", id};
  const auto before = *this;
  FindMutable(id)->name = clean;
  if (!Write()) {
    std::string why = writeError_;
    *this = before;
    writeError_ = why;
    return {false, "Tidak dapat disimpan: " + why, id};
  }
  return {true, {}, id};
}

Profiles::Result Profiles::SetAvatar(int id, std::string_view avatar) {
  if (!Find(id)) return {false, "Tiada anak ini.", id};
  if (!IsAvatar(avatar)) return {false, "Pilih gambar untuk anak ini.", id};
  const auto before = *this;
  FindMutable(id)->avatar = std::string(avatar);
  if (!Write()) {
    std::string why = writeError_;
    *this = before;
    writeError_ = why;
    return {false, "Tidak dapat disimpan: " + why, id};
  }
  return {true, {}, id};
}

Profiles::Result Profiles::SetCurrent(int id) {
  if (!Find(id)) return {false, "Tiada anak ini.", id};
  // Choosing the child who is already current does not touch the disk.
  if (current_ == id) return {true, {}, id};
  current_ = id;
  // Only the next start reads the choice back, so a failure to write it (kept in writeError())
  // does not undo the change of child.
  (void)Write();
  return {true, {}, id};
}

Profiles::Result Profiles::Remove(int id) {
  if (!Find(id)) return {false, "Tiada anak ini.", id};
  if (children_.size() == 1) return {false, "Anak yang terakhir tidak boleh dibuang.", id};
  const fs::path prefs = PrefsFileOf(id);
  const fs::path paintings = PaintingsFolderOf(id);
  const auto before = *this;
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [id](const ChildProfile& c) { return c.id == id; }),
                  children_.end());
  // Done before the write, so the saved list does not name the removed child as current.
  if (current_ == id) current_ = children_.front().id;
  // The list goes first: a crash after it leaves stray files, never a child without theirs.
  if (!Write()) {
    std::string why = writeError_;
    *this = before;
    writeError_ = why;
    return {false, "Tidak dapat disimpan: " + why, id};
  }
  std::error_code ec;
  // From here the child is off the saved list, so the result stays ok even if a file cannot be
  // deleted. An empty paintings path stands for the default folder, which is left alone.
  RemoveStore(prefs);
  if (!paintings.empty()) fs::remove_all(paintings, ec);
  // Child 1 has no folder under othersRoot; its files were handled by the two steps above. For the
  // others this also takes the folder that held both.
  if (id != 1 && !layout_.othersRoot.empty())
    fs::remove_all(layout_.othersRoot / std::to_string(id), ec);
  return {true, {}, id};
}

fs::path Profiles::PrefsFileOf(int id) const {
  if (id == 1) return layout_.firstPrefs;
  if (layout_.othersRoot.empty()) return {};
  return layout_.othersRoot / std::to_string(id) / "prefs.db";
}

fs::path Profiles::PaintingsFolderOf(int id) const {
  if (id == 1) return layout_.firstPaintings;
  if (layout_.othersRoot.empty()) return {};
  return layout_.othersRoot / std::to_string(id) / "paintings";
}

bool Profiles::Write() {
  // Cleared first, so writeError_ speaks of the latest attempt only. A list kept in memory then
  // counts as saved, which lets the edits succeed without a file.
  writeError_.clear();
  if (layout_.list.empty()) return true;
  nlohmann::json doc;
  doc["version"] = 1;
  doc["current"] = current_;
  doc["next"] = nextId_;
  doc["children"] = nlohmann::json::array();
  for (const auto& child : children_)
    doc["children"].push_back({{"id", child.id}, {"name", child.name}, {"avatar", child.avatar}});
  // dump() throws on invalid UTF-8. Names have passed CheckName() or were made here, and avatars
  // come from AvatarChoices(), so keep those checks ahead of any new way to set them.
  const std::string text = doc.dump(1) + "\n";
  std::string error;
  if (!AtomicFile::Write(layout_.list,
                         {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                         &error)) {
    writeError_ = error;
    return false;
  }
  return true;
}

}  // namespace taman
