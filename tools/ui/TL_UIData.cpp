/*
 * Converts serialised UI text to its binary form and draws the intro's textures from formulas. For
 * a conversion, a temporary UI system loads the text through registered screen and item classes
 * and then serialises itself into a binary writer, while the list of included files is read and
 * written beside it with its names changed. For the textures, small per-pixel functions go through
 * a drawing helper into an image, which is then encoded to file bytes. The two halves share no
 * state, and nothing is kept between calls.
 */
#include "tools/ui/TL_UIData.h"

#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "game/ui/items/GM_ItemDummyFocus.h"
#include "game/ui/items/GM_ItemFullScreenFMV.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/items/GM_ItemIconText.h"
#include "game/ui/items/GM_ItemImage.h"
#include "game/ui/items/GM_ItemIntroFMV.h"
#include "game/ui/items/GM_ItemText.h"
#include "game/ui/items/GM_ItemTimeout.h"
#include "game/ui/screens/GM_Screen.h"
#include "game/ui/screens/GM_ScreenBG.h"
#include "game/ui/screens/GM_ScreenFrequencySelect.h"
#include "game/ui/screens/GM_ScreenFrequencyTest.h"
#include "game/ui/ingame/GM_ScreenInGConfirm.h"
#include "game/ui/ingame/GM_ScreenInGEpisodeClear.h"
#include "game/ui/ingame/GM_ScreenInGEpisodeLost.h"
#include "game/ui/ingame/GM_ScreenInGGizmiteExchangeMenu.h"
#include "game/ui/ingame/GM_ScreenInGGizmitePickupMenu.h"
#include "game/ui/ingame/GM_ScreenInGPause.h"
#include "game/ui/screens/GM_ScreenPrGControllerCheck.h"
#include "game/ui/screens/GM_ScreenPrGLegal.h"
#include "game/ui/screens/GM_ScreenPrGTitle.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/framework/FE_System.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "tools/texture/TL_QtfWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace tlUIData {

namespace {

// The classes a UI file may name: the game's, as its UI system registers them.
void RegisterClasses(feFactory<feScreen>& screens, feFactory<feItem>& items) {
  // A UI file can only name types registered here, so a new screen or item class needs its line in
  // this list before files using it convert.
  screens.Register<gmScreen>();
  screens.Register<gmScreenBG>();
  screens.Register<gmScreenPrGControllerCheck>();
  screens.Register<gmScreenPrGLegal>();
  screens.Register<gmScreenFrequencySelect>();
  screens.Register<gmScreenFrequencyTest>();
  screens.Register<gmScreenPrGTitle>();
  screens.Register<gmScreenInGPause>();
  screens.Register<gmScreenInGConfirm>();
  screens.Register<gmScreenInGGizmitePickupMenu>();
  screens.Register<gmScreenInGGizmiteExchangeMenu>();
  screens.Register<gmScreenInGEpisodeClear>();
  screens.Register<gmScreenInGEpisodeLost>();
  items.Register<gmItemDummyFocus>();
  items.Register<gmItemImage>();
  items.Register<gmItemIconText>();
  items.Register<gmItemHelpText>();
  AddFactoryMethod_gmItemFullScreenFMV(items);
  AddFactoryMethod_gmItemIntroFMV(items);
  AddFactoryMethod_gmItemTimeout(items);
}

}  // namespace

// Compares the last four characters in lower case, so "Menu.TUI" gives "Menu.bui" while
// "menu.tui.bak" stays as it is. Names under four characters return early because `size() - 4` is
// unsigned and would wrap round.
std::string BinaryIncludeName(const std::string& name) {
  if (name.size() < 4) return name;
  std::string suffix = name.substr(name.size() - 4);
  std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
  return suffix == ".tui" ? name.substr(0, name.size() - 4) + ".bui" : name;
}

// Runs in three steps: the system loads the screens, the optional includes block after them is
// collected by hand, then both are written in the same order. `binary` is assigned only once
// everything has been read, so a failure leaves it unchanged.
bool ConvertTextToBinary(const std::string& text, std::string& binary, std::string& error) {
  feFactory<feScreen> screens;
  feFactory<feItem> items;
  RegisterClasses(screens, items);
  // The system is given the addresses of both factories, so they are declared before it and
  // outlive it.
  feSystem system(&items, &screens);
  pkTextMemoryInputStream stream(text.data(), static_cast<int>(text.size()), false);
  pkSerialiser in(stream);
  system.LoadFromSerialiser(in);
  if (!in.Good()) {
    error = "the UI data does not read";
    return false;
  }
  std::vector<std::string> includes;
  // A file without includes has no such block, so the type is peeked at before the block is begun.
  if (in.PeekBlockType() == qorString(system.GetInclude())) {
    in.BeginBlock(system.GetInclude(), nullptr);
    while (in.Good() && !in.BlockEnded()) {
      qorString name;
      in.StringData(name);
      // The state is checked again after the read so that a name that failed to read is not added
      // to the list.
      if (!in.Good()) break;
      includes.push_back(BinaryIncludeName(name.c_str()));
    }
    if (!in.Good()) {
      error = "the includes do not read";
      return false;
    }
    in.EndBlock(system.GetInclude());
  }
  tsWritingSerialiser out(true);
  system.Serialise(out);
  // With no includes the block is left out altogether; an includes block that was present but
  // empty is therefore not written either.
  if (!includes.empty()) {
    out.BeginBlock(system.GetInclude(), nullptr);
    for (const std::string& include : includes) {
      qorString name(include.c_str());
      out.StringData(name);
    }
    out.EndBlock(nullptr);
  }
  binary = out.Bytes();
  system.DeleteAllScreens();
  return true;
}

