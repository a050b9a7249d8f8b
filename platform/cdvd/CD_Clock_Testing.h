// The disc clock's test entry point: a fixed reading in place of the host's local time.
// Kept out of the door: only tests call it.
#pragma once
#include "platform/cdvd/CD_Clock.h"

namespace platform::cdvd {

// Makes every later sceCdReadClock return `reading` (null goes back to the host clock).
void SetClockReading(const CdClock* reading);

}  // namespace platform::cdvd
