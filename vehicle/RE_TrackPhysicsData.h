// How the ground under a wheel behaves per surface class (height offset, viscosity, bumps, grip, wear), read
// from "trackPhysicsData.txt". The lookups turn a surface bit set into one value.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"

class pkSerialiser;

// The surface flags of a collision material, one bit per surface kind.
using gmSurfaceType = unsigned int;

class reTrackPhysicsData {
 public:
  enum Surface {
    Surface_None,
    Surface_Road,
    Surface_Dirt,
    Surface_Sand,
    Surface_Grass,
    Surface_Snow,
    Surface_Water,
    Surface_Count
  };
  struct Record {
    float height = 0.0f;
    float viscosity = 0.0f;
    float bump = 0.0f;
    float grip = 0.0f;
    float wear = 0.0f;
  };

  // The surface bits the lookups read.
  static constexpr gmSurfaceType kDirt = 1u << 0;
  static constexpr gmSurfaceType kGrass = 1u << 2;
  static constexpr gmSurfaceType kMetal = 1u << 11;
  static constexpr gmSurfaceType kOceanFloor = 1u << 12;
  static constexpr gmSurfaceType kRiverBed = 1u << 13;
  static constexpr gmSurfaceType kRoad = 1u << 14;
  static constexpr gmSurfaceType kRock = 1u << 15;
  static constexpr gmSurfaceType kSand = 1u << 16;
  static constexpr gmSurfaceType kSnow = 1u << 17;
  static constexpr gmSurfaceType kWater = 1u << 18;
  static constexpr gmSurfaceType kWaterNoRipples = 1u << 19;
  static constexpr gmSurfaceType kWood = 1u << 20;

  reTrackPhysicsData();
  ~reTrackPhysicsData();
  reTrackPhysicsData(const reTrackPhysicsData&) = delete;
  reTrackPhysicsData& operator=(const reTrackPhysicsData&) = delete;

  static reTrackPhysicsData* GetInstance() { return s_instance; }

  // The physics directory + fileName; fatal when it cannot be read.
  bool Load(const qorString& fileName);
  bool Serialise(pkSerialiser& serialiser);

  float SurfaceTypeGrip(gmSurfaceType surface) const;
  float SurfaceTypeViscosity(gmSurfaceType surface) const;
  float SurfaceTypeBump(gmSurfaceType surface, const mlVector3D& position) const;
  float SurfaceTypeHeightTrue(gmSurfaceType surface) const;

  int version;
  Record records[Surface_Count];

 private:
  // The records a set selects beyond none and road, each once; returns the count written to `out`.
  static int Selected(gmSurfaceType surface, int* out);

  static reTrackPhysicsData* s_instance;
};
