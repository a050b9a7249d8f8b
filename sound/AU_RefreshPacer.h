// Paces the program's sound runs (the demo, the level walk) on the display's refreshes: each frame lasts
// two refreshes, waited for at poll points, so that a headless run repeats exactly.
#pragma once

class auRefreshPacer {
 public:
  static constexpr unsigned kRefreshesPerFrame = 2;

  // Counts the refreshes with a VSync handler for as long as the pacer lives; starts the display clock when
  // nothing started it before.
  auRefreshPacer();
  ~auRefreshPacer();
  auRefreshPacer(const auRefreshPacer&) = delete;
  auRefreshPacer& operator=(const auRefreshPacer&) = delete;

  // Seconds per frame.
  static float FrameTime();
  // Waits until the frame's refreshes have come; a frame that ran late starts the next at once.
  void WaitForFrameEnd();
  // The sound system's update for the frame's time, its bracket's end, the wait.
  void EndSoundFrame();

 private:
  int m_handler = -1;
  bool m_wasEnabled = false;
  unsigned m_frameStart = 0;
};
