// Fuzz target: a colouring or writing page's description (its JSON, outline paths and tracing
// guide), then the guide's SVG as the page would draw it.
#include <cstdint>
#include <string>

#include "platform/canvas/PageDescription.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto json = taman::Json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  std::string error;
  // Outline pictures are not opened: the target is the description, not the file system.
  const auto page = taman::PageDescription::FromJson(
      json, [](const std::string&, std::string*) { return taman::VectorPictureRef(); }, &error);
  if (page && !page->guide.empty()) (void)page->guide.ToSvg(page->width, page->height);
  return 0;
}
