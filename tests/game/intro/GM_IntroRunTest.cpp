// The intro played by the game program from the sample disc, whose configuration runs it: each screen's
// picture with its texts over the backdrop, in English and in French, the missing-controller message, and the
// road on through the front end's room to the level.
#include "tests/support/TS_GameProgramRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kColourBits = ts::kPictureColourBits;
// The grey rule drawn on one field, as the interlaced frames show it.
constexpr std::uint32_t kRuleGrey = 0x787878;
// The lower rule's row: 90 units up of 448.
constexpr int kRuleRow = 357;
constexpr std::uint32_t kWhite = 0xF8F8F8;

// Into the front end's room (the main ring opens on its missions face): Cross to the level ring, Cross for its
// episode, Cross on the warp gate screen for its open gate, and the level loads.
const std::string kRoadScript = std::string(ts::kRoadToTheFrontEnd) +
                                "700 0 Cross\n702 0 -\n"
                                "760 0 Cross\n762 0 -\n"
                                "800 0 Cross\n802 0 -\n";
// Refreshes showing each screen of that road.
constexpr int kFrequencyRefresh = 150;
constexpr int kLegalRefresh = 330;
constexpr int kStartRefresh = 1030;
constexpr int kOptionsRefresh = 1120;
constexpr int kDifficultyRefresh = 1350;
// The front end's room (from some 1480 until the Cross of frame 700, near refresh 1620; the level from some 1800):
// the refreshes round its first frame, and one on the main ring.
constexpr int kFrontEndFirstRefreshes[2] = {1450, 1530};
constexpr int kFrontEndRefresh = 1560;
// The road's level is running by then.
constexpr int kRoadFrames = 2000;

// The sample disc as it is; each run in a folder of its own, which takes its pad script and its pictures.
class IntroRun : public ts::GameProgramRun {
 protected:
  // Pixels brighter than the disabled rows and the backdrop (five bits a channel summed above 300).
  static int Bright(const tlImage& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t p = image.At(x, y) & kColourBits;
        count += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 300;
      }
    }
    return count;
  }
};

