// The front end's rings and screens played by the game program from the sample disc, past the intro: the
// heroes' turntable with the hero's name on the heroes' ring as it drops in and the information panel slid in, the
// options face's audio screen and the exit question on the television wall (the room's screen texture), "yes" back to
// the intro's start menu, and the main ring's help line in French.
#include "tests/support/TS_GameProgramRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kFrontEndColourBits = ts::kPictureColourBits;
const std::string kToTheMainRing = ts::kRoadToTheFrontEnd;
// Left twice (missions, companion robots, heroes), Cross to the turntable, Circle for Brisko's panel.
const std::string kHeroesRoad = kToTheMainRing +
                                "700 0 Left\n702 0 -\n740 0 Left\n742 0 -\n790 0 Cross\n792 0 -\n"
                                "860 0 Circle\n862 0 -\n";
// Right (options), Cross to the options, Cross on their first row (audio).
const std::string kAudioRoad =
    kToTheMainRing + "700 0 Right\n702 0 -\n750 0 Cross\n752 0 -\n820 0 Cross\n822 0 -\n";
// Right twice (options, exit), Cross to the question, Up from "no" to "yes", Cross.
const std::string kExitRoad = kToTheMainRing +
                              "700 0 Right\n702 0 -\n740 0 Right\n742 0 -\n790 0 Cross\n792 0 -\n"
                              "900 0 Up\n902 0 -\n920 0 Cross\n922 0 -\n";
// Refreshes: the main ring on its missions face; the turntable before and after the Circle; the audio screen
// and the exit question on the television wall; the intro's start menu after "yes".
constexpr int kLabelRingRefresh = 1524;
constexpr int kFrontEndMainRingRefresh = 1560;
constexpr int kTurntableRefresh = 1880;
constexpr int kPanelRefresh = 1980;
constexpr int kAudioRefresh = 2000;
constexpr int kQuestionRefresh = 2040;
constexpr int kStartMenuRefresh = 2200;

// The first run of two in `root`, the second in `other`.
class FrontEndRun : public ts::GameProgramRun {
 protected:
  // Pixels with every channel at 0xE0 or above in the box.
  static int Light(const tlImage& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1 && y < image.height; ++y) {
      for (int x = x0; x < x1 && x < image.width; ++x) {
        const std::uint32_t p = image.At(x, y);
        count += ((p >> 16) & 0xFF) >= 0xE0 && ((p >> 8) & 0xFF) >= 0xE0 && (p & 0xFF) >= 0xE0;
      }
    }
    return count;
  }
};

TEST_F(FrontEndRun, TheTurntableSlidesInBriskosPanelAndTheMainRingSpeaksFrench) {
  // English on the heroes' road; French on the main ring.
  RunTwo({kHeroesRoad, Shots({kLabelRingRefresh, kFrontEndMainRingRefresh, kTurntableRefresh, kPanelRefresh}),
          kPanelRefresh + 20},
         {kHeroesRoad, Shots({kFrontEndMainRingRefresh}) + " --system-language 2", kFrontEndMainRingRefresh + 20});
  constexpr std::uint32_t kWhite = 0xF8F8F8;
  // The help line's band over the main ring's blue rings, and over the dark floor on the turntable.
  constexpr std::uint32_t kHelpBand = 0x585858;
  constexpr std::uint32_t kTurntableHelpBand = 0x101010;
  constexpr std::uint32_t kPanelTitle = 0x206098;
  // The panel's boxes over the dark floor.
  constexpr std::uint32_t kPanelBody = 0x205078;
  const tlImage ring = PictureIn(root, kFrontEndMainRingRefresh);
  const tlImage turntable = PictureIn(root, kTurntableRefresh);
  const tlImage panel = PictureIn(root, kPanelRefresh);
  ASSERT_EQ(panel.height, 512);
  // The turntable: the help line in two rows on its band, no panel yet.
  EXPECT_EQ(turntable.At(8, 405) & kFrontEndColourBits, kTurntableHelpBand);
  EXPECT_GT(Count(turntable, 0, 395, 640, 445, kWhite), 800) << "two rows of help";
  EXPECT_EQ(Count(turntable, 0, 75, 640, 415, kPanelTitle), 0);
  EXPECT_EQ(Count(turntable, 0, 75, 640, 415, kPanelBody), 0);
  // Circle: Brisko's panel has slid in over the room, its title bar across the top and its two boxes below.
  EXPECT_GT(Count(panel, 0, 75, 640, 125, kPanelTitle), 3000) << "the panel's title bar";
  EXPECT_GT(Count(panel, 0, 135, 640, 415, kPanelBody), 30000) << "its boxes";
  EXPECT_EQ(panel.At(88, 335) & kFrontEndColourBits, kPanelBody);
  EXPECT_GT(Count(panel, 408, 135, 628, 415, kPanelBody), 5000) << "its right box";
  EXPECT_FALSE(SameBox(turntable, panel, 0, 395, 640, 445)) << "the help line changed to the panel's";
  // The heroes' ring drops in through the top left of the turntable's view, over the dark above the hall: only
  // the hero's name is drawn in the texture rows it shows, so its light pixels are the name's letters.
  EXPECT_GT(Light(turntable, 3, 35, 208, 80), 150) << "the hero's name";
  EXPECT_EQ(Light(turntable, 0, 0, 640, 30), 0) << "the dark above it";

  // The main ring's label, drawn into the screen texture's last rows, rides on the label ring as it drops in
  // over the dark above the hall: its letters in white at the ring's edge, seen from the side.
  const tlImage labelRing = PictureIn(root, kLabelRingRefresh);
  EXPECT_GT(Light(labelRing, 488, 15, 608, 85), 80) << "the label's letters";
  EXPECT_EQ(Light(labelRing, 0, 0, 640, 15), 0) << "the dark above it";

  // The main ring's help line on its band, in French in the second run.
  const tlImage french = PictureIn(other, kFrontEndMainRingRefresh);
  EXPECT_EQ(ring.At(8, 420) & kFrontEndColourBits, kHelpBand);
  EXPECT_EQ(french.At(8, 420) & kFrontEndColourBits, kHelpBand);
  EXPECT_GT(Count(ring, 88, 415, 528, 445, kWhite), 500);
  EXPECT_GT(Count(french, 0, 415, 640, 445, kWhite), 500);
  EXPECT_FALSE(SameBox(ring, french, 0, 415, 640, 445)) << "the help line is French";
  EXPECT_TRUE(SameBox(ring, french, 0, 0, 640, 405)) << "the room alike";
}

