// The front end's room as the game program draws it from the sample disc: the main ring's rings turning round
// Brisko while the floor stands still, the settled label ring's label readable on the dark floor, then the level
// ring's pieces dropping in from above the hall and settled, the globe hanging over the ring, its checker board
// scrolling from one refresh to the next, and the level rings in their screen texture's light blue; on the way to
// the options the camera passing the television wall, its screens showing the front end's screen texture; never
// the magenta that stands in for a texture the disc does not hold.
#include "tests/support/TS_GameProgramRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kRoomColourBits = ts::kPictureColourBits;
constexpr std::uint32_t kRoomWhite = 0xF8F8F8;
// The floor: white at a fifth of its strength over the black beneath.
constexpr std::uint32_t kRoomFloor = 0x282828;
// The main ring's label letters as the label ring shows them.
constexpr std::uint32_t kRoomLabelLetter = 0xE8E8E8;
constexpr std::uint32_t kRoomWallGrey = 0x303030;
// The rings' screen texture as the room's lighting and blend show it.
constexpr std::uint32_t kRoomRingBlue = 0x68E0E8;

// Into the room (the main ring on its missions face from refresh ~1480), and Cross at frame 700 for the level
// ring; the road stays there.
const std::string kRoomRoadScript = std::string(ts::kRoadToTheFrontEnd) + "700 0 Cross\n702 0 -\n";
// From the main ring one face right to the options (frame 680), and in (frame 740): the camera turns past the
// television wall on its way.
const char* const kRoomOptionsTail = "680 0 Right\n682 0 -\n740 0 Cross\n742 0 -\n";
constexpr int kTelevisionWallRefreshes[] = {1740, 1750, 1760};
constexpr int kOptionsRoadFrames = 1761;
// The television wall's screens: the screen texture's blue as the wall's panes show it.
constexpr std::uint32_t kRoomScreenBlue = 0x50A0E0;
// The main ring with the camera at rest on Brisko, two pictures ten refreshes apart.
constexpr int kRoomMainRingRefresh = 1600;
constexpr int kMainRingLaterRefresh = 1610;
// The level ring: its pieces on their way down, and at rest.
constexpr int kLevelRingDroppingRefresh = 1700;
constexpr int kLevelRingSettledRefresh = 1860;
// The globe two refreshes later: its texture's rows have moved on over it.
constexpr int kGlobeLaterRefresh = 1862;
// The globe's checker board as its light shows it: the light squares and their two softer tones where a row
// runs out, the dark squares and the tones of their leading and lit edges.
constexpr std::uint32_t kGlobeLight = 0xF8F8F8;
constexpr std::uint32_t kGlobeLightEdge = 0xE8E8F0;
constexpr std::uint32_t kGlobeLightLit = 0xE8F0F0;
constexpr std::uint32_t kGlobeDark = 0x486880;
constexpr std::uint32_t kGlobeDarkEdge = 0x507080;
constexpr std::uint32_t kGlobeDarkLit = 0x708898;
// The globe's middle, where it hangs over the level ring, and a box inside its outline (clear of the rings).
constexpr int kGlobeX = 305, kGlobeY = 70;
constexpr int kGlobeBox[] = {279, 52, 330, 82};
// The level rings' screen texture as the level ring's camera sees it.
constexpr std::uint32_t kLevelRingBlue = 0x98F8F8;

// The level ring's road in `root`, the options' road beside it in `other`.
class FrontEndRoomRun : public ts::GameProgramRun {
 protected:
  static std::uint32_t At(const tlImage& image, int x, int y) { return image.At(x, y) & kRoomColourBits; }
  static int CountColour(const tlImage& image, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) count += At(image, x, y) == colour;
    }
    return count;
  }
  static int Magenta(const tlImage& image) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const std::uint32_t p = At(image, x, y);
        const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
        count += r > g + 100 && b > g + 100;
      }
    }
    return count;
  }
  static int Differing(const tlImage& a, const tlImage& b, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) count += a.At(x, y) != b.At(x, y);
    }
    return count;
  }
  // Pixels of the screens' blues (blue well above red and green) in the rows above `rows`.
  static int ScreenBlues(const tlImage& image, int rows = 512) {
    int count = 0;
    for (int y = 0; y < image.height && y < rows; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const std::uint32_t p = At(image, x, y);
        const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
        count += b > r + 60 && b >= 0x80 && g < b - 30;
      }
    }
    return count;
  }
};

