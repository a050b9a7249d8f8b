// The CPU particle ring: borrowed and own storage, creating, ageing and retiring, the ring's walk order, the
// sprite drawing of the base, gravity and sprites managers, and the packed colour blend.
#include "game/effects/particles/GM_ParticleManager.h"

#include "game/effects/GM_EffectSystem.h"
#include "game/effects/particles/GM_ParticleManager_Gravity.h"
#include "game/effects/particles/GM_ParticleManager_Sprites.h"
#include "game/effects/particles/GM_ParticleManager_SpritesContext.h"
#include "game/effects/particles/GM_ParticleManager_Sprites_ParticleData.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "tests/game/effects/TS_ParticleManagers.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace particle_ring {

using tsParticles::Pools;
using tsParticles::RecordingBatcher;

// A manager that notes the slots it moves, in order.
class MoveRecordingManager : public gmParticleManager {
 public:
  void CalculatePosition(gmParticleBase& particle, float dt) override {
    // Subtracting the start of the array turns the particle's address into its slot number.
    moved.push_back(static_cast<int>(&particle - GetParticles()));
    // The base still has to do the move, since tests that use this class also check positions.
    gmParticleManager::CalculatePosition(particle, dt);
  }
  std::vector<int> moved;
};

// Particle n is made at (n, 0, 0), so a drawn sprite's x names it.
void Create(gmParticleManager& manager, int n, float age = 0.0f, int colour = 0) {
  // Zero velocity keeps x equal to n through any number of updates.
  manager.CreateParticle(age, mlVector3D(static_cast<float>(n), 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f), colour);
}

// RenderLoop is called directly, so neither a render request nor a device is needed to see the
// walk order.
std::vector<int> DrawnOrder(gmParticleManager& manager) {
  RecordingBatcher batcher;
  manager.RenderLoop(&batcher);
  std::vector<int> order;
  for (const auto& s : batcher.sprites) order.push_back(static_cast<int>(s.x));
  return order;
}

TEST(ParticleRing, ATenParticleBufferTakesNineAndTheNextWaitsUntilOneDies) {
  // The pools must stay alive while a manager borrows from them, so the handle is kept for the
  // whole test.
  auto pools = Pools(1);
  gmParticleManager manager;
  manager.BeginTemporaryUse(0, 1.0f);
  ASSERT_TRUE(manager.IsInTemporaryUse());
  EXPECT_EQ(manager.GetCapacity(), 10);
  // The first one will die before the others.
  Create(manager, 0, 0.5f);
  for (int n = 1; n < 10; ++n) {
    // One slot of the ten stays unused, which lets equal head and tail mean an empty ring. With n
    // particles in, 9 - n can still be added; on the last turn that is 0 and the create is
    // dropped.
    EXPECT_EQ(manager.GetFreeSlotCount(), 9 - n);
    Create(manager, n);
  }
  EXPECT_EQ(manager.GetParticleCount(), 9);
  EXPECT_EQ(manager.GetFreeSlotCount(), 0);
  EXPECT_EQ(DrawnOrder(manager), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << "the tenth was dropped";
  Create(manager, 10);
  EXPECT_EQ(manager.GetParticleCount(), 9);
  // The first particle reaches 0.5 + 0.6 = 1.1 and goes. The others are at 0.6.
  manager.Update(0.6f);
  EXPECT_EQ(manager.GetParticleCount(), 8) << "the oldest retired";
  // The new particle takes slot 9, the one left unused until now, and follows 8 in the walk.
  Create(manager, 11);
  EXPECT_EQ(DrawnOrder(manager), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 11}));
}

