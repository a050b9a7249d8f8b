#include "tests/support/TS_GameRun.h"

#include "tests/support/TS_ChildProcess.h"

#include <cstdlib>

tsGameRun tsRunGame(const std::string& program, const std::vector<std::string>& arguments) {
  std::string command = "'" + program + "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " 2>&1";
  tsGameRun run;
  run.status = testsupport::RunCommand(command, run.output);
  run.frameLines = testsupport::LinesStartingWith(run.output, "Frame ");
  return run;
}

std::vector<std::string> tsFrameHashes(const std::string& output) {
  std::vector<std::string> hashes;
  for (const std::string& line : testsupport::LinesStartingWith(output, "frame ")) {
    hashes.push_back(line.substr(line.rfind(' ') + 1));
  }
  return hashes;
}

namespace {

// The next run of more than two refreshes of one picture from `at` on, [begin, end); both at the end if none.
struct tsStillRun {
  std::size_t begin;
  std::size_t end;
};

tsStillRun NextStillPicture(const std::vector<std::string>& hashes, std::size_t at) {
  while (at < hashes.size()) {
    std::size_t end = at;
    while (end < hashes.size() && hashes[end] == hashes[at]) ++end;
    if (end - at > 2) return {at, end};
    at = end;
  }
  return {at, at};
}

// The black the level's loading screen ends in: after the boot loading screen (a picture a refresh) the device's
// start-up holds one picture; the level's loading screen, when it shows, changes a picture a refresh again.
tsStillRun LoadingScreenBlack(const std::vector<std::string>& hashes) {
  tsStillRun still = NextStillPicture(hashes, 0);
  if (still.end + 1 < hashes.size() && hashes[still.end] != hashes[still.end + 1]) {
    still = NextStillPicture(hashes, still.end);
  }
  return still;
}

}  // namespace

std::size_t tsLoadingScreenEnd(const std::vector<std::string>& hashes) {
  return LoadingScreenBlack(hashes).begin;
}

std::size_t tsFirstGameRefresh(const std::vector<std::string>& hashes) {
  return LoadingScreenBlack(hashes).end;
}

long tsGameStartRefresh(const std::string& output) {
  static const char kLine[] = "first game frame at refresh ";
  const std::vector<std::string> lines = testsupport::LinesStartingWith(output, kLine);
  if (lines.size() != 1) return -1;
  return std::strtol(lines[0].c_str() + sizeof kLine - 1, nullptr, 10);
}
