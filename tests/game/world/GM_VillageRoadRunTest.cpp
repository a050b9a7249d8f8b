// The village's road (tests/game/world/village.pad), played headless twice on the village's own image
// (build/disc/village.iso): the level's world objects one after another, as a player meets them on the way
// east. The robot arrives through warp gate 0 at (-100, 0) and walks east over the four health orbs, which it
// takes at full energy (nothing on the way hurts it before them: each gives what the gauge's top leaves room
// for), and opens the glide pack's panel, whose discovery scene plays and ends in the Gizmite menu, where it
// fuses the pack, whose mark the HUD then shows in its slot; it looks north-east over the forest, where the
// birds circle; the weather walk takes it through the rain, the snow and the mist; in the square its trigger
// plays the cut scene with the episode's introduction movie; it runs through the first row of crates, which
// burst, through the gate and the house's door, pulls the lever that opens the hinged gate, rides the lift up
// and walks along the rickety bridge to its east end. Each stop's line comes after the last one's, a picture
// shows each, the pictures taken in a scene find that scene active (between the lines that start and end it)
// and the others none, and both runs draw the same frames.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace gmVillageRoadRunTest {

// Refreshes: the level's load, then two a game frame (and the movie's, which hold the game) past the pad
// script's last line.
constexpr int c_frames = 7100;

// The pictures ("--game-screenshot"): the arrival; the panel's scene and its disk; the menu; the view over the
// forest before a bird passes and as it does; rain, snow, mist; the square's scene, its movie and its far side;
// the crates; the gate; the house's door; the lever; the lift; the bridge and its east end.
constexpr int c_arrivalShot = 30, c_panelSceneShot = 450, c_diskShot = 540, c_menuShot = 620;
constexpr int c_beforeBirdShot = 780, c_birdShot = 800, c_rainShot = 1200, c_snowShot = 1500, c_mistShot = 1800;
constexpr int c_squareShot = 2600, c_movieShot = 2850, c_farSideShot = 3000, c_cratesShot = 3450, c_gateShot = 3900;
constexpr int c_doorShot = 4250, c_leverShot = 4460, c_liftShot = 5300, c_bridgeShot = 6200, c_endShot = 6700;

// A line of the run's output and the picture ("--game-screenshot", counted from the game's first refresh) it
// was printed in.
struct Line {
  std::string text;
  long shot;
};

// The run's lines but the frame hashes, each with the picture it fell in.
std::vector<Line> ShotLines(const std::string& output) {
  const long start = tsGameStartRefresh(output);
  std::vector<Line> lines;
  long refresh = 0;
  for (const std::string& text : ts::OutputLines(output)) {
    long at = 0;
    if (std::sscanf(text.c_str(), "frame %ld hash", &at) == 1) {
      refresh = at;
      continue;
    }
    lines.push_back({text, refresh - start});
  }
  return lines;
}

// The first line from `from` on that starts with `head`; lines.size() when none does.
std::size_t Find(const std::vector<Line>& lines, const std::string& head, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].text.rfind(head, 0) == 0) return i;
  return lines.size();
}

// The cut-scene script that is playing in picture `shot` (its "starts" line printed before it, its "ends" line
// not), "" when none is: what the game says of its active scene at that picture.
std::string ActiveSceneAt(const std::vector<Line>& lines, long shot) {
  const std::string head = "gmCutSceneScript: \"";
  std::string active;
  for (const Line& line : lines) {
    if (line.shot > shot) break;
    if (line.text.rfind(head, 0) != 0) continue;
    const std::size_t close = line.text.find('"', head.size());
    if (close == std::string::npos) continue;
    const std::string name = line.text.substr(head.size(), close - head.size());
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".cs") != 0) continue;  // the serialised twin
    if (line.text.find("\" starts at game frame ", close) == close) active = name;
    if (line.text.find("\" ends at game frame ", close) == close && active == name) active.clear();
  }
  return active;
}

// The game's frames of a run: its hash lines from the game's first refresh on, whatever the load took.
std::vector<std::string> GameFrameHashes(const std::string& output) {
  const std::vector<std::string> hashes = tsFrameHashes(output);
  const long start = tsGameStartRefresh(output);
  if (start < 0 || static_cast<std::size_t>(start) > hashes.size()) return {};
  return std::vector<std::string>(hashes.begin() + start, hashes.end());
}

