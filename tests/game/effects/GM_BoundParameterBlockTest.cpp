/*
 * Checks how a data-driven effect reads its parameters out of a block that the caller owns. The
 * fixture writes an effect file, loads it through the archive and maps the component's formal
 * parameters to slots of the caller's list. An instance then ties the loaded effect to a block,
 * and stepping the default scene node lets the component read it. The tests cover later writes to
 * the block, lists whose types agree or differ, effects that did not load, and the layout that
 * lets a struct of parameter fields be read as an array of slots.
 */
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectConfig.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/GM_EffectSceneNode.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace boundParameterBlockTest {

using tsEffects::FixtureComponent;

// A caller's block as the vehicle's exhaust lays it out: "Position", "Power".
struct PowerBlock {
  // This field keeps the vector in a store of its own and its slot holds a pointer to it, whereas
  // the float below lies in its slot directly.
  gmStoredParameter<mlVector3D> position = mlVector3DZero;
  gmFloatParameter power = 0.0f;
};
// The tests cast a PowerBlock to an array of gmParameterSlot, which needs its fields to agree with
// this list; a block that no longer matches stops the build here.
static_assert(gmBlockMatches<PowerBlock>(s_PositionPowerEffectParametersDescription));

// "Position" then an int "Power": the same names, another type.
const gmParameterDescription c_intPower[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Int, "Power", nullptr},
    {ParameterType_None, nullptr, nullptr},
};

// An effect "Exhaust" of one fixture component on the disc, whose "Size" reads the actual "Power" and whose
// "Position" reads the actual "Position".
class BoundBlock : public ::testing::Test {
 protected:
  BoundBlock() { disc.Write("effects/Exhaust.fxb", tsEffects::EffectFile(5, true, {{.name = "flame", .end = 5.0f}})); }
  // A name other than "Exhaust" gets its file first, because the archive reads the file when the
  // effect is asked for. The mapping is set on the component in the effect's configuration, not on
  // an instance, so it must be in place before an instance is stepped.
  const gmDataDrivenEffectHandle* Load(const gmParameterDescription* actual, const std::string& name = "Exhaust") {
    if (name != "Exhaust")
      disc.Write("effects/" + name + ".fxb", tsEffects::EffectFile(5, true, {{.name = "flame", .end = 5.0f}}));
    const gmDataDrivenEffectHandle* handle = gmDataDrivenEffectArchive::GetInstance()->GetEffect(name, actual);
    if (handle->GetEffect() != nullptr) {
      FixtureComponent& component = Component(handle);
      // The second argument is an index into the caller's list: 1 is "Power" and 0 is "Position".
      component.SetParameterMapping(component.FindFormalIndex("Size"), 1);
      component.SetParameterMapping(component.FindFormalIndex("Position"), 0);
    }
    return handle;
  }
  // Needs a loaded effect with at least one component, as neither is checked here.
  static FixtureComponent& Component(const gmDataDrivenEffectHandle* handle) {
    return *static_cast<FixtureComponent*>(handle->GetEffect()->GetCurrentConfig()->GetComponents()[0]);
  }
  // Steps are 0.1 long and the component ends at 5.0, so the one or two steps of a test stay well
  // inside its life.
  void Step() { system.system.GetDefaultEffectSceneNode()->UpdateEffects(0.1f); }

  // Declared before the system, so the data root exists when the system is made and outlives it.
  tsTempDataRoot disc;
  tsEffects::System system;
};

TEST_F(BoundBlock, TheEffectReadsWhatTheCallerLastWroteAndTheBlockKeepsItsValues) {
  const gmDataDrivenEffectHandle* handle = Load(s_PositionPowerEffectParametersDescription);
  ASSERT_NE(handle->GetEffect(), nullptr);
  PowerBlock block;
  block.power = 0.5f;
  block.position = mlVector3D(1.0f, 2.0f, 3.0f);
  auto instance =
      std::make_unique<gmDataDrivenEffectInstance>(handle, block, s_PositionPowerEffectParametersDescription);
  // Effect and host are already bound by the constructor, before StartEffect.
  EXPECT_EQ(instance->GetEffect(), handle->GetEffect());
  EXPECT_EQ(instance->GetHost(), system.system.GetDefaultEffectSceneNode());
  EXPECT_FLOAT_EQ(block.power, 0.5f) << "making the instance fills nothing";
  EXPECT_FLOAT_EQ(block.position->y, 2.0f);
  instance->StartEffect();
  Step();
  FixtureComponent& component = Component(handle);
  // Value(0) is what "Size" read through slot 1, the power itself; Value(1) is what "Position"
  // read through slot 0, a pointer to the vector.
  EXPECT_FLOAT_EQ(component.Value(0).f, 0.5f);
  ASSERT_NE(component.Value(1).p, nullptr);
  EXPECT_FLOAT_EQ(static_cast<const mlVector3D*>(component.Value(1).p)->z, 3.0f);
  // Later writes reach the effect on its next step: the slots are read, not copied at creation.
  block.power = 0.25f;
  block.position = mlVector3D(4.0f, 5.0f, 6.0f);
  Step();
  EXPECT_FLOAT_EQ(component.Value(0).f, 0.25f);
  EXPECT_FLOAT_EQ(static_cast<const mlVector3D*>(component.Value(1).p)->x, 4.0f);
  instance.reset();
  EXPECT_FLOAT_EQ(block.power, 0.25f) << "the block outlives its instance";
}