TEST_F(FrontEndRun, TheOptionsAndExitScreensShowOnTheTelevisionWallAndYesLeavesForTheStartMenu) {
  RunTwo({kAudioRoad, Shots({kAudioRefresh}), kAudioRefresh + 20},
         {kExitRoad, Shots({kQuestionRefresh, kStartMenuRefresh}), kStartMenuRefresh + 20});
  // The camera faces the left television, which shows the room's screen texture: the menus drawn the in-game
  // way over their blue grid.
  constexpr std::uint32_t kGrid = 0x404870;
  constexpr std::uint32_t kTitleBar = 0x2070B0;
  constexpr std::uint32_t kRow = 0x50A0E0;
  constexpr std::uint32_t kDarkNotch = 0x3080A0;
  const tlImage audio = PictureIn(root, kAudioRefresh);
  ASSERT_EQ(audio.height, 512);
  EXPECT_GT(Count(audio, 0, 0, 640, 512, kGrid), 100000) << "the grid fills the view";
  EXPECT_GT(Count(audio, 0, 15, 640, 55, kTitleBar), 8000) << "the title bar";
  // The music slider at 8 of 10: its last two notches dark; the effects slider full.
  EXPECT_EQ(audio.At(388, 135) & kFrontEndColourBits, kRow);
  EXPECT_EQ(audio.At(528, 135) & kFrontEndColourBits, kDarkNotch);
  EXPECT_EQ(audio.At(548, 135) & kFrontEndColourBits, kDarkNotch);
  EXPECT_GT(Count(audio, 343, 125, 568, 145, kDarkNotch), 600);
  EXPECT_LT(Count(audio, 343, 125, 568, 145, kDarkNotch), 1200);
  EXPECT_EQ(Count(audio, 343, 170, 568, 190, kDarkNotch), 0);

  const tlImage question = PictureIn(other, kQuestionRefresh);
  EXPECT_GT(Count(question, 0, 0, 640, 512, kGrid), 100000);
  EXPECT_GT(Count(question, 0, 15, 640, 55, kTitleBar), 7000);
  EXPECT_EQ(Count(question, 343, 125, 568, 145, kDarkNotch), 0) << "two rows, no sliders";
  EXPECT_EQ(question.At(528, 135) & kFrontEndColourBits, kRow);
  // "Yes" ends the front end and the intro comes back on its start menu, its grey message under the rows.
  const tlImage start = PictureIn(other, kStartMenuRefresh);
  EXPECT_GT(Count(start, 98, 410, 348, 440, 0xA8A8A8), 200);
  EXPECT_LT(Count(start, 0, 0, 640, 512, kGrid), 100) << "no grid: the backdrop";
}

}  // namespace
