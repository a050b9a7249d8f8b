// The vocabulary of effect parameters: value types, time groups, the formal and actual description lists,
// the pointer-wide value slot that receivers, senders and callers' parameter structures share, and the
// record a receiver keeps per formal parameter.
#pragma once
#include <cstdint>

class gmParameterBehavior;

enum gmParameterType : std::int32_t {
  ParameterType_None = 0,  // ends a description list
  ParameterType_Int = 1,
  ParameterType_Float = 2,
  ParameterType_Time = 3,
  ParameterType_Vector2D = 4,
  ParameterType_Vector3D = 5,
  ParameterType_Quaternion = 6,
  ParameterType_Texture = 7,
  ParameterType_Model = 8,
  ParameterType_Vector4D = 9,
  ParameterType_Mesh = 10,
};

enum gmParameterTimeType : std::int32_t {
  ParameterTime_Component = 0,
  ParameterTime_Particle = 1,
  ParameterTime_OnRequest = 2,
  ParameterTime_ConstantOnly = 3,
};
constexpr int c_parameterTimeGroupCount = 4;

// True for the types whose slot points at a 16-byte store (vectors and quaternions).
inline bool gmParameterTypeHasStore(int type) {
  return type == ParameterType_Vector2D || type == ParameterType_Vector3D || type == ParameterType_Quaternion ||
         type == ParameterType_Vector4D;
}

// One value slot: an int, a float or a pointer (vectors point at their store). Pointer-wide on this host, so
// a parameter structure lays its fields out one slot each.
// (A slot made from {} clears only the four bytes of its first member: a slot that may be read as a pointer
// before anything is written to it is made with gmPointerSlot(nullptr).)
union gmParameterSlot {
  std::int32_t i;
  float f;
  void* p;
};
static_assert(sizeof(gmParameterSlot) == sizeof(void*), "a slot holds a pointer");

// Slot helpers that keep the unused bytes of a slot clear.
inline gmParameterSlot gmIntSlot(std::int32_t value) {
  gmParameterSlot slot{};
  slot.p = nullptr;
  slot.i = value;
  return slot;
}
inline gmParameterSlot gmFloatSlot(float value) {
  gmParameterSlot slot{};
  slot.p = nullptr;
  slot.f = value;
  return slot;
}
inline gmParameterSlot gmPointerSlot(void* value) {
  gmParameterSlot slot{};
  slot.p = value;
  return slot;
}

// One entry of a component's or behaviour's formal list; a list ends with type 0.
struct gmParameterDescriptionFormal {
  gmParameterTimeType time;
  gmParameterType type;
  const char* name;
};

// One entry of an actual list: its index is the actual parameter number; a list ends with type 0. `labels`
// names the values of an integer used as an enumeration (null-terminated), or is null.
struct gmParameterDescription {
  gmParameterType type;
  const char* name;
  const char* const* labels;
};

// The entries of a list before its end entry, for static checks of the structures laid out as its slots.
constexpr int gmParameterCount(const gmParameterDescription* list) {
  int count = 0;
  while (list[count].type != ParameterType_None) ++count;
  return count;
}

// Counts the entries of a list before its end entry.
int gmCountParameters(const gmParameterDescription* list);
int gmCountParameters(const gmParameterDescriptionFormal* list);

enum gmParameterMetaKind : std::int32_t {
  MetaType_None = 0,
  MetaType_ActualParameter = 1,
  MetaType_Constant = 2,
  MetaType_Behaviors = 3,
  MetaType_GraphConstant = 4,
};

constexpr int c_maxBehaviorsPerParameter = 6;

// What a receiver keeps for one formal parameter.
struct gmParameterMetaType {
  std::int32_t kind = MetaType_None;
  std::int32_t mapping = 0;  // actual parameter number (kind 1) or behaviour count (kind 3)
  gmParameterBehavior* behaviors[c_maxBehaviorsPerParameter] = {};
  alignas(16) float store[4] = {};
};

// The value of one constant as the file's constant reader sees it.
union gmActualParameterData {
  std::int32_t i;
  float f;
  float v[4];
};