TEST_F(IntroRun, EachScreenShowsItsTextsOverTheBackdropInEnglishAndFrench) {
  const std::string shots =
      Shots({kFrequencyRefresh, kLegalRefresh, kStartRefresh, kOptionsRefresh, kDifficultyRefresh});
  // English in the folder, French in the other, side by side.
  const std::vector<std::string> outputs =
      RunTwo({kRoadScript, shots, kRoadFrames}, {kRoadScript, shots + " --system-language 2", kRoadFrames});
  const std::string& english = outputs[0];
  EXPECT_NE(english.find("gmCreatureSystem:"), std::string::npos) << "the road goes on to the level";
  std::vector<tlImage> pictures;
  for (int refresh : {kFrequencyRefresh, kLegalRefresh, kStartRefresh, kOptionsRefresh, kDifficultyRefresh}) {
    pictures.push_back(Picture(refresh));
  }
  const tlImage& frequency = pictures[0];
  ASSERT_EQ(frequency.width, 640);
  ASSERT_EQ(frequency.height, 448) << "NTSC until the choice";
  // The lower rule: grey over the full width.
  for (int x : {5, 320, 634}) EXPECT_EQ(frequency.At(x, kRuleRow) & kColourBits, kRuleGrey) << x;
  EXPECT_EQ(Count(frequency, 0, kRuleRow, 640, kRuleRow + 1, kRuleGrey), 640);
  // The selected "50 Hz" in white in its row; the title in its light blue along the upper rule.
  EXPECT_GT(Count(frequency, 240, 140, 400, 172, kWhite), 40);
  // (The rule's edge row takes one of two blues by the field the picture ends on.)
  const std::uint32_t ruleEdge = frequency.At(320, 99) & kColourBits;
  EXPECT_TRUE(ruleEdge == 0x70D0F8u || ruleEdge == 0x78D0F8u) << std::hex << ruleEdge;
  // The backdrop shows between the bands: the tint's blue well above its red.
  const std::uint32_t backdrop = frequency.At(100, 200);
  EXPECT_GT(backdrop & 0xFF, 2 * ((backdrop >> 16) & 0xFF) + 16) << std::hex << backdrop;
  // After the 50 Hz choice the screens are PAL: 512 lines.
  for (std::size_t i = 1; i < pictures.size(); ++i) EXPECT_EQ(pictures[i].height, 512) << i;
  EXPECT_GT(Count(pictures[1], 0, 195, 640, 295, kWhite), 100) << "the legal text";
  EXPECT_GT(Count(pictures[3], 0, 405, 640, 455, kWhite), 100) << "the help text near the bottom";
  EXPECT_GT(Count(pictures[2], 98, 410, 348, 440, 0xA8A8A8), 200) << "the start menu's grey message under its rows";
  // The difficulty draws its own rows: its light blue title, Normal lit, Hard and Extreme in the disabled style.
  EXPECT_GT(Count(pictures[4], 238, 300, 408, 327, 0xA0F8F8), 150) << "the difficulty's title";
  EXPECT_GT(Bright(pictures[4], 278, 335, 368, 355), 100) << "Normal";
  EXPECT_EQ(Bright(pictures[4], 278, 360, 368, 405), 0) << "Hard and Extreme";

  // French: the same pictures but for their texts.
  const std::string& french = outputs[1];
  EXPECT_NE(french.find("Strings/French.txt"), std::string::npos) << french;
  const tlImage frenchFrequency = PictureIn(other, kFrequencyRefresh);
  const tlImage frenchLegal = PictureIn(other, kLegalRefresh);
  const tlImage frenchOptions = PictureIn(other, kOptionsRefresh);
  EXPECT_EQ(frenchFrequency.At(320, kRuleRow) & kColourBits, kRuleGrey);
  EXPECT_FALSE(SameBox(frequency, frenchFrequency, 0, 99, 640, 130)) << "the title is French";
  EXPECT_FALSE(SameBox(frequency, frenchFrequency, 0, 240, 640, 300)) << "the explanation is French";
  EXPECT_TRUE(SameBox(frequency, frenchFrequency, 250, 140, 390, 172)) << "\"50 Hz\" reads alike";
  EXPECT_FALSE(SameBox(pictures[1], frenchLegal, 0, 125, 640, 295));
  EXPECT_FALSE(SameBox(pictures[3], frenchOptions, 0, 405, 640, 455));
  const tlImage frenchStart = PictureIn(other, kStartRefresh);
  const tlImage frenchDifficulty = PictureIn(other, kDifficultyRefresh);
  EXPECT_FALSE(SameBox(pictures[2], frenchStart, 98, 410, 518, 440)) << "the start menu's message is French";
  EXPECT_FALSE(SameBox(pictures[4], frenchDifficulty, 188, 300, 428, 327)) << "the difficulty's title is French";
  EXPECT_GT(Bright(frenchDifficulty, 238, 335, 408, 355), 100) << "its Normal lit";
  EXPECT_EQ(Bright(frenchDifficulty, 238, 360, 408, 405), 0) << "Hard and Extreme not";
}