TEST(ParticleRing, AWrappedRingIsUpdatedAndDrawnFromTheHeadToTheLastSlotThenFromZeroToTheTail) {
  auto pools = Pools(1);
  MoveRecordingManager manager;
  manager.BeginTemporaryUse(0, 1.0f);
  // Slots 0-5 die in the first update; 6-8 live on.
  for (int n = 0; n < 6; ++n) Create(manager, n, 0.95f);
  for (int n = 6; n < 9; ++n) Create(manager, n);
  // Slots 0 to 5 pass 1.05 and retire, while 6 to 8 reach 0.1. The free slots at the front are
  // what let the next creates wrap.
  manager.Update(0.1f);
  ASSERT_EQ(manager.GetHead(), 6);
  // Particle 9 goes to slot 9 and 10 to 12 go to slots 0 to 2, which leaves the tail at 3.
  for (int n = 9; n < 13; ++n) Create(manager, n);
  ASSERT_EQ(manager.GetTail(), 3) << "wrapped";
  EXPECT_EQ(DrawnOrder(manager), (std::vector<int>{6, 7, 8, 9, 10, 11, 12}));
  // The first update noted its moves as well, so the list is emptied to see one walk by itself.
  manager.moved.clear();
  manager.Update(0.1f);
  // These are slot numbers, not particle names: slots 0 to 2 hold particles 10 to 12.
  EXPECT_EQ(manager.moved, (std::vector<int>{6, 7, 8, 9, 0, 1, 2}));
  // 6-8 reach 1.05 and go; 9-12 reach 0.95.
  manager.Update(0.85f);
  EXPECT_EQ(manager.GetHead(), 9);
  manager.Update(0.1f);
  // The head runs from 9 through 0 to the tail at 3 in one update, so retiring has to wrap just as
  // the walk does.
  EXPECT_EQ(manager.GetHead(), 3) << "all retired across the wrap";
  EXPECT_TRUE(manager.IsEmpty());
  EXPECT_TRUE(DrawnOrder(manager).empty());
}

// Particles leave from the head alone, which keeps the live ones in one unbroken run. One that
// finishes early therefore waits at age 1 until those ahead of it are gone.
TEST(ParticleRing, AParticleThatDiesBehindAnOlderOneIsHeldAtTheEndOfItsLifeAndStillMoved) {
  auto pools = Pools(1);
  MoveRecordingManager manager;
  manager.BeginTemporaryUse(0, 2.0f);
  manager.CreateParticle(0.0f, mlVector3D(0, 0, 0), mlVector3D(1, 0, 0), 0);
  manager.CreateParticle(0.5f, mlVector3D(0, 0, 0), mlVector3D(0, 1, 0), 0);
  gmParticleBase& older = manager.GetParticle(0);
  gmParticleBase& younger = manager.GetParticle(1);
  // With a life of 2, 1.2 seconds add 0.6 to each age. Velocity is applied in seconds, so the
  // younger one still moves by the full 1.2.
  manager.Update(1.2f);  // ages 0.6 and 1.1
  EXPECT_FLOAT_EQ(older.age, 0.6f);
  EXPECT_EQ(younger.age, 1.0f) << "held";
  EXPECT_FLOAT_EQ(younger.y, 1.2f) << "moved";
  EXPECT_EQ(manager.GetParticleCount(), 2);
  manager.Update(0.6f);  // 0.9 and held again
  EXPECT_EQ(younger.age, 1.0f);
  EXPECT_FLOAT_EQ(younger.y, 1.8f);
  EXPECT_EQ(manager.moved, (std::vector<int>{0, 1, 0, 1}));
  // The older goes from 0.9 to 1.1 and leaves, and the younger is then at the head with its life
  // over, so the same pass takes it too.
  manager.Update(0.4f);  // the older dies at the front: both go in this update
  EXPECT_TRUE(manager.IsEmpty());
  EXPECT_EQ(manager.GetHead(), 2);
}

