// The village's vegetation frames as the game plays them: the game program runs the village headless with the
// pad script that swings the camera north at the warp gate, over the meadow's grass to the row of firs and the
// forest behind it, hashing every display refresh; a game frame (30 a second) spans two refreshes. Once the
// camera is at rest, every frame draws the grass over the meadow and the forest's shadow texture (the trees in
// the 150-unit disc ahead of the camera, the circle shadows, the fade and the scorches into 256 x 256, then the
// green copied into the alpha) projected onto the ground. The same run on a copy of the disc whose
// configuration turns "enableEcoSystemShadow" off tells the shadow texture's share. Prints the medians and
// the worst frames beside the console's 33.4 ms frame, as ratios.
#include "bench/BN_GameRefreshes.h"
#include "tests/support/TS_DiscCopy.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kConsoleFrameMilliseconds = 33.4;
constexpr int kRefreshes = 700;
constexpr int kRefreshesPerFrame = 2;
// The camera is at rest well before the stretch measured.
constexpr int kFirst = 400;

struct Frames {
  double median = 0.0;
  double worst = 0.0;
  std::size_t count = 0;
};

Frames Measure(const std::string& command) {
  const auto refreshes = bnGameRefreshTimes(command);
  Frames result;
  if (refreshes.size() < static_cast<std::size_t>(kRefreshes)) return result;
  std::vector<double> frames;
  for (int i = kFirst + kRefreshesPerFrame; i < kRefreshes; i += kRefreshesPerFrame) {
    const auto span = refreshes[static_cast<std::size_t>(i)] - refreshes[static_cast<std::size_t>(i - kRefreshesPerFrame)];
    frames.push_back(std::chrono::duration<double, std::milli>(span).count());
  }
  std::sort(frames.begin(), frames.end());
  result.median = frames[frames.size() / 2];
  result.worst = frames.back();
  result.count = frames.size();
  return result;
}

}  // namespace

// A copy of the built disc that starts in the village, with the configuration's changes.
std::string VillageCopy(const std::string& folder, std::vector<tsDiscChange> changes) {
  changes.push_back({"configs/0_defs.tmd", "String \"False\" \"levelDirectory\" \"\" \"\"",
                     "String \"False\" \"levelDirectory\" \"Levels/Village/\" \"\""});
  return tsCopyDiscWithChanges(ROBOTS_DISC, folder, changes);
}

int main() {
  const std::string game = ROBOTS_GAME_PROGRAM;
  const std::string run = " --no-intro --headless --frames " + std::to_string(kRefreshes) + " --frame-hash --pad-script '" +
                          ROBOTS_LOOK_PAD + "' 2>/dev/null";
  // Two copies of the disc read the same way: the village as it is, and with the tree shadows off.
  char patterns[2][32] = {"/tmp/robots-eco-frame-XXXXXX", "/tmp/robots-eco-frame-XXXXXX"};
  std::string folders[2];
  std::string error;
  for (int i = 0; i < 2; ++i) {
    const char* made = mkdtemp(patterns[i]);
    if (made == nullptr) return 1;
    folders[i] = made;
  }
  error = VillageCopy(folders[0], {});
  if (error.empty())
    error = VillageCopy(folders[1], {{"configs/0_defs.tmd", "Bool \"False\" \"enableEcoSystemShadow\" true \"\"",
                                      "Bool \"False\" \"enableEcoSystemShadow\" false \"\""}});
  // Each twice, in turn; the quicker median of each stands (the machine may be busy with other work).
  Frames best[2];
  for (int round = 0; round < 2 && error.empty(); ++round) {
    for (int i = 0; i < 2; ++i) {
      const Frames f = Measure("cd '" + folders[i] + "' && stdbuf -oL '" + game + "' --data-root '" + folders[i] +
                               "' --host-files" + run);
      if (f.count == 0) {
        error = "a run ended before " + std::to_string(kRefreshes) + " refreshes";
        break;
      }
      if (best[i].count == 0 || f.median < best[i].median) best[i] = f;
    }
  }
  std::error_code ignored;
  for (const std::string& folder : folders) std::filesystem::remove_all(folder, ignored);
  if (!error.empty()) {
    std::printf("%s\n", error.c_str());
    return 1;
  }
  const Frames& withShadows = best[0];
  const Frames& withoutShadows = best[1];
  std::printf("the village from the gate, looking north over the meadow's grass to the forest; one game frame every %d "
              "refreshes; the console's frame: %.1f ms\n",
              kRefreshesPerFrame, kConsoleFrameMilliseconds);
  std::printf("grass and tree shadows (%zu frames): median %.2f ms (%.2f of the console's frame), worst %.2f ms (%.2f)\n",
              withShadows.count, withShadows.median, withShadows.median / kConsoleFrameMilliseconds, withShadows.worst,
              withShadows.worst / kConsoleFrameMilliseconds);
  std::printf("grass without the tree shadows (%zu frames): median %.2f ms (%.2f), worst %.2f ms (%.2f)\n",
              withoutShadows.count, withoutShadows.median, withoutShadows.median / kConsoleFrameMilliseconds,
              withoutShadows.worst, withoutShadows.worst / kConsoleFrameMilliseconds);
  const double share = withShadows.median - withoutShadows.median;
  std::printf("the forest's shadow texture and its projection: %.2f ms a frame (%.3f of the console's frame)\n", share,
              share / kConsoleFrameMilliseconds);
  return 0;
}