TEST(VillageRoad, TheRoadMeetsEachWorldObjectInTurnWithAPictureOfEachAndTwoRunsDrawAlike) {
  const std::filesystem::path image = ts::BuiltDisc() / "village.iso";
  ASSERT_TRUE(std::filesystem::exists(image)) << image;
  const std::string script = ts::CheckoutFile("tests/game/world/village.pad");
  ASSERT_FALSE(script.empty());
  // A picture of each stop, and pixels of each that show it.
  const std::vector<ts::GamePicturePixel> pictures = {
      // Arrived at (-100, 0) through warp gate 0, the picture still fading in: the orbs on the road ahead, the
      // forest's first firs at the left.
      {"an orb on the road ahead", c_arrivalShot, 338, 290, 0x27AE30},
      {"a fir at the left", c_arrivalShot, 60, 200, 0x1D4E1A},
      {"the sky, still fading in", c_arrivalShot, 600, 150, 0x8FA7BB},
      // The glide panel's scene: the letterbox's bars, then the disk of its kind over the risen panel.
      {"the top bar", c_panelSceneShot, 320, 5, 0x000000},
      {"the bottom bar", c_panelSceneShot, 630, 443, 0x000000},
      {"the disk's hub", c_diskShot, 320, 262, 0xFEFEFE},
      {"the disk's ring edge-on", c_diskShot, 350, 269, 0xEFF2F1},
      // The Gizmite menu over the level: its text box and its rows ("Fuse to R2", "Send to HQ").
      {"the menu's text box", c_menuShot, 400, 60, 0x21659B},
      {"the row to fuse", c_menuShot, 300, 322, 0x21659B},
      {"the row to send", c_menuShot, 200, 362, 0x62AFFB},
      // The HUD's mark of the slot the pack goes to, empty on the way in and the pack's once it is fused; the
      // menu gone.
      {"the slot's empty mark", c_arrivalShot, 561, 96, 0xC6C6C6},
      {"the pack's mark in the slot", c_birdShot, 561, 96, 0xFAFCF5},
      {"the grass where the menu's row was", c_birdShot, 300, 322, 0x548A34},
      // The view swung north-east over the forest: a bird over it where the sky was a moment before.
      {"the sky before the bird", c_beforeBirdShot, 238, 50, 0xB8D8F0},
      {"a bird over the forest", c_birdShot, 238, 50, 0x959FA6},
      {"another bird", c_birdShot, 15, 35, 0x858789},
      {"the forest", c_birdShot, 100, 200, 0x0F280E},
      // The weather walk: a streak of rain over the sky, a snowflake, then the mist's haze over it all.
      {"a streak of rain", c_rainShot, 494, 110, 0x808FA5},
      {"the sky beside it", c_rainShot, 600, 150, 0xB7D7EF},
      {"a snowflake", c_snowShot, 296, 110, 0xE9F2F9},
      {"the mist over the sky", c_mistShot, 600, 150, 0x92D7BD},
      // The square's scene: the bars and the view across the square, the movie's colour bars, then the far
      // side.
      {"the top bar", c_squareShot, 320, 10, 0x000000},
      {"the bottom bar", c_squareShot, 320, 440, 0x000000},
      {"the sky across the square", c_squareShot, 600, 150, 0xB7D7EF},
      {"the movie's white bar", c_movieShot, 40, 200, 0xEBEBEB},
      {"its cyan bar", c_movieShot, 200, 200, 0x10EBEA},
      {"its red bar", c_movieShot, 440, 200, 0xEB100F},
      {"the top bar on the far side", c_farSideShot, 320, 10, 0x000000},
      {"the firs on the far side", c_farSideShot, 600, 230, 0x22581F},
      // Between the rows of crates, the burst one's planks flying at the right.
      {"the row's crates", c_cratesShot, 100, 200, 0xB17E43},
      {"a burst crate's planks", c_cratesShot, 560, 120, 0xBE8849},
      // The gate's leaf rising in its white wall; then the house's door raised over the robot.
      {"the gate's leaf", c_gateShot, 420, 200, 0xBF8949},
      {"the gate's wall", c_gateShot, 200, 200, 0xFEFEFE},
      {"the house's door raised", c_doorShot, 450, 160, 0xB98547},
      {"the house's wall", c_doorShot, 200, 300, 0xFEFEFE},
      // The lever's handle tipping before the view; then the lift's platform rising under the bridge's deck.
      {"the lever's handle", c_leverShot, 400, 100, 0xBF8949},
      {"the hinged gate behind it", c_leverShot, 560, 140, 0x68441F},
      {"the bridge's deck over the lift", c_liftShot, 300, 180, 0x734C25},
      {"the aim ring close by", c_liftShot, 40, 150, 0x47B0E8},
      // Along the bridge's deck, and at its east end, the sky beyond it.
      {"the deck", c_bridgeShot, 150, 400, 0xBF8949},
      {"the deck's seam", c_endShot, 200, 400, 0x795127},
      {"the sky beyond the end", c_endShot, 320, 270, 0xB7D7EF},
  };
  tsTempDataRoot runs[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : runs) {
    folder.Write("village.pad", script);
    commands.push_back("cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" +
                       image.string() + "' --no-intro --headless --frames " + std::to_string(c_frames) +
                       " --frame-hash --pad-script village.pad" + ts::GameScreenshotArguments(pictures) + " 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ts::KeepYardRun(runs[0], outputs[0]);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];
  // Loading may take more refreshes in one run than the other: the shorter run's game frames are compared.
  std::vector<std::string> hashes = GameFrameHashes(outputs[0]);
  std::vector<std::string> again = GameFrameHashes(outputs[1]);
  const std::size_t frames = std::min(hashes.size(), again.size());
  EXPECT_GT(frames, 6700u) << "the game's frames from its first refresh on";
  hashes.resize(frames);
  again.resize(frames);
  EXPECT_EQ(again, hashes) << "two runs draw alike";
  ts::ExpectGamePicturePixels(runs[0], pictures);

  const std::vector<Line> lines = ShotLines(outputs[0]);
  // The road's stops, each line after the one before it.
  struct Stop {
    const char* what;
    const char* line;
  };
  const Stop stops[] = {
      {"the arrival", "gmMorphonCreature: arrives through warp gate 0 at (-100.00, 0.00, 0.00) heading 0.0"},
      {"the first small orb", "gmPickupHealth: small orb at (-96.0, 0.0, 0.0) gives 15: energy "},
      {"the second small orb", "gmPickupHealth: small orb at (-92.0, 0.0, 0.0) gives 15: energy "},
      {"the first large orb", "gmPickupHealth: large orb at (-88.0, 0.0, 0.0) gives 40: energy "},
      {"the second large orb", "gmPickupHealth: large orb at (-84.0, 0.0, 0.0) gives 40: energy "},
      {"the glide panel",
       "gmPickupPanel: type 28 at (-78.0, 0.0, 0.0) activated: \"CS_GizmiteDiscoveryGlide\", show 22.0 s"},
      {"its scene", "gmCutSceneScript: \"Levels/Village/Cinema/GizmiteDiscoveryGlide.cs\" starts at game frame "},
      {"its end", "gmCutSceneScript: \"Levels/Village/Cinema/GizmiteDiscoveryGlide.cs\" ends at game frame "},
      {"the menu", "feScreen: \"GizmitePickupMenu\" active"},
      {"the square's trigger", "gmCreatureTrigger: trigger 2 fires \"CS_SampleTrigger\""},
      {"its scene", "gmCutSceneScript: \"Levels/Village/Cinema/SampleTrigger.cs\" starts at game frame "},
      {"the movie", "gmFMVSystem: FMV/CG/EP1/nIntro.pss opens at game frame "},
      {"its first picture", "gmFMVSystem: FMV/CG/EP1/nIntro.pss shows its first picture at game frame "},
      {"its end", "gmFMVSystem: FMV/CG/EP1/nIntro.pss ends at game frame "},
      {"the scene's end", "gmCutSceneScript: \"Levels/Village/Cinema/SampleTrigger.cs\" ends at game frame "},
      {"the first crate", "gmIncidentalScene: \"Crate\" at (14.00, 8.00, 0.00) bursts into 6 pieces"},
      {"the second crate", "gmIncidentalScene: \"Crate\" at (17.00, 8.00, 0.00) bursts into 6 pieces"},
      {"the third crate", "gmIncidentalScene: \"Crate\" at (20.00, 8.00, 0.00) bursts into 6 pieces"},
      {"the fourth crate", "gmIncidentalScene: \"Crate\" at (23.00, 8.00, 0.00) bursts into 6 pieces"},
      {"the gate", "gmIncidentalObjectDoor at (40.00, 0.00): open"},
      {"the house's door", "gmIncidentalObjectDoor at (52.00, 0.00): open"},
      {"the lever", "gmIncidentalObjectSwitch at (58.00, 1.50): used"},
      {"the hinged gate it opens", "gmIncidentalObjectDoor at (64.00, 0.00): open"},
      {"the lift called", "gmIncidentalObjectLift at (74.50, -2.50): called to stop 1"},
      {"the lift up", "gmIncidentalObjectLift at (74.50, -2.50): at stop 1"},
      {"the bridge's first plank", "gmIncidentalObjectRicketyBridge at (125.60, -12.61): the player on plank 0, "},
      {"its middle plank", "gmIncidentalObjectRicketyBridge at (125.60, -12.61): the player on plank 1, "},
      {"its last plank", "gmIncidentalObjectRicketyBridge at (125.60, -12.61): the player on plank 2, "},
      // The road's last leg, from the bridge's east end to warp gate 1 in the far east, behind its destructible
      // barrier, follows here.
  };
  std::size_t last = 0;
  for (const Stop& stop : stops) {
    const std::size_t at = Find(lines, stop.line, last);
    ASSERT_LT(at, lines.size()) << stop.what << ": " << stop.line << "\n" << outputs[0];
    last = at;
  }
  // The orbs, taken on the ground, each give the energy up to the gauge's top.
  for (const char* orb : {"small orb at (-96.0", "small orb at (-92.0", "large orb at (-88.0", "large orb at (-84.0"}) {
    const std::size_t at = Find(lines, std::string("gmPickupHealth: ") + orb);
    ASSERT_LT(at, lines.size()) << orb;
    const std::string& text = lines[at].text;
    float gift = 0.0f, before = 0.0f, after = 0.0f, top = 0.0f;
    ASSERT_EQ(std::sscanf(text.c_str() + text.find(" gives "), " gives %f: energy %f -> %f of %f", &gift, &before,
                          &after, &top),
              4)
        << text;
    EXPECT_FLOAT_EQ(after, std::min(before + gift, top)) << text;
  }
  // No orb is taken twice and the sidekick's panel, north of the way, stays shut.
  EXPECT_EQ(testsupport::LinesStartingWith(outputs[0], "gmPickupHealth: ").size(), 4u);
  EXPECT_EQ(outputs[0].find("gmPickupPanel: type 2 "), std::string::npos);
  // The weather walk: the camera comes into the rain, the snow and the mist in turn, with clear ground between.
  std::vector<std::string> weathers;
  for (std::size_t i = Find(lines, "feScreen: \"GizmitePickupMenu\" active"); i < lines.size(); ++i) {
    const std::string& text = lines[i].text;
    if (text.rfind("gmWeatherManager: camera at (", 0) != 0) continue;
    for (const char* setting : {"\"Rain\"", "\"Snow\"", "\"Mist\""})
      if (text.find(setting) != std::string::npos && (weathers.empty() || weathers.back() != setting))
        weathers.push_back(setting);
  }
  EXPECT_EQ(weathers, (std::vector<std::string>{"\"Rain\"", "\"Snow\"", "\"Mist\""}));
  // The scene the game plays at each picture: the panel's and the square's (its movie too), none elsewhere.
  const struct {
    int shot;
    const char* scene;
  } scenes[] = {{c_arrivalShot, ""},
                {c_panelSceneShot, "Levels/Village/Cinema/GizmiteDiscoveryGlide.cs"},
                {c_diskShot, "Levels/Village/Cinema/GizmiteDiscoveryGlide.cs"},
                {c_menuShot, ""},
                {c_birdShot, ""},
                {c_mistShot, ""},
                {c_squareShot, "Levels/Village/Cinema/SampleTrigger.cs"},
                {c_movieShot, "Levels/Village/Cinema/SampleTrigger.cs"},
                {c_farSideShot, "Levels/Village/Cinema/SampleTrigger.cs"},
                {c_cratesShot, ""},
                {c_liftShot, ""},
                {c_endShot, ""}};
  for (const auto& scene : scenes) EXPECT_EQ(ActiveSceneAt(lines, scene.shot), scene.scene) << "picture " << scene.shot;
  // The movie's pictures fill the picture at the movie's shot: it plays between its first picture and its end.
  const std::size_t movieShown = Find(lines, "gmFMVSystem: FMV/CG/EP1/nIntro.pss shows its first picture");
  const std::size_t movieEnds = Find(lines, "gmFMVSystem: FMV/CG/EP1/nIntro.pss ends");
  ASSERT_LT(movieEnds, lines.size());
  EXPECT_LT(lines[movieShown].shot, c_movieShot);
  EXPECT_GT(lines[movieEnds].shot, c_movieShot);
  // The HQ call north of the square is left alone, and the robot stays on the bridge to its east end.
  EXPECT_EQ(outputs[0].find("gmCreatureTrigger: trigger 3 fires"), std::string::npos);
  EXPECT_EQ(outputs[0].find("the player off the bridge"), std::string::npos);
}

}  // namespace gmVillageRoadRunTest
