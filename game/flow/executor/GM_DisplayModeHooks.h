// The shell's display-mode switch and render-scheme change as the game layer reaches them: the shell
// registers its own at start-up; without them the render device is set directly (no blank frames, no
// picture offset), as tests and tools have it.
#pragma once

class gxRenderScheme;

class gmDisplayModeHooks {
 public:
  using SetDisplayModeFunction = void (*)(int mode, bool showBlankFrames);
  using SetRenderSchemeFunction = void (*)(gxRenderScheme* scheme);

  // Null for either goes back to the device.
  static void Register(SetDisplayModeFunction setDisplayMode, SetRenderSchemeFunction setRenderScheme);
  // The current scheme's display mode, then the device's.
  static void SetDisplayMode(int mode, bool showBlankFrames);
  // Makes the scheme the device's current one.
  static void SetCurrentRenderScheme(gxRenderScheme* scheme);

 private:
  static SetDisplayModeFunction s_setDisplayMode;
  static SetRenderSchemeFunction s_setRenderScheme;
};
