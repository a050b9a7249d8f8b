// The soldiers' knock-down, with its ragdoll. Least form (see gmRecordedCommand).
#pragma once
#include "game/ai/commands/GM_RecordedCommand.h"
#include "foundation/maths/ML_Vector3D.h"

#include <vector>

class gmDamageDetails;
class gmKnockDownCommand : public gmRecordedCommand {
 public:
  explicit gmKnockDownCommand(gmActorSimple* actor) : gmRecordedCommand(actor, "gmKnockDownCommand") {}
  void Start(const gmDamageDetails& details);
  // Adds a further hit to the knock-down under way.
  void AddDamage(const gmDamageDetails& details);
  // Empties `out`, then the joints' velocities while the ragdoll runs.
  void GetRagDollVelocitySnapshot(std::vector<mlVector3D>& out) const { out = m_ragdoll; }
  // The ragdoll's joint velocities (none: no ragdoll runs).
  void SetRagdollVelocities(const std::vector<mlVector3D>& velocities) { m_ragdoll = velocities; }
  float GetDamageTaken() const { return m_damage; }

 private:
  std::vector<mlVector3D> m_ragdoll;
  float m_damage = 0.0f;
};
