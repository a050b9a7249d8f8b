/*
 * Moves a vegetation type's settings between its fields and a database object, and derives the
 * palette and boxes that go with them. One list of keys serves both directions: small helpers, one
 * per value kind, fetch a key and then read or write it. The settings should be read before
 * SetMeshBox is called, because the box uses a scale that comes from them.
 */
#include "game/environment/eco/ECO_ObjectTypeInfo.h"

#include "collision/PL_CollisionModel.h"
#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cstdio>

namespace ecoObjectTypeInfoImpl {

// One key: false when the object has no value for it.
bool Bool(dbObject& object, const char* key, bool& value, ReadWriteDirection direction) {
  dbData* data = object.GetData(key);
  // Writing also needs the key to have a value already: the helper changes that value and adds
  // none.
  if (data == nullptr) return false;
  if (direction == kReadFromObject) {
    value = data->GetDataBool();
  } else {
    data->SetDataBool(value);
  }
  return true;
}

bool Float(dbObject& object, const char* key, float& value, ReadWriteDirection direction) {
  dbData* data = object.GetData(key);
  if (data == nullptr) return false;
  if (direction == kReadFromObject) {
    value = data->GetDataFloat();
  } else {
    data->SetDataFloat(value);
  }
  return true;
}

bool String(dbObject& object, const char* key, qorString& value, ReadWriteDirection direction) {
  dbData* data = object.GetData(key);
  if (data == nullptr) return false;
  if (direction == kReadFromObject) {
    value = data->GetDataString();
  } else {
    data->SetDataString(value);
  }
  return true;
}

bool Vector(dbObject& object, const char* key, mlVector3D& value, ReadWriteDirection direction) {
  dbData* data = object.GetData(key);
  if (data == nullptr) return false;
  if (direction == kReadFromObject) {
    value = data->GetDataVector();
  } else {
    data->SetDataVector(value);
  }
  return true;
}

// x and y of a vector value; z written as 0.
bool Vector2(dbObject& object, const char* key, mlVector2D& value, ReadWriteDirection direction) {
  // The value passes through a temporary vector, so a missing key returns with the caller's pair
  // unchanged. When reading, the stored z is dropped.
  mlVector3D v(value.x, value.y, 0.0f);
  if (!Vector(object, key, v, direction)) return false;
  value.Set(v.x, v.y);
  return true;
}

}  // namespace ecoObjectTypeInfoImpl

// The palette array has no initial value in the class, so without this call its entries would be
// indeterminate until a palette is set.
ecoObjectTypeInfo::ecoObjectTypeInfo() { ClearPalette(); }

// Defined here because the unique_ptr members need the full types of the scene node and collision
// model to delete them, and the header only declares those.
ecoObjectTypeInfo::~ecoObjectTypeInfo() = default;

void ecoObjectTypeInfo::ClearPalette() {
  for (std::uint32_t& entry : colourPalette) entry = c_paletteWhite;
}

bool ecoObjectTypeInfo::SetPalette(const unsigned char* bytes, int size) {
  // Tested before the first write, so a short buffer cannot leave a half-filled palette. Bytes
  // past the first 768 are ignored.
  if (bytes == nullptr || size < 3 * c_paletteSize) return false;
  for (int k = 0; k < c_paletteSize; ++k) {
    // Bytes 0x10, 0x20, 0x30 give 0xFF102030. The casts make the shifts unsigned and 32 bits wide.
    colourPalette[k] = 0xFF000000u | static_cast<std::uint32_t>(bytes[3 * k]) << 16 |
                       static_cast<std::uint32_t>(bytes[3 * k + 1]) << 8 | bytes[3 * k + 2];
  }
  return true;
}

void ecoObjectTypeInfo::SetMeshBox(const mlxAlignedBox& box) {
  meshBox = box;
  mlVector3D lower = box.GetLower();
  mlVector3D upper = box.GetUpper();
  // Half extents are scaled and the centre kept: x from -2 to 4 with a scale of 0.5 has centre 1
  // and half extent 1.5, giving -0.5 to 2.5. The scale is the one held at this moment, so a later
  // change to it needs another call.
  const float cx = 0.5f * (lower.x + upper.x), hx = 0.5f * (upper.x - lower.x) * boundingVolumeScaleForSecondaries;
  const float cy = 0.5f * (lower.y + upper.y), hy = 0.5f * (upper.y - lower.y) * boundingVolumeScaleForSecondaries;
  lower.x = cx - hx;
  upper.x = cx + hx;
  lower.y = cy - hy;
  upper.y = cy + hy;
  secondaryBox.Set(lower, upper);
}

bool ecoObjectTypeInfo::ReadOrWriteBrindleObject(dbObject& object, ReadWriteDirection direction) {
  using namespace ecoObjectTypeInfoImpl;
  if (!Bool(object, "Enabled", enabled, direction)) return false;
  bool frequenciesFound = Float(object, "Frequency", frequencies[0], direction);
  for (int i = 1; i < c_frequencyCount; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "Frequency%d", i);
    // The call stands to the left of && so that it always runs. The other way round, one missing
    // frequency would stop the later ones from being visited.
    frequenciesFound = Float(object, key, frequencies[i], direction) && frequenciesFound;
  }
  // The && chain is what stops the walk: after a missing frequency nothing from "MasterScale" on
  // is touched, and after any later missing key the rest keep their values. Reordering the terms
  // changes which settings survive a partial object.
  return frequenciesFound && Float(object, "MasterScale", masterScale, direction) &&
         String(object, "ColourPaletteFileName", colourPaletteFileName, direction) &&
         String(object, "PrototypeName", prototypeName, direction) &&
         String(object, "MeshFileName", meshFileName, direction) &&
         Vector(object, "MeshOffset", meshOffset, direction) && Float(object, "MeshScale", meshScale, direction) &&
         Bool(object, "MeshUseTransforms", meshUsesTransforms, direction) &&
         Float(object, "LODScale", lodScale, direction) && Float(object, "ShadowScale", shadowScale, direction) &&
         String(object, "SpriteTextureFileName", spriteTextureFileName, direction) &&
         Vector2(object, "SpriteCentre", spriteCentre, direction) &&
         Vector2(object, "SpriteScale", spriteScale, direction) &&
         Float(object, "TrunkBaseRadius", trunkBaseRadius, direction) &&
         Float(object, "BoundingVolumeScaleForSecondaries", boundingVolumeScaleForSecondaries, direction);
}

qorString ecoCollisionSceneName(const qorString& meshFileName) {
  const std::size_t slash = meshFileName.find_last_of('/');
  // The slash is kept: "trees/oak/oak.mesh" becomes "trees/oak/collisionScene", while a name
  // without a slash gives plain "collisionScene".
  const qorString directory = slash == qorString::npos ? qorString() : meshFileName.substr(0, slash + 1);
  return directory + "collisionScene";
}
