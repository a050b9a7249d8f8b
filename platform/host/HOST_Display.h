// The host's television: at every display refresh the picture the GS shows becomes the next host frame,
// until the host asks the program to end (HOST_Quit.h). Headless (the "--headless" flag, or no display),
// frames go to PNG files and hash lines on request and time is virtual; otherwise they go to the window,
// paced by the host clock.
#pragma once
#include <cstdint>

namespace platform::gs {
struct Picture;
}

namespace platform::host {

class Display {
 public:
  // Becomes the display clock's refresh hook (the flags are taken first; TakeOptions calls it).
  static void Install();
  // The picture's shape: 16:9 when the game runs widescreen, else 4:3.
  static void SetWidescreen(bool widescreen);
  // The picture the television shows now goes to the file of every "--screenshot" frame not shown yet: a run
  // that ends early (a fatal error's screen) still leaves the screenshots asked for.
  static void SavePendingScreenshots();
  // Host frames shown so far.
  static unsigned FramesShown();
  // The game's first frame is running (the program calls it at each of its game frames; the first call counts):
  // the next host frame is the first of the game's, frame 0 of "--game-screenshot". Headless, a line
  // "first game frame at refresh N" on standard output names it.
  static void MarkGameStart();
  // The host frame of the game's first frame, or -1 before it.
  static long GameStartFrame();
  // The game has started and a "--game-screenshot" frame of it is still to be shown.
  static bool GameScreenshotPending();
  // The frame limit ("--frames") is reached: that many frames shown, and none of the game's screenshots still to
  // come (the limit waits for them once the game has started, so that a longer loading never loses one).
  static bool FrameLimitReached();
  // True without a window: "--headless", no display, or a window that could not open.
  static bool IsHeadless();
  // The hash of a picture printed by "--frame-hash": 64 bits over its size and every pixel. Runs of one build
  // compare their hashes; nothing keeps them from one build to the next.
  static std::uint64_t PictureHash(const platform::gs::Picture& picture);
};

}  // namespace platform::host
