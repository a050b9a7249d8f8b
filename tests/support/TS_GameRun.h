// Runs the game program (ROBOTS_GAME_PROGRAM) with arguments and collects its exit status and output, for
// the tests that start the whole program.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct tsGameRun {
  int status = -1;
  std::string output;
  std::vector<std::string> frameLines;  // the lines that begin with "Frame "
};

// `arguments` are quoted for the shell; standard error is collected with standard output.
tsGameRun tsRunGame(const std::string& program, const std::vector<std::string>& arguments);

// The pictures of a run's "frame N hash H" lines, one hash a refresh.
std::vector<std::string> tsFrameHashes(const std::string& output);
// After the boot loading screen (a picture a refresh) the device's start-up shows one picture for many refreshes;
// then the level's loading screen (a picture a refresh) when it shows, ending in black held for some refreshes.
// The game's first frames fade in from that black.
// The refresh where that black begins: the loading screen is over.
std::size_t tsLoadingScreenEnd(const std::vector<std::string>& hashes);
// The refresh after that black: the first picture of the game's fade-in that is no longer black.
std::size_t tsFirstGameRefresh(const std::vector<std::string>& hashes);
// The refresh the headless game names in its line "first game frame at refresh N": frame 0 of
// "--game-screenshot", from which pictures are counted however long loading takes; -1 without the line.
long tsGameStartRefresh(const std::string& output);