namespace {

constexpr std::uint32_t kQtfCode = 0x02;

// Packs alpha into the top byte, then red, green and blue, so Argb(255, 90, 130, 190) is
// 0xFF5A82BE. Each channel is clamped to 0..255 first, since a larger value would spill into the
// channel above it.
std::uint32_t Argb(int a, int r, int g, int b) {
  const auto clamp = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return clamp(a) << 24 | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// Calls `pixel(x, y)` once per pixel and stores the results row by row from the top: in a picture
// 128 wide, x = 3, y = 2 lands at index 259.
template <typename Pixel>
tlImage Draw(int width, int height, Pixel pixel) {
  tlImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.pixels[static_cast<std::size_t>(y) * width + x] = pixel(x, y);
  }
  return image;
}

// Encodes the image and copies the file bytes into a Texture. The path is stored without its
// extension, which the writer of the files adds.
Texture Make(const std::string& path, const tlImage& image) {
  tlQtfOptions options;
  options.code = kQtfCode;
  const std::vector<std::uint8_t> bytes = tlWriteQtf(tlEncodeQtf(image, options), false);
  return Texture{path, std::vector<unsigned char>(bytes.begin(), bytes.end())};
}

constexpr double kPi = 3.14159265358979323846;

int Grey(double v) {
  return static_cast<int>(std::lround(v));
}

}  // namespace

