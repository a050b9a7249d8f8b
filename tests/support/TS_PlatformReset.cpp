#include "tests/support/TS_PlatformReset.h"

#include "platform/cdvd/CD_Drive.h"
#include "platform/cdvd/CD_Drive_Testing.h"
#include "platform/cdvd/CD_Image.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Poll_Testing.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Loader_Testing.h"

void tsResetPlatform() {
  platform::ee::ResetEvents();
  platform::iop::ResetIop();
  platform::cdvd::EjectImage();
  platform::cdvd::SetDiskTypeOverride(-1, 0);
  platform::cdvd::SetDriveReady(true);
  sceCdMmode(0);
}
