// Test entry points of the host back ends.
#pragma once

namespace platform::host {

// The display as before its first refresh (no frame shown, headless or window not chosen yet, the run not
// ended) and no quit asked.
void ResetDisplay();
void ResetQuit();
// The console's system language as "--system-language" would set it (tests put back 1).
void SetSystemLanguage(int language);

}  // namespace platform::host
