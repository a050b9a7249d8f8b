/*
 * Saves and loads a behaviour's two times ahead of its receiver records, and copies a behaviour by
 * having its type make a new one and filling it in.
 */
#include "game/effects/GM_ParameterBehavior.h"

#include "files/PK_Serialiser.h"

gmParameterBehavior::gmParameterBehavior(gmParameterSlot* slots, const gmParameterDescriptionFormal* formal,
                                         gmParameterBehaviorType* type)
    : gmParameterReceiver(slots, formal), m_type(type) {}

void gmParameterBehavior::Serialise(pkSerialiser& s, const gmParameterDescription* actual, gmDDE_MeshList* meshes) {
  s.TextLabel("StartTime").Serialise(StartTime).TextNewLine();
  s.TextLabel("LengthTime").Serialise(LengthTime).TextNewLine();
  gmParameterReceiver::Serialise(s, actual, meshes);
}

gmParameterBehavior* gmParameterBehavior::CopyParameterBehavior() const {
  // Only the type can make an object of the right class, so a behaviour without one yields null,
  // which callers must expect.
  if (m_type == nullptr) return nullptr;
  gmParameterBehavior* copy = m_type->CreateBehavior();
  copy->StartTime = StartTime;
  copy->LengthTime = LengthTime;
  copy->CopyParameterReciever(this);
  return copy;
}
