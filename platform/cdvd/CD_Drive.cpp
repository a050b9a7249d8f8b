/*
 * Simulates the drive with a few process-wide variables. Initialisation succeeds without doing
 * anything, media mode and reset calls are recorded for later queries, and the disc type follows
 * the inserted image unless an override is set.
 */
#include "platform/cdvd/CD_Drive.h"

#include "platform/cdvd/CD_Drive_Testing.h"
#include "platform/cdvd/CD_Image.h"
#include "platform/ee/EE_Poll.h"

namespace platform::cdvd {
namespace {

int g_mediaMode = 0;
int g_fsResets = 0;
// Negative means no override, since 0 is itself a disc type.
int g_diskTypeOverride = -1;
int g_detectingPolls = 0;
bool g_driveReady = true;

}  // namespace

int MediaMode() {
  return g_mediaMode;
}

int FsResetCount() {
  return g_fsResets;
}

void SetDiskTypeOverride(int type, int detectingPolls) {
  g_diskTypeOverride = type;
  g_detectingPolls = type < 0 ? 0 : detectingPolls;
}

void SetDriveReady(bool ready) {
  g_driveReady = ready;
}

}  // namespace platform::cdvd

int sceCdInit(int /*mode*/) {
  return 1;
}

int sceCdMmode(int media) {
  platform::cdvd::g_mediaMode = media;
  return 1;
}

int sceCdDiskReady(int /*mode*/) {
  platform::ee::Idle();
  return platform::cdvd::g_driveReady ? kCdDriveReady : kCdDriveNotReady;
}

int sceCdGetDiskType() {
  using namespace platform::cdvd;
  platform::ee::Idle();
  if (g_diskTypeOverride >= 0) {
    // With a count of 2, two calls answer "detecting" and the third gives the overriding type.
    if (g_detectingPolls > 0) {
      --g_detectingPolls;
      return kCdDiskTypeDetecting;
    }
    return g_diskTypeOverride;
  }
  return ImageInserted() ? kCdDiskTypeConsoleDvd : kCdDiskTypeNone;
}

int sceFsReset() {
  ++platform::cdvd::g_fsResets;
  return 1;
}