TEST_F(IntroRun, TheRoadShowsTheFrontEndsRoomFromTheMainMenuCameraWithItsThreeHeroesOnTheTurntableThenTheLevel) {
  // The room's first picture is from "UIMainMenuCam" (14 units back from the centre, 3 up, 10 degrees down): the
  // hall's far wall dark grey against the black above it, the floor's darker grey below the horizon with white
  // rings across it, and the heroes on the turntable at its centre, Valcor to the left, Brisko (the current one, on
  // "UIIdle02") in the middle at its front, Medrix to the right, each showing the studio in its chrome. The main
  // ring then flies the camera to Brisko, who faces it ("UIMainMenuBK"), under the missions face's help line. Then the
  // level's first frame. The room's first frame comes when loading ends: every other refresh round it is taken.
  std::string shots;
  for (int refresh = kFrontEndFirstRefreshes[0]; refresh <= kFrontEndFirstRefreshes[1]; refresh += 2) {
    shots += " --screenshot " + std::to_string(refresh);
  }
  const std::string output = Run(kRoadScript, shots + Shots({kFrontEndRefresh}), kRoadFrames);
  EXPECT_NE(output.find("first game frame at refresh"), std::string::npos) << "the road goes on to the level";
  tlImage room;
  for (int refresh = kFrontEndFirstRefreshes[0]; refresh <= kFrontEndFirstRefreshes[1] && room.height == 0;
       refresh += 2) {
    tlImage picture = Picture(refresh);
    // The wall's grey, not a dot of the loading screen's warp tunnel (bluer than it is red) fading out there.
    const std::uint32_t wall = picture.At(308, 125) & kColourBits;
    if (picture.height > 150 && wall != 0u && (wall >> 16) == (wall & 0xFF)) room = picture;
  }
  ASSERT_NE(room.height, 0) << "no picture of the room round its first frame";
  ASSERT_EQ(room.height, 512);
  EXPECT_EQ(room.At(308, 25) & kColourBits, 0u) << "above the hall's wall";
  EXPECT_EQ(room.At(308, 125) & kColourBits, 0x303030u) << "the far wall";
  constexpr std::uint32_t kFloor = 0x282828;
  EXPECT_EQ(room.At(308, 375) & kColourBits, kFloor) << "the floor";
  EXPECT_EQ(room.At(88, 355) & kColourBits, kFloor) << "the floor";
  EXPECT_EQ(room.At(548, 375) & kColourBits, kFloor) << "the floor";
  EXPECT_GT(Count(room, 0, 215, 188, 275, kWhite), 30) << "the rings round the heroes";
  // The heroes' bodies show the studio in their chrome: greys tinted blue, from the ceiling light's near white to
  // the floor's dark blue, on their fronts as well as their sides.
  const auto Chrome = [](const tlImage& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t p = image.At(x, y) & kColourBits;
        const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
        count += b >= r + 0x18 && g >= r && g < r + 0x30;
      }
    }
    return count;
  };
  // The three heroes on the turntable at the room's centre: Brisko at its front, Valcor a third of a turn round to
  // the left, Medrix two thirds to the right, further away.
  struct Hero {
    const char* name;
    int x0, x1;
  } heroes[] = {{"Valcor", 203, 253}, {"Brisko", 298, 353}, {"Medrix", 393, 443}};
  for (const Hero& hero : heroes) EXPECT_GT(Chrome(room, hero.x0, 195, hero.x1, 335), 200) << hero.name;
  // Between the heroes, only the floor.
  EXPECT_EQ(Chrome(room, 263, 195, 293, 335), 0);
  EXPECT_EQ(Chrome(room, 358, 195, 388, 335), 0);
  // The rings round the heroes glow in their own texture's light blue, never in the magenta that stands in for
  // a texture the disc does not hold.
  int magenta = 0;
  int ringBlue = 0;
  for (int y = 170; y < 235; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t p = room.At(x, y) & kColourBits;
      const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
      magenta += r > g + 100 && b > g + 100;
      ringBlue += b > r + 40 && g > r + 40;
    }
  }
  EXPECT_EQ(magenta, 0);
  EXPECT_GT(ringBlue, 500);

  // On the main ring, nearer: Brisko in the middle at the turntable's front, the other two to either side, and the
  // help line in white on its grey band.
  const tlImage ring = Picture(kFrontEndRefresh);
  EXPECT_GT(Chrome(ring, 298, 195, 348, 315), 500) << "Brisko";
  EXPECT_GT(Chrome(ring, 168, 195, 218, 315), 500) << "Valcor";
  EXPECT_GT(Chrome(ring, 428, 195, 478, 315), 500) << "Medrix";
  // Only floor left of the heroes, between them (Brisko's hands reach a little way out) and above the missions
  // ring's letters right of them.
  EXPECT_EQ(Chrome(ring, 0, 195, 158, 315), 0);
  EXPECT_EQ(Chrome(ring, 228, 195, 280, 315), 0);
  EXPECT_EQ(Chrome(ring, 365, 195, 420, 315), 0);
  EXPECT_EQ(Chrome(ring, 488, 195, 628, 260), 0);
  // The light from straight above: Brisko's body front shows the reflection's blue greys, the top of his head
  // (not reflective) the light on its checker board's squares, and the head's front, facing the camera, the shade.
  EXPECT_EQ(ring.At(322, 282) & kColourBits, 0x506080u) << "his body's front";
  EXPECT_EQ(ring.At(322, 298) & kColourBits, 0xC8C8D8u) << "his body's front";
  EXPECT_EQ(ring.At(318, 212) & kColourBits, 0xE8E0C8u) << "his head's top";
  EXPECT_EQ(ring.At(318, 214) & kColourBits, 0x182840u) << "his head's top";
  EXPECT_EQ(ring.At(318, 220) & kColourBits, 0u) << "his head's front";
  EXPECT_EQ(ring.At(8, 420) & kColourBits, 0x585858u) << "the help line's band";
  EXPECT_GT(Count(ring, 88, 415, 528, 445, kWhite), 500) << "its text";
}

