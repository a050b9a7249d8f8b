// The settings a demo-disc launcher passes on the command line, offered to the rest of the game.
#pragma once

class gmDemoDiscSegmentManager {
 public:
  // The aspect ratio the launcher asked for: 2 for its aspect 1, else 0; 0 without a launcher.
  static int GetAspectRatio();

 private:
  static int s_aspectRatio;
};
