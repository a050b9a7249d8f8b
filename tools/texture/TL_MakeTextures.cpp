// The texture converter of the sample disc.
//   tl_make_textures OUT_DIR [SUN_DESCRIPTION]
//       draws the sample images as OUT_DIR/Sources/NAME.png, then converts them into every texture of the
//       sample list as OUT_DIR/Textures/NAME.qtf, and writes the game UI's textures as OUT_DIR/PATH.qtf by
//       their paths (OUT_DIR/UserInterface/Textures/...), and the effect and material textures likewise
//       (OUT_DIR/FXtxtr/..., OUT_DIR/Textures/water and crystal, OUT_DIR/reflections/amazon1, the sample
//       level's detail texture OUT_DIR/Levels/Sample/Textures/patchgrain); with
//       SUN_DESCRIPTION (data/sky/sun.txt) also the sun's textures as OUT_DIR/sky/NAME.qtf
//   tl_make_textures --convert IN.png OUT.qtf CODE [MIPMAPS [PALETTES [reversed]]]
//       one PNG into one ".qtf" file (CODE in hexadecimal: 02, 0C, 07, 0B, 8B, 0A or 8A)
#include "tools/texture/TL_HUDImages.h"
#include "tools/texture/TL_PanelImages.h"
#include "tools/texture/TL_EffectImages.h"
#include "tools/texture/TL_RoomEffectImages.h"
#include "tools/texture/TL_PngFile.h"
#include "tools/texture/TL_QtfWriter.h"
#include "tools/texture/TL_SunImages.h"
#include "tools/texture/TL_TextureImages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
  return static_cast<bool>(out);
}

bool IsPowerOfTwo(int v) {
  return v > 0 && (v & (v - 1)) == 0;
}

bool KnownCode(std::uint32_t code) {
  for (std::uint32_t known : {0x02u, 0x0Cu, 0x07u, 0x0Bu, 0x8Bu, 0x0Au, 0x8Au}) {
    if (code == known) return true;
  }
  return false;
}

bool Convert(const std::string& from, const std::string& to, const tlQtfOptions& options) {
  tlImage image;
  if (!tlReadPng(from, image)) return false;
  if (!IsPowerOfTwo(image.width) || !IsPowerOfTwo(image.height)) {
    std::fprintf(stderr, "%s: %d x %d is not a power of two on both sides\n", from.c_str(), image.width, image.height);
    return false;
  }
  return WriteFile(to, tlWriteQtf(tlEncodeQtf(image, options), options.byteReversed));
}

