// The value forms every graphics-library class reads and writes through the block serialiser: vectors,
// quaternions, colours and labelled values, and the class-version check that stops on data it cannot read.
#pragma once
#include "foundation/support/QOR_String.h"

class pkSerialiser;
class mlVector2D;
class mlVector3D;
class mlVector4D;
class mlQuaternion;
class gxColor;

// How a class's stored version may differ from the one it was built with.
enum gxVersionCompatibility {
  kVersionAtMost = 0,  // the stored version may be lower than or equal to the current one
  kVersionExact = 1,   // it must be equal
};

// "Version\t", the version and a line end. Writing stores `current`; reading returns the stored version,
// and a version the mode does not accept stops the program with the fatal error.
int gxSerialiseVersion(pkSerialiser& s, int current, gxVersionCompatibility mode);

// Labelled values: the label (none when null), the value, a line end.
void gxSerialise(pkSerialiser& s, float& value, const char* label);
void gxSerialise(pkSerialiser& s, int& value, const char* label);
void gxSerialise(pkSerialiser& s, bool& value, const char* label);
void gxSerialise(pkSerialiser& s, qorString& value, const char* label);
void gxSerialiseUnsignedInt(pkSerialiser& s, unsigned& value, const char* label);
// The label, then the unlabelled vector, then a line end.
void gxSerialise(pkSerialiser& s, mlVector3D& value, const char* label);
// Held w first, stored x, y, z, w; the binary form carries no label.
void gxSerialise(pkSerialiser& s, mlQuaternion& value, const char* label);
// Held alpha first, stored red, green, blue, alpha.
void gxSerialise(pkSerialiser& s, gxColor& value, const char* label);

// Unlabelled vectors: "( " and the components and ")\n" in text, the raw components in binary.
void gxSerialise(pkSerialiser& s, mlVector4D& value);
void gxSerialise(pkSerialiser& s, mlVector3D& value);
void gxSerialise(pkSerialiser& s, mlVector2D& value);

// The label, then the unlabelled form of the value (float, mlQuaternion or mlVector3D).
void gxSerialiseNamedType(pkSerialiser& s, const char* name, float& value);
void gxSerialiseNamedType(pkSerialiser& s, const char* name, mlQuaternion& value);
void gxSerialiseNamedType(pkSerialiser& s, const char* name, mlVector3D& value);

class gxMaterial;

// The "Material" block: a version (only while g_materialHasVersion is on) and from version 1 the name; the
// diffuse, specular and ambient colours and the specular power.
void gxSerialise(pkSerialiser& s, gxMaterial& material);
// Surface blocks of version 5 and later switch it on around their material.
extern bool g_materialHasVersion;
