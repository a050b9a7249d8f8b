/*
 * Creates and destroys the registry of behaviour types and its null behaviour. The newest registry
 * makes itself the shared instance.
 */
#include "game/effects/parameters/GM_ParameterBehaviorSystem.h"


gmParameterBehaviorSystem* gmParameterBehaviorSystem::m_instance = nullptr;

namespace {
// One int entry, matching the single slot of the class; the entry without a type ends the list.
const gmParameterDescriptionFormal s_IntBehavior_NullDescription[] = {
    {ParameterTime_Component, ParameterType_Int,
     "NULL BEHAVIOR HACK - Please do not use this string as a parameter name"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};
}  // namespace

gmIntBehavior_Null::gmIntBehavior_Null(gmParameterBehaviorType* type)
    : gmIntBehavior(m_slots, s_IntBehavior_NullDescription, type) {}

gmParameterBehaviorSystem::gmParameterBehaviorSystem() {
  m_instance = this;
  // It has no type, so its type name is empty.
  m_null = new gmIntBehavior_Null(nullptr);
}

gmParameterBehaviorSystem::~gmParameterBehaviorSystem() {
  delete m_null;
  for (auto* type : m_int) delete type;
  for (auto* type : m_float) delete type;
  for (auto* type : m_vector2D) delete type;
  for (auto* type : m_vector3D) delete type;
  for (auto* type : m_vector4D) delete type;
  // A registry made later stays the instance when an older one is destroyed.
  if (m_instance == this) m_instance = nullptr;
}
