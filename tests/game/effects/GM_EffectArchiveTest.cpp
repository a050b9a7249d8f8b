/*
 * Checks how the effect archive turns names into loaded effects, and how the effect system lends
 * out particle buffers. Each archive test writes effect files to a temporary data root and asks
 * for them by name; the handle it gets stays the same whether or not the load succeeds. The tests
 * follow that handle through name matching, a failed load and its retry, refused names, allocation
 * callbacks, shutdown under a live instance and a request nested in a load. The archive exists
 * only between the system's start and its shutdown, so the order of those calls matters.
 */
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "game/effects/datadriven/GM_DDEFileFX.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectConfig.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/GM_EffectSystem.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <memory>

namespace effectArchiveTest {

using tsEffects::ComponentSpec;
using tsEffects::FixtureComponent;

// One slot long, so blocks of a single gmParameterSlot are enough for effects loaded with it. The
// longer list below serves to show which of the two an effect has kept.
const gmParameterDescription c_first[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_None, nullptr, nullptr},
};
const gmParameterDescription c_second[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Float, "Power", nullptr},
    {ParameterType_None, nullptr, nullptr},
};

class Archive : public ::testing::Test {
 protected:
  // Looks the archive up afresh on each call. It must not be used between Shutdown and the next
  // StartupPhase1, when GetInstance gives null.
  gmDataDrivenEffectArchive& A() { return *gmDataDrivenEffectArchive::GetInstance(); }
  gmDataDrivenEffectConfig* Config(const gmDataDrivenEffectHandle* handle) {
    // Valid only for a handle whose effect has loaded.
    return handle->GetEffect()->GetCurrentConfig();
  }
  tsTempDataRoot disc;
  tsEffects::System system;
};

TEST_F(Archive, AnEffectIsReadFromItsNameWithoutSpacesAndNamesMatchWithoutRegardToCase) {
  disc.Write("effects/GlideContrail.fxb", tsEffects::EffectFile(5, true, {{.name = "trail"}}));
  const gmDataDrivenEffectHandle* glide = A().GetEffect("Glide Contrail", c_first);
  ASSERT_NE(glide->GetEffect(), nullptr);
  EXPECT_STREQ(glide->GetEffect()->GetName(), "Glide Contrail");
  EXPECT_EQ(Config(glide)->GetComponents().size(), 1u);
  EXPECT_EQ(Config(glide)->GetDefaultBoundingRadius(), 55.0f);
  EXPECT_EQ(Config(glide)->GetMaxComponentEndTime(), 2.5f);
  // Asked with the other list on purpose: the existing entry must win over the new list.
  EXPECT_EQ(A().GetEffect("GLIDE CONTRAIL", c_second), glide) << "one entry whatever the case";
  // The space counts in the entry's name but not in the file's, so "GlideContrail" and "Glide
  // Contrail" are two entries that both read effects/GlideContrail.fxb.
  EXPECT_EQ(A().GetEffect("GlideContrail", c_second)->GetEffect() != nullptr, true) << "another entry, same file";
  EXPECT_NE(A().GetEffect("GlideContrail", c_second), glide);
  // Compares addresses: the effect holds the pointer it was given, so a list has to live as long
  // as the effects loaded with it.
  EXPECT_EQ(glide->GetEffect()->GetActualParameterList(), c_first) << "a later list does not change it";
  // Component types, unlike effect names, compare exactly.
  system.system.RegisterComponentType(new gmComponentType<FixtureComponent>("Glow"));
  EXPECT_NE(system.system.GetComponentType("Glow"), nullptr);
  EXPECT_EQ(system.system.GetComponentType("glow"), nullptr);
}

