// The village's weather frames as the game plays them: the game program runs the village's image headless
// with the weather walk's pad script, hashing every display refresh; a game frame (30 a second) spans two
// refreshes, so the time between every second hash line is one frame of the host. The frames are told apart by
// where the walk is: on the clear ground before the rain, in the rain (the oct-tree walk of the cube cells
// round the camera, the disc's 30 patches of 42 drops a cell) and in the snow (45 proxies of the 720-flake
// brush). Prints the median and worst of each beside the console's 33.4 ms frame, as ratios.
#include "bench/BN_GameRefreshes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kConsoleFrameMilliseconds = 33.4;
constexpr int kRefreshes = 1240;
constexpr int kRefreshesPerFrame = 2;

struct Stretch {
  const char* name;
  int first, end;  // display refreshes [first, end)
};
// Where the walk is (the weather's lines of the run): clear until the rain's edge at refresh 444, in the rain
// until 838, in the snow from 844 to 1238. Each stretch keeps away from the edges, where the weather blends.
constexpr Stretch kStretches[] = {{"clear", 300, 440}, {"rain", 520, 800}, {"snow", 920, 1200}};

}  // namespace

int main() {
  const std::string command = "stdbuf -oL '" + std::string(ROBOTS_GAME_PROGRAM) + "' --disc-image '" +
                              ROBOTS_VILLAGE_IMAGE + "' --no-intro --headless --frames " + std::to_string(kRefreshes) +
                              " --frame-hash --pad-script '" + ROBOTS_WALK_PAD + "' 2>/dev/null";
  const auto refreshes = bnGameRefreshTimes(command);
  if (refreshes.size() < static_cast<std::size_t>(kRefreshes)) {
    std::printf("the game ran %zu refreshes of %d\n", refreshes.size(), kRefreshes);
    return 1;
  }
  std::printf("the village's weather walk, one game frame every %d refreshes; the console's frame: %.1f ms\n",
              kRefreshesPerFrame, kConsoleFrameMilliseconds);
  double clearMedian = 0.0;
  for (const Stretch& s : kStretches) {
    std::vector<double> frames;
    for (int i = s.first + kRefreshesPerFrame; i < s.end; i += kRefreshesPerFrame) {
      const auto span = refreshes[static_cast<std::size_t>(i)] - refreshes[static_cast<std::size_t>(i - kRefreshesPerFrame)];
      frames.push_back(std::chrono::duration<double, std::milli>(span).count());
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    if (clearMedian == 0.0) clearMedian = median;
    std::printf("%-5s frame (%zu frames): median %.2f ms (%.2f of the console's frame, %.2f of the clear frame), worst "
                "%.2f ms (%.2f)\n",
                s.name, frames.size(), median, median / kConsoleFrameMilliseconds, median / clearMedian, frames.back(),
                frames.back() / kConsoleFrameMilliseconds);
  }
  return 0;
}