TEST(ParticleRing, NestedTemporaryUseKeepsTheBufferUntilTheLastEndAndKeepsTheFirstLife) {
  auto pools = Pools(1);
  gmParticleManager manager;
  manager.BeginTemporaryUse(0, 2.0f);
  gmEffectSystemParticleBuffer* buffer = manager.GetDynamicBuffer();
  ASSERT_NE(buffer, nullptr);
  Create(manager, 1);
  // The nested begin raises the count and changes nothing else: the buffer, the particles and the
  // life of 2 all stay.
  manager.BeginTemporaryUse(0, 4.0f);
  EXPECT_EQ(manager.GetTemporaryUseCount(), 2);
  EXPECT_EQ(manager.GetLife(), 2.0f) << "a second life is ignored";
  EXPECT_EQ(manager.GetInverseLife(), 0.5f);
  EXPECT_EQ(manager.GetDynamicBuffer(), buffer);
  // The count goes from 2 to 1, so the buffer is kept. The next end brings it to 0 and gives the
  // buffer back.
  manager.EndTemporaryUse();
  EXPECT_TRUE(manager.IsInUse());
  EXPECT_TRUE(buffer->inUse);
  EXPECT_EQ(manager.GetParticleCount(), 1) << "particles survive";
  manager.EndTemporaryUse();
  EXPECT_FALSE(manager.IsInUse());
  EXPECT_FALSE(buffer->inUse) << "given back";
  EXPECT_EQ(manager.GetDynamicBuffer(), nullptr);
  // An unmatched end must not take the count below zero, or the following begin would not be
  // counted as the first.
  manager.EndTemporaryUse();
  EXPECT_EQ(manager.GetTemporaryUseCount(), 0) << "an end out of use changes nothing";
  // The buffer lent to another manager is no longer this one's to write or draw.
  gmParticleManager other;
  other.BeginTemporaryUse(0, 1.0f);
  // The pool holds a single buffer, so the second manager is bound to get the one just returned.
  ASSERT_EQ(other.GetDynamicBuffer(), buffer);
  Create(other, 7);
  Create(other, 9);
  ASSERT_EQ(manager.GetTail(), 1) << "where a stale write would land";
  // The old user's tail is still 1, and slot 1 now holds particle 9 of the new user. If the old
  // user kept its pointer, this create would overwrite that particle and the update would age it
  // to 0.5.
  Create(manager, 8);
  manager.Update(0.5f);
  EXPECT_EQ(DrawnOrder(manager), std::vector<int>{});
  EXPECT_EQ(DrawnOrder(other), (std::vector<int>{7, 9}));
  EXPECT_EQ(other.GetParticle(1).age, 0.0f);
  // The buffer has to go back before the first manager can borrow again, as there is no second
  // one.
  other.EndTemporaryUse();
  // The next run borrows afresh with its own life and an empty ring.
  manager.BeginTemporaryUse(0, 4.0f);
  EXPECT_EQ(manager.GetLife(), 4.0f);
  EXPECT_TRUE(manager.IsEmpty());
}

TEST(ParticleRing, WithoutAFreeBufferTheManagerStaysOutOfUseAndDoesNothingUntilABufferIsFree) {
  auto pools = Pools(0, 1);
  gmParticleManager first;
  gmParticleManager second;
  first.BeginTemporaryUse(1, 1.0f);
  // The pool is already empty, so this begin fails and leaves the count at 0. Because of that, the
  // later begin is treated as a first one and asks the pool again.
  second.BeginTemporaryUse(1, 1.0f);
  EXPECT_TRUE(first.IsInUse());
  EXPECT_FALSE(second.IsInUse());
  EXPECT_EQ(second.GetTemporaryUseCount(), 0);
  Create(second, 1);
  second.Update(0.1f);
  EXPECT_EQ(second.GetParticleCount(), 0);
  EXPECT_EQ(second.GetFreeSlotCount(), 0);
  EXPECT_TRUE(DrawnOrder(second).empty());
  first.EndTemporaryUse();
  second.BeginTemporaryUse(1, 1.0f);
  EXPECT_TRUE(second.IsInUse()) << "the next begin tries again";
  // Capacity comes from the type of buffer borrowed: 25 for type 1, where type 0 gave 10.
  EXPECT_EQ(second.GetCapacity(), 25);
}

