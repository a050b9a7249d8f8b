// What the intro's screens share: texts of the default string table, the front end's sounds, the display
// mode and the picture's position.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "sound/game/GM_SoundID.h"

#include <string>

class gmUIFrontEnd {
 public:
  // The program's display-mode switch (the shell's), registered at start-up.
  using DisplayModeSetter = void (*)(int mode, bool showBlankFrames);

  // A non-positional voice at pan 0 (with the pitch left unscaled by the game's pause where asked); noted in
  // the call record as "sound NAME".
  static void PlaySound(gmSoundID id, bool unscaledPitch = false);
  // Ends and reopens the sound driver's command frame, so that a sound just started is heard at once.
  static void FlushSoundFrame();

  static void SetDisplayModeSetter(DisplayModeSetter setter) { s_displayModeSetter = setter; }
  // Through the registered setter; noted in the call record as "display mode N".
  static void SetDisplayMode(int mode, bool showBlankFrames);
  // The display mode of the current broadcast standard, without blank frames.
  static void ApplyDisplayMode();
  // The picture's position of both frame buffers of the device's render scheme (none without one).
  static void SetDisplayOffset(const mlVector2D& offset);
  // Frame buffer 0's position; (0, 0) without a render scheme.
  static mlVector2D GetDisplayOffset();
  // The position less the broadcast standard's own offset: the player's screen position.
  static mlVector2D GetPlayerOffset();
  static void SetPlayerOffset(const mlVector2D& offset);
  // The wide-screen option (which takes effect at once); noted in the call record as "widescreen N".
  static void SetWidescreen(bool on);

 private:
  static DisplayModeSetter s_displayModeSetter;
};
