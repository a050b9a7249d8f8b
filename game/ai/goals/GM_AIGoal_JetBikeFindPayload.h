// The jet bike's payload search, with its driver seated: it invites a passenger (its linked passenger, or the
// best soldier 160 to 500 from the opponent), drives to it, brakes within 25 of it, hands the invitation to the
// bike and waits for it to board. An invitee who drops out is replaced; nobody to invite lets every rider off.
// It is finished once both seats are mounted, when the driver is gone, or when nobody can be invited.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmCreatureJetBike;
struct gmCreatureInvitation;

class gmAIGoal_JetBikeFindPayload : public gmAIMovementGoal {
 public:
  enum Status : int {
    Status_Inviting = 0,
    Status_Approaching = 1,
    Status_Arriving = 2,
    Status_Boarding = 3,
    Status_Finished = 4,
    Status_Constructed = 5,
  };
  // The bike brakes for its passenger this near (2-D, squared).
  static constexpr float c_arrivalSquared = 625.0f;

  explicit gmAIGoal_JetBikeFindPayload(gmCreatureAI* creature);
  ~gmAIGoal_JetBikeFindPayload() override;

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override;
  bool Finished() override { return m_status == Status_Finished; }
  // The goal's own invitee, else the passenger seat's rider, else the invitee of the bike's passenger invitation.
  bool FindNextPosition(mlVector3D& position) override;
  void ExtendPlan(gmAIAction* action) override;

  int GetStatus() const { return m_status; }
  gmCreatureInvitation* GetInvitation() const { return m_invitation; }

 private:
  // Approaching once the passenger seat has a rider or an invitation of the bike's.
  void SkipInvitingWhenPassengerComing();

  // Moves the status on, telling a change on the debug output.
  void Status(int next);

  int m_status = Status_Constructed;
  gmCreatureJetBike* m_bike;
  // Written here and not handed to the bike yet.
  gmCreatureInvitation* m_invitation = nullptr;
};
