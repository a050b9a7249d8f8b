// A behaviour: a small function of time that drives one parameter from its start time on. It is a receiver
// itself, so its inputs are again constants, actual parameters or behaviours.
#pragma once
#include "game/effects/parameters/GM_ParameterReceiver.h"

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

  // The local time over the length: how far a time-driven behaviour has run from its start value (1 and on
  // at its end value, not clamped). A length of 0 stands at the end value at once.
  float GetUnitTime(float localTime) const { return LengthTime != 0.0f ? localTime / LengthTime : 1.0f; }

  // The simulation frame the per-frame behaviours key on: the running game's, else the drawing layer's copy.
  static int GetSimulationFrame();
  // One draw of the game's random generator: 0 to 65535.
  static unsigned DrawRandom();
  // A draw that a class's objects share (r, 0 to 1): renewed when the simulation frame is a multiple of
  // `every` (every frame for 0) and not the frame it was last renewed on.
  static float PerFrameDraw(int& storedFrame, unsigned& storedDraw, int every);

  float StartTime = 0.0f;
  float LengthTime = 0.0f;

 private:
  gmParameterBehaviorType* m_type;
};
