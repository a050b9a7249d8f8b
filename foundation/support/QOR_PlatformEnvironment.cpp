/*
 * Brings up the IOP and the disc drive in a fixed order. The IOP is rebooted and synchronised
 * first, then the services that talk to it are set up again, and the type of disc found settles
 * g_qorUseFinalMedia before the module manager and the disc reader start. Steps that may take time
 * are polled with a limit.
 */
#include "foundation/support/QOR_PlatformEnvironment.h"

#include "files/PK_CDVDReader.h"
#include "files/PK_Directory.h"
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "platform/cdvd/CD_Drive.h"
#include "platform/ee/EE_Poll.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Memory.h"

namespace {

const char kPlatformIopImage[] = "IOPRP280.IMG";
const char kPlatformSerialModule[] = "sio2man.irx";
// Tries of the IOP reboot, its synchronisation and the disc detection before the IOP or the drive is taken
// for dead.
constexpr int kPlatformMaximumTries = 100000;

// Set only at the end of a complete start-up, and left set by the shutdown.
bool g_qorPlatformEnvironmentStarted = false;

// Returns the first result that `done` accepts, idling between calls. The count starts at 0, so
// the call is made up to 100,001 times before the failure is fatal.
template <typename Call>
int qorPlatform_RetryUntil(Call call, bool (*done)(int)) {
  for (int tries = 0;; ++tries) {
    int result = call();
    if (done(result)) return result;
    if (tries == kPlatformMaximumTries) qorFatalErrorMinimal();
    platform::ee::Idle();
  }
}

}  // namespace

// With root \GAME, final media gives cdrom0:\GAME\IOP\IOPRP280.IMG;1, where ;1 is the ISO 9660
// file version.
qorString qorInternal_BuildIopImagePath(const qorString& root, bool finalMedia) {
  if (finalMedia) return qorString("cdrom0:") + root + "\\IOP\\" + kPlatformIopImage + ";1";
  return qorString(g_Host0) + "." + root + "/IOP/" + kPlatformIopImage;
}

bool qorStartupPlatformEnvironment() {
  if (g_qorPlatformEnvironmentStarted) qorFatalErrorMinimal();
  sceSifInitRpc(0);
  sceCdInit(0);
  sceCdMmode(kCdMediaDvd);

  sceSifInitRpc(0);
  // The disc is examined only after the reboot, so this path depends on the value
  // g_qorUseFinalMedia had on entry.
  qorString image = qorInternal_BuildIopImagePath(pkDirectory::Instance().GetRoot(), g_qorUseFinalMedia);
  qorPlatform_RetryUntil([&] { return sceSifRebootIop(image.c_str()); }, [](int result) { return result > 0; });
  qorPlatform_RetryUntil([] { return sceSifSyncIop(); }, [](int result) { return result > 0; });
  // The reboot discards the IOP's side of the RPC link, so it is initialised again before the heap
  // and drive calls.
  sceSifInitRpc(0);

  sceSifInitIopHeap();
  sceCdInit(0);

  if (sceCdDiskReady(1) == kCdDriveReady) {
    // A ready drive may still be working out the disc type, so the detecting state is polled away.
    int type = qorPlatform_RetryUntil([] { return sceCdGetDiskType(); },
                                      [](int result) { return result != kCdDiskTypeDetecting; });
    switch (type) {
      case kCdDiskTypeConsoleDvd:
        g_qorUseFinalMedia = true;
        sceCdMmode(kCdMediaDvd);
        sceFsReset();
        break;
      case kCdDiskTypeConsoleCd:
      case kCdDiskTypeEarlierConsoleCd:
        g_qorUseFinalMedia = true;
        sceCdMmode(kCdMediaCd);
        sceFsReset();
        break;
      case kCdDiskTypeNone:
        g_qorUseFinalMedia = false;
        break;
      default:
        qorFatalErrorMinimal();
    }
  } else {
    g_qorUseFinalMedia = false;
  }

  sceSifInitRpc(0);
  osIRXManager_PS2_Startup();
  pkCDReader_StartUp();
  osIRXManager_PS2::LoadModule(kPlatformSerialModule, qorString(), 0, 0);

  g_qorPlatformEnvironmentStarted = true;
  return true;
}

void qorShutdownPlatformEnvironment() {
  if (!g_qorPlatformEnvironmentStarted) qorFatalErrorMinimal();
  osIRXManager_PS2_Shutdown();
}

bool qorIsPlatformEnvironmentStarted() {
  return g_qorPlatformEnvironmentStarted;
}
