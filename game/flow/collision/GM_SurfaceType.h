// Surface kinds of collision materials, one bit each. The keys are the boolean fields of the scene material
// database that set them; bit 0x08000000 has no key and marks moving surfaces.
#pragma once

using gmSurfaceTypeBits = unsigned int;

class gmSurfaceType {
 public:
  enum Bit : gmSurfaceTypeBits {
    Dirt = 0x1,
    Glass = 0x2,
    Grass = 0x4,
    InvisToCamera = 0x8,
    InvisToCrossHair = 0x10,
    InvisToDecal = 0x20,
    InvisToHeightMap = 0x40,
    InvisToRagdoll = 0x80,
    InvisToVision = 0x100,
    InvisToWeapon = 0x200,
    Lava = 0x400,
    Metal = 0x800,
    OceanFloor = 0x1000,
    RiverBed = 0x2000,
    Road = 0x4000,
    Rock = 0x8000,
    Sand = 0x10000,
    Snow = 0x20000,
    Water = 0x40000,
    WaterNoRipples = 0x80000,
    Wood = 0x100000,
    RepelGlide = 0x200000,
    MovingSurface = 0x08000000,
  };

  struct Key {
    gmSurfaceTypeBits bit;
    const char* name;
  };
  static constexpr int c_keyCount = 22;
  // In bit order.
  static const Key c_keys[c_keyCount];
};
