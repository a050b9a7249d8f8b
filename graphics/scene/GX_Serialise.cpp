/*
 * Passes values through the serialiser by reference, so one function both writes a value and reads
 * it back, and the order of its calls is the stored format. Vectors, quaternions and colours
 * branch on Binary(): raw floats in one form, parenthesised text in the other. Labelled and named
 * forms add their text around these helpers. A material combines them in a block whose version and
 * name depend on a global switch.
 */
#include "graphics/scene/GX_Serialise.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Material.h"
#include "graphics/scene/GX_SurfaceProperties.h"

namespace {

// Text precision of quaternions and colours (digits, decimals).
constexpr int kQuaternionDigits = 10;
constexpr int kQuaternionDecimals = 6;
constexpr int kColorDigits = 6;
constexpr int kColorDecimals = 4;

constexpr const char* kVersionText = "Version\t";
constexpr const char* kOpenVector = "( ";
constexpr const char* kCloseVector = ")\n";

void gxSerialise_Label(pkSerialiser& s, const char* label) {
  if (label != nullptr) s.TextLabel(label);
}

// The label, one value, a line end.
template <class T>
void gxSerialise_Value(pkSerialiser& s, T& value, const char* label) {
  gxSerialise_Label(s, label);
  s.Serialise(value);
  s.TextNewLine();
}

// Text: "( ", the floats, ")\n"; binary: the floats as raw bytes.
void gxSerialise_Floats(pkSerialiser& s, float* values, int count) {
  // The components must lie next to each other in memory, as only the first one's address is
  // passed: three floats go out as one run of 12 bytes.
  if (s.Binary()) {
    s.SerialiseData(values, count * static_cast<int>(sizeof(float)));
    return;
  }
  s.TextFormatting(kOpenVector);
  for (int i = 0; i < count; ++i) s.Serialise(values[i]);
  s.TextFormatting(kCloseVector);
}

// Four floats stored in the order first three, then last, under a text precision that is restored after.
void gxSerialise_FourWithPrecision(pkSerialiser& s, float* firstThree, float& last, int digits, int decimals) {
  // Two transfers, 12 bytes and then 4, because the last value is not held after the first three
  // in memory. Precision matters only to text, so this path leaves it alone.
  if (s.Binary()) {
    s.SerialiseData(firstThree, 3 * static_cast<int>(sizeof(float)));
    s.SerialiseData(&last, static_cast<int>(sizeof(float)));
    return;
  }
  // The precision belongs to the serialiser, so without the restore every later number would be
  // handled with these digits too.
  int savedDigits = 0, savedDecimals = 0;
  s.GetPrecision(savedDigits, savedDecimals);
  s.SetPrecision(digits, decimals);
  s.TextFormatting(kOpenVector);
  for (int i = 0; i < 3; ++i) s.Serialise(firstThree[i]);
  s.Serialise(last);
  s.TextFormatting(kCloseVector);
  s.SetPrecision(savedDigits, savedDecimals);
}

}  // namespace

int gxSerialiseVersion(pkSerialiser& s, int current, gxVersionCompatibility mode) {
  // Taken before the version is passed through, so that the message gives the place where the
  // version starts.
  const int offset = s.Tell();
  // When writing, this stays `current` and passes either mode; when reading, the stored number
  // replaces it.
  int version = current;
  s.TextFormatting(kVersionText);
  s.Serialise(version);
  // With current 3, a stored 2 passes under kVersionAtMost and is fatal under kVersionExact; a
  // stored 4 is fatal under both.
  const bool accepted = (mode == kVersionAtMost && version <= current) || (mode == kVersionExact && version == current);
  if (!accepted) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxSerialiseVersion: %s at offset %d: version %d where %s%d is read\n", s.FileName().c_str(), offset, version,
        mode == kVersionExact ? "exactly " : "at most ", current));
    s.TraceState();
    qorFatalErrorMinimal();
  }
  s.TextNewLine();
  // Callers branch on the stored version to decide which fields the data holds.
  return version;
}

void gxSerialise(pkSerialiser& s, float& value, const char* label) {
  gxSerialise_Value(s, value, label);
}

void gxSerialise(pkSerialiser& s, int& value, const char* label) {
  gxSerialise_Value(s, value, label);
}

