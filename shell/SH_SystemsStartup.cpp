#include "shell/SH_SystemsStartup.h"

#include "files/PK_Directory.h"
#include "files/PK_ZipArchive.h"
#include "files/PK_ZipFileDirectory.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_PlatformEnvironment.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/GM_DemoDiscSegmentManager.h"
#include "graphics/device/GX_VU1EmergencyShutDown.h"
#include "shell/SH_BootScreen.h"

#include <cstdio>

namespace shSystemsStartupImpl {

// Bytes of the real-time pool.
constexpr int kRealTimePoolBytes = 65536;
// The product name, " v" and the source revision (at most 31 characters).
const char* const kProgramShortNameAndVersion = "Morphons v1";
// The main archive's file name.
const char* const kMainArchiveName = "gmd.zip";

}  // namespace shSystemsStartupImpl

pkZipArchive* uberZip = nullptr;

void SystemsStartup() {
  // The engine's calls up into the render device and the game.
  qorFatalErrorSetShutDownCallback(&VU1EmergencyShutDown);
  utLocalisation::SetAspectRatioSource(&gmDemoDiscSegmentManager::GetAspectRatio);
  g_poolsizeRealTime = shSystemsStartupImpl::kRealTimePoolBytes;
  qorSetProgramShortNameAndVersion(shSystemsStartupImpl::kProgramShortNameAndVersion);
  g_qorUseFinalMedia = true;
  g_qorUseExceptionSupportIfLinked = true;
  qorStartupRunTimeEnvironment();
  // The loading screen moves from here until the render device starts.
  shBeginBootScreen();

  // The disc's top level is the data root, on the image and in the host folder alike.
  pkDirectory::Instance().SetRoot("");
  qorStartupPlatformEnvironment();

  uberZip = new pkZipArchive(shSystemsStartupImpl::kMainArchiveName, "");
  pkZipFileDirectory::GetDirectory().UseCurrentPath(true);
  char line[160];
  std::snprintf(line, sizeof line, "Main archive \"%s\": %s, %d members\n", shSystemsStartupImpl::kMainArchiveName,
                uberZip->IsArchiveOpen() ? "open" : "not found", uberZip->GetMemberCount());
  qorPlatformOutputDebugString(line);
}
