/*
 * Lets data set a context's members by index, without knowing the concrete class. The
 * RegisterMemberVariable overloads pass a member's address, default and bounds to
 * gxxContextManager, which turns the address into a byte offset in the table of the type being
 * registered. SetVariableData later looks up that offset by type index and variable index and
 * copies raw bytes into the object. Registration must therefore have run for the type before data
 * can be set on its contexts.
 */
#include "graphics/effects/GX_Context.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/effects/GX_ContextManager.h"
#include "graphics/effects/GX_Particle_GraphControlBase.h"
#include "graphics/effects/GX_Particle_SimpleSquaredGraphControl.h"
#include "graphics/effects/GX_Particle_SimpleSquaredTMaxGraphControl.h"

#include <cstring>

// The size depends on the kind alone, not on the size recorded at registration. A Vector3D counts
// 16 bytes, as a Vector4D does, so the source passed to SetVariableData must have 16 readable
// bytes for it.
int gxxContextMemberCopySize(int kind) {
  switch (kind) {
    case gxxContextMemberType_Bool:
      return 1;
    case gxxContextMemberType_Int:
    case gxxContextMemberType_Other:
    case gxxContextMemberType_Float:
      return 4;
    case gxxContextMemberType_Vector2D:
      return 8;
    case gxxContextMemberType_Vector3D:
    case gxxContextMemberType_Vector4D:
    case gxxContextMemberType_Color:
    case gxxContextMemberType_GraphControl:
      return 16;
    default:
      return 0;
  }
}

gxxContext::gxxContext() : m_flags(1) {}

gxxContext::~gxxContext() = default;

// The type index must already be that of the object's own class, since it selects the table the
// offset comes from; a new context starts at 0. A Float variable at offset 40 gets 4 bytes written
// at this + 40. The registered bounds are not applied to the value.
void gxxContext::SetVariableData(int index, const void* data, gxxContextMemberType kind) {
  const gxxContextVariable& variable = gxxContextManager::GetVariable(m_typeIndex, index);
  if (variable.memberType != kind) return;
  std::memcpy(reinterpret_cast<std::uint8_t*>(this) + variable.byteOffset, data,
              static_cast<std::size_t>(gxxContextMemberCopySize(kind)));
}

namespace {

// The member must lie inside the sample being registered, because its address becomes an offset.
// The default and bounds may be temporaries: the manager copies their bytes before returning.
template <typename T>
void Register(const char* name, const T& member, const char* typeName, const T& defaultValue, const T& low,
              const T& high, gxxContextMemberType kind) {
  gxxContextManager::RegisterContextVariable(name, &member, static_cast<int>(sizeof(T)), typeName, &defaultValue, &low,
                                             &high, kind);
}

}  // namespace

void gxxContext::RegisterMemberVariable(const char* name, bool& member, bool defaultValue) {
  Register<bool>(name, member, "bool", defaultValue, false, true, gxxContextMemberType_Bool);
}

void gxxContext::RegisterMemberVariable(const char* name, int& member, int defaultValue, int low, int high) {
  Register<int>(name, member, "int", defaultValue, low, high, gxxContextMemberType_Int);
}

void gxxContext::RegisterMemberVariable(const char* name, float& member, float defaultValue, float low, float high) {
  Register<float>(name, member, "float", defaultValue, low, high, gxxContextMemberType_Float);
}

void gxxContext::RegisterMemberVariable(const char* name, mlVector2D& member, const mlVector2D& defaultValue,
                                        const mlVector2D& low, const mlVector2D& high) {
  Register<mlVector2D>(name, member, "mlVector2D", defaultValue, low, high, gxxContextMemberType_Vector2D);
}

void gxxContext::RegisterMemberVariable(const char* name, mlVector3D& member, const mlVector3D& defaultValue,
                                        const mlVector3D& low, const mlVector3D& high) {
  Register<mlVector3D>(name, member, "mlVector3D", defaultValue, low, high, gxxContextMemberType_Vector3D);
}

void gxxContext::RegisterMemberVariable(const char* name, mlVector4D& member, const mlVector4D& defaultValue,
                                        const mlVector4D& low, const mlVector4D& high) {
  Register<mlVector4D>(name, member, "mlVector4D", defaultValue, low, high, gxxContextMemberType_Vector4D);
}

// The bounds are fixed at 0 to 1 for each component; callers choose just the default.
void gxxContext::RegisterMemberVariable(const char* name, gxColor& member, const gxColor& defaultValue) {
  Register<gxColor>(name, member, "gxColor", defaultValue, gxColor(0.0f, 0.0f, 0.0f, 0.0f),
                    gxColor(1.0f, 1.0f, 1.0f, 1.0f), gxxContextMemberType_Color);
}

// The variable's place is the curve's four coefficients, so that a write of 16 bytes there (SetVariableData
// or a direct write by effect data) sets the curve and never reaches the object's dispatch pointer. The
// default and the bounds are the base curve's coefficients.
void gxxContext::RegisterMemberVariable(const char* name, gxxParticle_GraphControlBase& member) {
  const mlVector4D zero(0.0f, 0.0f, 0.0f, 0.0f);
  const mlVector4D one(1.0f, 1.0f, 1.0f, 1.0f);
  // The TMax class is tested first, so an object that passes both casts is recorded under the TMax
  // name.
  const char* typeName =
      dynamic_cast<gxxParticle_SimpleSquaredTMaxGraphControl*>(&member) ? "gxxParticle_SimpleSquaredTMaxGraphControl"
      : dynamic_cast<gxxParticle_SimpleSquaredGraphControl*>(&member)   ? "gxxParticle_SimpleSquaredGraphControl"
                                                                        : "gxxParticle_GraphControlBase";
  gxxContextManager::RegisterContextVariable(name, &member.Coefficients(), 16, typeName, &zero, &zero, &one,
                                             gxxContextMemberType_GraphControl);
}
