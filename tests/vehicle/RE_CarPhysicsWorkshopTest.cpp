/*
 * Checks how a car's tuning is limited, stored and applied. Limits read from a data file go into
 * each workshop built afterwards, a handling number then picks driving aids and parameter values,
 * and SetReferenceData ties the workshop to a car, whose brake balance, tank and tyres feed the
 * getters. The order matters: the fixture loads the limits and the car before any test builds a
 * workshop or manager, and the getters for fuel and grip are read after the car is bound.
 */
#include "vehicle/RE_CarPhysicsWorkshop.h"

#include "files/PK_Serialiser.h"
#include "tests/support/TS_VehicleFiles.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "vehicle/RE_CarPhysicsWorkshopData.h"
#include "vehicle/RE_CarPhysicsWorkshopManager.h"
#include "vehicle/RE_CarStaticData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TuneableParameter, LevelsAndValuesStayInsideTheLimits) {
  struct Case {
    float minimum, maximum;
    bool byLevel;
    float input;
    float level, value;
  };
  // The level is (value - minimum) / (maximum - minimum), held to 0..1, and the value is then
  // taken back from the level. With limits 1.5 and 0.5 an input of 2 gives -0.5, held to 0, and so
  // the value 1.5. Equal limits would divide by 0; they give level 0.5 and the one possible value.
  const Case cases[] = {
      {0.5f, 1.5f, true, 0.25f, 0.25f, 0.75f}, {0.5f, 1.5f, true, 2.0f, 1.0f, 1.5f},
      {0.5f, 1.5f, true, -1.0f, 0.0f, 0.5f},   {0.5f, 1.5f, false, 1.25f, 0.75f, 1.25f},
      {1.5f, 0.5f, false, 1.0f, 0.5f, 1.0f},  // reversed limits
      {1.5f, 0.5f, false, 2.0f, 0.0f, 1.5f},   {1.5f, 0.5f, false, 0.0f, 1.0f, 0.5f},
      {1.0f, 1.0f, false, 7.0f, 0.5f, 1.0f},  // equal limits
      {1.0f, 1.0f, false, -7.0f, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << (c.byLevel ? " level " : " value ")
                                    << c.input);
    reCarPhysicsTuneableParameter parameter;
    parameter.minimum = c.minimum;
    parameter.maximum = c.maximum;
    if (c.byLevel) {
      parameter.SetLevel(c.input);
    } else {
      parameter.SetValue(c.input);
    }
    // Both fields are checked whichever setter ran, since each setter must keep level and value in
    // step.
    EXPECT_FLOAT_EQ(parameter.level, c.level);
    EXPECT_FLOAT_EQ(parameter.value, c.value);
  }
}

// Holds the loaded limits and one car for each test. The workshops are never handed the limits,
// yet they start out with them, so data has to be loaded before a workshop is built.
class Workshop : public ::testing::Test {
 protected:
  void SetUp() override {
    tsTempDataRoot root;
    root.Write("physics/workshopData.txt", ts::SamplePhysicsFile("workshopData.txt"));
    root.Write("physics/valcor.txt", ts::SamplePhysicsFile("valcor.txt"));
    data = std::make_unique<reCarPhysicsWorkshopData>();
    ASSERT_TRUE(data->Load("workshopData.txt"));
    ASSERT_TRUE(car.Load("valcor", "valcor", "physics\\", false, true));
    // Derives the coefficients of the wear curve, among others, from the loaded values. It has to
    // follow Load, and the test of grip under wear needs it.
    car.DoPrecalculations();
  }
  std::unique_ptr<reCarPhysicsWorkshopData> data;
  reCarStaticData car;
};

TEST_F(Workshop, FileLimitsLoadInOrderWithWingAnglesInRadians) {
  using D = reCarPhysicsWorkshopData;
  EXPECT_EQ(data->version, 63);
  // These are -20 and 10 degrees in radians: 10 * 0.0174532924 = 0.174532924.
  EXPECT_FLOAT_EQ(data->limits[D::Limit_FrontWingAngle].x, -0.34906584f);
  EXPECT_FLOAT_EQ(data->limits[D::Limit_FrontWingAngle].y, 0.17453292f);
  EXPECT_FLOAT_EQ(data->limits[D::Limit_BrakeBalance].x, 0.4f);
  EXPECT_FLOAT_EQ(data->limits[D::Limit_FinalDriveRatio].y, 1.1f);
  EXPECT_FLOAT_EQ(data->limits[D::Limit_LaunchControl].y, 1.0f);
  // The workshop takes them: the default handling's -20 degrees sits at level 0.
  reCarPhysicsWorkshop workshop;
  EXPECT_FLOAT_EQ(workshop.parameters[reCarPhysicsWorkshop::Parameter_FrontWingAngle].value, -0.34906584f);
  EXPECT_FLOAT_EQ(workshop.parameters[reCarPhysicsWorkshop::Parameter_FrontWingAngle].level, 0.0f);
  EXPECT_FLOAT_EQ(workshop.gripMultiplier.minimum, 0.8f);
  EXPECT_FLOAT_EQ(workshop.launchControl.maximum, 1.0f);
}

