// A behaviour: a small function of time that drives one parameter from its start time on. It is a receiver
// itself, so its inputs are again constants, actual parameters or behaviours.
#pragma once
#include "game/effects/GM_ParameterReceiver.h"

class gmParameterBehavior;

// A behaviour type: its display name (the "TypeName" of behaviour blocks) and how to make one.
class gmParameterBehaviorType {
 public:
  explicit gmParameterBehaviorType(const char* name) : m_name(name) {}
  virtual ~gmParameterBehaviorType() = default;
  const char* GetName() const { return m_name; }
  virtual gmParameterBehavior* CreateBehavior() = 0;

 private:
  const char* m_name;
};

class gmParameterBehavior : public gmParameterReceiver {
 public:
  gmParameterBehavior(gmParameterSlot* slots, const gmParameterDescriptionFormal* formal,
                      gmParameterBehaviorType* type);

  // "StartTime", "LengthTime", then the records of the behaviour's own parameters.
  void Serialise(pkSerialiser& s, const gmParameterDescription* actual, gmDDE_MeshList* meshes) override;

  const char* GetTypeName() const { return m_type != nullptr ? m_type->GetName() : ""; }
  gmParameterBehaviorType* GetType() const { return m_type; }
  // A new behaviour of the same type with the same times and records; it shares nothing with this one.
  gmParameterBehavior* CopyParameterBehavior() const;

  // Writes the value at the local time: ints and floats into the slot, vectors into the store.
  virtual void Evaluate(float localTime, gmParameterSlot& slot, float* store) = 0;

  float StartTime = 0.0f;
  float LengthTime = 0.0f;

 private:
  gmParameterBehaviorType* m_type;
};
