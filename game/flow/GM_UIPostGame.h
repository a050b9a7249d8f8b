// The post-game executor: the screens shown once before the program ends.
// Stand-in: no screens yet; it ends in its first frame with result 1.
#pragma once
#include "game/flow/GM_Executor.h"

class gmUIPostGame : public gmExecutor {
 public:
  gmUIPostGame();
  bool Update() override;
  void Render() override {}
};
