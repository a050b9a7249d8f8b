// The whole road the player takes, played by the game program from the sample disc with the pad script
// tests/game/intro/road.pad: the boot screen, the loading bar, the intro's screens, the front end's room (main
// ring, heroes' turntable, level ring, warp gate), the sample level, its pause menu and the quit question, "yes"
// back to the start menu and Continue into the main ring. One run in English and one in French side by side,
// each printing every frame's hash and a line whenever a screen becomes active. Then the companion robots' loadout
// and robot ring in the room, and a companion chosen there showing in the level's HUD.
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kGameRoadWhite = 0xF8F8F8;
// The help line's band is translucent: darker over the hall's floor, lighter over a white or a blue ring behind it.
constexpr std::uint32_t kGameRoadHelpBandOverFloor = 0x101010;
constexpr std::uint32_t kGameRoadHelpBandOverWhite = 0x585858;
constexpr std::uint32_t kGameRoadHelpBandOverBlue = 0x385858;
constexpr std::uint32_t kGameRoadRoomGrey = 0x303030;
constexpr std::uint32_t kGameRoadMenuBlue = 0x206098;
constexpr int kGameRoadFrames = 3390;

std::string GameRoadScript() {
  return ts::CheckoutFile("tests/game/intro/road.pad");
}

// What a run printed: each refresh's picture hash, and the screen active when each refresh was shown ("" before
// the first screen, "level" from the game's first frame until the next screen).
struct GameRoadLog {
  std::map<int, std::string> hashes;
  std::map<int, std::string> screens;
  int firstGameFrame = -1;
};

GameRoadLog ReadGameRoadLog(const std::string& output) {
  GameRoadLog log;
  std::istringstream in(output);
  std::string line;
  std::string screen;
  while (std::getline(in, line)) {
    int refresh = 0;
    char hash[32] = {};
    if (std::sscanf(line.c_str(), "frame %d hash %31s", &refresh, hash) == 2) {
      log.hashes[refresh] = hash;
      log.screens[refresh] = screen;
    } else if (line.rfind("feScreen: \"", 0) == 0) {
      screen = line.substr(11, line.find('"', 11) - 11);
    } else if (std::sscanf(line.c_str(), "first game frame at refresh %d", &refresh) == 1) {
      log.firstGameFrame = refresh;
      screen = "level";
    }
  }
  return log;
}

bool GameRoadHelpBand(const tlImage& image, int x, int y) {
  const std::uint32_t p = image.At(x, y) & ts::kPictureColourBits;
  return p == kGameRoadHelpBandOverFloor || p == kGameRoadHelpBandOverWhite || p == kGameRoadHelpBandOverBlue;
}

// The white pixels (the help line's letters) of the box are the same in both pictures.
bool GameRoadSameWhite(const tlImage& a, const tlImage& b, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (((a.At(x, y) & ts::kPictureColourBits) == kGameRoadWhite) !=
          ((b.At(x, y) & ts::kPictureColourBits) == kGameRoadWhite)) {
        return false;
      }
    }
  }
  return true;
}

// The help line's white letter pixels in the first and last 10 columns of the rows y0..y1: none where the line fits
// inside the screen.
int GameRoadWhiteAtTheSides(const tlImage& image, int y0, int y1) {
  int count = 0;
  for (int y = y0; y < y1 && y < image.height; ++y) {
    for (int x : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
      count += (image.At(x, y) & ts::kPictureColourBits) == kGameRoadWhite;
      count += (image.At(image.width - 1 - x, y) & ts::kPictureColourBits) == kGameRoadWhite;
    }
  }
  return count;
}

// Pixels whose channels (five bits each) sum above `threshold` in the box.
int GameRoadBright(const tlImage& image, int x0, int y0, int x1, int y1, int threshold) {
  int count = 0;
  for (int y = y0; y < y1 && y < image.height; ++y) {
    for (int x = x0; x < x1 && x < image.width; ++x) {
      const std::uint32_t p = image.At(x, y) & ts::kPictureColourBits;
      count += static_cast<int>((p >> 16) & 0xFF) + static_cast<int>((p >> 8) & 0xFF) + static_cast<int>(p & 0xFF) >
               threshold;
    }
  }
  return count;
}

int GameRoadDiffering(const tlImage& a, const tlImage& b) {
  int count = 0;
  for (int y = 0; y < a.height && y < b.height; ++y) {
    for (int x = 0; x < a.width && x < b.width; ++x) count += a.At(x, y) != b.At(x, y);
  }
  return count + (a.height != b.height ? 1 : 0);
}

