// Reads or writes one labelled value, a whole transform or a bounding box through a block serialiser; the
// serialiser's stream says which direction.
#pragma once
#include "foundation/support/QOR_String.h"

class pkSerialiser;
class mlTransform;
struct gxBoundingBox;

// `label` may be null: no label is read or written.
void utSerialise(pkSerialiser& serialiser, int& value, const char* label);
void utSerialise(pkSerialiser& serialiser, float& value, const char* label);
void utSerialise(pkSerialiser& serialiser, qorString& value, const char* label);
// "Translation" x y z, "Rotation" x y z w (the file's order; held as w x y z), "Scale".
void utSerialise(pkSerialiser& serialiser, mlTransform& transform);
// "BoundingBoxMin" x y z and "BoundingBoxMax" x y z, read or written in place.
void utSerialise(pkSerialiser& serialiser, gxBoundingBox& box);
