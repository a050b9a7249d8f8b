/*
 * Runs the resets of the shared platform models one after another, so that events, register values
 * or a disc image from one test do not reach the next. It takes no arguments and keeps nothing
 * itself.
 */
#include "tests/support/TS_PlatformReset.h"

#include "platform/cdvd/CD_Drive.h"
#include "platform/cdvd/CD_Drive_Testing.h"
#include "platform/cdvd/CD_Image.h"
#include "platform/dma/DMA_Testing.h"
#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_DisplayClock.h"
#include "platform/ee/EE_Interrupts.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Poll_Testing.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Loader_Testing.h"
#include "platform/ee/EE_Registers.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/vu/VU_Unit.h"

void tsResetPlatform() {
  platform::ee::ResetEvents();
  platform::ee::ResetIntc();
  platform::ee::StopDisplayClock();
  platform::ee::SetRefreshHook(nullptr);
  platform::ee::FollowPlatformTime(false);
  platform::ee::ResetRegisters();
  platform::dma::Reset();
  platform::vu::Vu0().Reset();
  platform::vu::Vu1().Reset();
  platform::gs::Reset();
  platform::iop::ResetIop();
  // The image goes before the drive is marked ready, so the drive ends up ready with no image in
  // it.
  platform::cdvd::EjectImage();
  platform::cdvd::SetDiskTypeOverride(-1, 0);
  platform::cdvd::SetDriveReady(true);
  sceCdMmode(0);
}