// Pixels that differ between the two pictures in the box: where each language's words stand.
int GameRoadDifferingIn(const tlImage& a, const tlImage& b, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1 && y < a.height && y < b.height; ++y) {
    for (int x = x0; x < x1 && x < a.width && x < b.width; ++x) count += a.At(x, y) != b.At(x, y);
  }
  return count;
}

// The longest run of bright pixels (channels summing above `threshold`) along any row of the box: a few pixels
// for upright letters, many for letters stretched along a ring.
int GameRoadLongestBrightRun(const tlImage& image, int x0, int y0, int x1, int y1, int threshold) {
  int longest = 0;
  for (int y = y0; y < y1 && y < image.height; ++y) {
    int run = 0;
    for (int x = x0; x < x1 && x < image.width; ++x) {
      run = GameRoadBright(image, x, y, x + 1, y + 1, threshold) == 1 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

// What the French picture shows beside the English one: the same pixels (no texts), texts of its own, or either
// (the gate's name strip, whose words TheGateNameReadsInEachLanguage reads once it shows).
enum GameRoadLanguages { kAlike, kTexts, kEither };

// A picture a screen: the refresh, the screen the log names then, the height of the picture, how the French one
// compares.
struct GameRoadShot {
  int refresh;
  const char* screen;
  int height;
  GameRoadLanguages languages;
};
constexpr GameRoadShot kGameRoadShots[] = {
    {20, "", 512, kAlike},                      // the boot screen's ring over "LOADING"
    {90, "", 448, kAlike},                      // the loading bar
    {150, "PAL_FrequencySelect", 448, kTexts},  // 50 or 60 Hz
    {380, "Legal", 512, kTexts},                // the notice
    {500, "BrantickLogo", 512, kAlike},         // three logos
    {620, "PelloraLogo", 512, kAlike},
    {750, "DorvikSplash", 512, kAlike},
    {900, "TitleScreen", 512, kTexts},  // "Press START"
    {1030, "StartMenu", 512, kTexts},   // Continue disabled
    {1180, "StartOptions", 512, kTexts},
    {1380, "StartDifficulty", 512, kTexts},
    {1560, "MainMenuRing", 512, kTexts},         // missions face
    {1900, "CharacterSelectRing", 512, kTexts},  // the turntable
    {2040, "MainMenuRing", 512, kTexts},         // back on the heroes' face
    {2320, "LevelSelectRing", 512, kTexts},      // the globe, the episode's name dropping in
    {2340, "LevelSelectRing", 512, kTexts},      // the name and the count settled
    {2400, "WarpGate", 512, kEither},            // the gate opening
    {2540, "level", 512, kAlike},                // the sample level
    {2640, "PauseScreen", 512, kTexts},
    {2760, "ConfirmQuit", 512, kTexts},
    {3050, "StartMenu", 512, kTexts},     // after "yes": Continue enabled
    {3380, "MainMenuRing", 512, kTexts},  // after Continue
};

class GameRoadRun : public ts::GameProgramRun {
 protected:
  const tlImage& English(int refresh) { return Shot(english, root, refresh); }
  const tlImage& French(int refresh) { return Shot(french, other, refresh); }

  std::map<int, tlImage> english;
  std::map<int, tlImage> french;

 private:
  static const tlImage& Shot(std::map<int, tlImage>& pictures, const tsTempDataRoot& folder, int refresh) {
    auto at = pictures.find(refresh);
    if (at == pictures.end()) at = pictures.emplace(refresh, PictureIn(folder, refresh)).first;
    return at->second;
  }
};

TEST_F(GameRoadRun, FromTheBootScreenIntoTheLevelAndBackToTheMainRingInEnglishAndFrench) {
  const std::string script = GameRoadScript();
  ASSERT_FALSE(script.empty());
  std::string shots = " --frame-hash";
  for (const GameRoadShot& shot : kGameRoadShots) shots += " --screenshot " + std::to_string(shot.refresh);
  const std::vector<std::string> outputs =
      RunTwo({script, shots, kGameRoadFrames}, {script, shots + " --system-language 2", kGameRoadFrames});
  const GameRoadLog en = ReadGameRoadLog(outputs[0]);
  const GameRoadLog fr = ReadGameRoadLog(outputs[1]);
  ASSERT_EQ(en.hashes.size(), static_cast<std::size_t>(kGameRoadFrames));

  // Each picture shows the screen the road should be on, in both languages; French only where there are texts.
  for (const GameRoadShot& shot : kGameRoadShots) {
    SCOPED_TRACE(shot.refresh);
    EXPECT_EQ(en.screens.at(shot.refresh), shot.screen);
    EXPECT_EQ(fr.screens.at(shot.refresh), shot.screen);
    const tlImage& picture = English(shot.refresh);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, shot.height);
    if (shot.languages == kTexts) {
      EXPECT_GT(GameRoadDiffering(picture, French(shot.refresh)), 200) << "the texts are French";
    } else if (shot.languages == kAlike) {
      EXPECT_EQ(GameRoadDiffering(picture, French(shot.refresh)), 0);
    }
  }
  // The runs keep step: the screens change at the same refreshes, and every picture without texts (the boot,
  // the logos, the level with its creatures moving) hashes alike in both. The gate's name strip shows only once
  // the gate stands open, after the road has gone through it: TheGateNameReadsInEachLanguage.
  EXPECT_EQ(en.screens, fr.screens);
  EXPECT_GT(en.firstGameFrame, 2400);
  EXPECT_EQ(en.firstGameFrame, fr.firstGameFrame);
  int sameLevelFrames = 0;
  for (int refresh = en.firstGameFrame; refresh < 2570; ++refresh) {
    EXPECT_EQ(en.hashes.at(refresh), fr.hashes.at(refresh)) << refresh;
    ++sameLevelFrames;
  }
  EXPECT_GT(sameLevelFrames, 60);
  for (int refresh : {20, 90, 500, 620, 750}) EXPECT_EQ(en.hashes.at(refresh), fr.hashes.at(refresh)) << refresh;

  // The boot screen: the ring and "LOADING" in the middle, black above; the loading bar's white bar at the
  // bottom right of its frame.
  EXPECT_GT(GameRoadBright(English(20), 208, 155, 408, 305, 150), 1000);
  EXPECT_EQ(GameRoadBright(English(20), 0, 0, 640, 145, 30), 0);
  EXPECT_GT(Count(English(90), 480, 365, 620, 390, kGameRoadWhite), 600);
  EXPECT_EQ(English(90).At(100, 100) & ts::kPictureColourBits, 0x081030u);
  // The intro's screens: the chosen "50 Hz", the notice's text, the three logos (white ring, yellow diamond,
  // green bar), the title's grey bar and its prompt.
  EXPECT_GT(Count(English(150), 240, 140, 400, 172, kGameRoadWhite), 200);
  EXPECT_GT(Count(English(380), 68, 200, 548, 285, kGameRoadWhite), 3000);
  EXPECT_GT(Count(English(500), 168, 135, 478, 375, kGameRoadWhite), 15000);
  EXPECT_GT(Count(English(620), 168, 135, 478, 375, 0xF0C838), 15000);
  EXPECT_GT(Count(English(750), 168, 135, 478, 375, 0x50C878), 10000);
  EXPECT_GT(Count(English(900), 78, 225, 568, 285, 0xC8C8C8), 20000);
  EXPECT_GT(GameRoadBright(English(900), 238, 395, 388, 420, 300), 100);
  EXPECT_GT(GameRoadBright(English(1180), 28, 415, 608, 445, 400), 1000) << "the options' help line";
  EXPECT_GT(GameRoadBright(English(1380), 238, 305, 408, 327, 400), 300) << "the difficulty's title";
  // The start menu: Continue disabled (dark) on the first visit, enabled after the game was left.
  EXPECT_GT(GameRoadBright(English(1030), 268, 310, 378, 330, 400), 100) << "New Game";
  EXPECT_EQ(GameRoadBright(English(1030), 268, 335, 378, 355, 250), 0) << "Continue disabled";
  EXPECT_GT(GameRoadBright(English(3050), 268, 335, 378, 355, 250), 100) << "Continue enabled";

  // The room: the main ring's help line on its band; on the heroes' turntable two rows; back on the main ring
  // its heroes' face ("Choose your Heliant.", not the missions' line); the level ring with the globe over it;
  // after Continue the missions face again.
  for (int refresh : {1560, 2040, 2320, 3380}) {
    EXPECT_TRUE(GameRoadHelpBand(English(refresh), 8, 420)) << refresh;
    EXPECT_GT(Count(English(refresh), 0, 415, 640, 445, kGameRoadWhite), 500) << refresh;
  }
  EXPECT_TRUE(GameRoadHelpBand(English(1900), 8, 405));
  EXPECT_GT(Count(English(1900), 0, 395, 640, 445, kGameRoadWhite), 800);
  // The help line's rows (the rings turning below them cross the band's lowest rows).
  EXPECT_FALSE(GameRoadSameWhite(English(1560), English(2040), 0, 415, 640, 436)) << "the heroes' face";
  EXPECT_TRUE(GameRoadSameWhite(English(1560), English(3380), 0, 415, 640, 436)) << "the missions face";
  EXPECT_EQ(English(1560).At(323, 55) & ts::kPictureColourBits, 0u);
  // Every help line fits inside the screen, in both languages: the level ring's, and the turntable's two rows.
  struct HelpRows {
    int refresh;
    int top;
  };
  for (const HelpRows& rows : {HelpRows{2320, 415}, HelpRows{1900, 393}}) {
    EXPECT_EQ(GameRoadWhiteAtTheSides(English(rows.refresh), rows.top, 437), 0) << rows.refresh;
    EXPECT_EQ(GameRoadWhiteAtTheSides(French(rows.refresh), rows.top, 437), 0) << rows.refresh << " in French";
  }
  // The globe's checker board above the turntable, a blue-grey square there at this refresh.
  EXPECT_EQ(English(2320).At(270, 70) & ts::kPictureColourBits, 0x486880u) << "the globe";
  // The preview screen, its movie's texture on it: black while no picture is decoded, never the device's mark of a
  // texture it cannot show (red and blue far above green).
  for (const tlImage* picture : {&English(2320), &English(2340)}) {
    int marked = 0;
    for (int y = 0; y < picture->height; ++y) {
      for (int x = 0; x < picture->width; ++x) {
        const std::uint32_t p = picture->At(x, y) & ts::kPictureColourBits;
        const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF);
        const int b = static_cast<int>(p & 0xFF);
        marked += r > g + 100 && b > g + 100;
      }
    }
    EXPECT_EQ(marked, 0) << "no texture missing";
  }
  // The level ring's episode name and its companion robots' count, on the near side of the name ring and of the ring
  // round it, while the rings drop in (2320) and once they have settled (2340): the name in letters about as wide as
  // they are tall, each language its own; the count, digits alike in both languages.
  struct LevelRingWords {
    int refresh;
    int name[4];
    int count[4];
  };
  for (const LevelRingWords& words : {LevelRingWords{2320, {215, 372, 365, 400}, {405, 352, 442, 380}},
                                      LevelRingWords{2340, {215, 340, 350, 366}, {388, 338, 418, 356}}}) {
    SCOPED_TRACE(words.refresh);
    const int* n = words.name;
    const int* c = words.count;
    for (const tlImage* picture : {&English(words.refresh), &French(words.refresh)}) {
      EXPECT_GT(GameRoadBright(*picture, n[0], n[1], n[2], n[3], 400), 200) << "the episode's name";
      EXPECT_LT(GameRoadLongestBrightRun(*picture, n[0], n[1], n[2], n[3], 400), 12) << "letters, not smears";
      EXPECT_GT(GameRoadBright(*picture, c[0], c[1], c[2], c[3], 400), 50) << "the count";
    }
    EXPECT_GT(GameRoadDifferingIn(English(words.refresh), French(words.refresh), n[0], n[1], n[2], n[3]), 400)
        << "the name in each language";
    EXPECT_EQ(GameRoadDifferingIn(English(words.refresh), French(words.refresh), c[0], c[1], c[2], c[3]), 0)
        << "the count";
  }
  // The warp gate: the tunnel's dark grey behind the gate, no help band.
  EXPECT_GT(Count(English(2400), 0, 0, 640, 512, kGameRoadRoomGrey), 30000);
  // A band would fill its rows across the picture; the hero walking into the gate, lit by its studio light,
  // may shade a few of its own pixels alike.
  for (std::uint32_t band : {kGameRoadHelpBandOverFloor, kGameRoadHelpBandOverWhite, kGameRoadHelpBandOverBlue}) {
    EXPECT_LT(Count(English(2400), 0, 395, 640, 445, band), 100);
  }
  // The level under its sky; the pause menu's bars over it; the question's fewer bars.
  EXPECT_EQ(English(2540).At(88, 75) & ts::kPictureColourBits, 0xB8D8F0u);
  const int pauseBars = Count(English(2640), 0, 0, 640, 512, kGameRoadMenuBlue);
  const int questionBars = Count(English(2760), 0, 0, 640, 512, kGameRoadMenuBlue);
  EXPECT_GT(pauseBars, 80000);
  EXPECT_GT(questionBars, 30000);
  EXPECT_LT(questionBars, pauseBars - 30000);
}

// From the main ring one face left (the companion robots), Cross for the loadout, Cross on its first slot for
// the robot ring: each becomes active and shows in the room, the loadout with its two rows of help, the robot
// ring with its one row and the robots' symbols in their yellow on the console's ring. The words the screens write
// into the room's screen texture stand on the room's pieces in each language: the loadout's caption over its
// buttons and its slot labels under them, the robot ring's words on the rings round the turntable.
TEST_F(GameRoadRun, TheLoadoutAndTheRobotRingShowInTheRoomWithEachLanguagesWords) {
  const std::string script =
      std::string(ts::kRoadToTheFrontEnd) + "700 0 Left\n702 0 -\n760 0 Cross\n762 0 -\n" + "840 0 Cross\n842 0 -\n";
  constexpr int kLoadoutRefresh = 1840;
  constexpr int kRobotRingRefresh = 2100;
  const std::string shots = " --frame-hash" + Shots({kLoadoutRefresh, kRobotRingRefresh});
  const std::vector<std::string> outputs =
      RunTwo({script, shots, kRobotRingRefresh + 1}, {script, shots + " --system-language 2", kRobotRingRefresh + 1});
  const GameRoadLog log = ReadGameRoadLog(outputs[0]);
  EXPECT_EQ(log.screens.at(kLoadoutRefresh), "GizmiteButtonSelect");
  EXPECT_EQ(log.screens.at(kRobotRingRefresh), "GizmiteSelectRing");
  EXPECT_EQ(ReadGameRoadLog(outputs[1]).screens, log.screens);
  const tlImage& loadout = English(kLoadoutRefresh);
  const tlImage& robots = English(kRobotRingRefresh);
  ASSERT_EQ(loadout.height, 512);
  ASSERT_EQ(robots.height, 512);
  EXPECT_GT(Count(loadout, 0, 395, 640, 445, kGameRoadWhite), 800) << "two rows of help";
  EXPECT_EQ(GameRoadWhiteAtTheSides(loadout, 393, 437), 0) << "the help fits inside the screen";
  EXPECT_TRUE(GameRoadHelpBand(robots, 8, 420));
  EXPECT_EQ(Count(robots, 0, 390, 640, 412, kGameRoadHelpBandOverFloor), 0) << "one row";
  EXPECT_GT(Count(robots, 0, 415, 640, 445, kGameRoadWhite), 500);
  EXPECT_GT(Count(robots, 388, 35, 628, 115, 0xF8F890), 200) << "the robots' symbols";

  // The loadout's caption, above the buttons, and the labels of its upper and lower rows of slots (L1 "Empty",
  // R1 the robot found at the start; L2 and R2 "Empty"), each in both languages and different between them; the
  // buttons themselves alike.
  struct Words {
    const char* what;
    int x0, y0, x1, y1;
  };
  for (const Words& w : {Words{"the load caption", 248, 43, 408, 71}, Words{"the upper labels", 228, 225, 438, 253},
                         Words{"the lower labels", 228, 320, 438, 347}}) {
    SCOPED_TRACE(w.what);
    EXPECT_GT(GameRoadBright(loadout, w.x0, w.y0, w.x1, w.y1, 400), 60) << "English";
    EXPECT_GT(GameRoadBright(French(kLoadoutRefresh), w.x0, w.y0, w.x1, w.y1, 400), 60) << "French";
    EXPECT_GT(GameRoadDifferingIn(loadout, French(kLoadoutRefresh), w.x0, w.y0, w.x1, w.y1), 60);
  }
  EXPECT_EQ(GameRoadDifferingIn(loadout, French(kLoadoutRefresh), 148, 155, 508, 220), 0) << "the buttons";
  // The robot ring's words on the rings' near side, under the turntable; the turntable and the console alike
  // (the name, going round its ring, passes above and beside them on the far side).
  EXPECT_GT(GameRoadDifferingIn(robots, French(kRobotRingRefresh), 8, 295, 508, 360), 300);
  EXPECT_EQ(GameRoadDifferingIn(robots, French(kRobotRingRefresh), 100, 80, 400, 200), 0) << "the turntable";
  EXPECT_EQ(GameRoadDifferingIn(robots, French(kRobotRingRefresh), 470, 35, 628, 115), 0) << "the console";
  // The robot's name on the near side of its ring, in letters about as wide as they are tall (the name goes round
  // the ring several times), not smeared along it: strokes a few pixels long, in both languages.
  for (const tlImage* picture : {&robots, &French(kRobotRingRefresh)}) {
    EXPECT_GT(GameRoadBright(*picture, 230, 310, 310, 337, 400), 60) << "the robot's name";
    EXPECT_LT(GameRoadLongestBrightRun(*picture, 230, 310, 310, 337, 400), 10) << "letters, not smears";
  }
}

// From the main ring two faces left (the heroes), Cross for the turntable: Brisko stands at its front, framed by
// the character select camera, moving in his idle; Left turns the turntable a third, the heroes passing to either
// side, until Valcor stands where Brisko stood. In English and in French, whose help lines differ.
TEST_F(GameRoadRun, TheTurntableTurnsTheNextHeroToTheFrontInEnglishAndFrench) {
  const std::string script = std::string(ts::kRoadToTheFrontEnd) + "700 0 Left\n702 0 -\n740 0 Left\n742 0 -\n" +
                             "790 0 Cross\n792 0 -\n840 0 Left\n842 0 -\n";
  constexpr int kBrisko = 1850;
  constexpr int kBriskoLater = 1870;
  constexpr int kTurning = 1930;
  constexpr int kValcor = 2090;
  const std::string shots = " --frame-hash" + Shots({kBrisko, kBriskoLater, kTurning, kValcor});
  const std::vector<std::string> outputs =
      RunTwo({script, shots, kValcor + 1}, {script, shots + " --system-language 2", kValcor + 1});
  const GameRoadLog en = ReadGameRoadLog(outputs[0]);
  const GameRoadLog fr = ReadGameRoadLog(outputs[1]);
  // The heroes' bodies show the studio in their chrome: greys tinted blue, from the ceiling light's near white to
  // the floor's dark blue, on their fronts as on their sides, whatever the light from above leaves in shade.
  const auto GameRoadHeroPixels = [](const tlImage& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t p = image.At(x, y) & ts::kPictureColourBits;
        const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
        count += b >= r + 0x18 && g >= r && g < r + 0x30;
      }
    }
    return count;
  };
  for (int refresh : {kBrisko, kBriskoLater, kTurning, kValcor}) {
    SCOPED_TRACE(refresh);
    EXPECT_EQ(en.screens.at(refresh), "CharacterSelectRing");
    EXPECT_EQ(fr.screens.at(refresh), "CharacterSelectRing");
  }
  for (const bool french : {false, true}) {
    SCOPED_TRACE(french ? "French" : "English");
    const auto picture = [&](int refresh) -> const tlImage& { return french ? French(refresh) : English(refresh); };
    // The hero at the turntable's front, in the middle of the picture, down to his feet; only floor between him
    // and the heroes to either side.
    EXPECT_GT(GameRoadHeroPixels(picture(kBrisko), 278, 300, 378, 375), 500) << "Brisko at the front";
    EXPECT_GT(GameRoadHeroPixels(picture(kBrisko), 278, 215, 378, 300), 500) << "Brisko's body";
    EXPECT_EQ(GameRoadHeroPixels(picture(kBrisko), 378, 215, 440, 375), 0);
    EXPECT_EQ(GameRoadHeroPixels(picture(kBrisko), 0, 215, 150, 375), 0);
    // Lit by the studio: his body's front shows the reflection's blue grey, though the light from straight above
    // leaves a front in shade (the head, not reflective, shows the shade's near black), and the top of his head
    // takes that light on its checker board's light and dark squares.
    EXPECT_EQ(picture(kBrisko).At(320, 300) & ts::kPictureColourBits, 0x485878u) << "his body's front";
    EXPECT_EQ(picture(kBrisko).At(330, 290) & ts::kPictureColourBits, 0xD0D0E0u) << "his body's front";
    EXPECT_EQ(picture(kBrisko).At(318, 224) & ts::kPictureColourBits, 0u) << "his head's front, in shade";
    EXPECT_EQ(picture(kBrisko).At(316, 222) & ts::kPictureColourBits, 0xE8E0C8u) << "his head's top, lit";
    EXPECT_EQ(picture(kBrisko).At(316, 223) & ts::kPictureColourBits, 0x182840u) << "his head's top, lit";
    // His idle moves him: his pixels change from one picture to the next.
    int moved = 0;
    for (int y = 215; y < 375; ++y) {
      for (int x = 278; x < 378; ++x) moved += picture(kBrisko).At(x, y) != picture(kBriskoLater).At(x, y);
    }
    EXPECT_GT(moved, 20) << "Brisko's idle";
    // Turning: nobody stands at the front (the third hero passes far behind, higher in the picture), the heroes
    // pass to either side.
    EXPECT_EQ(GameRoadHeroPixels(picture(kTurning), 278, 300, 378, 375), 0) << "the front, mid-turn";
    EXPECT_GT(GameRoadHeroPixels(picture(kTurning), 68, 215, 188, 375), 100) << "a hero passing on the left";
    EXPECT_GT(GameRoadHeroPixels(picture(kTurning), 428, 215, 548, 375), 100) << "a hero passing on the right";
    // Valcor now stands at the front.
    EXPECT_GT(GameRoadHeroPixels(picture(kValcor), 278, 300, 378, 375), 500) << "Valcor at the front";
  }
  // The help lines (Valcor's reads as disabled) are each language's.
  EXPECT_FALSE(GameRoadSameWhite(English(kValcor), French(kValcor), 0, 393, 640, 437));
}

