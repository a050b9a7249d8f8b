/*
 * Adds up primitives and pixels per way of drawing and turns the sums into a text table. During
 * static initialisation a global object reads the environment; when a report file is named, it
 * starts the counting and registers the writer that runs at process exit. From then on a drawing
 * state becomes a name, the name is the key its pixels are added under, and each refresh moves on
 * the picture count that decides when adding begins. The counts are shared by all of this without
 * a lock, so calls must come from one thread.
 */
#include "platform/gs/GS_Census.h"

#include "platform/gs/GS_Swizzle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace platform::gs {

namespace {

struct Tally {
  std::int64_t primitives = 0, pixels = 0;
};

struct Counts {
  // Keyed by way name, so iteration is in name order, which settles ties in the report.
  std::map<std::string, Tally> ways;
  int from = 0;
  int refreshes = 0;  // seen since counting started, those before `from` included
  int width = 0, height = 0;
};

// Lives as long as the process: the report is written at exit.
Counts& TheCounts() {
  static Counts& counts = *new Counts;
  return counts;
}

const char* PsmName(int psm) {
  switch (static_cast<std::uint32_t>(psm)) {
    case PSMCT32:
      return "CT32";
    case PSMCT24:
      return "CT24";
    case PSMCT16:
      return "CT16";
    case PSMCT16S:
      return "CT16S";
    case PSMT8:
      return "T8";
    case PSMT4:
      return "T4";
    case PSMT8H:
      return "T8H";
    case PSMT4HL:
      return "T4HL";
    case PSMT4HH:
      return "T4HH";
    case PSMZ32:
      return "Z32";
    case PSMZ24:
      return "Z24";
    case PSMZ16:
      return "Z16";
    case PSMZ16S:
      return "Z16S";
    default:
      return "PSM?";
  }
}

const char* kDepthTests[] = {"never", "always", "depth>=", "depth>"};

// The file the setting names; written when the process ends.
const char* g_reportFile = nullptr;

void WriteReport() {
  if (g_reportFile == nullptr) return;
  // Mode "w" replaces an earlier report; if the file can't be opened, the counts are dropped
  // silently.
  if (FILE* file = std::fopen(g_reportFile, "w")) {
    const std::string report = GS_Census::Report();
    std::fputs(report.c_str(), file);
    std::fclose(file);
  }
}

// Reads the settings before anything draws. Allocates nothing: the counts are made on the first primitive.
struct Settings {
  Settings() {
    const char* file = std::getenv("ROBOTS_GS_CENSUS");
    if (file == nullptr || *file == '\0') return;
    g_reportFile = file;
    const char* from = std::getenv("ROBOTS_GS_CENSUS_FROM");
    // atoi gives 0 for text that is no number and the clamp lifts negatives to 0, so both count
    // from the start.
    GS_Census::Start(from != nullptr ? std::max(0, std::atoi(from)) : 0);
    std::atexit(WriteReport);
  }
} g_censusSettings;

}  // namespace

void GS_Census::Start(int from) {
  Counts& counts = TheCounts();
  counts = Counts{};
  counts.from = from;
  on_ = true;
}

void GS_Census::Stop() {
  on_ = false;
  TheCounts() = Counts{};
}

void GS_Census::Count(const std::string& way, std::int64_t pixels) {
  Counts& counts = TheCounts();
  if (!on_ || counts.refreshes < counts.from) return;
  Tally& tally = counts.ways[way];
  ++tally.primitives;
  tally.pixels += pixels;
}

void GS_Census::Count(const GS_CensusState& state, std::int64_t pixels) {
  // The range is tested here as well, so that no name is built for a primitive that would not be
  // counted.
  if (on_ && TheCounts().refreshes >= TheCounts().from) Count(Name(state), pixels);
}

// Counts refreshes before `from` too, as that is what opens the tally: with from = 2, primitives
// are dropped until the second call, and after five calls the report says 3.
void GS_Census::Refresh(int width, int height) {
  if (!on_) return;
  Counts& counts = TheCounts();
  ++counts.refreshes;
  counts.width = width;
  counts.height = height;
}

// States that give the same text share one tally, so a field left out here is not told apart in
// the table.
std::string GS_Census::Name(const GS_CensusState& s) {
  std::string name = std::string(s.primitive) + " " + s.path + " | " + PsmName(s.framePsm);
  if (s.texturePsm >= 0) name += std::string(" <- ") + PsmName(s.texturePsm) + " " + s.filter;
  name += " |";
  if (s.blend) name += " blend";
  if (s.fog) name += " fog";
  if (s.alphaTest) name += " atest";
  if (s.depthTest >= 0) name += std::string(" ") + PsmName(s.depthPsm) + " " + kDepthTests[s.depthTest & 3];
  if (s.depthWrite) name += " zwrite";
  if (s.wholeScissor) name += " whole";
  return name;
}

std::string GS_Census::Report() {
  const Counts& counts = TheCounts();
  std::vector<std::pair<std::string, Tally>> ways(counts.ways.begin(), counts.ways.end());
  std::stable_sort(ways.begin(), ways.end(), [](const auto& a, const auto& b) { return a.second.pixels > b.second.pixels; });
  char line[512];
  // Stopping short of `from` reports 0 refreshes: 4 seen with from = 10 would otherwise give -6.
  std::snprintf(line, sizeof line, "refreshes %d\npicture %d %d\n", std::max(0, counts.refreshes - counts.from),
                counts.width, counts.height);
  std::string report = line;
  for (const auto& [way, tally] : ways) {
    std::snprintf(line, sizeof line, "%lld %lld %s\n", static_cast<long long>(tally.pixels),
                  static_cast<long long>(tally.primitives), way.c_str());
    report += line;
  }
  return report;
}

}  // namespace platform::gs
