/*
 * Checks that caller and library agree on their version, and switches the library's shared state
 * on and off. That state is the performance manager and the running flag, which start-up and
 * shut-down change together.
 */
#include "sound/library/AU_System.h"

#include "foundation/support/QOR_FatalError.h"
#include "sound/library/AU_PerformanceManager.h"
#include "sound/library/ps2/AU_DriverFormat_PS2.h"

bool auSystemInternal::s_isRunning = false;

void auSystem::CheckVersion(unsigned int version, unsigned int revision) {
  // Both numbers must be equal; a newer or older revision of the same version is refused too.
  if (version == auDriverFormat::kLibraryVersion && revision == auDriverFormat::kLibraryRevision) return;
  // Printed before the fatal error so that the two pairs can be compared in the debug output.
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "Sound library: built for version 0x%08X revision %u, this is 0x%08X revision %u\n", version, revision,
      auDriverFormat::kLibraryVersion, auDriverFormat::kLibraryRevision));
  qorFatalErrorMinimal();
}

// Calling this again while running replaces the performance manager, which sets the counters back
// to 0.
void auSystem::StartupInternal() {
  auPerformanceManager::Startup();
  auSystemInternal::s_isRunning = true;
}

void auSystem::Shutdown() {
  auPerformanceManager::Shutdown();
  auSystemInternal::s_isRunning = false;
}