// Cross on the main ring's missions face for the level ring, Cross on its episode for the warp gate, which opens
// and waits. The gate's name scrolls along the strip under the gate once the gate stands open: "Landing Site" in
// English, "Point d'arrivee" in French. Each language's words there, the rest of the pictures alike.
TEST_F(GameRoadRun, TheGateNameReadsInEachLanguage) {
  const std::string script = std::string(ts::kRoadToTheFrontEnd) + "700 0 Cross\n702 0 -\n800 0 Cross\n802 0 -\n";
  constexpr int kOnTheRing = 1740;
  constexpr int kGateOpening = 1900;
  constexpr int kGateOpen = 2150;
  const std::string shots = " --frame-hash" + Shots({kGateOpening, kGateOpen});
  const std::vector<std::string> outputs =
      RunTwo({script, shots, kGateOpen + 1}, {script, shots + " --system-language 2", kGateOpen + 1});
  const GameRoadLog en = ReadGameRoadLog(outputs[0]);
  EXPECT_EQ(en.screens.at(kOnTheRing), "LevelSelectRing");
  EXPECT_EQ(en.screens.at(kGateOpening), "WarpGate");
  EXPECT_EQ(en.screens.at(kGateOpen), "WarpGate");
  EXPECT_EQ(ReadGameRoadLog(outputs[1]).screens, en.screens);
  // The gate: while it opens its strip is hidden and both pictures are alike; open, the strip's rows differ, and
  // nothing else does.
  EXPECT_EQ(GameRoadDiffering(English(kGateOpening), French(kGateOpening)), 0);
  EXPECT_GT(GameRoadDifferingIn(English(kGateOpen), French(kGateOpen), 0, 373, 640, 407), 1000) << "the gate's name";
  EXPECT_EQ(GameRoadDifferingIn(English(kGateOpen), French(kGateOpen), 0, 0, 628, 371), 0);
  // Each language's letters in the strip: white strokes of "Landing Site" and of "Point d'arrivee" in the middle of
  // the picture, each where the other language has none.
  EXPECT_GT(Count(English(kGateOpen), 0, 373, 640, 407, kGameRoadWhite), 300);
  EXPECT_GT(Count(French(kGateOpen), 0, 373, 640, 407, kGameRoadWhite), 300);
  struct Stroke {
    int x, y;
    bool english;
  };
  for (const Stroke& stroke :
       {Stroke{298, 382, true}, Stroke{310, 383, true}, Stroke{357, 381, false}, Stroke{278, 382, false}}) {
    SCOPED_TRACE(std::to_string(stroke.x) + ", " + std::to_string(stroke.y));
    EXPECT_EQ((English(kGateOpen).At(stroke.x, stroke.y) & ts::kPictureColourBits) == kGameRoadWhite, stroke.english);
    EXPECT_EQ((French(kGateOpen).At(stroke.x, stroke.y) & ts::kPictureColourBits) == kGameRoadWhite, !stroke.english);
  }
}