TEST_F(Archive, AFailedLoadLeavesAnEmptyHandleThatTheNextRequestTriesAgain) {
  // FindEffect only looks and makes no entry, unlike GetEffect, which leaves one even when the
  // load fails.
  EXPECT_EQ(A().FindEffect("Later"), nullptr);
  const gmDataDrivenEffectHandle* later = A().GetEffect("Later", c_first);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->GetEffect(), nullptr);
  EXPECT_EQ(A().FindEffect("later"), later);
  gmParameterSlot block[1];
  EXPECT_EQ(later->CreateInstance(block), nullptr);
  EXPECT_TRUE(system.system.GetEffectsList().empty()) << "the failed effect is gone";
  disc.Write("effects/Later.fxb", tsEffects::EffectFile(5, true, {{}}));
  // The retry fills the same handle, so code that kept it from the failed request now sees the
  // effect.
  EXPECT_EQ(A().GetEffect("Later", c_first), later);
  EXPECT_NE(later->GetEffect(), nullptr);
}

TEST_F(Archive, NamesThatLeaveTheEffectsDirectoryFailLikeMissingFiles) {
  // This file and the next really exist, so a null effect for "../secret" and "sub/x" comes from
  // the name and not from an absent file. A subdirectory of effects is refused as well.
  disc.Write("secret.fxb", tsEffects::EffectFile(5, true, {{}}));
  disc.Write("effects/sub/x.fxb", tsEffects::EffectFile(5, true, {{}}));
  for (const char* name : {"../secret", "..\\secret", "sub/x", "..", "a..b"})
    EXPECT_EQ(A().GetEffect(name, c_first)->GetEffect(), nullptr) << name;
}

TEST_F(Archive, LoadsRunWithTheCallbacksOfTheArchivesStartAndGiveTheCallersBack) {
  // Static because a member function of a local struct cannot use the test's automatic variables.
  static qorAllocateCallback seen;
  struct Probe : FixtureComponent {
    explicit Probe(gmDataDrivenEffectComponentType* type) : FixtureComponent(type) {
      // Setting a callback returns the one before it, so reading the current one takes two calls:
      // swap in null, then put the old one back. The probe does this in its constructor, which
      // runs during the load.
      seen = qorSetAllocateCallback(nullptr);
      qorSetAllocateCallback(seen);
    }
  };
  system.system.RegisterComponentType(new gmComponentType<Probe>("Probe"));
  disc.Write("effects/Probe.fxb", tsEffects::EffectFile(5, true, {{.type = "Probe"}}));
  const qorAllocateCallback archiveAllocate = qorSetAllocateCallback(nullptr);
  qorSetAllocateCallback(archiveAllocate);
  qorAllocateCallback mine = [](unsigned size) -> void* { return std::malloc(size); };
  const qorAllocateCallback before = qorSetAllocateCallback(mine);
  // Starts as the caller's callback, so the check below fails if the probe was never constructed.
  seen = mine;
  ASSERT_NE(A().GetEffect("Probe", c_first)->GetEffect(), nullptr);
  EXPECT_EQ(seen, archiveAllocate) << "the load ran with the archive's callback";
  // One call does two things: it restores the callback from before the test and returns the one
  // the load left in place.
  EXPECT_EQ(qorSetAllocateCallback(before), mine) << "the caller's is back";
}

TEST_F(Archive, ADeletedEffectLeavesItsLiveInstancesInertAndDeletable) {
  disc.Write("effects/Live.fxb", tsEffects::EffectFile(5, true, {{.end = 5.0f}}));
  const gmDataDrivenEffectHandle* live = A().GetEffect("Live", c_first);
  gmParameterSlot block[1];
  std::unique_ptr<gmDataDrivenEffectInstance> instance(live->CreateInstance(block));
  ASSERT_NE(instance, nullptr);
  // CreateInstance fills the caller's block, here the single slot of c_first.
  EXPECT_NE(block[0].p, nullptr) << "the position slot points at the instance's store";
  instance->StartEffect();
  EXPECT_EQ(instance->GetState(), gmDataDrivenEffectInstance::State_Running);
  // Shut down on purpose while the instance is running, so that the effect is deleted before it.
  system.system.Shutdown();  // the archive goes, and every effect with it
  EXPECT_EQ(gmDataDrivenEffectArchive::GetInstance(), nullptr);
  EXPECT_TRUE(system.system.GetEffectsList().empty());
  EXPECT_EQ(instance->GetEffect(), nullptr);
  EXPECT_EQ(instance->GetState(), gmDataDrivenEffectInstance::State_Stopped);
  // Without an effect a start has nothing to run, and the state stays stopped.
  instance->StartEffect();
  EXPECT_EQ(instance->GetState(), gmDataDrivenEffectInstance::State_Stopped);
  instance.reset();
  system.system.StartupPhase1();  // for the fixture's shut-down
}