TEST(ParticleRing, ABufferTypeOutsideTheFivePoolsIsRefusedLikeAnExhaustedPoolWithOneDebugLine) {
  auto pools = Pools(1, 1, 1, 1, 1);
  // The values cover both edges, just below 0 and just past 4, and one far out of range.
  for (int type : {-1, 5, 1000}) {
    SCOPED_TRACE(type);
    gmParticleManager manager;
    testing::internal::CaptureStderr();
    // The capture spans this call alone, and the whole text is compared below, so a second message
    // from it would fail the test.
    manager.BeginTemporaryUse(type, 1.0f);
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(manager.IsInUse());
    EXPECT_EQ(manager.GetCapacity(), 0);
    Create(manager, 1);
    manager.Update(0.5f);
    EXPECT_TRUE(DrawnOrder(manager).empty());
    EXPECT_EQ(output, "Particle manager: no particle buffer of type " + std::to_string(type) + " (types are 0 to 4)\n");
  }
  // Each pool was made with one buffer, so a refused request that had taken one anyway would show
  // up here as a null.
  for (int type = 0; type < c_particleBufferTypeCount; ++type) {
    EXPECT_FALSE(pools->AllocateDynamicParticleBuffer(type) == nullptr) << "no pool's buffer was taken";
  }
}

TEST(ParticleRing, EndingAfterTheEffectSystemIsGoneLeavesUseWithoutGivingTheBufferBack) {
  auto pools = Pools(1);
  gmParticleManager manager;
  manager.BeginTemporaryUse(0, 1.0f);
  // This destroys the effect system while the manager still holds a borrowed buffer. Ending must
  // then drop the pointer and the count without reaching into the pools.
  pools.reset();
  manager.EndTemporaryUse();
  EXPECT_FALSE(manager.IsInUse());
  EXPECT_EQ(manager.GetDynamicBuffer(), nullptr);
}

TEST(ParticleRing, PermanentStorageIsOwnedAndReplacedWithoutAnEffectSystem) {
  // Own storage must work with no effect system, so the test stops here if one is left over from
  // elsewhere.
  ASSERT_EQ(gmEffectSystem::GetInstance(), nullptr);
  gmParticleManager manager;
  manager.BeginPermanentUse(4, 0.5f);
  EXPECT_TRUE(manager.OwnsPermanentStorage());
  EXPECT_FALSE(manager.IsInTemporaryUse());
  EXPECT_EQ(manager.GetInverseLife(), 2.0f);
  // Four slots hold three particles, so the last two creates are dropped.
  for (int n = 0; n < 5; ++n) Create(manager, n);
  EXPECT_EQ(DrawnOrder(manager), (std::vector<int>{0, 1, 2}));
  // Unlike a nested temporary begin, a second permanent one takes effect at once: new array, new
  // life, no particles.
  manager.BeginPermanentUse(3, 1.0f);
  EXPECT_EQ(manager.GetCapacity(), 3);
  EXPECT_TRUE(manager.IsEmpty());
  manager.EndTemporaryUse();
  EXPECT_TRUE(manager.IsInUse()) << "temporary operations leave own storage alone";
  // An empty array takes nothing and walks nothing.
  manager.BeginPermanentUse(0, 1.0f);
  Create(manager, 1);
  manager.Update(0.5f);
  // The free count has to be 0 here, although capacity less the one unused slot would come to -1.
  EXPECT_EQ(manager.GetFreeSlotCount(), 0);
  EXPECT_TRUE(DrawnOrder(manager).empty());
}

TEST(ParticleRing, ConstructionLeavesTheManagerOutOfUseWithUnitInverseLife) {
  gmParticleManager manager;
  EXPECT_FALSE(manager.IsInUse());
  EXPECT_FALSE(manager.IsRenderRequested());
  EXPECT_EQ(manager.GetLife(), 0.0f);
  // The inverse starts at 1 even though life is 0, so it is not 1 / life until a begin has set
  // both.
  EXPECT_EQ(manager.GetInverseLife(), 1.0f);
  EXPECT_EQ(manager.GetParticles(), nullptr);
  EXPECT_EQ(manager.GetRenderStateBlock(), nullptr);
  Create(manager, 1);
  manager.Update(1.0f);
  EXPECT_TRUE(DrawnOrder(manager).empty());
}

