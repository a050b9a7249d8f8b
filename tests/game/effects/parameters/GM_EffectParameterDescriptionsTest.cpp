/*
 * Checks the tables that name and type the values a caller hands to an effect, and the registry of
 * behaviours that can drive an effect's own parameters. The first tests walk one table of lists
 * and look for rules that hold across them, such as a shared first entry and one type per name. A
 * small receiver is then read against each list in turn to see where a mapping by name binds. The
 * last test starts the effect system, compares the registered type names with their expected
 * order, and makes and copies one behaviour of each type before shutting the system down.
 */
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"

#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/parameters/GM_ParameterBehaviorSystem.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/support/TS_SerialiserReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace effectParameterDescriptionsTest {

// Pairs a list with the text of its identifier, so that a failure inside a loop says which list
// broke the rule.
struct Table {
  const char* name;
  const gmParameterDescription* list;
};

// Writes the identifier once and uses it twice, as text and as the array, so the printed name
// cannot drift from the list it stands for.
#define TABLE(list) \
  { #list, list }
// The loops below see just the lists named here, so a new list needs its own row to be checked.
// The order of the rows decides nothing but which list is first to fix the type of a shared name.
const Table c_tables[] = {
    TABLE(s_FireEffectParametersDescription),
    TABLE(s_ChargingFireEffectParametersDescription),
    TABLE(s_ProjectileEffectParametersDescription),
    TABLE(s_ChargingProjectileEffectParametersDescription),
    TABLE(s_RocketProjectileEffectParametersDescription),
    TABLE(s_WeaponImpactEffectParametersDescription),
    TABLE(s_MineImpactEffectParametersDescription),
    TABLE(s_ChargingWeaponImpactEffectParametersDescription),
    TABLE(s_SurfaceImpactEffectParametersDescription),
    TABLE(s_LimbEffectParametersDescription),
    TABLE(s_DismemberEffectParametersDescription),
    TABLE(s_PickupEffectParametersDescription),
    TABLE(s_GlideContrailsEffectParametersDescription),
    TABLE(s_MotionTrailParametersDescription),
    TABLE(s_PositionalEffectParametersDescription),
    TABLE(s_PositionalWithPowerEffectParametersDescription),
    TABLE(s_LaserProjectileEffectParametersDescription),
    TABLE(s_SniperBeamEffectParametersDescription),
    TABLE(s_EMPBlastParametersDescription),
    TABLE(s_RippleEffectParametersDescription),
    TABLE(s_ShieldEffectParametersDescription),
    TABLE(s_DropShipThrusterEffectParametersDescription),
    TABLE(s_BossSmokeEffectParametersDescription),
    TABLE(s_SentryDroneVisionEffectParametersDescription),
    TABLE(s_RibbonBeamEffectParametersDescription),
    TABLE(s_PositionPowerEffectParametersDescription),
    TABLE(s_DevouraxTractorBeamParametersDescription),
    TABLE(s_DevouraxChargeUpCannonParametersDescription),
    TABLE(s_DevouraxFireCannonParametersDescription),
    TABLE(s_DevouraxCannonAbortExplosionParametersDescription),
    TABLE(s_DevouraxCannonImpactParametersDescription),
    TABLE(s_DevouraxTractorSuckParametersDescription),
    TABLE(s_DevouraxEnergySourceParametersDescription),
    TABLE(s_DevouraxPincerReactionParametersDescription),
    TABLE(s_PositionOrientationEffectParametersDescription),
    TABLE(s_MeleePositionEffectParametersDescription),
    TABLE(s_MeleeMotionTrailEffectParametersDescription),
    TABLE(s_MeleeImpactEffectParametersDescription),
    TABLE(s_KickupChunkEffectParametersDescription),
    TABLE(s_KickupCloudEffectParametersDescription),
};
#undef TABLE

// Effect files bind by name and type: one name must mean one type in every list, or an effect shared between
// two callers would bind in one and fall back to its default in the other.
TEST(EffectParameterDescriptions, EveryListStartsWithThePositionAndANameKeepsOneTypeAcrossLists) {
  std::map<std::string, int> types;
  for (const Table& table : c_tables) {
    // The count leaves out the closing entry, so two means the position and at least one more
    // value.
    ASSERT_GE(gmCountParameters(table.list), 2) << table.name;
    EXPECT_STREQ(table.list[0].name, "Position") << table.name;
    EXPECT_EQ(table.list[0].type, ParameterType_Vector3D) << table.name;
    // A list carries no length of its own; the entry of type None ends it, and its name must not
    // be read.
    for (int i = 0; table.list[i].type != ParameterType_None; ++i) {
      const gmParameterDescription& entry = table.list[i];
      // Emplace leaves an existing entry alone, so the first list that uses a name sets its type
      // and later lists are compared with that one.
      auto [at, added] = types.emplace(entry.name, entry.type);
      EXPECT_EQ(at->second, entry.type) << entry.name << " in " << table.name;
      // The map cannot see a name that occurs twice in one list with the same type, so earlier
      // entries are compared directly. With two equal names, binding by name could not tell the
      // slots apart.
      for (int j = 0; j < i; ++j) EXPECT_STRNE(table.list[j].name, entry.name) << table.name;
      // Only the two enumerated integers carry names for their values.
      const bool labelled =
          std::strcmp(entry.name, "Surface Type") == 0 || std::strcmp(entry.name, "Heliant, Gizmite") == 0;
      // Checked in both directions: the two labelled integers must have names for their values,
      // and any other entry must have none.
      EXPECT_EQ(entry.labels != nullptr, labelled) << entry.name << " in " << table.name;
    }
  }
  // The loop above proves that lists agree, not that they are right: a name given the same wrong
  // type everywhere would pass it. These lines pin a few types outright.
  EXPECT_EQ(types["Orientation"], ParameterType_Quaternion);
  EXPECT_EQ(types["Normal Quaternion"], ParameterType_Quaternion);
  EXPECT_EQ(types["Alpha Square Graph"], ParameterType_Vector4D);
  EXPECT_EQ(types["Active Particle Count"], ParameterType_Int);
  EXPECT_EQ(types["Color"], ParameterType_Int);
}

TEST(EffectParameterDescriptions, TheEnumerationsNameTheirValuesInOrderAndEndWithNull) {
  const std::vector<std::string> surfaces = {"Dirt", "Grass", "Easter Is Sand", "Carrier Sand", "Snow"};
  const std::vector<std::string> blows = {"Valcor, Nervecrush", "Valcor, Thudbreak",  "Brisko, Nervecrush",
                                          "Brisko, Thudbreak",  "Medrix, Nervecrush", "Medrix, Thudbreak"};
  // The vectors are held by reference, so they have to outlive the cases, as the two locals above
  // do.
  struct Case {
    const char* const* labels;
    const std::vector<std::string>& names;
  } cases[] = {{s_KickupChunkSurfaceTypeEnumDescription, surfaces}, {s_HeliantMeleeGizmiteEnumDescription, blows}};
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // The label arrays end with a null pointer instead of a count. A label's index is the integer
    // it names, so moving one would rename the values callers send: "Snow" is 4.
    for (int i = 0; c.labels[i] != nullptr; ++i) got.push_back(c.labels[i]);
    EXPECT_EQ(got, c.names);
  }
  // Compares the array's address, so the list must point at the shared names and not at a copy.
  // Entry 3 is the surface, the slot in which callers write its number.
  EXPECT_EQ(s_KickupChunkEffectParametersDescription[3].labels, s_KickupChunkSurfaceTypeEnumDescription);
  // In the three melee lists the labelled integer is the last entry, whatever their length, so its
  // index is worked out from the count.
  for (const auto* list : {s_MeleePositionEffectParametersDescription, s_MeleeMotionTrailEffectParametersDescription,
                           s_MeleeImpactEffectParametersDescription})
    EXPECT_EQ(list[gmCountParameters(list) - 1].labels, s_HeliantMeleeGizmiteEnumDescription);
}

