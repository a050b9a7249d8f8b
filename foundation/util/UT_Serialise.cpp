/*
 * Passes values through a serialiser with the same calls for reading and writing, so the order of
 * the calls is the layout of the data. Changing that order, or a label, changes which existing
 * data can be read. Single values and box corners are handed over by reference and filled in
 * place, while a transform goes through local copies.
 */
#include "foundation/util/UT_Serialise.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_BoundingBox.h"

void utSerialise(pkSerialiser& serialiser, int& value, const char* label) {
  if (label != nullptr) serialiser.TextLabel(label);
  serialiser.Serialise(value);
  serialiser.TextNewLine();
}

void utSerialise(pkSerialiser& serialiser, float& value, const char* label) {
  if (label != nullptr) serialiser.TextLabel(label);
  serialiser.Serialise(value);
  serialiser.TextNewLine();
}

void utSerialise(pkSerialiser& serialiser, qorString& value, const char* label) {
  if (label != nullptr) serialiser.TextLabel(label);
  serialiser.StringData(value);
  serialiser.TextNewLine();
}

void utSerialise(pkSerialiser& serialiser, mlTransform& transform) {
  // The copies give the serialiser variables to read into or write from; the transform itself
  // changes only at the end.
  mlVector3D translation = transform.GetTranslation();
  mlQuaternion rotation = transform.GetRotation();
  float scale = transform.GetScale();

  serialiser.TextLabel("Translation");
  serialiser.TextFormatting("( ");
  serialiser.Serialise(translation.x).Serialise(translation.y).Serialise(translation.z);
  serialiser.TextFormatting(")");
  serialiser.TextNewLine();

  serialiser.TextLabel("Rotation");
  serialiser.TextFormatting("( ");
  // The order is spelled out by member, so it does not depend on how the quaternion is stored.
  serialiser.Serialise(rotation.x).Serialise(rotation.y).Serialise(rotation.z).Serialise(rotation.w);
  serialiser.TextFormatting(")");
  serialiser.TextNewLine();

  serialiser.TextLabel("Scale");
  serialiser.Serialise(scale);
  serialiser.TextNewLine();

  // When writing, the copies still hold the transform's own values, so there is nothing to put
  // back.
  if (serialiser.Input()) {
    transform.SetTranslation(translation);
    transform.SetRotation(rotation);
    transform.SetScale(scale);
  }
}

namespace {

void SerialiseBoxCorner(pkSerialiser& serialiser, const char* label, mlVector3D& corner) {
  serialiser.TextLabel(label);
  serialiser.TextFormatting("( ");
  serialiser.Serialise(corner.x).Serialise(corner.y).Serialise(corner.z);
  serialiser.TextFormatting(")");
  serialiser.TextNewLine();
}

}  // namespace

void utSerialise(pkSerialiser& serialiser, gxBoundingBox& box) {
  // The minimum corner comes first in both directions.
  SerialiseBoxCorner(serialiser, "BoundingBoxMin", box.lower);
  SerialiseBoxCorner(serialiser, "BoundingBoxMax", box.upper);
}