std::vector<Texture> IntroTextures() {
  const std::string background = "UserInterface/Textures/Background/";
  std::vector<Texture> textures;
  // Diagonal bands.
  textures.push_back(Make(background + "bg7", Draw(128, 128, [](int x, int y) {
    // The value swings between 10 and 130 and peaks where x + y is 16. The bands repeat every 64
    // steps of x + y, which divides the size of 128, so the picture tiles without a seam.
    const int v = Grey(70.0 + 60.0 * std::sin(2.0 * kPi * (x + y) / 64.0));
    return Argb(255, v, v, v);
  })));
  // Soft rings.
  textures.push_back(Make(background + "bg9", Draw(128, 128, [](int x, int y) {
    const double dx = x - 64.0, dy = y - 64.0;
    // The centre is brightest at 95, and the value falls to 5 at radius 16 and rises again by
    // radius 32.
    const int v = Grey(50.0 + 45.0 * std::cos(std::sqrt(dx * dx + dy * dy) * 2.0 * kPi / 32.0));
    return Argb(255, v, v, v);
  })));
  // Slow horizontal waves.
  textures.push_back(Make(background + "bg5", Draw(128, 128, [](int x, int y) {
    // The inner sine shifts the rows by up to 8 pixels, once across the full width. Both periods,
    // 128 across and 32 down, fit the size exactly, so opposite edges meet. Values stay within
    // 5..85.
    const int v = Grey(45.0 + 40.0 * std::sin(2.0 * kPi * (y + 8.0 * std::sin(2.0 * kPi * x / 128.0)) / 32.0));
    return Argb(255, v, v, v);
  })));
  // The title picture: a bright bar across the middle with a frame of dots.
  textures.push_back(Make(background + "Title_VLC2", Draw(128, 128, [](int x, int y) {
    const bool bar = y >= 56 && y < 72 && x >= 16 && x < 112;
    // The dots are four pixels on and four off, in one row above the bar and one below it. Rows 48
    // and 79 lie equally far from the bar's edge rows, 56 and 71.
    const bool dots = (y == 48 || y == 79) && x % 8 < 4 && x >= 16 && x < 112;
    const int v = bar ? 200 : dots ? 120 : 0;
    return Argb(255, v, v, v);
  })));
  // White, transparent at the top, opaque at the bottom.
  textures.push_back(Make(background + "vertgrad", Draw(8, 64, [](int, int y) {
    // Dividing by 63, the last row's index, makes that row exactly 255; row 0 gives 0 and row 32
    // gives 129.
    return Argb(y * 255 / 63, 255, 255, 255);
  })));
  textures.push_back(Make("UserInterface/Textures/verurovuvuv", Draw(8, 8, [](int, int) {
    return Argb(255, 255, 255, 255);
  })));
  // The screen-position picture, drawn turned a quarter: a white frame, a cross and a grid on dark grey.
  textures.push_back(Make(background + "screenPos", Draw(128, 128, [](int x, int y) {
    const bool frame = x < 2 || y < 2 || x >= 126 || y >= 126;
    const bool cross = y == 127 || y == 126 || x == 63 || x == 64;
    const bool grid = x % 16 == 0 || y % 16 == 0;
    // Frame and cross win over the grid: (64, 64) is 255 although it also lies on a grid line,
    // while (16, 10) is 128.
    const int v = frame || cross ? 255 : grid ? 128 : 40;
    return Argb(255, v, v, v);
  })));
  // The four corners of the loading screen: together a dark blue field with a lighter frame round the
  // whole, each corner holding its quarter of it.
  const char* const corners[] = {"LoadingScreenTopLeft", "LoadingScreenTopRight", "LoadingScreenBottomLeft",
                                 "LoadingScreenBottomRight"};
  // Both flags come from the index, so the order of the names matters: odd entries are right-hand
  // corners, and the last two are bottom ones.
  for (int corner = 0; corner < 4; ++corner) {
    const bool right = corner % 2 == 1;
    const bool bottom = corner >= 2;
    textures.push_back(Make(background + corners[corner], Draw(64, 64, [right, bottom](int x, int y) {
      // Mirroring measures both coordinates from the outer edges of the whole picture, so one
      // frame test serves all four corners. In a right-hand corner x = 59 becomes 4, the first
      // column of the frame.
      const int outerX = right ? 63 - x : x;
      const int outerY = bottom ? 63 - y : y;
      // Two strips, each two pixels thick, form an L that starts 4 pixels in and runs on to the
      // inner edges, where the neighbouring corner continues it.
      const bool frame = (outerX >= 4 && outerX < 6 && outerY >= 4) || (outerY >= 4 && outerY < 6 && outerX >= 4);
      return frame ? Argb(255, 90, 130, 190) : Argb(255, 10, 20, 50);
    })));
  }
  // The logos after the legal notice: a ring, a diamond and a bar, each white on black.
  textures.push_back(Make(background + "BrantickLogo", Draw(64, 64, [](int x, int y) {
    // The centre is 31.5 because it lies between the two middle pixels of 64, which keeps the ring
    // symmetric.
    const double r = std::sqrt((x - 31.5) * (x - 31.5) + (y - 31.5) * (y - 31.5));
    return r > 18.0 && r < 26.0 ? Argb(255, 255, 255, 255) : Argb(255, 0, 0, 0);
  })));
  textures.push_back(Make(background + "PelloraLogo", Draw(64, 64, [](int x, int y) {
    // Adding the two distances instead of taking the root gives straight slanted sides; along row
    // 32 the shape spans x = 9 to 55.
    return std::abs(x - 32) + std::abs(y - 32) < 24 ? Argb(255, 240, 200, 60) : Argb(255, 0, 0, 0);
  })));
  textures.push_back(Make(background + "DorvikSplash", Draw(64, 64, [](int x, int y) {
    return y >= 26 && y < 38 && x >= 6 && x < 58 ? Argb(255, 80, 200, 120) : Argb(255, 0, 0, 0);
  })));
  // The menu arrow, pointing right.
  textures.push_back(Make("ui/arrowdot", Draw(32, 32, [](int x, int y) {
    // `half` counts rows from the nearer edge, 0 to 15, and the filled width grows by two pixels a
    // row. Row 2 is filled up to x = 4 and rows 15 and 16 reach the tip at x = 30. The two
    // outermost rows at each edge stay transparent.
    const int half = y < 16 ? y : 31 - y;
    const bool inside = x <= 2 * half && half >= 2;
    return inside ? Argb(255, 255, 255, 255) : Argb(0, 0, 0, 0);
  })));
  return textures;
}

std::vector<std::string> IntroMoviePlaceholders() {
  return {"FMV/nAttract.m2v", "FMV/pAttract.m2v", "FMV/nAttract.pss", "FMV/pAttract.pss"};
}

// The tool joins these paths to its output folder as they stand, so their letter case is that of
// the files it creates.
std::vector<std::string> LevelMoviePlaceholders() {
  return {"FMV/LEVELS/N01AMA.M2V",   "FMV/LEVELS/N02ANT.M2V",   "FMV/LEVELS/N03DEEP.M2V", "FMV/LEVELS/N04AIR.M2V",
          "FMV/LEVELS/N05GREEN.M2V", "FMV/LEVELS/N06SPACE.M2V", "FMV/LEVELS/N07EAST.M2V", "FMV/LEVELS/N08FRX.M2V"};
}

}  // namespace tlUIData
