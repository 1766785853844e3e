// taman-guides: the tracing guides of the writing pages.
//
//   taman-guides check DIR      checks every page with a guide in DIR; exit 1 on a fault
//   taman-guides fit FILE...    sets each page's letter large and centred, strokes with it
//
// "fit" rewrote the shipped pages once; "check" runs with the tests.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "GuideCheck.hpp"

namespace {

int Check(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  int pages = 0, faults = 0;
  for (const auto& file : files) {
    std::string error;
    auto page = taman::PageDescription::Load(file, &error);
    if (!page) {
      std::cout << error << "\n";
      ++faults;
      continue;
    }
    if (page->guide.strokes.empty()) continue;
    ++pages;
    try {
      for (const std::string& f : taman::guides::CheckPage(*page)) {
        std::cout << f << "\n";
        ++faults;
      }
    } catch (const std::exception& e) {
      std::cout << e.what() << "\n";
      ++faults;
    }
  }
  std::cout << pages << " pages with a guide checked, " << faults << " faults\n";
  return faults == 0 && pages > 0 ? 0 : 1;
}

int Fit(int argc, char** argv) {
  int failed = 0;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path file = argv[i];
    std::string error;
    auto page = taman::PageDescription::Load(file, &error);
    nlohmann::ordered_json j;
    if (std::ifstream in(file); in) j = nlohmann::ordered_json::parse(in, nullptr, false);
    if (!page || j.is_discarded() || !taman::guides::FitLetter(*page, 0.68f, 0.85f)) {
      std::cerr << file.string() << ": not fitted " << error << "\n";
      ++failed;
      continue;
    }
    taman::guides::WriteGuide(*page, j);
    std::ofstream(file) << j.dump() << "\n";
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "check" && argc == 3) return Check(argv[2]);
  if (mode == "fit" && argc > 2) return Fit(argc, argv);
  std::cerr << "usage: taman-guides check DIR | taman-guides fit FILE...\n";
  return 2;
}
