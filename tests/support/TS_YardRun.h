// Runs of the game program on the yard's own image (build/disc/yard.iso), headless and without the intro, in a
// test's folder that takes the pad script and the pictures; the change that makes a copy of the built disc
// (TS_DiscCopy.h) start in the yard as that image does; the output's lines and the pictures' pixels.
// Header-only.
#pragma once
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace ts {

inline std::filesystem::path YardImage() { return BuiltDisc() / "yard.iso"; }

// The command that runs the game headless in `folder` on the yard's image; the run's own arguments follow.
inline std::string YardCommand(const tsTempDataRoot& folder, const std::string& arguments) {
  return "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" + YardImage().string() +
         "' --no-intro --headless " + arguments + " 2>&1";
}

// The configuration's "levelDirectory" set to the yard, as the disc builder sets it for yard.iso.
inline tsDiscChange YardLevelChange() {
  return {"configs/0_defs.tmd", "\"levelDirectory\" \"\" \"\"", "\"levelDirectory\" \"Levels/Yard/\" \"\""};
}

// The changes that make a copy of the disc whose light grunts stand and hold their fire: their "BehaviourType"
// taken out of the yard's creatures, from the dictionary and from each grunt's record.
inline std::vector<tsDiscChange> YardGruntsHoldFireChanges() {
  const std::string path = "Levels/Yard/creature.tdb";
  const tsDiscChange grunt{path, "\t\tNotDefault true\n\t\tNotDefault 2\n\t}", "\t\tNotDefault true\n\t}"};
  return {YardLevelChange(),
          {path, "\t\t\"Generate\"\n\t\t\"BehaviourType\"\n", "\t\t\"Generate\"\n"},
          grunt,
          grunt,
          grunt};
}

inline std::vector<std::string> OutputLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A pixel's colour without alpha in the folder's "screenshot-REFRESH.png"; 0xFF000000 when it cannot be read.
inline std::uint32_t ScreenshotRgb(const tsTempDataRoot& folder, int refresh, int x, int y) {
  tlImage image;
  if (!tlReadPng(folder.Folder() + "/screenshot-" + std::to_string(refresh) + ".png", image) || x >= image.width ||
      y >= image.height)
    return 0xFF000000u;
  return image.At(x, y) & 0xFFFFFFu;
}

// The same for the picture of game frame `frame` ("--game-screenshot", counted from the game's first refresh).
inline std::uint32_t GameScreenshotRgb(const tsTempDataRoot& folder, int frame, int x, int y) {
  tlImage image;
  if (!tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(frame) + ".png", image) || x >= image.width ||
      y >= image.height)
    return 0xFF000000u;
  return image.At(x, y) & 0xFFFFFFu;
}

}  // namespace ts
