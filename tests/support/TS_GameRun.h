// Runs the game program (ROBOTS_GAME_PROGRAM) with arguments and collects its exit status and output, for
// the tests that start the whole program.
#pragma once
#include <string>
#include <vector>

struct tsGameRun {
  int status = -1;
  std::string output;
  std::vector<std::string> frameLines;  // the lines that begin with "Frame "
};

// `arguments` are quoted for the shell; standard error is collected with standard output.
tsGameRun tsRunGame(const std::string& program, const std::vector<std::string>& arguments);