TEST_F(FrontEndRoomRun, TheRingsTurnRoundTheHeroThenTheLevelRingsPiecesDropInAndSettleAndTheWallsScreensShow) {
  RunTwo({kRoomRoadScript,
          Shots({kRoomMainRingRefresh, kMainRingLaterRefresh, kLevelRingDroppingRefresh, kLevelRingSettledRefresh,
                 kGlobeLaterRefresh}),
          kGlobeLaterRefresh + 1},
         {std::string(ts::kRoadToTheFrontEnd) + kRoomOptionsTail,
          Shots({kTelevisionWallRefreshes[0], kTelevisionWallRefreshes[1], kTelevisionWallRefreshes[2]}),
          kOptionsRoadFrames});
  const tlImage main = Picture(kRoomMainRingRefresh);
  const tlImage mainLater = Picture(kMainRingLaterRefresh);
  const tlImage dropping = Picture(kLevelRingDroppingRefresh);
  const tlImage settled = Picture(kLevelRingSettledRefresh);
  const tlImage globeLater = Picture(kGlobeLaterRefresh);
  for (const tlImage* picture : {&main, &mainLater, &dropping, &settled, &globeLater}) {
    ASSERT_EQ(picture->height, 512);
    EXPECT_EQ(Magenta(*picture), 0);
    EXPECT_EQ(At(*picture, 88, 355), kRoomFloor) << "the floor";
    EXPECT_EQ(At(*picture, 88, 75), kRoomWallGrey) << "the hall's wall";
  }

  // The main ring: the rings about the hero in their blue, turning, while the floor beside him stands still.
  EXPECT_GT(CountColour(main, 3, 170, 628, 235, kRoomRingBlue), 500);
  EXPECT_GT(Differing(main, mainLater, 3, 170, 628, 235), 1000) << "the rings turn";
  // Left of the heroes on the turntable (Valcor, a third of a turn round, stands to the left of Brisko).
  EXPECT_EQ(CountColour(main, 3, 275, 158, 385, kRoomFloor), 155 * 110) << "floor only, left of the heroes";
  EXPECT_EQ(Differing(main, mainLater, 3, 275, 158, 385), 0) << "the floor does not turn";
  EXPECT_EQ(At(main, 323, 55), 0u) << "no globe over the main ring";

  // The label ring at rest at the hero's feet, to the right: the missions face's label in light letters on the
  // dark floor, the floor showing through between their strokes (inside the "O").
  struct LabelPixel {
    int x, y;
    std::uint32_t colour;
  } label[] = {{568, 319, kRoomLabelLetter},
               {588, 319, kRoomLabelLetter},
               {600, 343, kRoomLabelLetter},
               {590, 328, kRoomFloor},
               {578, 315, kRoomFloor}};
  for (const LabelPixel& pixel : label)
    EXPECT_EQ(At(main, pixel.x, pixel.y), pixel.colour) << pixel.x << "," << pixel.y;
  EXPECT_GT(CountColour(main, 358, 295, 628, 375, kRoomLabelLetter), 700) << "the whole label";

  // The level ring: while its pieces drop the globe is not yet where it hangs, over the ring's middle above
  // Brisko; under it, in front of the heroes, the level rings at rest in their blue, then the floor.
  EXPECT_EQ(At(dropping, kGlobeX, kGlobeY), kRoomFloor) << "no globe yet";
  EXPECT_EQ(At(settled, kGlobeX, kGlobeY), kGlobeDark) << "the globe";
  EXPECT_EQ(At(globeLater, kGlobeX, kGlobeY), kGlobeDark) << "the globe";
  // The globe's checker board scrolls: between two refreshes its rows move on over the whole globe (light to
  // dark here, dark to light there) while the floor under it stands still.
  struct GlobePixel {
    int x, y;
    std::uint32_t before, after;
  } globe[] = {{323, 64, kGlobeLight, kGlobeDarkEdge},  {288, 58, kGlobeLight, kGlobeDarkEdge},
               {304, 64, kGlobeDark, kGlobeLightEdge},  {316, 65, kGlobeDark, kGlobeLightEdge},
               {285, 73, kGlobeDarkLit, kGlobeLightLit}};
  for (const GlobePixel& p : globe) {
    EXPECT_EQ(At(settled, p.x, p.y), p.before) << p.x << "," << p.y;
    EXPECT_EQ(At(globeLater, p.x, p.y), p.after) << p.x << "," << p.y;
  }
  const auto [gx0, gy0, gx1, gy1] = kGlobeBox;
  EXPECT_GT(Differing(settled, globeLater, gx0, gy0, gx1, gy1), 350) << "the globe's rows move";
  EXPECT_GT(CountColour(settled, gx0, gy0, gx1, gy1, kGlobeLight), 500);
  EXPECT_GT(CountColour(settled, gx0, gy0, gx1, gy1, kGlobeDark), 250);
  EXPECT_EQ(CountColour(settled, gx0, gy0, gx1, gy1, kRoomFloor), 0) << "inside the globe's outline";
  // The floor inside the inner ring, left of Valcor, between Valcor and Medrix below Brisko (and below the
  // level preview's screen, which shows its movie), and right of
  // Medrix, the three of them standing on it in their idles.
  struct Box {
    int x0, y0, x1, y1;
  } floor[] = {{210, 120, 232, 160}, {252, 162, 344, 184}, {390, 115, 404, 156}};
  for (const Box& box : floor) {
    const int area = (box.x1 - box.x0) * (box.y1 - box.y0);
    EXPECT_EQ(CountColour(settled, box.x0, box.y0, box.x1, box.y1, kRoomFloor), area) << box.x0 << "," << box.y0;
    EXPECT_EQ(Differing(settled, globeLater, box.x0, box.y0, box.x1, box.y1), 0) << "the floor at " << box.x0;
  }
  // Below the labels, the level rings' four lines of blue one behind the other, then the floor: in the same
  // places in both pictures, the rings at rest.
  struct Point {
    int y;
    std::uint32_t colour;
  } column[] = {{326, kLevelRingBlue}, {340, kLevelRingBlue}, {352, kLevelRingBlue},
                {367, kLevelRingBlue}, {380, kRoomFloor}};
  for (const tlImage* picture : {&settled, &globeLater}) {
    for (const Point& point : column) EXPECT_EQ(At(*picture, 308, point.y), point.colour) << point.y;
  }
  EXPECT_GT(CountColour(settled, 3, 280, 628, 400, kLevelRingBlue), 10000);
  // Above the floor, where the wall's screens would stand (the label's letters below take a blue edge).
  EXPECT_EQ(ScreenBlues(main, 275), 0) << "the television wall is behind the main ring's camera";

  // Passing the television wall: its screens in the screen texture's blues over the wall's grey.
  for (int refresh : kTelevisionWallRefreshes) {
    const tlImage wall = PictureIn(other, refresh);
    ASSERT_EQ(wall.height, 512);
    EXPECT_EQ(Magenta(wall), 0) << refresh;
    EXPECT_GT(ScreenBlues(wall), 3000) << refresh;
    EXPECT_GT(CountColour(wall, 0, 0, 640, 512, kRoomScreenBlue), 1000) << refresh;
  }
}

}  // namespace