// A parameter mapped to "Normal Quaternion" binds only with the two lists that have it.
TEST(EffectParameterDescriptions, NormalQuaternionBindsOnlyWithTheSurfaceAndMeleeImpactLists) {
  // The receiver's own side of the binding: a single quaternion called "Turn", closed by an entry
  // of type None. It is static because the receiver is given a pointer to it.
  static const gmParameterDescriptionFormal formal[] = {
      {ParameterTime_Component, ParameterType_Quaternion, "Turn"},
      {ParameterTime_Component, ParameterType_None, nullptr},
  };
  // The record asks for "Turn" to be filled from whatever the caller's list calls "Normal
  // Quaternion". The same bytes are read again for each list, so the list is all that differs.
  const std::string bytes = tsEffects::Records(
      false, 5,
      {{"Turn", MetaType_ActualParameter, ParameterType_Quaternion, tsEffects::ActualName("Normal Quaternion")}});
  for (const Table& table : c_tables) {
    // Slot, receiver and reader are made afresh for each list, so that a binding found in one
    // cannot linger into the next.
    gmParameterSlot slot[1];
    gmParameterReceiver receiver(slot, formal);
    ts::SerialiserReader reader(bytes, false);
    receiver.Serialise(*reader, table.list, nullptr);
    // The two lists are recognised by address, since c_tables holds the arrays themselves.
    const bool expected = table.list == s_SurfaceImpactEffectParametersDescription ||
                          table.list == s_MeleeImpactEffectParametersDescription;
    EXPECT_EQ(receiver.GetParameterMetaType(0) == MetaType_ActualParameter, expected) << table.name;
    // The mapping is an index into the caller's list, and therefore into the caller's block: both
    // lists keep the quaternion third, at 2.
    if (expected) EXPECT_EQ(receiver.GetParameterMapping(0), 2) << table.name;
  }
}

// A template, so that one function serves the type lists of all four kinds; it needs nothing from
// an element but GetName.
template <typename T>
std::vector<std::string> Names(const std::vector<T*>& types) {
  std::vector<std::string> names;
  for (T* type : types) names.push_back(type->GetName());
  return names;
}

