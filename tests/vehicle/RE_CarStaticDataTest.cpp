#include "vehicle/RE_CarStaticData.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "tests/support/TS_VehicleFiles.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "vehicle/RE_VersionManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Reads handling text through Serialise, as LoadFromDisk does after reading the file.
void ReadText(const std::string& text, reCarStaticData& data) {
  pkTextMemoryInputStream stream(text.data(), static_cast<int>(text.size()), true);
  pkSerialiser serialiser(stream);
  ASSERT_TRUE(serialiser.Good());
  ASSERT_TRUE(data.Serialise(serialiser));
}

std::string WriteText(reCarStaticData& data) {
  tsWritingSerialiser writer(false);
  data.Serialise(writer);
  return writer.Bytes();
}

// Loads text as "physics\NAME.txt" from a temporary data root and converts it, as the database does.
bool LoadConverted(const std::string& text, reCarStaticData& data, const std::string& name = "car") {
  tsTempDataRoot root;
  root.Write("physics/" + name + ".txt", text);
  return data.Load(name.c_str(), name.c_str(), "physics\\", false, true);
}

class CarStaticData : public ::testing::Test {
 protected:
  std::string valcor = ts::SamplePhysicsFile("valcor.txt");
};

TEST_F(CarStaticData, EachSampleFileReadWrittenAndReadAgainGivesEqualRecords) {
  for (const char* name : {"valcor.txt", "brisko.txt", "medrix.txt"}) {
    SCOPED_TRACE(name);
    reCarStaticData first;
    ReadText(ts::SamplePhysicsFile(name), first);
    const std::string written = WriteText(first);
    reCarStaticData second;
    ReadText(written, second);
    EXPECT_EQ(WriteText(second), written);
    EXPECT_EQ(second.mass, first.mass);
    EXPECT_EQ(second.tyres[reCarStaticData::Tyre_Wet].wornDistanceWet,
              first.tyres[reCarStaticData::Tyre_Wet].wornDistanceWet);
  }
}