TEST_F(IntroRun, TheStartUpLoadsBehindTheBarAndTheLogosLeadToThePulsingTitle) {
  // The loading screen's corners (dark blue) with the bar empty as loading starts and full as it ends; the
  // first logo's white ring round its black middle; the title's picture with its press-start text.
  constexpr int kLoadingStarts = 70;
  constexpr int kLoadingEnds = 88;
  constexpr int kFirstLogo = 470;
  constexpr int kTitle = 1000;
  Run("0 0 -\n60 0 Cross\n62 0 -\n110 0 Cross\n112 0 -\n", Shots({kLoadingStarts, kLoadingEnds, kFirstLogo, kTitle}),
      kTitle + 1);
  constexpr std::uint32_t kCorner = 0x081030;
  const tlImage starts = Picture(kLoadingStarts);
  const tlImage ends = Picture(kLoadingEnds);
  for (const tlImage* picture : {&starts, &ends}) EXPECT_EQ(picture->At(100, 100) & kColourBits, kCorner);
  // The bar (90 units from 398 of the 512-wide immediate space, 374 to 381 lines down) at its far end.
  EXPECT_EQ(starts.At(550, 377) & kColourBits, kCorner);
  EXPECT_EQ(ends.At(550, 377) & kColourBits, kWhite);
  // Full: 90 units, 112 pixels of the 640-wide display.
  EXPECT_EQ(Count(ends, 300, 377, 640, 378, kWhite), 112);
  const tlImage logo = Picture(kFirstLogo);
  EXPECT_EQ(logo.At(198, 255) & kColourBits, kWhite);
  EXPECT_EQ(logo.At(308, 155) & kColourBits, kWhite);
  EXPECT_EQ(logo.At(308, 255) & kColourBits, 0u);
  const tlImage title = Picture(kTitle);
  EXPECT_EQ(title.At(308, 255) & kColourBits, 0xC8C8C8u);
  // The press-start text is there, dimmed or bright by its pulse, below the picture.
  EXPECT_GT(Count(title, 238, 395, 408, 420, 0), 0);
  EXPECT_LT(Count(title, 238, 395, 408, 420, 0), 170 * 25);
}

