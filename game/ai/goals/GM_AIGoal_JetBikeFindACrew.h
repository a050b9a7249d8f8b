// The jet bike's crew search: it invites a driver (its linked driver, or the best soldier within 100 of it) and
// a passenger (its linked passenger, or the best soldier 160 to 500 from the opponent), hands both invitations
// to the bike and waits until they are seated. A seat that loses its invitation and its rider (the passenger's
// its lock too) sends every rider away and the search starts again. It is finished once the driver sits and
// the passenger too, unless the bike counts its driver alone as a crew.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmCreatureJetBike;

class gmAIGoal_JetBikeFindACrew : public gmAIGoal {
 public:
  enum Status : int { Status_Inviting = 0, Status_Waiting = 1, Status_Finished = 2, Status_Constructed = 3 };

  explicit gmAIGoal_JetBikeFindACrew(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters*) override { Status(Status_Inviting); }
  void Reset() override { Status(Status_Inviting); }
  bool Finished() override { return m_status == Status_Finished; }

  int GetStatus() const { return m_status; }

 private:
  void Invite();
  void Wait();

  // Moves the status on, telling a change on the debug output.
  void Status(int next);

  int m_status = Status_Constructed;
  gmCreatureJetBike* m_bike;
};
