// Where the pixels of a frame of the sample level go: the game program runs the level headless with the GS's census
// on (its "ROBOTS_GS_CENSUS" setting), and the table it writes is printed per game frame: for each way of drawing
// (primitive, the path that draws it, frame and texture formats, filter, blend, depth test and write, fog, and
// whether it covers the whole scissor, as the full-screen passes of the render surfaces do) the pixels and
// primitives, beside the frame's own pixel count, so that overdraw is a number. Also timed: the same run, so that
// the cost of counting shows.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Display refreshes: the boot screen, the loading and the fade-in take the first ones; the level's are counted
// after them, two to a game frame.
constexpr int kRefreshes = 1200;
constexpr int kFirstCountedRefresh = 400;
constexpr int kRefreshesPerFrame = 2;

struct Way {
  long long pixels = 0, primitives = 0;
  std::string name;
};

struct Census {
  int refreshes = 0, width = 0, height = 0;
  std::vector<Way> ways;
};

bool RunCensus(Census& census) {
  const std::string base = "/tmp/robots-bench-census-" + std::to_string(getpid());
  const std::string report = base + ".txt", audio = base + ".wav";
  const std::string command = "ROBOTS_GS_CENSUS='" + report + "' ROBOTS_GS_CENSUS_FROM=" +
                              std::to_string(kFirstCountedRefresh) + " '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --headless --frames " + std::to_string(kRefreshes) +
                              " --frame-hash --audio-out '" + audio + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(report);
  std::string line;
  census = Census{};
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string word;
    fields >> word;
    if (word == "refreshes") {
      fields >> census.refreshes;
    } else if (word == "picture") {
      fields >> census.width >> census.height;
    } else {
      Way way;
      way.pixels = std::atoll(word.c_str());
      fields >> way.primitives;
      std::getline(fields >> std::ws, way.name);
      census.ways.push_back(way);
    }
  }
  std::filesystem::remove(report);
  std::filesystem::remove(audio);
  return status == 0 && census.refreshes > 0;
}

Census& Result() {
  static Census census;
  return census;
}

void BM_LevelCensus(benchmark::State& state) {
  for (auto _ : state) {
    if (!RunCensus(Result())) {
      state.SkipWithError("the game did not run");
      return;
    }
  }
}
BENCHMARK(BM_LevelCensus)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const Census& census = Result();
  if (census.refreshes == 0) {
    std::printf("\nThe game did not run: no census\n");
    return 1;
  }
  const double frames = static_cast<double>(census.refreshes) / kRefreshesPerFrame;
  const double framePixels = static_cast<double>(census.width) * census.height;
  long long total = 0;
  for (const Way& way : census.ways) total += way.pixels;
  std::printf(
      "\nPixels of a game frame of the sample level (%.0f frames), beside the frame's own %d x %d = %.0f pixels:\n"
      "  all ways: %.0f pixels a frame, overdraw %.2f\n\n%12s %8s %7s %10s  %s\n",
      frames, census.width, census.height, framePixels, total / frames, total / frames / framePixels, "pixels/frame",
      "of frame", "share", "prims/frm", "way (primitive path | frame <- texture filter | state)");
  for (const Way& way : census.ways) {
    std::printf("%12.0f %8.3f %6.1f%% %10.1f  %s\n", way.pixels / frames, way.pixels / frames / framePixels,
                100.0 * static_cast<double>(way.pixels) / static_cast<double>(total), way.primitives / frames,
                way.name.c_str());
  }
  return 0;
}