TEST_F(BoundBlock, AnInstanceTakesTheEffectOnlyWhenItsListHasTheEffectsTypes) {
  // The flag binds is the expected outcome of the whole case: whether the instance has an effect
  // and a host, and whether the block's power reaches the component.
  struct Case {
    const char* what;
    const gmParameterDescription* loadedWith;
    const gmParameterDescription* askedWith;
    bool binds;
  };
  const Case cases[] = {
      {"the same list", s_PositionPowerEffectParametersDescription, s_PositionPowerEffectParametersDescription, true},
      {"another list of the same types", s_KickupCloudEffectParametersDescription,
       s_PositionPowerEffectParametersDescription, true},
      {"an int where the effect has a float", s_PositionPowerEffectParametersDescription, c_intPower, false},
      {"a longer list", s_PositionPowerEffectParametersDescription, s_KickupChunkEffectParametersDescription, false},
      {"no list", s_PositionPowerEffectParametersDescription, nullptr, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case its own effect: a loaded effect keeps the list it was first asked with.
    const gmDataDrivenEffectHandle* handle = Load(c.loadedWith, "Exhaust" + std::to_string(n++));
    ASSERT_NE(handle->GetEffect(), nullptr) << c.what;
    PowerBlock block;
    block.power = 0.75f;
    // The same PowerBlock goes in each time as raw slots, so only the list given beside it decides
    // the outcome.
    gmDataDrivenEffectInstance instance(handle, reinterpret_cast<gmParameterSlot*>(&block), c.askedWith);
    EXPECT_EQ(instance.GetEffect() != nullptr, c.binds) << c.what;
    EXPECT_EQ(instance.GetHost() != nullptr, c.binds) << c.what;
    instance.StartEffect();
    Step();
    // 0.75 is exact in a float, so a plain comparison is enough. With the int list binds is false,
    // and the component must then hold something other than 0.75.
    EXPECT_EQ(Component(handle).Value(0).f == 0.75f, c.binds) << c.what;
    EXPECT_FLOAT_EQ(block.power, 0.75f) << c.what;
  }
}

TEST_F(BoundBlock, AMissingEffectGivesAnInertInstanceOverAnUntouchedBlock) {
  const gmDataDrivenEffectHandle* handle =
      gmDataDrivenEffectArchive::GetInstance()->GetEffect("Not There", s_PositionPowerEffectParametersDescription);
  ASSERT_EQ(handle->GetEffect(), nullptr);
  PowerBlock block;
  block.power = 2.0f;
  // Two ways to have no effect, a handle whose load failed and no handle at all, must behave
  // alike.
  for (const gmDataDrivenEffectHandle* h : {handle, static_cast<const gmDataDrivenEffectHandle*>(nullptr)}) {
    gmDataDrivenEffectInstance instance(h, block, s_PositionPowerEffectParametersDescription);
    EXPECT_EQ(instance.GetEffect(), nullptr);
    instance.StartEffect();
    // An instance counts as started even with no effect to run, so callers can pair StartEffect
    // with EndEffect without asking first.
    EXPECT_TRUE(instance.IsStarted());
    Step();
    instance.EndEffect();
  }
  EXPECT_FLOAT_EQ(block.power, 2.0f);
  EXPECT_EQ(system.system.GetDefaultEffectSceneNode()->GetRunningHead(), nullptr);
}

TEST(ParameterFields, EachFieldIsOneSlotThatKeepsItsOwnStoreThroughCopies) {
  PowerBlock a;
  a.position = mlVector3D(1.0f, 2.0f, 3.0f);
  a.power = 1.5f;
  PowerBlock b = a;
  PowerBlock c;
  c = a;
  // Were slot 0 copied as a bare pointer, b and c would now show 7 instead of 1. b comes from the
  // copy constructor and c from assignment, so both are covered.
  a.position = mlVector3D(7.0f, 8.0f, 9.0f);
  for (const PowerBlock* copy : {&b, &c}) {
    EXPECT_FLOAT_EQ(copy->position->x, 1.0f) << "a copy holds the value, not the original's store";
    EXPECT_FLOAT_EQ(copy->power, 1.5f);
    EXPECT_NE(reinterpret_cast<const gmParameterSlot*>(copy)[0].p, reinterpret_cast<const gmParameterSlot*>(&a)[0].p);
  }
  // The slot the effect reads points at the value; a scalar leaves the rest of its slot clear.
  const gmParameterSlot* slots = reinterpret_cast<const gmParameterSlot*>(&a);
  EXPECT_FLOAT_EQ(static_cast<const mlVector3D*>(slots[0].p)->y, 8.0f);
  gmParameterSlot expected = gmFloatSlot(1.5f);
  EXPECT_EQ(std::memcmp(&slots[1], &expected, sizeof expected), 0);
  gmIntParameter type = -1;
  gmParameterSlot intSlot;
  // Copying the bytes avoids reading the field through an unrelated type; comparing p afterwards
  // also covers any bytes a pointer has beyond the int.
  std::memcpy(&intSlot, &type, sizeof intSlot);
  EXPECT_EQ(intSlot.p, gmIntSlot(-1).p);
  EXPECT_EQ(static_cast<int>(type), -1);
}

}  // namespace boundParameterBlockTest