TEST(ParticleRing, TheBaseMovesByVelocityAndDrawsUnitSpritesInTheParticlesColours) {
  gmParticleManager manager;
  manager.BeginPermanentUse(10, 4.0f);
  // The colour parameter is a signed int, so a value with the top bit set needs the cast. The same
  // 32 bits come back when the sprite is drawn.
  manager.CreateParticle(0.0f, mlVector3D(1, 2, 3), mlVector3D(2, -4, 8), static_cast<int>(0x80FF2010u));
  manager.Update(0.5f);
  RecordingBatcher batcher;
  manager.RenderLoop(&batcher);
  ASSERT_EQ(batcher.sprites.size(), 1u);
  const auto& s = batcher.sprites[0];
  EXPECT_EQ(s.x, 2.0f);
  EXPECT_EQ(s.y, 0.0f);
  EXPECT_EQ(s.z, 7.0f);
  EXPECT_EQ(s.colour, 0x80FF2010u);
  EXPECT_EQ(s.size, 1.0f);
  // Half a second of a life of 4 is 0.125. The numbers in this test are exact in binary, which is
  // why plain equality is enough.
  EXPECT_EQ(manager.GetParticle(0).age, 0.125f);
}

// Render through a recording device: the clamp state, the block and the sprite set in order.
class ParticleRender : public ::testing::Test {
 protected:
  void SetUp() override {
    device.primitiveRendererAnswer = &batcher;
    // The manager has its own storage, so these tests need no effect system. The two particles
    // give each set something to draw.
    manager.BeginPermanentUse(10, 1.0f);
    manager.SetRenderStateBlock(&block);
    Create(manager, 1);
    Create(manager, 2);
  }
  std::vector<std::string> Calls(const char* name) const { return device.CallsNamed(name); }

  // The manager points at the block, so it is declared last and destroyed first.
  tsRecordingDevice device;
  RecordingBatcher batcher;
  int block = 0;
  gmParticleManager manager;
};

TEST_F(ParticleRender, ClampModeThreeAlreadySetIsLeftUntouched) {
  // The device reports that the wanted mode is already set, so the render should ask once, set
  // nothing and have nothing to restore.
  device.renderStateAnswer = 3;
  manager.SetRenderRequested(true);
  // Recorded calls from the setup are dropped here, so the lists hold what Render did.
  device.ClearCalls();
  manager.Render();
  EXPECT_TRUE(Calls("SetRenderState").empty());
  EXPECT_EQ(Calls("GetRenderState"), (std::vector<std::string>{"GetRenderState(6)"}));
  EXPECT_EQ(Calls("SetStateBlock").size(), 1u);
  EXPECT_EQ(batcher.spriteSets, 1);
  EXPECT_EQ(batcher.spriteSetEnds, 1);
  EXPECT_EQ(batcher.sprites.size(), 2u);
  // Drawing uses up the request, so it has to be made again for each frame.
  EXPECT_FALSE(manager.IsRenderRequested());
}

TEST_F(ParticleRender, AnotherClampModeIsSetToThreeForTheSetAndRestoredAfterIt) {
  for (int mode : {0, 1, 2}) {
    // Mode 0 is among the cases because it is a real mode to put back, not a sign that nothing was
    // saved.
    SCOPED_TRACE(mode);
    device.renderStateAnswer = mode;
    // Each turn needs its own request, since the previous Render cleared it.
    manager.SetRenderRequested(true);
    device.ClearCalls();
    manager.Render();
    std::vector<std::string> seen;
    for (const std::string& call : device.Calls()) {
      const std::string name = call.substr(0, call.find('('));
      // State calls are kept with their arguments because the values matter. The other two are
      // kept by name, to check their place in the order.
      if (name == "SetRenderState" || name == "GetRenderState") seen.push_back(call);
      if (name == "SetStateBlock" || name == "GetPrimitiveRenderer") seen.push_back(name);
    }
    const std::string clamp = std::to_string(gxRenderState_TextureClamp);
    const std::string restore = "SetRenderState(" + clamp + ", " + std::to_string(mode) + ")";
    // The old mode is read before it is overwritten, the clamp is set before the block and the
    // renderer is fetched, and the restore comes last, once the sprites are out.
    EXPECT_EQ(seen, (std::vector<std::string>{"GetRenderState(" + clamp + ")", "SetRenderState(" + clamp + ", 3)",
                                              "SetStateBlock", "GetPrimitiveRenderer", restore}));
  }
}

