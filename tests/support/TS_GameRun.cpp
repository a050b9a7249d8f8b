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
