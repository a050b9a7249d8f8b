// The hit-location vocabulary: the body-part names (the id of entry i is the bit 1 << i, carried as the body
// part of every hit) and the names of the collision shapes a hit-location file may give a volume.
#pragma once
#include "foundation/support/QOR_String.h"

class gmHitLocationTypes {
 public:
  static constexpr int c_hitLocationCount = 28;
  static constexpr int c_collisionModelTypeCount = 8;
  // The model type of a name not in the table: no shape.
  static constexpr int c_noModelType = 8;

  // Ids with a meaning of their own: the main volume, the container volume; body parts are 0x4 and up.
  static constexpr int c_idStandard = 0x1;
  static constexpr int c_idSubEntityContainer = 0x2;
  static constexpr int c_idFirstBodyPart = 0x4;
  // The riot shield's plate.
  static constexpr int c_idShield = 0x8000000;

  static const char* const c_hitLocationNames[c_hitLocationCount];
  static const char* const c_collisionModelTypeNames[c_collisionModelTypeCount];
};

// 1 << i for the first name of the table equal to `name`; 0 when none is.
int gmGetHitLocationID(const qorString& name);
// The name of the lowest body-part bit of `id`; "" for no bit or one beyond the table.
const char* gmGetHitLocationName(int id);
// The index of the model type name; c_noModelType when none is equal.
int gmGetCollisionModelType(const qorString& name);
