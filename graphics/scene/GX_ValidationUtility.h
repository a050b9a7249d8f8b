// Value checks of scene validation: floats that are not valid or out of range, quaternions that are not
// normalised. Each check runs inside a context named after the value.
#pragma once

class mlTransform;
class mlVector3D;
class gxColor;

class gxValidationUtility {
 public:
  static void ValidateTransform(const mlTransform& transform, const char* name);
  static void ValidateColor(const gxColor& colour, const char* name);
  static void ValidateVector(const mlVector3D& vector, const char* name);
  static void ValidateFraction(float value, const char* name);
};