TEST_F(ParticleRender, NothingIsDrawnUnlessRequestedAndAManagerOutOfUseOnlyClearsTheRequest) {
  device.ClearCalls();
  // Without a request Render leaves before asking for the clamp state, so an idle frame costs no
  // device call.
  manager.Render();
  EXPECT_TRUE(device.Calls().empty());
  EXPECT_EQ(batcher.spriteSets, 0);

  gmParticleManager idle;
  idle.SetRenderRequested(true);
  idle.Render();
  // The request is dropped even though nothing could be drawn, so it doesn't linger and set off a
  // draw once the manager comes into use.
  EXPECT_FALSE(idle.IsRenderRequested());
  EXPECT_TRUE(device.Calls().empty());
}

TEST(GravityParticles, TheFirstSpriteOfTheRingHasFactor0_9453125EveryFrameAndTheFactorsFollowTheDrawGenerator) {
  gmParticleManager_Gravity manager;
  manager.BeginPermanentUse(10, 10.0f);
  manager.SetSize(2.0f);
  for (int n = 0; n < 4; ++n) Create(manager, n);
  // The generator starts from 0 on every draw, which is why the sizes repeat from frame to frame.
  unsigned int seed = 0;
  std::vector<float> expected;
  for (int n = 0; n < 4; ++n) {
    // Unsigned arithmetic wraps at 32 bits, and the sequence depends on that. The low seven bits
    // give a factor from 0.5 to 0.5 + 127 / 128. The first seed is 12345, whose low bits are 57,
    // so its factor is 0.5 + 57 / 128 = 0.9453125.
    seed = seed * 1103515713u + 12345u;
    expected.push_back(2.0f * (0.5f + static_cast<float>(seed & 127u) * 0.0078125f));
  }
  EXPECT_EQ(expected[0], 2.0f * 0.9453125f);
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    RecordingBatcher batcher;
    manager.RenderLoop(&batcher);
    ASSERT_EQ(batcher.sprites.size(), 4u);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(batcher.sprites[n].size, expected[n]) << n;
    // The update makes the particles older without retiring one, so equal sizes in the next frame
    // show that age plays no part.
    manager.Update(0.1f);
  }
}

// With buoyancy 1 the particle rises 2 x 0.5 = 1 to z = 11 and its velocity then drops to -2.9.
// Had gravity come first, the step would have taken it down to 8.55. Buoyancy scales the pull: 0
// leaves the speed alone and a negative value pushes upwards.
TEST(GravityParticles, APositionStepsWithTheVelocityBeforeGravityChangesItScaledByBuoyancy) {
  const struct {
    float buoyancy;
    float vz;
  } cases[] = {{1.0f, 2.0f - 9.8f * 0.5f}, {0.0f, 2.0f}, {-0.5f, 2.0f + 4.9f * 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buoyancy);
    gmParticleManager_Gravity manager;
    EXPECT_EQ(manager.GetBouyancy(), 1.0f);
    EXPECT_EQ(manager.GetSize(), 2.0f);
    manager.SetBouyancy(c.buoyancy);
    manager.BeginPermanentUse(4, 10.0f);
    manager.CreateParticle(0.0f, mlVector3D(0, 0, 10), mlVector3D(1, 0, 2), 0);
    manager.Update(0.5f);
    const gmParticleBase& p = manager.GetParticle(0);
    EXPECT_FLOAT_EQ(p.z, 11.0f) << "the step used the velocity before gravity";
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.vz, c.vz);
  }
}

// The context of a sprite manager: each particle's values from its age, noted.
class AgeContext : public gmParticleManager_SpritesContext {
 public:
  // Only a reference is kept, so the data object has to outlive the context.
  explicit AgeContext(gmParticleManager_Sprites_ParticleData& data) : m_data(data) {}
  // Results are not returned but written into the shared data, replacing those of the previous
  // particle. The manager has to read them before it asks for the next one.
  void DoParticle(float age) override {
    ages.push_back(age);
    m_data.opacity = age;
    m_data.size = 1.0f + age;
    // The call number is added to the lowest byte, so a colour also tells which call produced it:
    // the first gives 0x31.
    m_data.colour = 0x7F102030u + static_cast<unsigned int>(ages.size());
  }
  std::vector<float> ages;

 private:
  gmParticleManager_Sprites_ParticleData& m_data;
};

