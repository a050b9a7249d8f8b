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

// The refresh after the next run of more than two refreshes of one picture, from `at` on.
std::size_t AfterStillPicture(const std::vector<std::string>& hashes, std::size_t at) {
  while (at < hashes.size()) {
    std::size_t end = at;
    while (end < hashes.size() && hashes[end] == hashes[at]) ++end;
    const bool still = end - at > 2;
    at = end;
    if (still) break;
  }
  return at;
}

}  // namespace

std::size_t tsFirstGameRefresh(const std::vector<std::string>& hashes) {
  std::size_t at = AfterStillPicture(hashes, 0);
  // The level's loading screen, a picture a refresh again, ends in black held for some refreshes.
  if (at + 1 < hashes.size() && hashes[at] != hashes[at + 1]) at = AfterStillPicture(hashes, at);
  return at;
}

long tsGameStartRefresh(const std::string& output) {
  static const char kLine[] = "first game frame at refresh ";
  const std::vector<std::string> lines = testsupport::LinesStartingWith(output, kLine);
  if (lines.size() != 1) return -1;
  return std::strtol(lines[0].c_str() + sizeof kLine - 1, nullptr, 10);
}