int MakeSampleTextures(const std::string& outDir, const char* sunDescription) {
  namespace fs = std::filesystem;
  const fs::path sources = fs::path(outDir) / "Sources";
  const fs::path textures = fs::path(outDir) / "Textures";
  fs::create_directories(sources);
  fs::create_directories(textures);
  const std::vector<tlNamedImage> images = tlSampleImages();
  for (const tlNamedImage& image : images) {
    if (!tlWritePng((sources / (image.name + ".png")).string(), image.image)) return 1;
  }
  int count = 0;
  for (const tlSampleTexture& texture : tlSampleTextures()) {
    const std::string png = (sources / (images[texture.image].name + ".png")).string();
    if (!Convert(png, (textures / (texture.name + ".qtf")).string(), texture.options)) return 1;
    ++count;
  }
  // The levels' sky, drawn on its dome, the sample level's window pane and flat patch, the yard's grass, the
  // village's turf and meadow, and the village's crates and barrels.
  for (const tlNamedImage& level :
       {tlSkyImage(), tlPaneImage(), tlDetailPatchImage(), tlGrassImage(), tlTurfImage(), tlMeadowImage(), tlCrateImage(), tlBarrelImage()}) {
    const std::string path = (textures / (level.name + ".qtf")).string();
    if (!WriteFile(path, tlWriteQtf(tlEncodeQtf(level.image, tlQtfOptions{}), false))) return 1;
    ++count;
  }
  std::vector<tlNamedImage> byPath = tlUIImages();
  for (tlNamedImage& image : tlHUDImages()) byPath.push_back(std::move(image));
  for (tlNamedImage& image : tlPanelImages()) byPath.push_back(std::move(image));
  for (tlNamedImage& image : tlEffectImages()) byPath.push_back(std::move(image));
  for (tlNamedImage& image : tlRoomEffectImages()) byPath.push_back(std::move(image));
  // The promoted firs' bark and needles, beside the forest's sprite texture.
  for (tlNamedImage& image : tlFirImages()) byPath.push_back(std::move(image));
  // The grass sprite and the tree-shadow spot.
  for (tlNamedImage& image : tlEcosystemImages()) byPath.push_back(std::move(image));
  // The village's undergrowth, in the folder its forest's secondary meshes read their textures from.
  for (tlNamedImage& image : tlUndergrowthImages()) byPath.push_back(std::move(image));
  // The patch's detail texture, which the level's material rule fetches from the level's own folder.
  tlNamedImage grain = tlPatchGrainImage();
  grain.name = "Levels/Sample/Textures/" + grain.name;
  byPath.push_back(std::move(grain));
  if (sunDescription != nullptr) {
    std::ifstream in(sunDescription, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (!in.is_open() || !tlSunImages(text, byPath, error)) {
      std::fprintf(stderr, "%s: %s\n", sunDescription, in.is_open() ? error.c_str() : "cannot be read");
      return 1;
    }
  }
  for (const tlNamedImage& image : byPath) {
    const fs::path path = fs::path(outDir) / (image.name + ".qtf");
    fs::create_directories(path.parent_path());
    if (!WriteFile(path.string(), tlWriteQtf(tlEncodeQtf(image.image, tlQtfOptions{}), false))) return 1;
    ++count;
  }
  // The forest's sprite texture, by its path, with the two mip-map levels the forest's sprites are drawn with.
  const tlNamedImage tree = tlTreeImage();
  tlQtfOptions treeOptions;
  treeOptions.mipMaps = 3;
  fs::create_directories((fs::path(outDir) / tree.name).parent_path());
  if (!WriteFile((fs::path(outDir) / (tree.name + ".qtf")).string(), tlWriteQtf(tlEncodeQtf(tree.image, treeOptions), false)))
    return 1;
  ++count;
  // The multi-palette model's texture keeps its palettes.
  const tlNamedImage orb = tlPaletteOrbImage();
  tlQtfOptions orbOptions;
  orbOptions.code = kTlPaletteOrbCode;
  orbOptions.palettes = kTlPaletteOrbPalettes;
  if (!WriteFile((fs::path(outDir) / (orb.name + ".qtf")).string(), tlWriteQtf(tlEncodeQtf(orb.image, orbOptions), false)))
    return 1;
  ++count;
  std::printf("textures: %zu images drawn, %d textures written\n", images.size(), count);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 || (argc == 3 && std::strcmp(argv[1], "--convert") != 0))
    return MakeSampleTextures(argv[1], argc == 3 ? argv[2] : nullptr);
  if (argc >= 5 && std::strcmp(argv[1], "--convert") == 0) {
    tlQtfOptions options;
    options.code = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 16));
    if (argc >= 6) options.mipMaps = std::atoi(argv[5]);
    if (argc >= 7) options.palettes = std::atoi(argv[6]);
    options.byteReversed = argc >= 8 && std::strcmp(argv[7], "reversed") == 0;
    if (!KnownCode(options.code) || options.mipMaps < 1 || options.mipMaps > 7 || options.palettes < 1 ||
        options.palettes > 15) {
      std::fprintf(stderr, "tl_make_textures: bad format code, mip-map or palette count\n");
      return 2;
    }
    return Convert(argv[2], argv[3], options) ? 0 : 1;
  }
  std::fprintf(stderr,
               "usage: tl_make_textures OUT_DIR [SUN_DESCRIPTION]\n"
               "       tl_make_textures --convert IN.png OUT.qtf CODE [MIPMAPS [PALETTES [reversed]]]\n");
  return 2;
}
