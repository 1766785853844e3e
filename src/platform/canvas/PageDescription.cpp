/*
 * Builds pages from JSON and works out where their painting and thumbnail files live. Load and the
 * field codec both hand JSON objects to FromJson, which checks each setting, then the settings
 * against each other, and only then loads pictures through the loader its caller passed in. Bad
 * input gives null and a message, not a half-filled page. The selected page is a single reference
 * shared by the whole process.
 */
#include "platform/canvas/PageDescription.hpp"

#include <fstream>
#include <system_error>

#include "platform/Assets.hpp"
#include "platform/FieldCodecs.hpp"
#include "platform/canvas/PaintingStore.hpp"

namespace taman {

namespace {

// A function-local static is constructed on first use, whatever order other statics start in.
PageRef& SelectedPage() {
  static PageRef page;
  return page;
}

// Where `file` is written: inside the paintings folder, and when something that is no file
// stands there (a folder someone made, say) the first free "<stem>-2<ext>", "-3"... beside it, so
// the page can still be painted and saved.
std::filesystem::path InFolder(const std::string& file) {
  const std::filesystem::path wanted = PaintingStore::Shared().folder() / file;
  // The link itself is examined, not its target, so a symbolic link is not usable. A status that
  // cannot be read counts as unusable too.
  auto usable = [](const std::filesystem::path& p) {
    std::error_code ec;
    const auto type = std::filesystem::symlink_status(p, ec).type();
    return type == std::filesystem::file_type::not_found ||
           type == std::filesystem::file_type::regular;
  };
  if (usable(wanted)) return wanted;
  const std::string stem = wanted.stem().string(), ext = wanted.extension().string();
  // If "cat.png" is a folder, "cat-2.png" is tried next. The disk is looked at on every call, so
  // the answer can change when the folder's contents do.
  for (int n = 2; n < 1000; ++n) {
    std::filesystem::path beside = wanted.parent_path() / (stem + "-" + std::to_string(n) + ext);
    if (usable(beside)) return beside;
  }
  // Reached when every number up to 999 is taken; the path returned is then still the blocked one.
  return wanted;
}

// A painting or thumbnail named by a page is written there: it stays a file inside the folder.
bool StaysInFolder(const std::string& file) {
  const std::filesystem::path p(file);
  // An empty filename means an empty string or a trailing slash such as "sub/". Subfolders are
  // allowed, so "sub/cat.png" passes.
  if (p.is_absolute() || p.filename().empty()) return false;
  for (const auto& part : p)
    if (part == ".." || part == ".") return false;
  return true;
}

// Names become file names: keep them inside the folder.
std::string FileSafe(std::string s) {
  for (char& c : s)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  if (!s.empty() && s.front() == '.') s.front() = '_';
  return s;
}

}  // namespace

std::filesystem::path PageDescription::ThumbnailPath() const { return InFolder(thumbnail); }
std::filesystem::path PageDescription::PaintingPath() const { return InFolder(painting); }

// The page stays alive at least until another one is selected.
void PageDescription::Select(PageRef page) { SelectedPage() = std::move(page); }
PageRef PageDescription::Selected() { return SelectedPage(); }

std::shared_ptr<PageDescription> PageDescription::FromJson(const Json& j,
                                                           const PictureLoader& pictures,
                                                           std::string* error) {
  auto fail = [&](std::string message) -> std::shared_ptr<PageDescription> {
    if (error) *error = std::move(message);
    return nullptr;
  };
  if (!j.is_object()) return fail("a page is a JSON object");
  auto page = std::make_shared<PageDescription>();
  // Paths are only noted in the loop and loaded after all checks, so a page that is refused for
  // its settings loads no outline.
  std::string outlinePath, iconPath;
  // Tells an explicit "kind" from the default, which the value in the page alone could not show.
  bool kindGiven = false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    // Accepts only a non-empty string and leaves `out` untouched otherwise.
    auto text = [&](std::string& out) {
      if (!v.is_string() || v.get<std::string>().empty()) return false;
      out = v.get<std::string>();
      return true;
    };
    // Branches clear this for a bad value and share the message after the chain; those with a more
    // precise message return by themselves.
    bool ok = true;
    if (key == "name")
      ok = text(page->name);
    else if (key == "thumbnail" || key == "painting") {
      std::string& file = key == "thumbnail" ? page->thumbnail : page->painting;
      if (!text(file)) {
        ok = false;
      } else if (!StaysInFolder(file)) {
        return fail("page setting '" + key +
                    "' must name a file inside the paintings folder, not " + v.dump());
      }
    } else if (key == "outline")
      ok = text(outlinePath);
    else if (key == "outlineIcon")
      ok = text(iconPath);
    else if (key == "kind") {
      kindGiven = true;
      const std::string k = v.is_string() ? v.get<std::string>() : "";
      if (k == "colouring" || k == "coloring")
        page->kind = Kind::Colouring;
      else if (k == "blank")
        page->kind = Kind::Blank;
      else
        ok = false;
    } else if (key == "size") {
      ok = v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer() &&
           v[0].get<int>() >= 16 && v[1].get<int>() >= 16 && v[0].get<int>() <= 8192 &&
           v[1].get<int>() <= 8192;
      if (ok) page->width = v[0].get<int>(), page->height = v[1].get<int>();
    } else if (key == "guide") {
      std::string why;
      if (!TracingGuide::FromJson(v, page->guide, &why)) return fail(why);
    } else {
      return fail("unknown page setting '" + key + "'");
    }
    if (!ok) return fail("page setting '" + key + "' has an unusable value " + v.dump());
  }
  if (page->name.empty()) return fail("a page needs a \"name\"");
  // Decided after the loop because "outline" may come before or after other keys. An inferred kind
  // always agrees with the outline, so the next two checks can fail only for an explicit "kind".
  if (!kindGiven) page->kind = outlinePath.empty() ? Kind::Blank : Kind::Colouring;
  if (page->isColouring() && outlinePath.empty())
    return fail("a colouring page needs an \"outline\"");
  if (!page->isColouring() && !outlinePath.empty()) return fail("a blank page has no outline");
  if (page->isColouring() && !page->guide.empty()) return fail("a colouring page has no guide");
  // Pairs of pointers let one loop fill both pictures. A path left out is skipped, while one that
  // fails to load rejects the whole page.
  for (auto [path, target] :
       {std::pair{&outlinePath, &page->outline}, {&iconPath, &page->outlineIcon}}) {
    if (path->empty()) continue;
    std::string why;
    *target = pictures(*path, &why);
    if (!*target) return fail(why);
  }
  // For the name "Kucing" the defaults are "Kucing-thumb.png" and "Kucing.png". They stay relative
  // here; the folder is added when the path is asked for.
  if (page->thumbnail.empty()) page->thumbnail = FileSafe(page->name) + "-thumb.png";
  if (page->painting.empty()) page->painting = FileSafe(page->name) + ".png";
  return page;
}

