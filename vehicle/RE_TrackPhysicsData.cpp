/*
 * Reads a table of ground properties per surface class and answers lookups on surface bit sets.
 * The lookups share one scheme: an empty set takes the "None" record, a road-like bit decides
 * alone, and otherwise Selected lists the matching records, which each lookup combines in its own
 * way. The latest object built is the one GetInstance returns.
 */
#include "vehicle/RE_TrackPhysicsData.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/support/QOR_FatalError.h"
#include "vehicle/RE_GlobalSettings.h"
#include "vehicle/RE_VehicleFile.h"

#include <cmath>
#include <string>
#include <vector>

reTrackPhysicsData* reTrackPhysicsData::s_instance = nullptr;

namespace {

// Indexed by Surface and part of the file's keys, so order and spelling must match both the enum
// and the file.
const char* const kSurfaceNames[reTrackPhysicsData::Surface_Count] = {"None",  "Road", "Dirt", "Sand",
                                                                      "Grass", "Snow", "Water"};
constexpr gmSurfaceType kRoadLike =
    reTrackPhysicsData::kRoad | reTrackPhysicsData::kRock | reTrackPhysicsData::kMetal | reTrackPhysicsData::kWood;
constexpr gmSurfaceType kWaterLike = reTrackPhysicsData::kWater | reTrackPhysicsData::kWaterNoRipples |
                                     reTrackPhysicsData::kOceanFloor | reTrackPhysicsData::kRiverBed;

// Rounds down for negative values too: -0.25 gives 0.75, so the bump pattern runs on across the
// origin.
float Fraction(float a) {
  return a - std::floor(a);
}

}  // namespace

reTrackPhysicsData::reTrackPhysicsData() : version(0) {
  s_instance = this;
}

reTrackPhysicsData::~reTrackPhysicsData() {
  // An older object that dies must not clear the pointer to a newer one.
  if (s_instance == this) s_instance = nullptr;
}

bool reTrackPhysicsData::Load(const qorString& fileName) {
  return reVehicleFile::LoadSmall(fileName, [this](pkSerialiser& s) { return Serialise(s); });
}

// Keys are checked in sequence: version, then the heights of all surfaces, then the viscosities
// and so on, starting with "surfaceTypeNoneHeight" and "surfaceTypeRoadHeight". Reordering either
// loop changes the file format.
bool reTrackPhysicsData::Serialise(pkSerialiser& serialiser) {
  reVehicleFile::Value(serialiser, "version", version);
  // The file groups the values by property, memory by surface.
  struct Property {
    const char* name;
    float Record::*value;
  };
  static constexpr Property kProperties[] = {{"Height", &Record::height},
                                             {"Viscosity", &Record::viscosity},
                                             {"Bump", &Record::bump},
                                             {"Grip", &Record::grip},
                                             {"Wear", &Record::wear}};
  for (const Property& property : kProperties) {
    for (int surface = 0; surface < Surface_Count; ++surface) {
      const std::string key = std::string("surfaceType") + kSurfaceNames[surface] + property.name;
      reVehicleFile::Value(serialiser, key.c_str(), records[surface].*property.value);
    }
  }
  return true;
}

// Writes at most five entries; the several water bits select the water record once. Bits without a
// record are ignored.
int reTrackPhysicsData::Selected(gmSurfaceType surface, int* out) {
  int count = 0;
  if (surface & kGrass) out[count++] = Surface_Grass;
  if (surface & kSand) out[count++] = Surface_Sand;
  if (surface & kDirt) out[count++] = Surface_Dirt;
  if (surface & kSnow) out[count++] = Surface_Snow;
  if (surface & kWaterLike) out[count++] = Surface_Water;
  return count;
}

float reTrackPhysicsData::SurfaceTypeGrip(gmSurfaceType surface) const {
  if (surface == 0) return records[Surface_None].grip;
  if (surface & kRoadLike) return records[Surface_Road].grip;
  int selected[Surface_Count];
  const int count = Selected(surface, selected);
  // Grips multiply: 0.8 and 0.5 give 0.4. A set of unknown bits only keeps 1.
  float grip = 1.0f;
  for (int i = 0; i < count; ++i) grip *= records[selected[i]].grip;
  return grip;
}

float reTrackPhysicsData::SurfaceTypeViscosity(gmSurfaceType surface) const {
  if (surface == 0) return records[Surface_None].viscosity;
  if (surface & kRoadLike) return records[Surface_Road].viscosity;
  int selected[Surface_Count];
  const int count = Selected(surface, selected);
  // Viscosities add up, so unknown bits give 0.
  float viscosity = 0.0f;
  for (int i = 0; i < count; ++i) viscosity += records[selected[i]].viscosity;
  return viscosity;
}

float reTrackPhysicsData::SurfaceTypeHeightTrue(gmSurfaceType surface) const {
  if (surface == 0) return records[Surface_None].height;
  if (surface & kRoadLike) return records[Surface_Road].height;
  int selected[Surface_Count];
  const int count = Selected(surface, selected);
  // The highest record wins. Starting at 0 means a negative height counts only for the none and
  // road records, which return early.
  float height = 0.0f;
  for (int i = 0; i < count; ++i) {
    if (records[selected[i]].height > height) height = records[selected[i]].height;
  }
  return height;
}

float reTrackPhysicsData::SurfaceTypeBump(gmSurfaceType surface, const mlVector3D& position) const {
  if (surface == 0) return records[Surface_None].bump;
  if (surface & kRoadLike) return records[Surface_Road].bump;
  int selected[Surface_Count];
  const int count = Selected(surface, selected);
  float b = 0.0f;
  for (int i = 0; i < count; ++i) b += records[selected[i]].bump;
  if (!(b > 0.0f)) return 0.0f;
  // Each axis gets its own sawtooth, with a pitch that shifts with the bump size. Their mean t
  // lies between 0 and 1, and the smoothstep t * t * (3 - 2t) keeps the result between 0 and b:
  // fractions 0.2 and 0.8 give t = 0.5 and half of b.
  const float u = b + position.x * (2.93f + b);
  const float v = b + position.y * (1.71f + b);
  const float t = std::fabs(0.5f * (Fraction(u) + Fraction(v)));
  return b * (3.0f - 2.0f * t) * t * t;
}