TEST_F(IntroRun, WithoutAControllerTheCheckStaysWithItsMessageUntilOneIsPluggedIn) {
  // Port 0 empty until frame 150; a controller there from then on, and never a button.
  Run("0 0 kind none\n0 1 -\n150 0 kind dualshock2\n", Shots({250, 420}), 430);
  const tlImage waiting = Picture(250);
  const tlImage moved = Picture(420);
  // The message box's white frame, round its three lines: its top edge crosses the middle column at row 161.
  EXPECT_EQ(waiting.At(320, 161) & kColourBits, kWhite);
  EXPECT_GT(Count(waiting, 100, 190, 540, 270, kWhite), 300) << "the message";
  EXPECT_NE(waiting.At(320, kRuleRow) & kColourBits, kRuleGrey) << "still the controller check";
  EXPECT_EQ(moved.At(320, kRuleRow) & kColourBits, kRuleGrey) << "the frequency menu";
  EXPECT_NE(moved.At(320, 161) & kColourBits, kWhite) << "the message is gone";
}

TEST_F(IntroRun, TheLegalNoticeNeverShowsTheMessage) {
  // The controller pulled out at frame 80, as the notice comes in; the notice shows until refresh 380.
  constexpr int kLater = 380;
  // Plugged in the folder, pulled out in the other, side by side.
  const std::string toLegal = "0 0 -\n60 0 Cross\n62 0 -\n";
  const std::vector<std::string> outputs =
      RunTwo({toLegal, Shots({kLater}), kLater + 1}, {toLegal + "80 0 kind none\n", Shots({kLater}), kLater + 1});
  const tlImage plugged = Picture(kLater);
  EXPECT_NE(outputs[1].find("Frame 80: port 0: nothing plugged in"), std::string::npos) << outputs[1];
  const tlImage unplugged = PictureIn(other, kLater);
  EXPECT_TRUE(SameBox(plugged, unplugged, 0, 0, plugged.width, plugged.height));
}

TEST_F(IntroRun, TheScreenPositionStepShowsTheMirroredImageAndMovesThePicture) {
  // Past the logos and the title to the options, down to the screen position, Cross: the image fades to
  // white; then three steps right and two down.
  const std::string script =
      "0 0 -\n60 0 Cross\n62 0 -\n110 0 Cross\n112 0 -\n400 0 Start\n402 0 -\n440 0 Down\n442 0 -\n460 0 Cross\n462 0 "
      "-\n"
      "510 0 Down\n512 0 -\n520 0 Down\n522 0 -\n530 0 Cross\n532 0 -\n"
      "580 0 Right\n582 0 -\n584 0 Right\n586 0 -\n588 0 Right\n590 0 -\n592 0 Down\n594 0 -\n596 0 Down\n598 0 -\n";
  constexpr int kAdjusting = 1280;
  constexpr int kMoved = 1390;
  Run(script, Shots({kAdjusting, kMoved}), kMoved + 1);
  const tlImage adjusting = Picture(kAdjusting);
  const tlImage moved = Picture(kMoved);
  ASSERT_EQ(adjusting.height, 512);
  struct Edge {
    const char* what;
    int x, y;
    std::uint32_t colour;
  };
  // The image's white frame at the picture's left and top edges, its two halves meeting in a white seam at the
  // centre, and its white band across; the television's black outside the picture.
  const Edge before[] = {
      {"left of the picture", 2, 55, 0x000000},
      {"left frame", 3, 55, kWhite},
      {"left frame", 6, 55, kWhite},
      {"above the picture", 88, 32, 0x000000},
      {"top frame", 88, 33, kWhite},
      {"top frame", 88, 38, kWhite},
      {"seam", 320, 175, kWhite},
      {"seam", 326, 175, kWhite},
      {"band", 188, 286, kWhite},
      {"band", 188, 289, kWhite},
  };
  for (const Edge& edge : before) {
    EXPECT_EQ(adjusting.At(edge.x, edge.y) & kColourBits, edge.colour) << edge.what << " " << edge.x << "," << edge.y;
  }
  EXPECT_NE(adjusting.At(319, 175) & kColourBits, kWhite);
  EXPECT_NE(adjusting.At(188, 290) & kColourBits, kWhite);
  // Three steps right and two steps down (2 units each) move the whole picture four pixels each way.
  const Edge after[] = {
      {"left of the picture", 6, 55, 0x000000},
      {"left frame", 7, 55, kWhite},
      {"left frame", 10, 55, kWhite},
      {"above the picture", 88, 36, 0x000000},
      {"top frame", 88, 37, kWhite},
      {"top frame", 88, 42, kWhite},
      {"seam", 323, 175, kWhite},
      {"seam", 330, 175, kWhite},
      {"band", 188, 290, kWhite},
      {"band", 188, 293, kWhite},
  };
  for (const Edge& edge : after) {
    EXPECT_EQ(moved.At(edge.x, edge.y) & kColourBits, edge.colour) << edge.what << " " << edge.x << "," << edge.y;
  }
  EXPECT_NE(moved.At(322, 175) & kColourBits, kWhite);
  EXPECT_NE(moved.At(188, 289) & kColourBits, kWhite);
}

