/*
 * Checks what the game's start-up leaves behind, and how a source-control revision string becomes
 * the short program name. The first test sets globals to values start-up has to replace, calls
 * SystemsStartup() in a child process, reads back the settings, main archive, real-time pool and
 * loading screen, then shuts them down. The second test needs none of that state: it feeds strings
 * straight to the formatter.
 */
#include "shell/SH_SystemsStartup.h"

#include "animation/AN_AnimationStream.h"
#include "collision/PL_CollisionModelMeshGeneric.h"
#include "files/PK_Directory.h"
#include "files/PK_ZipArchive.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_PlatformEnvironment.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_PS2StateBlock.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_VU1Module.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "shell/SH_BootScreen.h"
#include "tests/support/TS_ChildProcess.h"

#include <gtest/gtest.h>

#include <cstring>

namespace shSystemsStartupTest {

// The sample disc (build/disc, the default data root) holds the game's files in its folder GMD/.
TEST(SystemsStartup, WritesTheStartUpSettingsStartsTheRunTimeAndOpensTheMainArchiveBelowTheDataRoot) {
  // Start-up writes process-wide globals, so it runs in a child process, where its changes cannot
  // reach the other tests.
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              g_qorUseFinalMedia = false;
              // Each value seeded from here on differs from the one expected after start-up: 1 has
              // to become 5000, for example, so a setting that start-up skipped fails its check.
              g_stateBlockMax = 1;
              g_defaultDisplayListSize = 1;
              g_gxPS2_dualFieldAntialiasSampleRatioY = 2.0f;
              g_showFrameRateIndicator = true;
              g_anAnimationStreamPackChannels = false;
              g_ps2Use32BitVertexColour = false;
              gxxFontManager::s_convertFontsToLowercase = true;
              SystemsStartup();
              EXPECT_EQ(g_poolsizeRealTime, 65536);
              EXPECT_EQ(g_stateBlockMax, 5000);
              EXPECT_EQ(g_defaultDisplayListSize, 100);
              EXPECT_EQ(g_gxPS2_dualFieldAntialiasSampleRatioY, 1.0f);
              EXPECT_FALSE(g_showFrameRateIndicator);
              EXPECT_TRUE(g_anAnimationStreamPackChannels);
              EXPECT_TRUE(g_ps2Use32BitVertexColour);
              EXPECT_FALSE(gxxFontManager::s_convertFontsToLowercase);
              // Capacity is compared with "at least" because a vector may reserve more than it was
              // asked for.
              EXPECT_GE(plCollisionModelMeshGeneric::s_outputTriangleArray.capacity(), 544u);
              EXPECT_STREQ(g_qorProgramShortNameAndVersion, "Morphons v1");
              // The final-media switch was on when the root was set; no disc is in the drive here, so the
              // platform start-up turned it off again.
              EXPECT_EQ(pkDirectory::Instance().GetRoot(), "\\GMD");
              EXPECT_FALSE(g_qorUseFinalMedia);
              // A failed ASSERT returns from the lambda, so the calls through the pointer below
              // never see null.
              ASSERT_NE(uberZip, nullptr);
              EXPECT_TRUE(uberZip->IsArchiveOpen());
              EXPECT_GT(uberZip->GetMemberCount(), 0);
              EXPECT_TRUE(g_qorUseExceptionSupportIfLinked);
              ASSERT_NE(g_qorMemoryPool, nullptr);
              qorMemoryAllocator* realTime = qorMemoryManager::GetAllocatorForPool(qorMemoryPool_RealTime);
              ASSERT_NE(realTime, nullptr);
              // Of the pool's 65536 bytes all but 32 are still free, 65504, so any further
              // allocation left in this pool by start-up would fail the check.
              EXPECT_EQ(realTime->GetFreeBytes(), 65536u - 32u);
              // The loading screen runs until the systems object ends it.
              ASSERT_TRUE(VU1Module::Exists());
              EXPECT_TRUE(VU1Module::GetInstance()->IsRunning());
              // The loading screen is ended first, while the archive and both environments still
              // exist; the run-time environment, started beneath the platform's, goes last.
              InitialLoadingScreen_Shutdown();
              delete uberZip;
              uberZip = nullptr;
              qorShutdownPlatformEnvironment();
              qorShutdownRunTimeEnvironment();
            }));
}

TEST(SystemsStartup, TheShortNameAndVersionComeFromTheSourceRevision) {
  struct Case {
    const char* source;
    const char* name;
  };
  // The digits between "$Revision: " and " $" follow "Morphons v", whatever their count, and the
  // text around them is dropped. Without the colon there is no match, and the result is empty, as
  // for empty and null input.
  const Case cases[] = {
      {"Morphons Robots $Revision: 42 $ $Date: 2004/01/01 $ Release", "Morphons v42"},
      {"$Revision: 7 $", "Morphons v7"},
      {"Robots $Revision: 1234567 $ Beta", "Morphons v1234567"},
      {"Robots $Revision 42 $", ""},
      {"", ""},
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source != nullptr ? c.source : "(null)");
    EXPECT_EQ(shFormatShortNameAndVersion(c.source), c.name);
  }
}

}  // namespace shSystemsStartupTest
