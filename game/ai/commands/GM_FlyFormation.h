// Flying in formation: holds the flyer in its squad's formation slot behind a flying leader (half as far
// again as the squad's offset, flattened to 0.3 of its height, turned with the leader), with a springy wobble
// about the slot that the wind pushes. It stops when the leader dies, or when the flyer is no longer a
// subordinate in the leader's squad.
//
// Debug line as it starts, with the flyer's and the leader's object ids:
//   "gmFlyFormation: <id> keeps formation behind <leader id>"
#pragma once
#include "foundation/maths/UT_Spring3D.h"
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/commands/GM_FlyingCommandStaticData.h"

class gmCreatureAI;
class gmFlyingActor;

class gmFlyFormation : public gmCommandBase {
 public:
  // The squad's offset is spread this much, and its height kept this much.
  static constexpr float c_offsetSpread = 1.5f;
  static constexpr float c_heightShare = 0.3f;
  static constexpr float c_windShare = 0.01f;

  gmFlyFormation(gmActorSimple* actor, const gmFlyFormationStaticData* data);

  // Where a follower flies behind a leader at `leaderPosition` facing `facing`: its squad offset `slot` spread by
  // c_offsetSpread, plus the spring's `wobble`, turned by the facing, its height cut to c_heightShare.
  static mlVector3D SlotPosition(const mlVector3D& leaderPosition, const mlQuaternion& facing, const mlVector3D& slot,
                                 const mlVector3D& wobble);

  void Start(gmCreatureAI* leader);
  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_leader != nullptr; }
  bool IsMoving() override { return true; }
  void Initialise() override { m_leader = nullptr; }

  const gmFlyFormationStaticData* GetData() const { return m_staticData; }
  gmCreatureAI* GetLeader() const { return m_leader; }
  const utSpring3D& GetSpring() const { return m_spring; }

 private:
  gmFlyingActor* m_flyingActor;
  utSpring3D m_spring;
  gmCreatureAI* m_leader = nullptr;
  const gmFlyFormationStaticData* m_staticData;
};
