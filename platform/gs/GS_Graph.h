// The graphics library calls the render device makes to reset and drive the synthesiser: a GS reset that
// chooses the broadcast signal (and so starts the display's refreshes), the path reset and the path wait.
#pragma once
#include <cstdint>

// `mode` 0 resets the GS (1 only re-initialises the registers); `inter` 1 interlaced; `omode` 2 NTSC, 3 PAL;
// `ffmode` 0 field, 1 frame. Writes CSR.RESET, SMODE1 (CMOD = omode), SMODE2 and clears PMODE (display off).
// Returns 0, or -1 for a signal other than NTSC or PAL (nothing written).
int sceGsResetGraph(short mode, short inter, short omode, short ffmode);
// The signal of the last reset (2 or 3), or 0 before any.
int sceGsGetOutputMode();
// Puts the GIF's paths back to idle (the models never hold a part-sent packet between calls).
void sceGsResetPath();
// Waits until the GS paths are idle: the models finish every transfer when it starts, so this is a poll
// point that returns 0 at once.
int sceGsSyncPath(int mode, std::uint16_t timeout);