// A new game from the sample disc's starting progress: the level ring offers episodes 0, 2 and 7. Right twice steps
// to the home world, which Cross refuses with the panel that says how many companions it needs (the ring stays);
// Triangle closes the panel, a third Right comes round to episode 0, and Cross opens the warp gate.
TEST_F(GameRoadRun, ANewGameOffersThreeEpisodesAndRefusesTheHomeWorldShortOfCompanions) {
  const std::string script = std::string(ts::kRoadToTheFrontEnd) + "700 0 Cross\n702 0 -\n780 0 Right\n782 0 -\n" +
                             "820 0 Right\n822 0 -\n860 0 Cross\n862 0 -\n920 0 Triangle\n922 0 -\n" +
                             "960 0 Right\n962 0 -\n1000 0 Cross\n1002 0 -\n";
  constexpr int kOnTheRing = 1900;
  constexpr int kRefused = 2000;
  constexpr int kClosed = 2200;
  constexpr int kGate = 2290;
  constexpr std::uint32_t kPanelBlue = 0x206098;
  const GameRoadLog log =
      ReadGameRoadLog(Run(script, " --frame-hash" + Shots({kOnTheRing, kRefused, kClosed}), kGate + 1));
  for (int refresh : {kOnTheRing, kRefused, kClosed}) EXPECT_EQ(log.screens.at(refresh), "LevelSelectRing") << refresh;
  EXPECT_EQ(log.screens.at(kGate), "WarpGate");
  // The refusal's panel, its title tab across the top left, only while it is open.
  EXPECT_EQ(Count(English(kOnTheRing), 138, 80, 288, 115, kPanelBlue), 0);
  EXPECT_GT(Count(English(kRefused), 138, 80, 288, 115, kPanelBlue), 4000);
  EXPECT_EQ(Count(English(kClosed), 138, 80, 288, 115, kPanelBlue), 0);
}