using ArchiveDeathTest = Archive;

TEST_F(ArchiveDeathTest, AskingForAnEffectWhileOneLoadsStopsNamingBoth) {
  struct Greedy : FixtureComponent {
    explicit Greedy(gmDataDrivenEffectComponentType* type) : FixtureComponent(type) {
      // Runs while "Outer" is still being read, since the component is constructed as part of that
      // load; this makes the request a nested one.
      gmDataDrivenEffectArchive::GetInstance()->GetEffect("Inner", c_first);
    }
  };
  system.system.RegisterComponentType(new gmComponentType<Greedy>("Greedy"));
  disc.Write("effects/Outer.fxb", tsEffects::EffectFile(5, true, {{.type = "Greedy"}}));
  // The statement runs in a child process, so the exit ends neither the test program nor the
  // archive of this process.
  EXPECT_EXIT(A().GetEffect("Outer", c_first), ::testing::ExitedWithCode(1),
              "\"Inner\" asked for while effect \"Outer\" loads");
  EXPECT_EXIT({ gmDataDrivenEffectHandle stray; }, ::testing::ExitedWithCode(1), "Only the effect archive");
}

// Uses no fixture, because StartupForLevel and ShutdownForLevel make and remove the systems
// themselves.
TEST(EffectSystemBuffers, FivePoolsLendTheirBuffersUntilNoneIsFree) {
  gmEffectSystem::StartupForLevel();
  gmEffectSystem* effects = gmEffectSystem::GetInstance();
  ASSERT_NE(effects, nullptr);
  ASSERT_NE(gmDataDrivenEffectSystem::GetInstance(), nullptr);
  EXPECT_FALSE(effects->InStartupPhaseOne());
  const int counts[] = {96, 16, 24, 16, 8};
  for (int type = 0; type < 5; ++type) EXPECT_EQ(effects->GetPoolCount(type), counts[type]) << type;
  const int sizes[] = {10, 25, 50, 100, 200, 0};
  // Five types have a buffer size; type 5, one past the last pool, gives 0.
  for (int type = 0; type < 6; ++type) EXPECT_EQ(gmParticleManagerBufferTypeToCount(type), sizes[type]);
  std::vector<gmEffectSystemParticleBuffer*> lent;
  for (int i = 0; i < 96; ++i) lent.push_back(effects->AllocateDynamicParticleBuffer(0));
  EXPECT_EQ(std::count(lent.begin(), lent.end(), nullptr), 0);
  EXPECT_EQ(effects->AllocateDynamicParticleBuffer(0), nullptr) << "the 97th";
  effects->FreeDynamicParticleBuffer(lent[40]);
  // Pool 0 is fully lent except for the buffer just given back, so that one must be the next lent.
  EXPECT_EQ(effects->AllocateDynamicParticleBuffer(0), lent[40]);
  // A type without a pool gives null, as an exhausted pool does.
  EXPECT_EQ(effects->AllocateDynamicParticleBuffer(7), nullptr);
  // All 96 buffers of pool 0 are still lent at this point; the level's end does not wait for their
  // return.
  gmEffectSystem::ShutdownForLevel();
  EXPECT_EQ(gmEffectSystem::GetInstance(), nullptr);
  EXPECT_EQ(gmDataDrivenEffectSystem::GetInstance(), nullptr);
  EXPECT_EQ(gmDataDrivenEffectArchive::GetInstance(), nullptr);
}

}  // namespace effectArchiveTest