TEST(BehaviorTypes, TheEffectSystemRegistersFortyThreeTypesInItsOrderEachMakingItsOwnKind) {
  gmDataDrivenEffectSystem system;
  // The behaviour registry has to exist before it is asked for, and this call is what fills it.
  // The four lists hold 13, 15, 2 and 13 names, which makes the 43.
  system.StartupPhase1();
  gmParameterBehaviorSystem* behaviors = gmParameterBehaviorSystem::GetInstance();
  ASSERT_NE(behaviors, nullptr);
  EXPECT_EQ(Names(behaviors->GetFloatBehaviorTypes()),
            (std::vector<std::string>{"Constant", "Multiply", "Linear", "Quadratic", "Random", "Random Per Frame",
                                      "Ramp", "Linear Clamped", "Linear Function", "4 Way Switch", "6 Way Switch",
                                      "8 Way Switch", "Linear Cross Fade"}));
  EXPECT_EQ(Names(behaviors->GetIntBehaviorTypes()),
            (std::vector<std::string>{"Constant", "Linear Alpha", "Cubic Alpha", "Random Alpha Per Frame",
                                      "Linear RGBA", "Linear HSBA", "Color Multiply", "Linear Interpolate",
                                      "Eased Interpolate", "4 Way Color Switch", "6 Way Color Switch",
                                      "8 Way Color Switch", "4 Way Switch", "6 Way Switch", "8 Way Switch"}));
  EXPECT_EQ(Names(behaviors->GetVector2DBehaviorTypes()), (std::vector<std::string>{"Constant", "Multiform Scale"}));
  EXPECT_EQ(
      Names(behaviors->GetVector3DBehaviorTypes()),
      (std::vector<std::string>{"Constant", "Offset", "Offset Orientation", "Offset Rotated", "Offset To Camera",
                                "Rotate", "Multiform Scale", "Circular Orbit", "NonUniform Scale", "Linear Interpolate",
                                "Eased Interpolate", "Multiform Scale EaseOut", "Multiform Scale Cross Fade"}));
  EXPECT_EQ(behaviors->GetVector4DBehaviorType("Constant"), nullptr) << "no 4-D behaviours";
  EXPECT_EQ(behaviors->GetFloatBehaviorType("constant"), nullptr) << "names match exactly";

  // Every type makes a behaviour of its own kind that names it, and a copy of the same type.
  struct Kind {
    // Plain pointers to the common base, so that one loop can serve four kinds; the vector owns
    // none of the types.
    std::vector<gmParameterBehaviorType*> types;
    int slotType;
  };
  std::vector<Kind> kinds = {
      {{behaviors->GetFloatBehaviorTypes().begin(), behaviors->GetFloatBehaviorTypes().end()}, ParameterType_Float},
      {{behaviors->GetIntBehaviorTypes().begin(), behaviors->GetIntBehaviorTypes().end()}, ParameterType_Int},
      {{behaviors->GetVector2DBehaviorTypes().begin(), behaviors->GetVector2DBehaviorTypes().end()},
       ParameterType_Vector2D},
      {{behaviors->GetVector3DBehaviorTypes().begin(), behaviors->GetVector3DBehaviorTypes().end()},
       ParameterType_Vector3D},
  };
  for (const Kind& kind : kinds) {
    for (gmParameterBehaviorType* type : kind.types) {
      std::unique_ptr<gmParameterBehavior> behavior(type->CreateBehavior());
      EXPECT_STREQ(behavior->GetTypeName(), type->GetName());
      EXPECT_EQ(behavior->StartTime, 0.0f);
      // The name cannot prove the kind, because "Constant" is registered in all four lists. The
      // cast shows that a type creates the class its list promises.
      const bool rightKind =
          kind.slotType == ParameterType_Float      ? dynamic_cast<gmFloatBehavior*>(behavior.get()) != nullptr
          : kind.slotType == ParameterType_Int      ? dynamic_cast<gmIntBehavior*>(behavior.get()) != nullptr
          : kind.slotType == ParameterType_Vector2D ? dynamic_cast<gmVector2DBehavior*>(behavior.get()) != nullptr
                                                    : dynamic_cast<gmVector3DBehavior*>(behavior.get()) != nullptr;
      EXPECT_TRUE(rightKind) << type->GetName();
      // Has to come before the length is altered below, as it speaks of an untouched behaviour.
      EXPECT_FALSE(behavior->GetChanged()) << type->GetName() << ": construction defaults are no change";
      // A value that differs from the default is needed here: a copy that was merely newly created
      // would otherwise pass as well.
      behavior->LengthTime = 2.5f;
      std::unique_ptr<gmParameterBehavior> copy(behavior->CopyParameterBehavior());
      EXPECT_EQ(copy->GetType(), type);
      EXPECT_EQ(copy->LengthTime, 2.5f);
    }
  }
  // The behaviours and their copies were deleted inside the loop, so none is left pointing at a
  // type when the registry goes away.
  system.Shutdown();
  EXPECT_EQ(gmParameterBehaviorSystem::GetInstance(), nullptr);
}

}  // namespace effectParameterDescriptionsTest