TEST(SpriteParticles, EachSpriteTakesTheValuesItsContextGivesForItsAgeWithAlphaFromOpacity) {
  gmParticleManager_Sprites_ParticleData data{};
  AgeContext context(data);
  // The manager and the context must be given the same data object, as that is the path by which
  // the context's values reach the sprites.
  gmParticleManager_Sprites manager(&data, &context);
  manager.BeginPermanentUse(10, 1.0f);
  // The particle's own colour is white here and 0 in the others, yet the expected colours follow
  // the context alone.
  manager.CreateParticle(0.5f, mlVector3D(1, 0, 0), mlVector3D(0, 0, 0), static_cast<int>(0xFFFFFFFFu));
  manager.CreateParticle(0.25f, mlVector3D(2, 0, 0), mlVector3D(0, 0, 0), 0);
  manager.CreateParticle(0.0f, mlVector3D(3, 0, 0), mlVector3D(0, 0, 0), 0);
  RecordingBatcher batcher;
  manager.RenderLoop(&batcher);
  // The context is asked once for each sprite, in the order of the walk.
  EXPECT_EQ(context.ages, (std::vector<float>{0.5f, 0.25f, 0.0f}));
  ASSERT_EQ(batcher.sprites.size(), 3u);
  // 255 x 0.5 = 127.5 truncates to 127; 63.75 to 63; the particle data's own alpha byte is dropped.
  const unsigned int colours[] = {0x7F102031u, 0x3F102032u, 0x00102033u};
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(batcher.sprites[n].colour, colours[n]) << std::hex << batcher.sprites[n].colour;
    EXPECT_EQ(batcher.sprites[n].size, 1.0f + context.ages[n]);
    EXPECT_EQ(batcher.sprites[n].x, static_cast<float>(n + 1));
  }
}

TEST(SpriteParticles, AccelerationChangesTheVelocityAfterEachStep) {
  gmParticleManager_Sprites_ParticleData data{};
  // Nothing is drawn in this test; the context is there because the constructor takes one.
  AgeContext context(data);
  gmParticleManager_Sprites manager(&data, &context);
  manager.SetAcceleration(mlVector3D(0, 0, -2));
  manager.BeginPermanentUse(4, 10.0f);
  manager.CreateParticle(0.0f, mlVector3D(0, 0, 0), mlVector3D(1, 0, 0), 0);
  manager.Update(0.5f);
  // Two steps are needed, since the first moves with the starting z velocity of 0. If the velocity
  // changed before each move, z would end at -0.5 - 1 = -1.5 instead of -0.5.
  manager.Update(0.5f);
  const gmParticleBase& p = manager.GetParticle(0);
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  EXPECT_FLOAT_EQ(p.z, -0.5f) << "0 in the first step, -1 x 0.5 in the second";
  EXPECT_FLOAT_EQ(p.vz, -2.0f);
}

TEST(PackedColourBlend, EachByteIsBlendedOnItsOwnWithASevenBitWeight) {
  // Neighbouring bytes run in opposite directions, 255 to 0 beside 0 to 255, so a carry from one
  // byte into the next would be visible.
  const unsigned int a = 0xFF00FF40u;
  const unsigned int b = 0x00FF0080u;
  // The weight runs from 0 to 128, not 127, so that t = 1 gives b exactly: (b x 128) >> 7 = b. At
  // 0.999 the weight is 127, and the second byte comes to (255 x 127) >> 7 = 253, or 0xFD.
  const struct {
    float t;
    unsigned int expected;
  } cases[] = {
      {0.0f, a},
      {1.0f, b},
      // w 64: (255 x 64) >> 7 = 127, (255 x 64) >> 7 = 127, 127, (0x40 x 64 + 0x80 x 64) >> 7 = 0x60.
      {0.5f, 0x7F7F7F60u},
      // w = trunc(127.872) = 127: almost b.
      {0.999f, 0x01FD017Fu},
      // Outside 0..1 the weight is held at its ends: no byte spills into the next.
      {-0.5f, a},
      {2.0f, b},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gmParticleManager_PackedColorInterpolate(c.t, a, b), c.expected) << c.t;
  }
}

}  // namespace particle_ring
