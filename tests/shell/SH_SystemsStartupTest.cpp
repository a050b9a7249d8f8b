#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "shell/SH_SystemsStartup.h"
#include "tests/support/TS_ChildProcess.h"

#include <gtest/gtest.h>

#include <cstring>

namespace shSystemsStartupTest {

TEST(SystemsStartup, WritesTheStartUpSettingsThenStartsTheRunTime) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
    g_qorUseFinalMedia = false;
    SystemsStartup();
    EXPECT_EQ(g_poolsizeRealTime, 65536);
    EXPECT_STREQ(g_qorProgramShortNameAndVersion, "Robots v1");
    EXPECT_LE(std::strlen(g_qorProgramShortNameAndVersion), 31u);
    EXPECT_TRUE(g_qorUseFinalMedia);
    EXPECT_TRUE(g_qorUseExceptionSupportIfLinked);
    ASSERT_NE(g_qorMemoryPool, nullptr);
    qorMemoryAllocator* realTime = qorMemoryManager::GetAllocatorForPool(qorMemoryPool_RealTime);
    ASSERT_NE(realTime, nullptr);
    EXPECT_EQ(realTime->GetFreeBytes(), 65536u - 32u);
    qorShutdownRunTimeEnvironment();
  }));
}

}  // namespace shSystemsStartupTest
