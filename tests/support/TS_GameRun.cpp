#include "tests/support/TS_GameRun.h"

#include "tests/support/TS_ChildProcess.h"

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

std::size_t tsFirstGameRefresh(const std::vector<std::string>& hashes) {
  std::size_t at = 0;
  while (at < hashes.size()) {
    std::size_t end = at;
    while (end < hashes.size() && hashes[end] == hashes[at]) ++end;
    const bool startUp = end - at > 2;
    at = end;
    if (startUp) break;
  }
  return at;
}
