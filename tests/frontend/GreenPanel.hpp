// Test helper: a plain green picture on an Image, for the renderer's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Headless.hpp"
#include "platform/SceneObject.hpp"
#include "platform/render/VectorPicture.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman::testing {

// A green w x h rectangle as a picture, on an Image under a new screen canvas; null on failure.
inline Image* GreenPanel(Headless& h, int w, int hgt) {
  const std::string size = std::to_string(w) + "' height='" + std::to_string(hgt);
  std::string error;
  auto picture =
      VectorPicture::Parse("<svg xmlns='http://www.w3.org/2000/svg' width='" + size +
                               "' viewBox='0 0 " + std::to_string(w) + " " + std::to_string(hgt) +
                               "'><rect width='" + size + "' fill='#00c800'/></svg>",
                           "pictures/green.svg", &error);
  if (!picture) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  SceneObject& canvas = AddScreenCanvas(h.world);
  SceneObject& o = h.world.CreateObject("Panel", &canvas);
  o.AddComponent<RectTransform>();
  auto& image = o.AddComponent<Image>();
  image.SetPicture(picture);
  return &image;
}

}  // namespace taman::testing
