// One HQ message as a cut-scene script reports it to the HUD's message brief: its string-table key, four
// input commands for the text's button glyphs (the input manager's numbering less 2; 90 none), a colour and
// the byte the cut-scene system sets once the message has been acknowledged.
#pragma once
#include "graphics/device/GX_Color.h"

#include <string>

struct gmCutSceneMessageBriefData {
  static constexpr int c_noCommand = 90;

  std::string key;
  int commands[4] = {c_noCommand, c_noCommand, c_noCommand, c_noCommand};
  gxColor colour;
  unsigned char finished = 0;
};
