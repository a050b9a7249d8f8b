// The textures the information panels and the menus draw with (the UI's, the HUD's and the panels' own) written
// into a test's data root as the disc builder writes them. Header-only; the test program links tools_texture.
#pragma once
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_HUDImages.h"
#include "tools/texture/TL_PanelImages.h"
#include "tools/texture/TL_QtfWriter.h"
#include "tools/texture/TL_TextureImages.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ts {

inline void WritePanelPictureTextures(const tsTempDataRoot& root) {
  std::vector<tlNamedImage> images = tlUIImages();
  for (tlNamedImage& image : tlHUDImages()) images.push_back(std::move(image));
  for (tlNamedImage& image : tlPanelImages()) images.push_back(std::move(image));
  for (const tlNamedImage& image : images) {
    const std::vector<std::uint8_t> qtf = tlWriteQtf(tlEncodeQtf(image.image, tlQtfOptions()), false);
    root.Write(image.name + ".qtf", std::string(qtf.begin(), qtf.end()));
  }
}

}  // namespace ts
