// The sun's textures drawn from their description: each shape where it is bright and where it fades out,
// the names the sun looks them up by, and the lines the tool refuses.
#include "tools/texture/TL_SunImages.h"

#include "tests/support/TS_SampleDataFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Draws textures from a short text description and checks them by sampling single pixels. Each
// pixel is a 32-bit word with its alpha in the top byte, which this helper shifts down to a value
// from 0 to 255. The tests pass a description to tlSunImages, which fills a list of named images
// or returns false with an error. They then look at the shapes, at the names from the sample
// description, and at the refused lines.
std::uint32_t Alpha(const tlImage& image, int x, int y) {
  return image.At(x, y) >> 24;
}

TEST(SunImages, EachShapeIsWhiteWithItsBrightnessInTheAlpha) {
  std::vector<tlNamedImage> images;
  std::string error;
  ASSERT_TRUE(tlSunImages("# the four\n\nglow 32 32 glow\nray 8 32 spike  # a comment\n"
                          "disc 16 16 disc\nring 32 32 ring\n",
                          images, error))
      << error;
  // The comment line, the blank line and the trailing comment yield no image, so the four entries
  // stand in the order of their lines. The indexes used below rely on that order and count.
  ASSERT_EQ(images.size(), 4u);
  // The description gives bare names; the tool puts "sky/" before them.
  EXPECT_EQ(images[0].name, "sky/glow");
  EXPECT_EQ(images[1].name, "sky/ray");
  for (const tlNamedImage& image : images)
    for (std::uint32_t pixel : image.image.pixels) EXPECT_EQ(pixel & 0xFFFFFF, 0xFFFFFFu) << image.name;

  const tlImage& glow = images[0].image;
  EXPECT_GT(Alpha(glow, 16, 16), 220u) << "full at the centre";
  // Samples 0, 8 and 15 pixels above the centre must grow steadily dimmer.
  EXPECT_GT(Alpha(glow, 16, 16), Alpha(glow, 16, 8));
  EXPECT_GT(Alpha(glow, 16, 8), Alpha(glow, 16, 1));
  EXPECT_EQ(Alpha(glow, 0, 0), 0u) << "nothing in the corners";

  // The spike: v = 1 (the last row) lies at the sun, v = 0 at the tip.
  const tlImage& ray = images[1].image;
  // The image is 8 wide, so column 3 lies next to the centre line and column 0 at the edge.
  EXPECT_GT(Alpha(ray, 3, 31), 180u);
  EXPECT_GT(Alpha(ray, 3, 31), Alpha(ray, 0, 31)) << "thinner to the sides";
  EXPECT_GT(Alpha(ray, 3, 31), Alpha(ray, 3, 16));
  EXPECT_LT(Alpha(ray, 3, 0), 10u) << "out to nothing at the tip";

  const tlImage& disc = images[2].image;
  EXPECT_EQ(Alpha(disc, 8, 8), Alpha(disc, 5, 8)) << "flat inside";
  EXPECT_EQ(Alpha(disc, 0, 0), 0u);

  const tlImage& ring = images[3].image;
  // The ring's half width is 16 pixels, so 12 to the right of the centre is 0.75 of the way out.
  // The corner, some 22 pixels away, lies beyond the rim.
  EXPECT_GT(Alpha(ring, 16 + 12, 16), 200u) << "bright three quarters of the way out";
  EXPECT_LT(Alpha(ring, 16, 16), 5u) << "dark inside";
  EXPECT_LT(Alpha(ring, 0, 0), 5u) << "dark outside";
}

TEST(SunImages, TheDiscsDescriptionNamesTheFourTexturesTheSunAsksFor) {
  std::vector<tlNamedImage> images;
  std::string error;
  ASSERT_TRUE(tlSunImages(ts::SampleDataFile("sky/sun.txt"), images, error)) << error;
  std::vector<std::string> names;
  for (const tlNamedImage& image : images) names.push_back(image.name);
  // Comparing whole lists makes a missing, extra or reordered texture fail, not just a misspelt
  // one.
  EXPECT_EQ(names, (std::vector<std::string>{"sky/sun_glow", "sky/sun_spike", "sky/sun_flare_0", "sky/sun_flare_1"}));
}

TEST(SunImages, AMalformedLineIsRefusedByNumber) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"a 16 16 glow\nb 16 glow\n", "line 2: NAME WIDTH HEIGHT SHAPE expected"},
      {"a 16 16 glow extra\n", "line 1: NAME WIDTH HEIGHT SHAPE expected"},
      {"# x\na 24 16 glow\n", "line 2: a side must be a power of two from 4 to 256"},
      {"a 16 512 glow\n", "line 1: a side must be a power of two from 4 to 256"},
      {"a 2 2 glow\n", "line 1: a side must be a power of two from 4 to 256"},
      {"a 16 16 star\n", "line 1: unknown shape \"star\""},
  };
  for (const auto& c : cases) {
    // A fresh list and message for each case keep an earlier error from satisfying a later check.
    std::vector<tlNamedImage> images;
    std::string error;
    EXPECT_FALSE(tlSunImages(c.text, images, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
