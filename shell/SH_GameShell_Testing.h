// Test entry point of the game shell: how it makes its executors, so that tests script their results.
#pragma once

class gmGame;
class gmUIIntro;
class gmUIPostGame;
class gmUIPreGame;

// Null members make the real ones.
struct shGameShellExecutors {
  gmUIIntro* (*intro)() = nullptr;
  gmUIPreGame* (*preGame)() = nullptr;
  gmGame* (*game)() = nullptr;
  gmUIPostGame* (*postGame)() = nullptr;
};
void shGameShell_SetExecutors(const shGameShellExecutors& executors);