std::shared_ptr<PageDescription> PageDescription::Load(const std::filesystem::path& file,
                                                       std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return nullptr;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value.
  const Json j = Json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = file.string() + ": not valid JSON";
    return nullptr;
  }
  std::error_code ec;
  // Made absolute first: for "pages/cat.json" the parent is just "pages", whose own parent would
  // be empty and no use as a root.
  const std::filesystem::path dir = std::filesystem::absolute(file, ec).parent_path();
  // Pages sit in a folder of the asset root (pages/) and name pictures beside it
  // ("../pictures/..."): a path may reach the root's other folders, never above the root.
  const std::filesystem::path root = dir.parent_path().lexically_normal();
  std::string why;
  auto page = FromJson(
      j,
      [&](const std::string& path, std::string* e) -> VectorPictureRef {
        // With the page in /assets/pages, "../pictures/cat.svg" becomes "pictures/cat.svg"
        // relative to the root and is accepted; "../../cat.svg" becomes "../cat.svg" and is
        // refused.
        const std::filesystem::path target = (dir / path).lexically_normal();
        const std::filesystem::path inside = target.lexically_relative(root);
        // Joining an absolute path discards `dir`, so it is tested separately and refused even
        // when it points inside the root.
        if (std::filesystem::path(path).is_absolute() || inside.empty() ||
            *inside.begin() == "..") {
          if (e) *e = "'" + path + "' leads outside the asset folder";
          return nullptr;
        }
        return VectorPicture::Load(target, e);
      },
      &why);
  if (!page && error) *error = file.string() + ": " + why;
  return page;
}

void FieldCodec<PageRef>::Read(const Json& j, PageRef& v, LoadContext& ctx) {
  // Null is a valid value meaning no page, so it returns before the check below that treats an
  // empty result as a failure.
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  std::string error;
  if (j.is_string()) {
    v = ctx.assets().Load<PageDescription>(j.get<std::string>(), &error);
  } else if (j.is_object()) {
    v = PageDescription::FromJson(
        j,
        [&](const std::string& path, std::string* e) {
          return ctx.assets().Load<VectorPicture>(path, e);
        },
        &error);
  } else {
    ctx.Fail("a page file (\"pages/name.json\"), a page object or null", j);
  }
  // Covers both the string and the object branch, with the reason each left in `error`.
  if (!v) ctx.Fail(error);
}

}  // namespace taman
