// The settings a demo-disc launcher passes on the command line, taken before anything else starts and
// offered to the game; at the very end control goes back to the launcher.
#pragma once

class gmDemoDiscSegmentManager {
 public:
  // The data root of the disc.
  static const char* const c_dataDirectory;
  // A tenth of the largest float: no limit.
  static constexpr float c_noTimeLimit = 3.4028235e37f;

  // Takes the launcher's values when all five are there (argc of 6 or more, each a decimal 0 to 65535):
  // aspect ratio 2 for the launcher's aspect 1, else 0; the two limits in seconds. Then running.
  static void Startup(int argc, char** argv);
  // Hands control back to the launcher, if any, and forgets its values; no longer running.
  static void Shutdown();

  static int GetAspectRatio();
  static float GetTimeLimitForInactivity();
  static float GetTimeLimitForGamePlay();
  static bool IsRunning() { return s_running; }

 private:
  static float s_timeLimitForGamePlay;
  static float s_timeLimitForInactivity;
  static int s_aspectRatio;
  static bool s_running;
};
