/*
 * Checks that the noise table is filled from the shell's random generator and that its storage is
 * taken from the scratchpad pool and given back. The generator, the pool pointer and the table are
 * all static, so the fixture sets up the first two before each test and puts the pool pointer back
 * afterwards. Startup needs the random source in place; without one it is fatal.
 */
#include "foundation/maths/UT_Noise.h"

#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_ScratchPad.h"
#include "platform/ee/EE_Memory.h"
#include "shell/SH_Random.h"
#include "shell/SH_RandomGenerator.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A shell random source and a scratchpad pool of its own for each test.
class NoiseFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_savedPool = qorScratchPad::s_alloc;
    // The memory is obtained once and shared by the tests, while the allocator on top of it is
    // created anew for each.
    static void* const region = platform::ee::AllocateLow(qorScratchPad::kPoolBytes);
    qorScratchPad::s_alloc = qorMemoryAllocator::CreateInstance(region, qorScratchPad::kPoolBytes);
  }
  void TearDown() override {
    // Shutdown has to come before the pool pointer is restored, because it returns the table's
    // memory through that pointer.
    utNoise::Shutdown();
    qorScratchPad::s_alloc = m_savedPool;
  }

  shRandom m_random;
  qorMemoryAllocator* m_savedPool = nullptr;
};

TEST_F(NoiseFixture, TableFollowsTheShellGenerator) {
  m_random.m_generator->SetSeed(777);
  utNoise::Startup();
  EXPECT_TRUE(utNoise::m_initialised);

  std::uint32_t seed = 777;
  for (int i = 0; i < utNoise::kTableSize; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The upper 16 bits, doubled, run from 0 to 131070; times the reciprocal that is 0 to 2, so
    // entries run from -1 to 1.
    const float expected = -1.0f + shRandom::s_reciprocalMax * static_cast<float>(2u * (seed >> 16));
    ASSERT_EQ(utNoise::m_noiseTable[i], expected) << i;
    ASSERT_GE(utNoise::m_noiseTable[i], -1.0f);
    ASSERT_LE(utNoise::m_noiseTable[i], 1.0f);
  }
  // The generator's seed word advanced 256 times.
  EXPECT_EQ(m_random.m_generator->m_seed, seed);
}

TEST_F(NoiseFixture, StartsFromTheShellSeed1234) {
  EXPECT_EQ(shRandom::s_instance, &m_random);
  EXPECT_EQ(m_random.m_generator->m_seed, 1234u);
  EXPECT_EQ(shRandom::s_reciprocalMax, 1.52590219e-5f);
  utNoise::Startup();
  EXPECT_EQ(utNoise::m_noiseTable[0],
            -1.0f + shRandom::s_reciprocalMax *
                        static_cast<float>(2u * mlRandomGeneratorRange::Draw(mlRandomGeneratorRange::NextSeed(1234u))));
}

TEST_F(NoiseFixture, EveryLevelStartRefillsWithoutTakingMoreScratchpad) {
  utNoise::Startup();
  const unsigned freeAfterFirst = qorScratchPad::s_alloc->GetFreeBytes();
  EXPECT_LT(freeAfterFirst, qorScratchPad::kPoolBytes);
  const float firstEntry = utNoise::m_noiseTable[0];
  utNoise::Startup();
  // The second Startup has to reuse the block it already holds, or each level would use up more of
  // the pool.
  EXPECT_EQ(qorScratchPad::s_alloc->GetFreeBytes(), freeAfterFirst);
  EXPECT_NE(utNoise::m_noiseTable[0], firstEntry);  // refilled from the advanced seed

  utNoise::Shutdown();
  EXPECT_FALSE(utNoise::m_initialised);
  EXPECT_EQ(utNoise::m_scratchPad, nullptr);
  EXPECT_GT(qorScratchPad::s_alloc->GetFreeBytes(), freeAfterFirst);
}

TEST(NoiseDeathTest, StartingWithoutTheShellRandomSourceIsFatal) {
  // This test does without the fixture, since a living shRandom would set the instance.
  ASSERT_EQ(shRandom::s_instance, nullptr);
  EXPECT_EXIT(utNoise::Startup(), ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace
