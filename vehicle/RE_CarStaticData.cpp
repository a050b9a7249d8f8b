/*
 * Loads a car's handling data, derives further values from it and answers the lookups made in it.
 * From disk, Load reads the text through Serialise, and ConvertToInternalPhysicsFormat changes
 * times to rates, degrees to radians and km/h to m/s. From the database, Load fetches an entry,
 * may apply a directory's differences and ends with DoPrecalculations, which builds wheels,
 * masses, load shares and wing tables. Those derived fields rely on converted units, so
 * precalculation must come after conversion. The grip, steering and brake lookups read the results
 * without changing them.
 */
#include "vehicle/RE_CarStaticData.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_FatalError.h"
#include "vehicle/RE_CarStaticPhysicsDatabase.h"
#include "vehicle/RE_GlobalSettings.h"
#include "vehicle/RE_VehicleFile.h"
#include "vehicle/RE_VersionManager.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr float kOneTwelfth = 0.0833333358f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kKmhToMs = 3.6f;
// The smallest analog steering time: a 0 in the file would make an infinite rate.
constexpr float kSmallestAnalogTime = 0.0001f;

// The tyre compound blocks in file order, with the record each fills.
struct CompoundBlock {
  const char* name;
  int compound;
};
constexpr CompoundBlock kCompoundBlocks[] = {
    {"SoftSlick", reCarStaticData::Tyre_SoftSlick},
    {"HardSlick", reCarStaticData::Tyre_HardSlick},
    {"Intermediate", reCarStaticData::Tyre_Intermediate},
    {"Wet", reCarStaticData::Tyre_Wet},
};

// Builds a numbered key: "aBrakeFactors%i" with 3 gives "aBrakeFactors3". The format must take
// exactly one int, and a key beyond 95 characters is cut.
std::string IndexedKey(const char* format, int i) {
  char key[96];
  std::snprintf(key, sizeof key, format, i);
  return key;
}

// Turns a time into a rate, 0.25 into 4. A time of 0 gives infinity, which the analog steering
// times are guarded against before the call.
float Reciprocal(float time) {
  return 1.0f / time;
}

// Effective masses of a body of mass m and inertias i at offset d from its centre of mass, along x, y, z.
mlVector3D EffectiveMasses(float m, const mlVector3D& i, const mlVector3D& d) {
  // A push off the centre also turns the body, so each lever arm lowers the mass felt. With m
  // 1000, i.y 2000 and d.x 2, z is 1 / (0.001 + 0.002) = 333; with d zero it is m.
  return mlVector3D(1.0f / (1.0f / m + d.z * d.z / i.y + d.y * d.y / i.z),
                    1.0f / (1.0f / m + d.x * d.x / i.z + d.z * d.z / i.x),
                    1.0f / (1.0f / m + d.x * d.x / i.y + d.y * d.y / i.x));
}

// Fills a table with 2 degrees per entry: a smooth rise from 0.01 towards the peak up to the stall
// angle, then a constant plateau. stallAngle must be in radians; 15 degrees, 0.262, gives 45 *
// 0.262 / 1.571 = 7.5, so the plateau begins at entry 7.
void BuildWingTable(float peakFactor, float stallAngle, float* table) {
  const float peak = peakFactor * mlSinFast(mlAngleNormalise(stallAngle));
  // The plateau is at least 1.4: with peakFactor 2 and 15 degrees the peak is 0.52, and 1.4 is
  // used.
  const float plateau = peak > 1.4f ? peak : 1.4f;
  const float entries = 45.0f * stallAngle / kHalfPi;
  // The range is tested before the cast, since converting an out-of-range float to int is
  // undefined. NaN and negative angles end at 0, which fills the whole table with the plateau.
  int k = entries >= 0.0f && entries < 45.0f ? static_cast<int>(entries) : (entries >= 45.0f ? 45 : 0);
  for (int i = k; i < reCarStaticData::kWingTableEntries; ++i) table[i] = plateau;
  float t = 0.0f;
  for (int i = 0; i < k; ++i) {
    // The cubic starts flat and flattens again near t 1; at t 0.5 the entry is halfway between
    // 0.01 and peak. t stops one step short of 1, so the peak itself is not written.
    table[i] = 0.01f + (peak - 0.01f) * (3.0f * t * t - 2.0f * t * t * t);
    t += 1.0f / static_cast<float>(k);
  }
}

}  // namespace

// Reads the table at x, where 0 is the first entry and 1 the last, blending the two neighbours
// linearly. With five entries and x 0.6, index is 2 and f is 4 * (0.6 - 0.5) = 0.4, giving 0.6 of
// entry 2 and 0.4 of entry 3. No table or no entries gives 0.
float GetTableValue(int n, const float* table, float x) {
  if (n <= 0 || table == nullptr) return 0.0f;
  const int m = n - 1;
  const float index = std::trunc(x * static_cast<float>(m));
  // NaN counts as below the first entry.
  if (!(index >= 0.0f)) return table[0];
  // Catches x of 1 or more before table[i + 1] could run past the end. A single entry has m 0 and
  // leaves here too, before the division by m.
  if (index >= static_cast<float>(m)) return table[m];
  const int i = static_cast<int>(index);
  const float f = static_cast<float>(m) * (x - static_cast<float>(i) / static_cast<float>(m));
  return (1.0f - f) * table[i] + f * table[i + 1];
}

float GetTableValue(const std::vector<float>& table, float x) {
  return GetTableValue(static_cast<int>(table.size()), table.data(), x);
}

reCarStaticData::reCarStaticData() {
  physicsName.reserve(20);
  carName.reserve(20);
  maxSteerAngles.reserve(kMaxSteerAngleEntries);
  steerAnalogStickMapping.reserve(kMaxAnalogStickEntries);
  Initialise();
}

void reCarStaticData::Initialise() {
  physicsVersion = 0;
  physicsName.clear();
  carName.clear();
  ultimateMaxSpeed = 1.0f;
  maxReverseSpeed = 1.0f;
  mass = 1.0f;
  inertiaDimensions.Set(1.0f, 1.0f, 1.0f);
  inertiaPerUnitMass.Set(1.0f, 1.0f, 1.0f);
  centreMassOffset.SetZero();
  centreOfMass.SetZero();
  brakeTravelRate = 0.0f;
  brakeGForce = 1.0f;
  brakeBalance = 0.5f;
  for (float& factor : brakeFactors) factor = 0.0f;
  maxSteerAngleScaleFactor = 1.0f;
  maxSteerAngles.clear();
  frontWheels = carWheelPair();
  rearWheels = carWheelPair();
  for (carWheel& wheel : wheels) wheel = carWheel();
  accelTravelRate = 0.0f;
  engine.Initialise();
  tyreRollResistance = 0.0f;
  bodyInlineDragCoef = 0.0f;
  bodySideDragCoef = 0.0f;
  bodyInlineLiftCoef = 0.0f;
  frontWingAttackAngle = 0.0f;
  frontWingLiftDragRatio = 0.0f;
  frontWingLiftDragScale = 0.0f;
  // Serialise reads no peak factor or stall angle, so a first load from disk starts from these
  // defaults. The angles are in degrees until ConvertToInternalPhysicsFormat.
  frontWingPeakFactor = 2.0f;
  frontWingStallAngle = 15.0f;
  rearWingAttackAngle = 0.0f;
  rearWingLiftDragRatio = 0.0f;
  rearWingLiftDragScale = 0.0f;
  rearWingPeakFactor = 3.0f;
  rearWingStallAngle = 20.0f;
  for (int i = 0; i < kWingTableEntries; ++i) {
    frontWingTable[i] = 0.0f;
    rearWingTable[i] = 0.0f;
  }
  frontSuspension = Suspension();
  rearSuspension = Suspension();
  dragMultiplier = 1.0f;
  wetDragMultiplier = 1.0f;
  slipStreamWakeLength = 0.0f;
  slipStreamWakeDivergenceAngle = 0.0f;
  cosWakeDivergenceAngle = 1.0f;
  slipStreamWakeDragMultiplier = 1.0f;
  collisionBoxMin.Set(-0.5f, -0.5f, -0.5f);
  collisionBoxMax.Set(0.5f, 0.5f, 0.5f);
  collisionBoxMinScale.Set(1.0f, 1.0f, 1.0f);
  collisionBoxMaxScale.Set(1.0f, 1.0f, 1.0f);
  groundCoefRest = 0.0f;
  groundCoefFric = 0.0f;
  fuelTankCapacity = 0.0f;
  fuelEfficiency = 0.0f;
  steerRate = 1.0f;
  steerRateAtMaxSpeed = 0.15f * steerRate;
  steerReturnRate = 1.0f;
  steerReturnRateAtMaxSpeed = 1.0f;
  steerReturnRateTimeModifier = 0.0f;
  steerReturnRatePlayer = 1.0f;
  steerReturnRatePlayerAtMaxSpeed = 1.0f;
  steerAnalogTimeToNewPosition = 0.5f;
  steerAnalogTimeToNewPositionAtMaxSpeed = 0.5f;
  ABSminSpeedActive = 0.0f;
  ABSengageWheelSpeedRatio = 0.0f;
  ABSbrakeForceReductionFactor = 0.0f;
  TC1engineOutputScale = 0.0f;
  TC1allowableSlip = 0.0f;
  TC2engineOutputScale = 0.0f;
  TC2allowableSlip = 0.0f;
  LCmaxSpeed = 0.0f;
  LCeffectiveness = 1.0f;
  steerAnalogStickMapping.clear();
  wornTyreDistance = 0.0f;
  tyreSlipWearIncrease = 1.0f;
  grassGripMultiplier = 1.0f;
  for (TyreCompoundData& tyre : tyres) tyre = TyreCompoundData();
  gripLevelWhenCold = 1.0f;
  normalisedDistanceWhenWarm = 0.0f;
  wearA = 0.0f;
  wearB = 0.0f;
  wearC = 0.0f;
  cosSteepestGrippingSlope = mlCosFast(0.7853982f);
}

// Either reads a text file or fetches an entry from the database. The file route converts units
// and stops there, leaving the derived fields unbuilt; the database route converts nothing, so it
// relies on entries in internal units, and it finishes with DoPrecalculations. keepBase selects
// the plain car from the physics directory; otherwise the given directory supplies the file or
// names the differences.
bool reCarStaticData::Load(const qorString& name, const qorString&, const qorString& directory, bool fromDatabase,
                           bool keepBase) {
  const qorString& physicsDirectory = reGlobalSettings::GetInstance()->GetPhysicsDirectory();
  if (!fromDatabase) {
    qorString fileName;
    if (keepBase) {
      fileName = physicsDirectory + name + ".txt";
    } else {
      fileName = directory;
      if (fileName.empty() || (fileName.back() != '/' && fileName.back() != '\\')) fileName += "/";
      fileName += name + ".txt";
    }
    const bool result = LoadFromDisk(fileName);
    // Runs even after a failed read, so callers must go by the result, not the fields.
    ConvertToInternalPhysicsFormat();
    return result;
  }

  reCarStaticPhysicsDatabase* database = reCarStaticPhysicsDatabase::GetInstance();
  const qorString key = physicsDirectory + name;
  bool result = database != nullptr && database->GetCarStaticData(key.c_str(), this);
  if (result && !keepBase) {
    // The differences are found by the directory's last folder: "data/cars/red//" loses its
    // closing slashes and gives "red".
    qorString last = directory;
    while (!last.empty() && last.back() == '/') last.pop_back();
    const std::size_t slash = last.find_last_of('/');
    if (slash != qorString::npos) last = last.substr(slash + 1);
    result = database->ApplyDifferences(last, this);
  }
  if (!result) qorFatalErrorMinimal();
  // The adjustment must be taken off the offsets before DoPrecalculations, because contact points,
  // centre of mass and effective masses all come from them.
  frontWheels.offset.z -= frontSuspension.adjust;
  rearWheels.offset.z -= rearSuspension.adjust;
  DoPrecalculations();
  return true;
}

// False when the file cannot be read or the serialiser does not start well. Serialise itself has
// no false result: it reports bad content through Fail.
bool reCarStaticData::LoadFromDisk(const qorString& fileName) {
  std::vector<char> bytes;
  if (!reVehicleFile::ReadWhole(fileName, kFileBufferSize, bytes)) return false;
  reVehicleFile file(fileName, bytes.data(), static_cast<int>(bytes.size()));
  pkTextMemoryInputStream stream(bytes.data(), static_cast<int>(bytes.size()), true);
  pkSerialiser serialiser(stream);
  if (!serialiser.Good()) return false;
  return Serialise(serialiser);
}

void reCarStaticData::SerialiseAxle(pkSerialiser& s, const char* prefix, carWheelPair& axle) {
  const std::string p = prefix;
  reVehicleFile::Value(s, (p + "offset").c_str(), axle.offset);
  reVehicleFile::Value(s, (p + "frictionCoef").c_str(), axle.frictionCoef);
  reVehicleFile::Value(s, (p + "frictionCoefLateral").c_str(), axle.frictionCoefLateral);
  reVehicleFile::Value(s, (p + "radius").c_str(), axle.radius);
  reVehicleFile::Value(s, (p + "width").c_str(), axle.width);
  reVehicleFile::Value(s, (p + "toeIn").c_str(), axle.toeIn);
  reVehicleFile::Value(s, (p + "camber").c_str(), axle.camber);
  reVehicleFile::Value(s, (p + "rotationalInertia").c_str(), axle.rotationalInertia);
  reVehicleFile::Value(s, (p + "longitudinalStiffness").c_str(), axle.longitudinalStiffness);
  reVehicleFile::Value(s, (p + "lateralStiffness").c_str(), axle.lateralStiffness);
}

// One suspension's keys have two owners: "frontSuspensionStiffness" goes to the suspension, while
// "frontWheels.spring.upperLimit" and its kin go to the axle.
void reCarStaticData::SerialiseSuspension(pkSerialiser& s, const char* side, const char* axleName,
                                          Suspension& suspension, carWheelPair& axle) {
  const std::string p = std::string(side) + "Suspension";
  const std::string a = axleName;
  reVehicleFile::Value(s, (p + "Stiffness").c_str(), suspension.stiffness);
  reVehicleFile::Value(s, (p + "DampingCompression").c_str(), suspension.dampingCompression);
  reVehicleFile::Value(s, (p + "DampingRebound").c_str(), suspension.dampingRebound);
  reVehicleFile::Value(s, (p + "Adjust").c_str(), suspension.adjust);
  reVehicleFile::Value(s, (a + "spring.upperLimit").c_str(), axle.springUpperLimit);
  reVehicleFile::Value(s, (a + "spring.lowerLimit").c_str(), axle.springLowerLimit);
  reVehicleFile::Value(s, (a + "rollCentreHeight").c_str(), axle.rollCentreHeight);
  reVehicleFile::Value(s, (p + "RollBarStiffness").c_str(), suspension.rollBarStiffness);
}

namespace {

// A table's count, then its entries; a count outside 0..capacity stops the load.
void SerialiseTable(pkSerialiser& s, const char* countKey, const char* entryFormat, int capacity,
                    std::vector<float>& table) {
  int count = static_cast<int>(table.size());
  reVehicleFile::Value(s, countKey, count);
  // Checked before the resize, where a negative count cast to size_t would ask for a huge table.
  if (count < 0 || count > capacity) {
    const std::string what =
        "\"" + std::string(countKey) + "\" " + std::to_string(count) + " outside 0.." + std::to_string(capacity);
    reVehicleFile::Fail(s, what.c_str());
  }
  table.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) reVehicleFile::Value(s, IndexedKey(entryFormat, i).c_str(), table[i]);
}

}  // namespace

// Walks the keys group by group and checks some values right after reading them, before later code
// divides or indexes by them. Values arrive in the file's units; nothing is converted here.
bool reCarStaticData::Serialise(pkSerialiser& s) {
  using F = reVehicleFile;
  // 1. Identity, mass and body.
  F::Value(s, "physicsVersion", physicsVersion);
  const int version = reVersionManager::CurrentVersionNumber();
  if (physicsVersion != version) {
    const std::string what = "\"physicsVersion\" " + std::to_string(physicsVersion) + " is not the physics version " +
                             std::to_string(version);
    F::Fail(s, what.c_str());
  }
  F::Value(s, "carName", carName);
  F::Value(s, "ultimateMaxSpeed", ultimateMaxSpeed);
  F::Value(s, "maxReverseSpeed", maxReverseSpeed);
  F::Value(s, "mass", mass);
  // Written as a negated test so that NaN fails too; EffectiveMasses divides by the mass.
  if (!(mass > 0.0f)) F::Fail(s, "\"mass\" is not above 0");
  F::Value(s, "inertiaDimensions", inertiaDimensions);
  F::Value(s, "centreMassOffset", centreMassOffset);
  F::Value(s, "collisionBoxMin", collisionBoxMin);
  F::Value(s, "collisionBoxMax", collisionBoxMax);
  // 2. Aerodynamics.
  F::Value(s, "accelTravelRate", accelTravelRate);
  F::Value(s, "bodyInlineDragCoef", bodyInlineDragCoef);
  F::Value(s, "bodySideDragCoef", bodySideDragCoef);
  F::Value(s, "bodyInlineLiftCoef", bodyInlineLiftCoef);
  F::Value(s, "frontWingAttackAngle", frontWingAttackAngle);
  F::Value(s, "frontWingLiftDragRatio", frontWingLiftDragRatio);
  F::Value(s, "frontWingLiftDragScale", frontWingLiftDragScale);
  F::Value(s, "rearWingAttackAngle", rearWingAttackAngle);
  F::Value(s, "rearWingLiftDragRatio", rearWingLiftDragRatio);
  F::Value(s, "rearWingLiftDragScale", rearWingLiftDragScale);
  F::Value(s, "tyreRollResistance", tyreRollResistance);
  F::Value(s, "dragMultiplier", dragMultiplier);
  F::Value(s, "wetDragMultiplier", wetDragMultiplier);
  F::Value(s, "slipStreamWakeLength", slipStreamWakeLength);
  F::Value(s, "slipStreamWakeDivergenceAngle", slipStreamWakeDivergenceAngle);
  F::Value(s, "slipStreamWakeDragMultiplier", slipStreamWakeDragMultiplier);
  // 3. Driver aids, collision box scales, ground, fuel.
  F::Value(s, "ABSminSpeedActive", ABSminSpeedActive);
  F::Value(s, "ABSengageWheelSpeedRatio", ABSengageWheelSpeedRatio);
  F::Value(s, "ABSbrakeForceReductionFactor", ABSbrakeForceReductionFactor);
  F::Value(s, "TC1engineOutputScale", TC1engineOutputScale);
  F::Value(s, "TC1allowableSlip", TC1allowableSlip);
  F::Value(s, "TC2engineOutputScale", TC2engineOutputScale);
  F::Value(s, "TC2allowableSlip", TC2allowableSlip);
  F::Value(s, "LCmaxSpeed", LCmaxSpeed);
  F::Value(s, "LCeffectiveness", LCeffectiveness);
  F::Value(s, "collisionBoxMinScale", collisionBoxMinScale);
  F::Value(s, "collisionBoxMaxScale", collisionBoxMaxScale);
  F::Value(s, "groundCoefRest", groundCoefRest);
  F::Value(s, "groundCoefFric", groundCoefFric);
  F::Value(s, "fuelTankCapacity", fuelTankCapacity);
  F::Value(s, "fuelEfficiency", fuelEfficiency);
  // 4. Steering rates.
  F::Value(s, "steerRate", steerRate);
  F::Value(s, "steerRateAtMaxSpeed", steerRateAtMaxSpeed);
  F::Value(s, "steerReturnRatePlayer", steerReturnRatePlayer);
  F::Value(s, "steerReturnRatePlayerAtMaxSpeed", steerReturnRatePlayerAtMaxSpeed);
  F::Value(s, "steerReturnRate", steerReturnRate);
  F::Value(s, "steerReturnRateAtMaxSpeed", steerReturnRateAtMaxSpeed);
  F::Value(s, "steerReturnRateTimeModifier", steerReturnRateTimeModifier);
  F::Value(s, "steerAnalogTimeToNewPosition", steerAnalogTimeToNewPosition);
  F::Value(s, "steerAnalogTimeToNewPositionAtMaxSpeed", steerAnalogTimeToNewPositionAtMaxSpeed);
  F::Value(s, "maxSteerAngleScaleFactor", maxSteerAngleScaleFactor);
  // 5. Steering table.
  SerialiseTable(s, "nMaxSteerAngles", "aMaxSteerAngles%i", kMaxSteerAngleEntries, maxSteerAngles);
  // 6. Axles.
  SerialiseAxle(s, "frontWheels.", frontWheels);
  SerialiseAxle(s, "rearWheels.", rearWheels);
  // 7. Suspension.
  SerialiseSuspension(s, "front", "frontWheels.", frontSuspension, frontWheels);
  SerialiseSuspension(s, "rear", "rearWheels.", rearSuspension, rearWheels);
  // 8. Brakes.
  F::Value(s, "brakeTravelRate", brakeTravelRate);
  F::Value(s, "brakeGForce", brakeGForce);
  F::Value(s, "brakeBalance", brakeBalance);
  for (int i = 0; i < kBrakeFactors; ++i) F::Value(s, IndexedKey("aBrakeFactors%i", i).c_str(), brakeFactors[i]);
  // 9. Engine and gearbox.
  F::Value(s, "engine.nGears", engine.nGears);
  // Must precede the gear loops below: they run to nGears inclusive, so kMaxGears gears use
  // kMaxGears + 1 entries.
  if (engine.nGears < 1 || engine.nGears > carEngine::kMaxGears) {
    const std::string what =
        "\"engine.nGears\" " + std::to_string(engine.nGears) + " outside 1.." + std::to_string(carEngine::kMaxGears);
    F::Fail(s, what.c_str());
  }
  F::Value(s, "engine.maxRPM", engine.maxRPM);
  F::Value(s, "engine.maxRPMVisual", engine.maxRPMVisual);
  F::Value(s, "engine.compressionTorque", engine.compressionTorque);
  F::Value(s, "engine.torqueCurve.maxTorque", engine.maxTorque);
  engine.torqueCurve.resize(carEngine::kTorqueCurvePoints);
  for (int i = 0; i < carEngine::kTorqueCurvePoints; ++i) {
    F::Value(s, IndexedKey("engine.torqueCurve.aValues%i", i).c_str(), engine.torqueCurve[i]);
  }
  for (int i = 0; i <= engine.nGears; ++i)
    F::Value(s, IndexedKey("engine.aGearRatios%i", i).c_str(), engine.gearRatios[i]);
  for (int i = 0; i <= engine.nGears; ++i) {
    F::Value(s, IndexedKey("engine.aGearInertias%i", i).c_str(), engine.gearInertias[i]);
  }
  for (int i = 0; i <= engine.nGears; ++i) {
    F::Value(s, IndexedKey("engine.aGearEfficiencies%i", i).c_str(), engine.gearEfficiencies[i]);
  }
  F::Value(s, "engine.finalDriveRatio", engine.finalDriveRatio);
  F::Value(s, "engine.finalDriveInertia", engine.finalDriveInertia);
  F::Value(s, "engine.finalDriveEfficiency", engine.finalDriveEfficiency);
  F::Value(s, "engine.engineInertia", engine.engineInertia);
  F::Value(s, "engine.engineEfficiency", engine.engineEfficiency);
  F::Value(s, "engine.engineFriction", engine.engineFriction);
  for (int i = 1; i <= carEngine::kShiftSpeeds; ++i) {
    F::Value(s, IndexedKey("engine.aGearChangeUpVel%i", i).c_str(), engine.gearChangeUpVel[i]);
  }
  for (int i = 2; i <= carEngine::kShiftSpeeds + 1; ++i) {
    F::Value(s, IndexedKey("engine.aGearChangeDownVel%i", i).c_str(), engine.gearChangeDownVel[i]);
  }
  F::Value(s, "engine.idleVel", engine.idleVel);
  F::Value(s, "engine.maxClutchTorque", engine.maxClutchTorque);
  // 10. Analog stick table.
  SerialiseTable(s, "nSteerAnalogTablePoints", "aSteerAnalogStickMapping%i", kMaxAnalogStickEntries,
                 steerAnalogStickMapping);
  // 11. Tyre wear.
  F::Value(s, "wornTyreDistance", wornTyreDistance);
  F::Value(s, "gripLevelWhenCold", gripLevelWhenCold);
  F::Value(s, "normalisedDistanceWhenWarm", normalisedDistanceWhenWarm);
  // The wear coefficients divide by (1 - w).
  if (!(normalisedDistanceWhenWarm < 1.0f)) F::Fail(s, "\"normalisedDistanceWhenWarm\" is not below 1");
  F::Value(s, "tyreSlipWearIncrease", tyreSlipWearIncrease);
  F::Value(s, "grassGripMultiplier", grassGripMultiplier);
  // 12. Tyre compounds.
  s.BeginBlock("Tyres", nullptr);
  if (!s.Good()) F::Fail(s, "no \"Tyres\" block");
  for (const CompoundBlock& block : kCompoundBlocks) {
    s.BeginBlock(block.name, nullptr);
    if (!s.Good()) {
      const std::string what = "no \"" + std::string(block.name) + "\" block";
      F::Fail(s, what.c_str());
    }
    // Indexed by the compound's own number, not its place in the file, as the workshop's tyreType
    // picks from the same array.
    TyreCompoundData& tyre = tyres[block.compound];
    F::Value(s, "gripDry", tyre.gripDry);
    F::Value(s, "gripWet", tyre.gripWet);
    F::Value(s, "gripWornDry", tyre.gripWornDry);
    F::Value(s, "gripWornWet", tyre.gripWornWet);
    F::Value(s, "wornDistanceDry", tyre.wornDistanceDry);
    F::Value(s, "wornDistanceWet", tyre.wornDistanceWet);
    s.EndBlock(block.name);
  }
  s.EndBlock("Tyres");
  return true;
}

// Must run exactly once per set of raw values: a second pass would turn the rates back into times
// and shrink the angles and speeds again. Mass and friction coefficients have to be loaded, since
// the tyre stiffness is scaled by them.
void reCarStaticData::ConvertToInternalPhysicsFormat() {
  brakeTravelRate = Reciprocal(brakeTravelRate);
  accelTravelRate = Reciprocal(accelTravelRate);
  steerRate = Reciprocal(steerRate);
  steerRateAtMaxSpeed = Reciprocal(steerRateAtMaxSpeed);
  steerReturnRate = Reciprocal(steerReturnRate);
  steerReturnRateAtMaxSpeed = Reciprocal(steerReturnRateAtMaxSpeed);
  steerReturnRatePlayer = Reciprocal(steerReturnRatePlayer);
  steerReturnRatePlayerAtMaxSpeed = Reciprocal(steerReturnRatePlayerAtMaxSpeed);
  // A time of 0 becomes 0.0001, so its rate is a finite 10000.
  if (steerAnalogTimeToNewPosition == 0.0f) steerAnalogTimeToNewPosition = kSmallestAnalogTime;
  if (steerAnalogTimeToNewPositionAtMaxSpeed == 0.0f) steerAnalogTimeToNewPositionAtMaxSpeed = kSmallestAnalogTime;
  steerAnalogTimeToNewPosition = Reciprocal(steerAnalogTimeToNewPosition);
  steerAnalogTimeToNewPositionAtMaxSpeed = Reciprocal(steerAnalogTimeToNewPositionAtMaxSpeed);

  for (float& angle : maxSteerAngles) angle *= kDegreesToRadians;
  frontWingAttackAngle *= kDegreesToRadians;
  rearWingAttackAngle *= kDegreesToRadians;
  frontWingStallAngle *= kDegreesToRadians;
  rearWingStallAngle *= kDegreesToRadians;
  slipStreamWakeDivergenceAngle *= kDegreesToRadians;
  for (carWheelPair* axle : {&frontWheels, &rearWheels}) {
    axle->camber *= kDegreesToRadians;
    axle->toeIn *= kDegreesToRadians;
  }

  ultimateMaxSpeed /= kKmhToMs;
  maxReverseSpeed /= kKmhToMs;
  ABSminSpeedActive /= kKmhToMs;
  LCmaxSpeed /= kKmhToMs;

  frontSuspension.stiffness *= kStiffnessScale;
  rearSuspension.stiffness *= kStiffnessScale;
  // The rear roll bar is kept as written.
  frontSuspension.rollBarStiffness *= kStiffnessScale;

  for (carWheelPair* axle : {&frontWheels, &rearWheels}) {
    // The written stiffness is multiplied by friction and a quarter of the car's weight. With
    // friction 1.5 and a quarter weight of 4000, a 10 becomes 60000.
    axle->longitudinalStiffness *= axle->frictionCoef * kGravity * 0.25f * mass;
    // Dividing by kDegreesToRadians turns stiffness per degree into stiffness per radian, about
    // 57.3 times larger.
    axle->lateralStiffness =
        axle->lateralStiffness * axle->frictionCoefLateral * kGravity * 0.25f * mass / kDegreesToRadians;
  }

  // Limited again because the conversion also runs after a failed read, when Serialise may not
  // have checked nGears.
  const int gears =
      engine.nGears < 0 ? 0 : (engine.nGears > carEngine::kMaxGears ? carEngine::kMaxGears : engine.nGears);
  for (int i = 0; i <= gears; ++i) {
    // Shift speeds become fractions of maxRPM: 9000 of 12000 is 0.75.
    engine.gearChangeUpVel[i] /= engine.maxRPM;
    engine.gearChangeDownVel[i] /= engine.maxRPM;
  }
  engine.idleVel /= engine.maxRPM;

  fuelEfficiency *= 1000.0f;
  wornTyreDistance *= 1000.0f;
}

// Derives fields that Serialise does not read. The order matters: contact points feed the wheels,
// the wheels give the centre of mass, and from that come the effective masses and load shares.
// Needs internal units, above all radians for camber, toe and the stall angles.
void reCarStaticData::DoPrecalculations() {
  // 1-2. Contact points (from the radius as loaded), then the radius made usable.
  for (carWheelPair* axle : {&frontWheels, &rearWheels}) {
    axle->contactPoint = axle->offset;
    axle->contactPoint.z -= axle->radius;
    axle->contactPoint.z += 0.5f * axle->width * mlSinFast(mlAngleNormalise(std::fabs(axle->camber)));
    // A zero radius would make the inverse infinite; 0.1 gives 10.
    if (axle->radius == 0.0f) axle->radius = 0.1f;
    axle->inverseRadius = 1.0f / axle->radius;
  }
  // 3. The four wheels.
  for (int i = 0; i < 4; ++i) {
    // Wheels 0 and 1 are front, 2 and 3 rear, and odd numbers are right. The axle's offset is the
    // left wheel's; the right one mirrors y and takes the opposite camber and toe.
    const carWheelPair& axle = i < 2 ? frontWheels : rearWheels;
    const bool right = (i & 1) != 0;
    carWheel& wheel = wheels[i];
    wheel.position = axle.offset;
    wheel.contactPoint = axle.contactPoint;
    wheel.width = axle.width;
    const float camber = right ? -axle.camber : axle.camber;
    if (right) {
      wheel.position.y = -wheel.position.y;
      wheel.contactPoint.y = -wheel.contactPoint.y;
    }
    wheel.toeAngle = right ? axle.toeIn : -axle.toeIn;
    mlSinCosFast(mlAngleNormalise(camber), &wheel.sinCamber, &wheel.cosCamber);
    wheel.camberRotation = mlQuaternion(mlVectorX, camber);
  }
  // 4-5. Centre of mass and inertia.
  mlVector3D sum(0.0f, 0.0f, 0.0f);
  for (const carWheel& wheel : wheels) sum += wheel.contactPoint;
  // In the mean of the four contact points the mirrored y values cancel, so only centreMassOffset
  // moves the centre sideways.
  centreOfMass = sum * 0.25f + centreMassOffset;
  const mlVector3D& d = inertiaDimensions;
  // Inertia of a solid box per unit mass: sides 4, 2, 1 give (4 + 1) / 12 = 0.417 about x and (16
  // + 4) / 12 = 1.667 about z.
  inertiaPerUnitMass = mlVector3D(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y) * kOneTwelfth;
  // 6-7. Effective masses and suspension.
  const mlVector3D inertia = inertiaPerUnitMass * mass;
  const Suspension* suspensions[2] = {&frontSuspension, &rearSuspension};
  carWheelPair* axles[2] = {&frontWheels, &rearWheels};
  for (int a = 0; a < 2; ++a) {
    carWheelPair& axle = *axles[a];
    const Suspension& suspension = *suspensions[a];
    axle.axleEffectiveMasses = EffectiveMasses(mass, inertia, mlVector3D(axle.offset.x, 0.0f, 0.0f) - centreOfMass);
    // Taken at one wheel's own y, unlike the axle masses above, which use the middle of the axle;
    // the damping below needs the mass over a single spring.
    const float zMass = EffectiveMasses(mass, inertia, mlVector3D(axle.offset.x, axle.offset.y, 0.0f) - centreOfMass).z;
    axle.inverseEffectiveMass = 1.0f / zMass;
    axle.springStiffness = suspension.stiffness;
    // The root is critical damping and dampingCompression a fraction of it: 0.5 with mass 400 and
    // stiffness 40000 gives 0.5 * 8000 = 4000.
    axle.compressionDamping = suspension.dampingCompression * std::sqrt(4.0f * zMass * suspension.stiffness);
    // Without a compression ratio the rebound damping is formed from its own ratio.
    axle.reboundDamping = suspension.dampingCompression != 0.0f
                              ? axle.compressionDamping * suspension.dampingRebound / suspension.dampingCompression
                              : suspension.dampingRebound * std::sqrt(4.0f * zMass * suspension.stiffness);
    axle.rollBarStiffness = suspension.rollBarStiffness;
    axle.suspensionAdjustment = suspension.adjust;
  }
  // 8-9. Load shares and transfers.
  float a = rearWheels.offset.x - centreOfMass.x;
  float b = frontWheels.offset.x - centreOfMass.x;
  float length = frontWheels.offset.x - rearWheels.offset.x;
  // Keeps a centre of mass right above an axle from giving a share of exactly 0, and the length
  // from dividing by 0.
  if (a == 0.0f) a = 0.01f;
  if (b == 0.0f) b = 0.01f;
  if (length == 0.0f) length = 0.01f;
  // Each axle's share comes from the distance to the other axle. Front x 1.5, rear -1.5 and centre
  // -0.3 give 1.2 / 3 = 0.4 in front and 0.6 behind.
  frontWheels.loadShare = std::fabs(a / length);
  rearWheels.loadShare = std::fabs(b / length);
  for (int i = 0; i < 2; ++i) {
    carWheelPair& axle = *axles[i];
    axle.staticWheelLoad = 0.5f * axle.loadShare * kGravity * mass;
    axle.staticSpringLoad = axle.staticWheelLoad;
    // Opposite signs for the axles: what one gains, the other loses.
    axle.pitchTransferFactor = 0.5f * ((i == 0 ? -centreOfMass.z : centreOfMass.z) / length);
    const float track = std::fabs(wheels[2 * i].position.y - wheels[2 * i + 1].position.y);
    axle.rollTransferFactor = 0.5f * axle.rollCentreHeight / track;
  }
  // 10-12.
  PreCalculateAerodynamicTables();
  cosWakeDivergenceAngle = mlCosFast(mlAngleNormalise(slipStreamWakeDivergenceAngle));
  const float w = normalisedDistanceWhenWarm;
  const float square = (1.0f - w) * (1.0f - w);
  wearA = -1.0f / square;
  wearB = 2.0f * w / square;
  wearC = 1.0f - w * w;
}

void reCarStaticData::PreCalculateAerodynamicTables() {
  BuildWingTable(frontWingPeakFactor, frontWingStallAngle, frontWingTable);
  BuildWingTable(rearWingPeakFactor, rearWingStallAngle, rearWingTable);
}

// Table mode reads the angle by speed fraction and scales it; the other mode uses just the first
// entry and a falloff with speed, without the scale factor. At 50 m/s the divisor is 1 + 0.002 *
// 2500 = 6, leaving a sixth of that angle. Both give 0 for an empty table.
float reCarStaticData::GetMaxSteerAngle(float normalisedSpeed, bool tableMode) const {
  if (tableMode) return GetTableValue(maxSteerAngles, normalisedSpeed) * maxSteerAngleScaleFactor;
  if (maxSteerAngles.empty()) return 0.0f;
  const float v = ultimateMaxSpeed * normalisedSpeed;
  return maxSteerAngles[0] / (1.0f + 0.002f * v * v);
}

float reCarStaticData::GetPotentialBrakeForceNormalised(float x) const {
  return GetTableValue(kBrakeFactors, brakeFactors, x);
}

// Rises linearly from gripLevelWhenCold at d 0 to 1 at the warm distance w: from 0.8 with w 0.1, d
// 0.05 gives 0.9.
float reCarStaticData::ComputeColdGrip(float d) const {
  const float w = normalisedDistanceWhenWarm;
  // With w 0 there is no warm-up, and leaving here also avoids the division by w.
  if (w == 0.0f || d > w) return 1.0f;
  const float grip = gripLevelWhenCold + d * (1.0f - gripLevelWhenCold) / w;
  return grip < 1.0f ? grip : 1.0f;
}

// A quadratic in the wear distance, with coefficients that DoPrecalculations must have set; after
// Initialise alone they are 0 and so is the result.
float reCarStaticData::ComputeWornGrip(float d) const {
  return wearC + d * (wearB + wearA * d);
}
