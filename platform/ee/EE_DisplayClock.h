// The display's refresh clock: once the GS reset has chosen the broadcast signal, a refresh comes every
// 1001/60000 s (NTSC, 59.94 Hz) or 1/50 s (PAL) of platform time. Each refresh toggles the GS field,
// hands the displayed picture to the host (the refresh hook) and raises the VSync interrupt.
#pragma once
#include <cstdint>

namespace platform::ee {

// Platform time (ns) of refresh `index` (the first refresh is index 1) after the clock starts.
std::uint64_t RefreshTime(std::uint64_t index, bool pal);

// (Re)starts the refreshes for the signal: the first one is one period from now.
void StartDisplayClock(bool pal);
void StopDisplayClock();
bool DisplayClockRunning();
bool DisplayIsPal();
// Refreshes since the clock last started (0 once stopped).
std::uint64_t RefreshCount();

// Called at every refresh, after the GS field toggled and before the VSync handlers run. The host's
// display back end installs it; null removes it.
using RefreshHook = void (*)(bool pal);
void SetRefreshHook(RefreshHook hook);

}  // namespace platform::ee