// A new game's companion robot chosen in the loadout goes with the robot into the level: Down to the R2 slot,
// Cross for the robot choice, Cross on the robot found at the start, back to the main ring and through the level
// ring and the gate into the level. The HUD's lower row of companion slots shows it in its green frame; a second
// run that leaves the choice with Triangle instead shows that row empty, the rest of the road alike.
TEST_F(GameRoadRun, ACompanionChosenInTheLoadoutShowsInTheLevelsHUD) {
  const auto road = [](const char* onTheRobot) {
    return std::string(ts::kRoadToTheFrontEnd) + "700 0 Left\n702 0 -\n760 0 Cross\n762 0 -\n840 0 Down\n" +
           "842 0 -\n880 0 Cross\n882 0 -\n1000 0 " + onTheRobot + "\n1002 0 -\n1300 0 Triangle\n1302 0 -\n" +
           "1500 0 Right\n1502 0 -\n1560 0 Cross\n1562 0 -\n1700 0 Cross\n1702 0 -\n1800 0 Cross\n1802 0 -\n";
  };
  constexpr int kInTheLevel = 4390;
  const std::string shots = " --frame-hash" + Shots({kInTheLevel});
  const std::vector<std::string> outputs =
      RunTwo({road("Cross"), shots, kInTheLevel + 1}, {road("Triangle"), shots, kInTheLevel + 1});
  const GameRoadLog chosen = ReadGameRoadLog(outputs[0]);
  const GameRoadLog none = ReadGameRoadLog(outputs[1]);
  ASSERT_GT(chosen.firstGameFrame, 0);
  EXPECT_EQ(chosen.firstGameFrame, none.firstGameFrame) << "both roads reach the level together";
  EXPECT_EQ(chosen.screens.at(kInTheLevel), "level");
  // The frame's green: channels of five bits, green above both others.
  const auto GameRoadGreen = [](const tlImage& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1 && y < image.height; ++y) {
      for (int x = x0; x < x1 && x < image.width; ++x) {
        const std::uint32_t p = image.At(x, y) & ts::kPictureColourBits;
        const int r = static_cast<int>((p >> 16) & 0xFF);
        const int g = static_cast<int>((p >> 8) & 0xFF);
        const int b = static_cast<int>(p & 0xFF);
        count += g > r + 8 && g > b + 8;
      }
    }
    return count;
  };
  EXPECT_GT(GameRoadGreen(Picture(kInTheLevel), 518, 115, 588, 145), 300) << "the chosen companion's slot";
  EXPECT_EQ(GameRoadGreen(PictureIn(other, kInTheLevel), 518, 115, 588, 145), 0) << "no companion there";
}

}  // namespace
