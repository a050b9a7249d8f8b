// A soldier's seat on a jet bike: holds the rider type's riding pose while it sits. Riding, the body is the
// bike's to carry (no ground correction); once stopped it snaps to the ground again. The record is shared by
// all riders of a type and not owned.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/commands/GM_Command_RideJetBikeStaticData.h"

class gmCommand_RideJetBike : public gmCommandBase {
 public:
  enum State : int { State_Idle = 0, State_Riding = 1, State_Constructed = 2 };

  gmCommand_RideJetBike(gmActorSimple* actor, gmCommand_RideJetBike_StaticData* data)
      : gmCommandBase(actor), m_data(data) {}

  // The pose is held until the command is snap-stopped.
  void Update(float) override {}
  // False while riding, and before Initialise.
  bool StartCommand() override;
  void SnapStop() override;
  bool IsActive() override { return m_state != State_Idle; }
  bool IsMoving() override { return IsActive(); }
  bool Interruptable() override { return false; }
  void Initialise() override;

  const gmCommand_RideJetBike_StaticData* GetData() const { return m_data; }
  int GetState() const { return m_state; }

 private:
  int m_state = State_Constructed;
  gmCommand_RideJetBike_StaticData* m_data;
};
