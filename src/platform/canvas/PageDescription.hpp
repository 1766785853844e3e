// PageDescription: one page of a colouring or writing book. A colouring page has an outline (an
// SVG drawn over the child's paint) and an outline icon for the menus; a blank page is for free
// drawing or writing and may carry a tracing guide. The description also names the files the
// child's painting and its thumbnail are saved as, inside the paintings folder.
//
//   {"name": "kucing", "kind": "colouring", "outline": "../pictures/colouring/kucing.svg",
//    "outlineIcon": "../pictures/colouring/kucing-icon.svg", "size": [1200, 1600]}
//
// In a page file, picture paths are relative to the file's folder; in a page written inside a
// scene, to the asset folders. The selected page is a process-wide value: the page a canvas
// scene opens when it starts (none: the scene's own default page).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/TypeRegistry.hpp"
#include "platform/canvas/TracingGuide.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {

class PageDescription {
 public:
  enum class Kind { Colouring, Blank };

  std::string name;
  Kind kind = Kind::Blank;
  std::string thumbnail;  // file name of the saved thumbnail (default "<name>-thumb.png")
  std::string painting;   // file name of the saved painting (default "<name>.png")
  VectorPictureRef outline;
  VectorPictureRef outlineIcon;
  int width = 1200;
  int height = 1600;
  TracingGuide guide;  // empty when the page has none

  [[nodiscard]] bool isColouring() const noexcept { return kind == Kind::Colouring; }
  // Where the thumbnail and the painting are saved: always inside PaintingStore's folder (a
  // description naming an absolute path or "..", which would write elsewhere, is refused).
  [[nodiscard]] std::filesystem::path ThumbnailPath() const;
  [[nodiscard]] std::filesystem::path PaintingPath() const;

  using PictureLoader =
      std::function<VectorPictureRef(const std::string& path, std::string* error)>;
  static std::shared_ptr<PageDescription> FromJson(const Json& j, const PictureLoader& pictures,
                                                   std::string* error);
  static std::shared_ptr<PageDescription> Load(const std::filesystem::path& file,
                                               std::string* error);

  static void Select(std::shared_ptr<const PageDescription> page);
  static void ClearSelected() { Select(nullptr); }
  [[nodiscard]] static std::shared_ptr<const PageDescription> Selected();
};

using PageRef = std::shared_ptr<const PageDescription>;

// Scene fields of page type: a page file ("pages/kucing.json"), a page object, or null.
template <>
struct FieldCodec<PageRef> {
  static void Read(const Json& j, PageRef& v, LoadContext& ctx);
};

}  // namespace taman