TEST_F(IntroRun, TheSixtyHertzTestCountsDownToNoughtInEnglishAndFrenchAndReturnsAtFiftyHertz) {
  // Down twice to the test, Cross: five seconds at 60 Hz with the count, then the choice again at 50 Hz.
  const std::string script = "0 0 -\n60 0 Down\n62 0 -\n64 0 Down\n66 0 -\n70 0 Cross\n72 0 -\n";
  constexpr int kCounting = 400;
  constexpr int kNought = 590;
  constexpr int kBack = 890;
  constexpr std::uint32_t kExplanationBlue = 0x5098C8;
  // The count's orange digits: red at its brightest, green well below it, little blue.
  const auto orange = [](const tlImage& image) {
    int count = 0;
    for (int y = 170; y < 230; ++y) {
      for (int x = 290; x < 350; ++x) {
        const std::uint32_t p = image.At(x, y) & kColourBits;
        count += (p >> 16) == 0xE0 && ((p >> 8) & 0xFF) >= 0x98 && ((p >> 8) & 0xFF) <= 0xA8 && (p & 0xFF) <= 0x50;
      }
    }
    return count;
  };
  // English in the folder, French (to the count only) in the other, side by side.
  RunTwo({script, Shots({kCounting, kNought, kBack}), kBack + 1},
         {script, Shots({kCounting}) + " --system-language 2", kCounting + 1});
  const tlImage counting = Picture(kCounting);
  const tlImage nought = Picture(kNought);
  const tlImage back = Picture(kBack);
  EXPECT_EQ(counting.height, 448) << "60 Hz while the test runs";
  EXPECT_EQ(nought.height, 448);
  EXPECT_EQ(back.height, 512) << "back at 50 Hz";
  EXPECT_EQ(counting.At(320, kRuleRow) & kColourBits, kRuleGrey);
  EXPECT_GT(Count(counting, 0, 95, 640, 125, 0x70D0F8), 100) << "the scrolling title";
  EXPECT_GT(Count(counting, 80, 250, 560, 340, kExplanationBlue), 3000) << "the explanation";
  EXPECT_GT(orange(counting), 100) << "the count";
  EXPECT_GT(orange(nought), 60) << "nought, never below";
  EXPECT_FALSE(SameBox(counting, nought, 290, 170, 350, 230)) << "the count went down";
  EXPECT_GT(Count(back, 228, 175, 388, 207, kWhite), 40) << "\"50 Hz\" chosen";

  const tlImage french = PictureIn(other, kCounting);
  EXPECT_GT(Count(french, 80, 250, 560, 340, kExplanationBlue), 1000) << "the French explanation";
  EXPECT_FALSE(SameBox(counting, french, 80, 250, 560, 340)) << "the explanation is French";
  EXPECT_TRUE(SameBox(counting, french, 290, 170, 350, 230)) << "the count reads alike";
}

}  // namespace
