// One vegetation type (tree kind): its settings from the ecosystem configuration database and the resources
// loaded for it (promoted mesh, sprite texture, collision model, colour palette).
#pragma once
#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"

#include <cstdint>
#include <memory>

class dbObject;
class gxSceneNode;
class gxTexture;
class plCollisionModel;

enum ReadWriteDirection : int { kReadFromObject = 0, kWriteToObject = 1 };

class ecoObjectTypeInfo {
 public:
  static constexpr int c_frequencyCount = 10;
  static constexpr int c_paletteSize = 256;
  static constexpr std::uint32_t c_paletteWhite = 0xFFFFFFFFu;

  ecoObjectTypeInfo();
  ~ecoObjectTypeInfo();
  ecoObjectTypeInfo(const ecoObjectTypeInfo&) = delete;
  ecoObjectTypeInfo& operator=(const ecoObjectTypeInfo&) = delete;

  // Visits the settings' keys in their fixed order, reading the object's values into the type or writing the
  // type's values into it. A key without a value ends the walk with false (the ten frequencies are all tried
  // first); values visited before it stay.
  bool ReadOrWriteBrindleObject(dbObject& object, ReadWriteDirection direction);

  // Every entry white.
  void ClearPalette();
  // Entry k from bytes 3k, 3k+1, 3k+2 (red, green, blue), alpha 255. False, the palette left as it was, for
  // fewer than 768 bytes.
  bool SetPalette(const unsigned char* bytes, int size);
  // The mesh box with its x and y extents scaled about their centre by the secondaries' bounding-volume
  // scale; z as loaded.
  void SetMeshBox(const mlxAlignedBox& box);

  gxTexture* spriteTexture = nullptr;
  std::unique_ptr<gxSceneNode> mesh;
  mlxAlignedBox secondaryBox;
  mlxAlignedBox meshBox;
  float boundingVolumeScaleForSecondaries = 1.0f;
  // Types without one are never reported by queries.
  std::unique_ptr<plCollisionModel> collisionModel;
  bool enabled = false;
  float frequencies[c_frequencyCount] = {};
  float masterScale = 1.0f;
  qorString colourPaletteFileName;
  qorString prototypeName;
  float lodScale = 1.0f;
  float shadowScale = 1.0f;
  qorString spriteTextureFileName;
  mlVector2D spriteCentre{0.5f, 0.9f};
  mlVector2D spriteScale{1.0f, 1.0f};
  float trunkBaseRadius = 5.0f;
  float meshScale = 1.0f;
  mlVector3D meshOffset{0.0f, 0.0f, 0.0f};
  qorString meshFileName;
  bool meshUsesTransforms = false;
  // "EcoTree" once the type's resources are loaded: also the collision material its trunks take.
  qorString modelName;
  std::uint32_t colourPalette[c_paletteSize];
};

// The collision scene beside a mesh file: the name up to and including its last "/", then "collisionScene".
qorString ecoCollisionSceneName(const qorString& meshFileName);