TEST_F(Workshop, ShiftedLineStopsNamingItsKey) {
  const std::string text = ts::ReplaceLine(ts::SamplePhysicsFile("workshopData.txt"), "brakeBalanceLimits", "");
  tsTempDataRoot root;
  root.Write("physics/bad.txt", text);
  // The load ends the process, so it runs in a child process and the test itself goes on. The
  // message is matched as a regular expression.
  EXPECT_EXIT(data->Load("bad.txt"), ::testing::ExitedWithCode(1),
              "line 4: key \"brakeBalanceLimits\" expected, \"suspensionFrontStiffnessMultiplierLimits\" found");
  EXPECT_EXIT(data->Load("absent.txt"), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST_F(Workshop, HandlingsSetAidsAndParameters) {
  reCarPhysicsWorkshopManager manager(2, 0);
  reCarPhysicsWorkshop* workshop = manager.GetPlayerWorkshop(0);
  ASSERT_NE(workshop->storedHandlings, nullptr);
  EXPECT_EQ(workshop->handling, 1);
  EXPECT_TRUE(workshop->absEnabled);
  EXPECT_EQ(workshop->tractionControlSetting, 0);
  EXPECT_FALSE(workshop->stabilityAssist);
  EXPECT_FLOAT_EQ(workshop->parameters[reCarPhysicsWorkshop::Parameter_FrontStiffness].value, 0.955f);

  // Handling 2 (the creature's): ABS off, the gearbox left as it was, no stability assist.
  workshop->automaticGearbox = false;
  workshop->SetToDefaultCarHandling(2);
  EXPECT_FALSE(workshop->absEnabled);
  EXPECT_FALSE(workshop->automaticGearbox);
  EXPECT_FALSE(workshop->stabilityAssist);
  // Handling 0: stability assist, automatic gearbox; handling 3: the second traction control, multipliers 1.
  workshop->SetToDefaultCarHandling(0);
  EXPECT_TRUE(workshop->stabilityAssist);
  EXPECT_TRUE(workshop->automaticGearbox);
  workshop->SetToDefaultCarHandling(3);
  EXPECT_EQ(workshop->tractionControlSetting, 2);
  EXPECT_FLOAT_EQ(workshop->parameters[reCarPhysicsWorkshop::Parameter_RearRollBar].value, 1.0f);
  // The brake balance is a setting of its own and not a multiplier, so it does not go to 1 with
  // the others.
  EXPECT_FLOAT_EQ(workshop->parameters[reCarPhysicsWorkshop::Parameter_BrakeBalance].value, 0.54f);
}

TEST_F(Workshop, BindingTakesTheCarsBrakeBalanceAndFuelTank) {
  reCarPhysicsWorkshopManager manager(1, 1);
  reCarPhysicsWorkshop* workshop = manager.GetPlayerWorkshop(0);
  // Set before the car is bound. The level is a fraction of the tank, so it becomes 60 units once
  // the car supplies the tank's size.
  workshop->fuel.level = 1.0f;
  workshop->SetReferenceData(&car, nullptr);
  // The car's brake balance 0.58 taken as a level between 0.4 and 0.7, and written into the stored handling.
  const float balance = 0.4f + 0.58f * 0.3f;
  EXPECT_FLOAT_EQ(workshop->parameters[reCarPhysicsWorkshop::Parameter_BrakeBalance].value, balance);
  // Index 1 is the handling a manager's workshop starts with, and values[0] is its brake balance.
  EXPECT_FLOAT_EQ(workshop->storedHandlings[1].values[0], balance);
  EXPECT_FLOAT_EQ(workshop->GetFuelRemaining(), 60.0f);
  workshop->SetFuelRemaining(-5.0f);
  EXPECT_EQ(workshop->GetFuelRemaining(), 0.0f);
  // The amount is held at 0, and the level follows it.
  EXPECT_EQ(workshop->fuel.level, 0.0f);
  // The other workshop has no stored handlings: no 6 % longer tyres or fuel.
  reCarPhysicsWorkshop* other = manager.GetPlayerWorkshop(1);
  other->SetReferenceData(&car, nullptr);
  // The same car is bound to both workshops, so the stored handlings alone account for the factor
  // 1.06.
  EXPECT_FLOAT_EQ(workshop->GetFuelEfficiency(), 1.06f * other->GetFuelEfficiency());
  EXPECT_FLOAT_EQ(workshop->GetWornTyreDistance(), 1.06f * other->GetWornTyreDistance());
  EXPECT_FLOAT_EQ(other->GetDragMultiplier(), car.dragMultiplier);
}

TEST_F(Workshop, GripMultiplierFollowsWearOnlyWhenWearIsOn) {
  reCarPhysicsWorkshop workshop;
  workshop.SetReferenceData(&car, nullptr);
  workshop.gripMultiplier.SetLevel(0.5f);
  const float fresh = car.tyres[0].gripDry * workshop.gripMultiplier.value;
  EXPECT_FLOAT_EQ(workshop.GetGripMultiplier(0.0f), fresh);
  // With wear off the distance has no effect: a tyre 90 % through its life grips like a new one.
  EXPECT_FLOAT_EQ(workshop.GetGripMultiplier(0.9f), fresh);
  workshop.tyreWearEnabled = true;
  // Cold at the start: between worn and fresh by the cold grip; worn through at the end.
  const float worn = car.tyres[0].gripWornDry;
  const float g = car.ComputeColdGrip(0.0f);
  // A cold grip of 1 would give the full dry grip and 0 the worn grip; the tuning multiplier
  // scales the result afterwards.
  EXPECT_FLOAT_EQ(workshop.GetGripMultiplier(0.0f),
                  (worn + g * (car.tyres[0].gripDry - worn)) * workshop.gripMultiplier.value);
  EXPECT_LT(workshop.GetGripMultiplier(0.99f), workshop.GetGripMultiplier(0.3f));
  workshop.tyreType = reCarStaticData::Tyre_Wet;
  // Wear goes off again so that the plain dry grip of the wet tyre, 0.75, shows through without
  // any effect of distance.
  workshop.tyreWearEnabled = false;
  EXPECT_FLOAT_EQ(workshop.GetGripMultiplier(0.5f), 0.75f * workshop.gripMultiplier.value);
}

}  // namespace
