// The base of a squad member's manoeuvre: as it becomes current it lays its whole plan, a move to each
// manoeuvre point its class gives (kept on the navigation map) and then its attack, and it is finished when
// the plan is empty. It cannot be interrupted.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/creature/GM_AIGoal.h"

class gmAIAction;
class gmPositionable;

class gmAIGoal_SquadManeuver : public gmAIGoal {
 public:
  static constexpr int c_attempts = 20;
  static constexpr float c_shrink = 0.8f;
  // The first move is updated once at once, by a frame of 1/30 s, so that it starts in this frame.
  static constexpr float c_firstStep = 0.0333333f;

  explicit gmAIGoal_SquadManeuver(gmCreatureAI* owner) : gmAIGoal(owner) {}

  void Update(float) override {}
  void Initialise(const gmAIGoalParameters* params) override;
  bool RequiresParameters() const override { return true; }
  void Reset() override {}
  bool Finished() override;
  bool Interruptable() override { return false; }
  int GetPriority() const override { return 1; }

  // The point of manoeuvre `index`, reached from `from`; false when there is no such point.
  virtual bool CalculateManeuverPoint(int index, const mlVector3D& from, mlVector3D& point,
                                      const gmAIGoalParameters* params) const = 0;
  virtual gmAIAction* GetAttackAction() { return nullptr; }

  gmPositionable* GetSubject() const { return m_subject; }

  // `point` becomes the unit vector from `from` towards it and its distance is returned; zero for a point on
  // `from`.
  float FindUnitVectorTowardsPoint(const mlVector3D& from, mlVector3D& point) const;
  // The offset from `from` becomes a point on the map within the height tolerance of `from`, the offset
  // shrinking by 0.8 for each of 20 tries; `from` itself when none is.
  void AdjustOffsetStayOnMap(const mlVector3D& from, mlVector3D& offset, float tolerance) const;

 protected:
  gmPositionable* m_subject = nullptr;
};
