// The sample disc's own texture images, drawn by program: a checker board, a colour gradient and a small
// logo with a transparent surround.
#pragma once
#include "tools/texture/TL_QtfWriter.h"

#include <cstdint>
#include <string>
#include <vector>

struct tlNamedImage {
  std::string name;
  tlImage image;
};

tlImage tlDrawChecker(int width, int height, int square);
tlImage tlDrawGradient(int width, int height);
tlImage tlDrawLogo(int width, int height);
// The three, 64 × 64.
std::vector<tlNamedImage> tlSampleImages();

// A texture of the sample disc: its file name (without ".qtf"), the sample image it shows and how.
struct tlSampleTexture {
  std::string name;
  std::size_t image;
  tlQtfOptions options;
};
// Every image in every format code, and a few with mip-map levels, several palettes or reversed bytes.
std::vector<tlSampleTexture> tlSampleTextures();

// The sample level's sky "sky" (16 × 64): deep blue at the top row fading to a pale blue at the bottom row,
// which the dome stretches from its zenith to the horizon.
tlNamedImage tlSkyImage();
constexpr std::uint32_t kTlSkyZenith = 0xFF1C3C78;
constexpr std::uint32_t kTlSkyHorizon = 0xFFB8D8F0;
// The sample level's window pane "pane" (8 × 8): white at half opacity.
tlNamedImage tlPaneImage();
constexpr std::uint32_t kTlPaneColour = 0x80FFFFFF;
// The yard's ground "grass" (16 × 16): a mid green, each texel a little lighter or darker by a fixed scatter,
// which the yard's ground repeats once a cell.
tlNamedImage tlGrassImage();
constexpr std::uint32_t kTlGrassColour = 0xFF4C8C34;
// The sample level's flat patch "detailpatch" (8 × 8): one plain opaque brown.
// The village's ground "turf": the yard's grass under a name of its own, so that it never meets the grass
// sprite "GRASS" that the village's grass rule names (the texture archive keeps one texture a name).
tlNamedImage tlTurfImage();

// The village meadow's ground "meadow" (16 x 16): a yellower green than the village's grass, scattered as it is.
tlNamedImage tlMeadowImage();
constexpr std::uint32_t kTlMeadowColour = 0xFF6E9A30;

// The ecosystem's own textures, by their path below the disc's root: the grass sprite "EcoTextures/GRASS"
// (blades of green, opaque where they stand, clear between them) and the tree-shadow spot "FXtxtr/TreeShadow"
// (white, brightest in the middle and falling off smoothly to black at the rim), which the shadow texture adds up.
std::vector<tlNamedImage> tlEcosystemImages();
constexpr std::uint32_t kTlGrassBlade = 0xFF3E7A22;

tlNamedImage tlDetailPatchImage();
constexpr std::uint32_t kTlDetailPatchColour = 0xFF8C6E46;
// The patch's detail texture "patchgrain" (16 × 16): opaque squares of four texels, light and dark in turn,
// which the static scene draws over the patch near the camera.
tlNamedImage tlPatchGrainImage();
constexpr std::uint32_t kTlPatchGrainLight = 0xFFF0E0A0;
constexpr std::uint32_t kTlPatchGrainDark = 0xFF302010;

// The village's crate "crate" (16 x 16): four light wooden planks a face, each 4 texels high with a dark seam on
// its bottom row, inside a dark frame one texel wide round the face.
tlNamedImage tlCrateImage();
constexpr std::uint32_t kTlCratePlank = 0xFFC08A4A;
constexpr std::uint32_t kTlCrateSeam = 0xFF5C3A1A;
// The village's barrel "barrel" (16 x 16): dark red staves two texels wide, a lighter one and a darker one in
// turn, girt by two grey hoops two texels high (rows 3-4 and 11-12).
tlNamedImage tlBarrelImage();
constexpr std::uint32_t kTlBarrelStaveLight = 0xFF8A3A26;
constexpr std::uint32_t kTlBarrelStaveDark = 0xFF6A2A1C;
constexpr std::uint32_t kTlBarrelHoop = 0xFF6E6E72;

// The forest's sprite "Data/TreeTexture" (32 x 64): a fir standing on the bottom row, its crown a green cone
// over a brown trunk, fully transparent around it, so that the sprites' alpha test cuts its outline.
tlNamedImage tlTreeImage();
constexpr std::uint32_t kTlTreeCrown = 0xFF2E6B2A;
constexpr std::uint32_t kTlTreeCrownLight = 0xFF3F8A36;
constexpr std::uint32_t kTlTreeTrunk = 0xFF5A3C1E;

// The promoted firs' textures, by their path below the disc's root: "Data/FirNeedles" (16 x 16), bands of the
// sprite's two crown greens four texels high, and "Data/FirBark" (8 x 16), the trunk's brown with a dark
// furrow every fourth column. Opaque, so that the meshes draw them as they are.
std::vector<tlNamedImage> tlFirImages();
constexpr std::uint32_t kTlFirBarkFurrow = 0xFF2C1C0C;

// The village's undergrowth textures, in the folder its forest's secondary meshes read theirs from
// ("Levels/Village/EcoSystem/SecondaryTextures/"): "BushLeaves" (8 x 8), a leafy green checked with a darker
// one in 2 x 2 blocks, and "RockStone" (8 x 8), a grey with a darker grey speckle in every fourth texel of every
// other row. Opaque.
std::vector<tlNamedImage> tlUndergrowthImages();
constexpr std::uint32_t kTlBushLeaf = 0xFF4A7A2A;
constexpr std::uint32_t kTlBushLeafDark = 0xFF32581C;
constexpr std::uint32_t kTlRockStone = 0xFF7A7670;
constexpr std::uint32_t kTlRockSpeckle = 0xFF56524E;

// The game UI's textures, by their path below the disc's root (without ".qtf"): the menu bars "tabs", their
// slider notch "tabs2" and border lines "tabs3", the menu background "grid", the frame's gradient "Grad"
// and the post-game's picture "BuyMe1". White where the menus tint them.
std::vector<tlNamedImage> tlUIImages();
