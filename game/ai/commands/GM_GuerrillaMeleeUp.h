// The guerrilla's short leap up onto its enemy: it turns to face the enemy and, over the stretch of its leap
// animation from 8/23 to 11/23, moves 5 units straight ahead in a line; an end beyond the walkable map (another
// sector than the one it leaps from) is pulled back inside the start's sector, at the height it leaps from.
// The command ends with the clip.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"

// The leap's animation and the voice at its start (0 none).
struct gmGuerrillaMeleeUpStaticData {
  int anim = -1;
  int voice = 0;
};

class gmGuerrillaMeleeUp : public gmCommandBase {
 public:
  static constexpr float c_leapLength = 5.0f;
  // The stretch of the clip over which the body travels.
  static constexpr float c_travelStart = 0.347826f;
  static constexpr float c_travelSpan = 0.130435f;

  // The data is the actor type's.
  gmGuerrillaMeleeUp(gmActorSimple* actor, const gmGuerrillaMeleeUpStaticData* data)
      : gmCommandBase(actor), m_data(data) {}

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return true; }
  void Initialise() override {}

  // False, changing nothing, while it runs; otherwise it faces the enemy and leaps.
  bool Start();

  // The travel parameter (0 to 1) at `fraction` of the clip.
  static float TravelParameter(float fraction);

  const gmGuerrillaMeleeUpStaticData* GetData() const { return m_data; }
  const mlVector3D& GetStartPosition() const { return m_start; }
  const mlVector3D& GetEndPosition() const { return m_end; }

 private:
  const gmGuerrillaMeleeUpStaticData* m_data;
  mlVector3D m_start = mlVector3DZero;
  mlVector3D m_end = mlVector3DZero;
  bool m_active = false;
};
