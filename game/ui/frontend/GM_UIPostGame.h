// The post-game executor: the last mode the shell runs before the program ends; it shows the post-game UI
// screens and ends when they are done.
#pragma once
#include "game/flow/executor/GM_Executor.h"

class gmUIPostGame : public gmExecutor {
 public:
  static constexpr char c_commonDictionary[] = "/UserInterface/UIData/00Common.tmd";
  static constexpr char c_uiData[] = "/UserInterface/UIData/PostGame/PostGame";
  static constexpr char c_firstScreen[] = "BuyMe1";
  static constexpr int c_uiDataType = 2;
  // Bytes of the device's default texture region while the post-game runs.
  static constexpr int c_textureRegionBytes = 0x100000;

  gmUIPostGame() = default;
  ~gmUIPostGame() override = default;
  // Starts the UI system over the memory-resident archive; a missing common dictionary is fatal.
  void Startup() override;
  void Shutdown() override;
  // False once the UI has finished (result 1) or the base's update stops the frame.
  bool Update() override;
  void Render() override;
};
