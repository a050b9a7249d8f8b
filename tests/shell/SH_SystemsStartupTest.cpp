#include "shell/SH_SystemsStartup.h"

#include "files/PK_ZipArchive.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_PlatformEnvironment.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "tests/support/TS_ChildProcess.h"

#include <gtest/gtest.h>

#include <cstring>

namespace shSystemsStartupTest {

TEST(SystemsStartup, WritesTheStartUpSettingsStartsTheRunTimeAndOpensTheMainArchive) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              g_qorUseFinalMedia = false;
              SystemsStartup();
              EXPECT_EQ(g_poolsizeRealTime, 65536);
              EXPECT_STREQ(g_qorProgramShortNameAndVersion, "Morphons v1");
              EXPECT_LE(std::strlen(g_qorProgramShortNameAndVersion), 31u);
              // No disc is in the drive here, so the platform start-up turned the final-media switch off again.
              EXPECT_FALSE(g_qorUseFinalMedia);
              ASSERT_NE(uberZip, nullptr);
              EXPECT_TRUE(uberZip->IsArchiveOpen());
              EXPECT_GT(uberZip->GetMemberCount(), 0);
              EXPECT_TRUE(g_qorUseExceptionSupportIfLinked);
              ASSERT_NE(g_qorMemoryPool, nullptr);
              qorMemoryAllocator* realTime = qorMemoryManager::GetAllocatorForPool(qorMemoryPool_RealTime);
              ASSERT_NE(realTime, nullptr);
              EXPECT_EQ(realTime->GetFreeBytes(), 65536u - 32u);
              delete uberZip;
              uberZip = nullptr;
              qorShutdownPlatformEnvironment();
              qorShutdownRunTimeEnvironment();
            }));
}

}  // namespace shSystemsStartupTest