void gxSerialise(pkSerialiser& s, bool& value, const char* label) {
  gxSerialise_Value(s, value, label);
}

void gxSerialise(pkSerialiser& s, qorString& value, const char* label) {
  gxSerialise_Label(s, label);
  s.StringData(value);
  s.TextNewLine();
}

void gxSerialiseUnsignedInt(pkSerialiser& s, unsigned& value, const char* label) {
  gxSerialise_Value(s, value, label);
}

void gxSerialise(pkSerialiser& s, mlVector3D& value, const char* label) {
  gxSerialise_Label(s, label);
  gxSerialise(s, value);
  // Comes on top of the line end already in the vector's closing text; the quaternion and colour
  // forms have no such extra call.
  s.TextNewLine();
}

void gxSerialise(pkSerialiser& s, mlQuaternion& value, const char* label) {
  gxSerialise_Label(s, label);
  gxSerialise_FourWithPrecision(s, &value.x, value.w, kQuaternionDigits, kQuaternionDecimals);
}

void gxSerialise(pkSerialiser& s, gxColor& value, const char* label) {
  gxSerialise_Label(s, label);
  gxSerialise_FourWithPrecision(s, &value.r, value.a, kColorDigits, kColorDecimals);
}

void gxSerialise(pkSerialiser& s, mlVector4D& value) {
  gxSerialise_Floats(s, &value.x, 4);
}

void gxSerialise(pkSerialiser& s, mlVector3D& value) {
  gxSerialise_Floats(s, &value.x, 3);
}

void gxSerialise(pkSerialiser& s, mlVector2D& value) {
  gxSerialise_Floats(s, &value.x, 2);
}

void gxSerialiseNamedType(pkSerialiser& s, const char* name, float& value) {
  gxSerialise_Label(s, name);
  // The name has already been passed, so the null label keeps it from appearing twice.
  gxSerialise(s, value, nullptr);
}

void gxSerialiseNamedType(pkSerialiser& s, const char* name, mlQuaternion& value) {
  gxSerialise_Label(s, name);
  gxSerialise(s, value, nullptr);
}

void gxSerialiseNamedType(pkSerialiser& s, const char* name, mlVector3D& value) {
  gxSerialise_Label(s, name);
  // Picks the overload without a label, which leaves out the extra line end of the labelled vector
  // form.
  gxSerialise(s, value);
}

// Nothing in the material block records this switch, so it must have the same setting when reading
// as when the data was written.
bool g_materialHasVersion = false;

void gxSerialise(pkSerialiser& s, gxMaterial& material) {
  constexpr int kMaterialVersion = 1;
  s.BeginBlock("Material", nullptr);
  // With the switch off no version is passed at all, and 0 makes the code below skip the name,
  // leaving material.name as it was.
  const int version = g_materialHasVersion ? gxSerialiseVersion(s, kMaterialVersion, kVersionAtMost) : 0;
  if (version > 0) {
    s.TextFormatting("name\t\t");
    s.StringData(material.name);
    s.TextNewLine();
  }
  // Diffuse, specular, ambient, power is the stored order; changing it would break existing data.
  gxSerialise(s, material.diffuse, "diffuse");
  gxSerialise(s, material.specular, "specular");
  gxSerialise(s, material.ambient, "ambient");
  gxSerialise(s, material.specularPower, "specularPower");
  s.EndBlock(pkSerialiser::c_defaultComment);
}

// Equal means the same texture and render state group in both stages and exactly equal material
// values, with no tolerance. The material's name is not compared, so surfaces that differ only in
// that count as equal.
bool operator==(const gxSurfaceProperties& a, const gxSurfaceProperties& b) {
  for (int stage = 0; stage < 2; ++stage) {
    if (a.GetTexture(stage) != b.GetTexture(stage)) return false;
    if (a.GetRenderStateGroup(stage) != b.GetRenderStateGroup(stage)) return false;
  }
  const gxMaterial& m = a.GetMaterial();
  const gxMaterial& n = b.GetMaterial();
  return m.ambient == n.ambient && m.diffuse == n.diffuse && m.specular == n.specular &&
         m.specularPower == n.specularPower;
}
