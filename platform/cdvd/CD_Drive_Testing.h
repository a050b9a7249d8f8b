// The disc drive's test entry points: forcing the disc type and the drive's readiness.
// Kept out of the door: only tests call them.
#pragma once
#include "platform/cdvd/CD_Drive.h"

namespace platform::cdvd {

// Report disc type `type` (after answering "detecting" to the first `detectingPolls` calls)
// Whatever the drive holds; a negative type goes back to the drive's own answer.
void SetDiskTypeOverride(int type, int detectingPolls);
void SetDriveReady(bool ready);

}  // namespace platform::cdvd