TEST_F(CarStaticData, SampleFilesLoadWithTheirOwnGearsAndTyres) {
  struct Case {
    const char* name;
    int gears;
    float mass;
  };
  const Case cases[] = {{"valcor", 6, 1150.0f}, {"brisko", 5, 1350.0f}, {"medrix", 4, 1700.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reCarStaticData data;
    ASSERT_TRUE(LoadConverted(ts::SamplePhysicsFile(std::string(c.name) + ".txt"), data, c.name));
    EXPECT_EQ(data.physicsVersion, 63);
    EXPECT_EQ(data.engine.nGears, c.gears);
    EXPECT_EQ(data.mass, c.mass);
    EXPECT_EQ(data.engine.torqueCurve.size(), 32u);
    // The last lines of the file land in the last fields: nothing shifted on the way.
    EXPECT_FLOAT_EQ(data.tyres[reCarStaticData::Tyre_Wet].gripDry, 0.75f);
    EXPECT_FLOAT_EQ(data.tyres[reCarStaticData::Tyre_Intermediate].gripDry, 0.85f);
    EXPECT_FLOAT_EQ(data.tyres[reCarStaticData::Tyre_Wet].wornDistanceWet, 1.0f);
    EXPECT_FLOAT_EQ(data.grassGripMultiplier, 0.8f);
  }
}

TEST_F(CarStaticData, ConversionToInternalUnits) {
  std::string text = valcor;
  text = ts::ReplaceLine(text, "frontSuspensionRollBarStiffness", "frontSuspensionRollBarStiffness 1");
  text = ts::ReplaceLine(text, "rearSuspensionRollBarStiffness", "rearSuspensionRollBarStiffness 1");
  text = ts::ReplaceLine(text, "steerAnalogTimeToNewPosition", "steerAnalogTimeToNewPosition 0");
  text = ts::ReplaceLine(text, "ultimateMaxSpeed", "ultimateMaxSpeed 180");
  text = ts::ReplaceLine(text, "brakeTravelRate", "brakeTravelRate 0.25");
  text = ts::ReplaceLine(text, "fuelEfficiency", "fuelEfficiency 3");
  reCarStaticData data;
  ASSERT_TRUE(LoadConverted(text, data));
  EXPECT_FLOAT_EQ(data.frontSuspension.rollBarStiffness, 29400.002f);
  EXPECT_EQ(data.rearSuspension.rollBarStiffness, 1.0f);
  EXPECT_FLOAT_EQ(data.steerAnalogTimeToNewPosition, 10000.0f);
  EXPECT_FLOAT_EQ(data.ultimateMaxSpeed, 50.0f);
  EXPECT_FLOAT_EQ(data.brakeTravelRate, 4.0f);
  EXPECT_FLOAT_EQ(data.fuelEfficiency, 3000.0f);
  EXPECT_FLOAT_EQ(data.frontWheels.camber, -1.5f * 0.0174532924f);
}

TEST_F(CarStaticData, SixGearsReadSevenRatiosAndAlwaysSevenShiftSpeeds) {
  reCarStaticData data;
  ASSERT_TRUE(LoadConverted(valcor, data));
  ASSERT_EQ(data.engine.nGears, 6);
  for (int i = 0; i <= 6; ++i) EXPECT_NE(data.engine.gearRatios[i], 0.0f) << i;
  EXPECT_EQ(data.engine.gearRatios[7], 0.0f);
  EXPECT_EQ(data.engine.gearInertias[7], 0.0f);
  // Up-shifts 1..7 and down-shifts 2..8 are read; only entries 0..6 are divided by max rpm.
  const float maxRpm = data.engine.maxRPM;
  EXPECT_EQ(data.engine.gearChangeUpVel[0], 0.0f);
  EXPECT_FLOAT_EQ(data.engine.gearChangeUpVel[6], (6500.0f + 2400.0f) / maxRpm);
  EXPECT_FLOAT_EQ(data.engine.gearChangeUpVel[7], 6500.0f + 2400.0f);
  EXPECT_FLOAT_EQ(data.engine.gearChangeDownVel[6], (3000.0f + 1200.0f) / maxRpm);
  EXPECT_FLOAT_EQ(data.engine.gearChangeDownVel[8], 3000.0f + 1200.0f);
}

TEST_F(CarStaticData, CountsShapeTheFile) {
  // No steering entries, three analog entries: the reader goes on with the lines after them.
  std::string text = valcor;
  text = ts::ReplaceLine(text, "nMaxSteerAngles", "nMaxSteerAngles 0");
  for (int i = 0; i < 5; ++i) text = ts::ReplaceLine(text, "aMaxSteerAngles" + std::to_string(i), "");
  text = ts::ReplaceLine(text, "nSteerAnalogTablePoints", "nSteerAnalogTablePoints 3");
  for (int i = 3; i < 7; ++i) text = ts::ReplaceLine(text, "aSteerAnalogStickMapping" + std::to_string(i), "");
  reCarStaticData data;
  ASSERT_TRUE(LoadConverted(text, data));
  EXPECT_TRUE(data.maxSteerAngles.empty());
  EXPECT_EQ(data.GetMaxSteerAngle(0.5f, true), 0.0f);
  EXPECT_EQ(data.GetMaxSteerAngle(0.5f, false), 0.0f);
  ASSERT_EQ(data.steerAnalogStickMapping.size(), 3u);
  EXPECT_FLOAT_EQ(data.steerAnalogStickMapping[2], 0.15f);
  EXPECT_FLOAT_EQ(data.wornTyreDistance, 56000.0f);
}

TEST_F(CarStaticData, VersionOtherThanThePhysicsVersionStopsAfterTheFirstLine) {
  EXPECT_EQ(reVersionManager::CurrentVersionNumber(), 63);
  for (const char* version : {"62", "64"}) {
    // A broken second line would name itself if the reader went on.
    std::string text = ts::ReplaceLine(valcor, "physicsVersion", std::string("physicsVersion ") + version);
    text = ts::ReplaceLine(text, "carName", "carNome \"x\"");
    EXPECT_EXIT(
        {
          reCarStaticData data;
          LoadConverted(text, data);
        },
        ::testing::ExitedWithCode(1), std::string("line 1: \"physicsVersion\" ") + version);
  }
}

TEST_F(CarStaticData, BadLinesStopNamingFileLineAndKey) {
  struct Case {
    const char* key;
    const char* line;  // empty: the line is removed
    const char* message;
  };
  const Case cases[] = {
      {"mass", "masss 1150", "car.txt at offset [0-9]+: line 5: key \"mass\" expected, \"masss\" found"},
      {"maxReverseSpeed", "", "line 4: key \"maxReverseSpeed\" expected, \"mass\" found"},
      {"mass", "mass 0", "line 5: \"mass\" is not above 0"},
      {"mass", "mass -3", "\"mass\" is not above 0"},
      {"engine.nGears", "engine.nGears 0", "\"engine.nGears\" 0 outside 1..8"},
      {"engine.nGears", "engine.nGears 9", "\"engine.nGears\" 9 outside 1..8"},
      {"nMaxSteerAngles", "nMaxSteerAngles -1", "\"nMaxSteerAngles\" -1 outside 0..20"},
      {"nMaxSteerAngles", "nMaxSteerAngles 21", "\"nMaxSteerAngles\" 21 outside 0..20"},
      {"nSteerAnalogTablePoints", "nSteerAnalogTablePoints 12", "\"nSteerAnalogTablePoints\" 12 outside 0..11"},
      {"normalisedDistanceWhenWarm", "normalisedDistanceWhenWarm 1", "\"normalisedDistanceWhenWarm\" is not below 1"},
      {"gripDry", "gripDri 1.0", "key \"gripDry\" expected, \"gripDri\" found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = ts::ReplaceLine(valcor, c.key, c.line);
    EXPECT_EXIT(
        {
          reCarStaticData data;
          LoadConverted(text, data);
        },
        ::testing::ExitedWithCode(1), c.message);
  }
}

TEST_F(CarStaticData, FileLargerThanItsBufferStops) {
  std::string text = valcor;
  text.append(reCarStaticData::kFileBufferSize - text.size() + 1, '\n');
  EXPECT_EXIT(
      {
        reCarStaticData data;
        LoadConverted(text, data);
      },
      ::testing::ExitedWithCode(1), "car.txt at offset 10240: file of 10241 bytes");
  // Exactly the buffer's size still loads.
  text.pop_back();
  reCarStaticData data;
  EXPECT_TRUE(LoadConverted(text, data));
}

TEST_F(CarStaticData, MissingFileLoadsNothing) {
  tsTempDataRoot root;
  reCarStaticData data;
  EXPECT_FALSE(data.LoadFromDisk("physics\\absent.txt"));
  EXPECT_FALSE(data.Loaded());
}

// The lookups over tables: steering, brakes, wings, grip.
TEST_F(CarStaticData, Tables) {
  reCarStaticData data;
  ASSERT_TRUE(LoadConverted(valcor, data));
  data.DoPrecalculations();

  // Wing tables: rising from 0.01 to the plateau 1.4 at entry 7 (front) and 10 (rear).
  EXPECT_FLOAT_EQ(data.frontWingTable[0], 0.01f);
  EXPECT_FLOAT_EQ(data.rearWingTable[0], 0.01f);
  for (int i = 1; i < 7; ++i) EXPECT_GT(data.frontWingTable[i], data.frontWingTable[i - 1]) << i;
  EXPECT_LT(data.frontWingTable[6], 2.0f * std::sin(15.0f * 0.0174532924f));
  for (int i = 7; i < 45; ++i) EXPECT_FLOAT_EQ(data.frontWingTable[i], 1.4f) << i;
  for (int i = 1; i < 10; ++i) EXPECT_GT(data.rearWingTable[i], data.rearWingTable[i - 1]) << i;
  EXPECT_LT(data.rearWingTable[9], 1.4f);
  for (int i = 10; i < 45; ++i) EXPECT_FLOAT_EQ(data.rearWingTable[i], 1.4f) << i;

  // Eight brake factors.
  const float factors[8] = {0.0f, 0.1f, 0.2f, 0.4f, 0.6f, 0.7f, 0.8f, 1.0f};
  for (int i = 0; i < 8; ++i) data.brakeFactors[i] = factors[i];
  EXPECT_FLOAT_EQ(data.GetPotentialBrakeForceNormalised(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(data.GetPotentialBrakeForceNormalised(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(data.GetPotentialBrakeForceNormalised(3.0f), 1.0f);
  EXPECT_FLOAT_EQ(data.GetPotentialBrakeForceNormalised(-0.2f), 0.0f);
  EXPECT_FLOAT_EQ(data.GetPotentialBrakeForceNormalised(std::nanf("")), 0.0f);
  // Just below 0 truncates to 0 and extrapolates below the first entry.
  EXPECT_FLOAT_EQ(data.GetPotentialBrakeForceNormalised(-1.0f / 14.0f), -0.05f);
  EXPECT_EQ(GetTableValue(0, nullptr, 0.5f), 0.0f);
  EXPECT_EQ(GetTableValue(std::vector<float>{}, 0.5f), 0.0f);
  EXPECT_EQ(GetTableValue(std::vector<float>{3.0f}, 0.5f), 3.0f);

  // Torque: the curve times the max torque up to full speed, nothing beyond.
  EXPECT_FLOAT_EQ(data.engine.GetPotentialTorque(0.0f), data.engine.torqueCurve[0] * data.engine.maxTorque);
  EXPECT_EQ(data.engine.GetPotentialTorque(1.01f), 0.0f);

  // Steering: the table scaled, or the first entry falling with speed.
  data.maxSteerAngleScaleFactor = 2.0f;
  EXPECT_FLOAT_EQ(data.GetMaxSteerAngle(0.0f, true), 2.0f * data.maxSteerAngles[0]);
  data.ultimateMaxSpeed = 50.0f;
  EXPECT_FLOAT_EQ(data.GetMaxSteerAngle(0.2f, false), data.maxSteerAngles[0] / 1.2f);

  // Cold grip: 0.6 rising to 1 at w = 0.2.
  data.gripLevelWhenCold = 0.6f;
  data.normalisedDistanceWhenWarm = 0.2f;
  const float d[] = {0.0f, 0.1f, 0.2f, 0.5f};
  const float cold[] = {0.6f, 0.8f, 1.0f, 1.0f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(data.ComputeColdGrip(d[i]), cold[i]) << d[i];
  data.normalisedDistanceWhenWarm = 0.0f;
  EXPECT_EQ(data.ComputeColdGrip(0.0f), 1.0f);
  // Worn grip: c + d (b + a d) with w = 0.2, a = -1.5625, b = 0.625 and c = 1 - w * w (not the c that would
  // make the curve pass through 1 at w): 0.96 new, 1.0225 at w, 0.0225 worn through.
  data.normalisedDistanceWhenWarm = 0.2f;
  data.DoPrecalculations();
  EXPECT_FLOAT_EQ(data.wearA, -1.5625f);
  EXPECT_FLOAT_EQ(data.wearB, 0.625f);
  EXPECT_FLOAT_EQ(data.ComputeWornGrip(0.0f), 0.96f);
  EXPECT_NEAR(data.ComputeWornGrip(0.2f), 1.0225f, 1e-5f);
  EXPECT_NEAR(data.ComputeWornGrip(1.0f), 0.0225f, 1e-5f);
}

TEST_F(CarStaticData, PrecalculationsDeriveWheelsLoadsAndDamping) {
  reCarStaticData data;
  ASSERT_TRUE(LoadConverted(valcor, data));
  data.frontWheels.radius = 0.0f;
  data.rearSuspension.dampingCompression = 0.0f;
  data.DoPrecalculations();
  // A front radius of 0: the contact point at the offset's height plus the camber term, the radius 0.1.
  EXPECT_FLOAT_EQ(data.frontWheels.radius, 0.1f);
  EXPECT_NEAR(data.frontWheels.contactPoint.z, -0.0768f + 0.5f * 0.22f * std::sin(1.5f * 0.0174532924f), 1e-5f);
  // The right wheels mirror the left; the toe angles oppose.
  EXPECT_EQ(data.wheels[1].position.y, -data.wheels[0].position.y);
  EXPECT_EQ(data.wheels[3].contactPoint.y, -data.wheels[2].contactPoint.y);
  EXPECT_EQ(data.wheels[0].toeAngle, -data.wheels[1].toeAngle);
  EXPECT_EQ(data.wheels[0].sinCamber, -data.wheels[1].sinCamber);
  // The load shares sum to 1; the static loads carry the weight.
  EXPECT_NEAR(data.frontWheels.loadShare + data.rearWheels.loadShare, 1.0f, 1e-5f);
  EXPECT_NEAR(2.0f * (data.frontWheels.staticWheelLoad + data.rearWheels.staticWheelLoad), 29.4f * data.mass, 0.05f);
  // Front damping from its ratio; rear rebound from its own ratio when the compression ratio is 0.
  const float frontMass = 1.0f / data.frontWheels.inverseEffectiveMass;
  EXPECT_NEAR(data.frontWheels.compressionDamping,
              0.35f * std::sqrt(4.0f * frontMass * data.frontWheels.springStiffness), 0.01f);
  EXPECT_NEAR(data.frontWheels.reboundDamping, data.frontWheels.compressionDamping * 0.5f / 0.35f, 0.01f);
  const float rearMass = 1.0f / data.rearWheels.inverseEffectiveMass;
  EXPECT_EQ(data.rearWheels.compressionDamping, 0.0f);
  EXPECT_NEAR(data.rearWheels.reboundDamping, 0.5f * std::sqrt(4.0f * rearMass * data.rearWheels.springStiffness),
              0.01f);
  EXPECT_TRUE(std::isfinite(data.rearWheels.reboundDamping));
}

}  // namespace
