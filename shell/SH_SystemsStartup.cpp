#include "shell/SH_SystemsStartup.h"

#include "animation/AN_AnimationStream.h"
#include "collision/PL_CollisionModelMeshGeneric.h"
#include "files/PK_Directory.h"
#include "files/PK_ZipArchive.h"
#include "files/PK_ZipFileDirectory.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_PlatformEnvironment.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/level/GM_DemoDiscSegmentManager.h"
#include "game/flow/executor/GM_SourceVersion.h"
#include "game/world/GM_WorldLevelObjects.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_PS2StateBlock.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_VU1EmergencyShutDown.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "shell/SH_BootScreen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace shSystemsStartupImpl {

// The start-up settings, in the order they are written.
constexpr int kRealTimePoolBytes = 65536;
constexpr bool kShowFrameRateIndicator = false;
constexpr bool kUseFinalMedia = true;
constexpr bool kUseExceptionSupportIfLinked = true;
constexpr int kStateBlockMax = 5000;
constexpr int kDefaultDisplayListSize = 100;
constexpr bool kAnimationStreamPackChannels = true;
constexpr float kDualFieldAntialiasSampleRatioY = 1.0f;
constexpr bool kConvertFontsToLowercase = false;
// Room the mesh models' shared output triangles start with.
constexpr std::size_t kOutputTriangles = 544;

const char kRevisionField[] = "$Revision: ";
const char kShortNameFormat[] = "Morphons v%d";
// The main archive's file name.
const char kMainArchiveName[] = "gmd.zip";

}  // namespace shSystemsStartupImpl

pkZipArchive* uberZip = nullptr;

qorString shFormatShortNameAndVersion(const char* sourceVersion) {
  using namespace shSystemsStartupImpl;
  const char* field = sourceVersion != nullptr ? std::strstr(sourceVersion, kRevisionField) : nullptr;
  if (field == nullptr) return qorString();
  const int revision = std::atoi(field + sizeof kRevisionField - 1);
  char text[32];
  std::snprintf(text, sizeof text, kShortNameFormat, revision);
  return text;
}

void shPlatformPreStartup() {
  g_ps2Use32BitVertexColour = true;
}

void shPlatformPostStartup() {}

void shPlatformPreShutdown() {}

void shPlatformPostShutdown() {}

void SystemsStartup() {
  using namespace shSystemsStartupImpl;
  // The engine's calls up into the render device and the game.
  qorFatalErrorSetShutDownCallback(&VU1EmergencyShutDown);
  utLocalisation::SetAspectRatioSource(&gmDemoDiscSegmentManager::GetAspectRatio);
  // The level's world objects, which the level manager drives from below them.
  gmWorldLevelObjects::Register();

  const qorString shortName = shFormatShortNameAndVersion(gmSourceVersion);
  if (!shortName.empty()) qorSetProgramShortNameAndVersion(shortName.c_str());
  g_poolsizeRealTime = kRealTimePoolBytes;
  g_showFrameRateIndicator = kShowFrameRateIndicator;
  g_qorUseFinalMedia = kUseFinalMedia;
  g_qorUseExceptionSupportIfLinked = kUseExceptionSupportIfLinked;
  g_stateBlockMax = kStateBlockMax;
  g_defaultDisplayListSize = kDefaultDisplayListSize;
  qorStartupRunTimeEnvironment();
  // The loading screen moves from here until the systems object creates the render device.
  InitialLoadingScreen_Startup();

  // The final-media switch is still on here: the disc's folder is the root, on the disc and on the host alike.
  if (g_qorUseFinalMedia) pkDirectory::Instance().SetRoot(gmDemoDiscSegmentManager::c_dataDirectory);
  g_anAnimationStreamPackChannels = kAnimationStreamPackChannels;
  plCollisionModelMeshGeneric::s_outputTriangleArray.reserve(kOutputTriangles);
  g_gxPS2_dualFieldAntialiasSampleRatioY = kDualFieldAntialiasSampleRatioY;
  shPlatformPreStartup();
  qorStartupPlatformEnvironment();
  shPlatformPostStartup();
  gxxFontManager::s_convertFontsToLowercase = kConvertFontsToLowercase;

  uberZip = new pkZipArchive(kMainArchiveName, "");
  pkZipFileDirectory::GetDirectory().UseCurrentPath(true);
  char line[160];
  std::snprintf(line, sizeof line, "Main archive \"%s\": %s, %d members\n", kMainArchiveName,
                uberZip->IsArchiveOpen() ? "open" : "not found", uberZip->GetMemberCount());
  qorPlatformOutputDebugString(line);
}
