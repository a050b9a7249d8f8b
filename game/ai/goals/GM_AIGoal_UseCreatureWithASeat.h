// The goal by which an invited soldier takes a seat: it books the seat, walks to the seat creature's mounting
// position, jumps into the seat from within 4, mounts and starts riding (the actor's command 30). Given up,
// with message 15 to itself, when the seat creature stops being active or the soldier loses both seat
// states; message 15 from anyone ends it too. States: 0 book, 1 start moving, 2 walking, 3 mount, 4 mounted,
// 5 finished or idle.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmCreatureWithASeat;

class gmAIGoal_UseCreatureWithASeat : public gmAIMovementGoal {
 public:
  enum State : int { State_Book = 0, State_StartMoving = 1, State_Walking = 2, State_Mount = 3, State_Mounted = 4,
                     State_Finished = 5 };
  // The two seat-invitation state flags of the soldier (jet bike, manned turret).
  static constexpr std::uint64_t c_seatStates = 0x80000000ull | 0x100000000ull;
  static constexpr float c_moveWait = 0.25f;
  // Squared 2-D distances to the mounting position: arrived, and near enough to jump into the seat.
  static constexpr float c_arrivedSquared = 1.0f;
  static constexpr float c_jumpSquared = 16.0f;
  static constexpr int c_rideCommand = 30;

  explicit gmAIGoal_UseCreatureWithASeat(gmCreatureAI* creature);
  ~gmAIGoal_UseCreatureWithASeat() override;

  void Update(float dt) override;
  // The seat creature is the parameters' subject.
  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override;
  void Exit() override;
  void HandleMessage(const gmCreatureMessage& message) override;
  bool Finished() override { return m_state == State_Finished; }
  bool Interruptable() override { return false; }
  bool CanExtendCurrentPlan() override;
  bool FindNextPosition(mlVector3D& out) override;
  void ExtendPlan(gmAIAction* action) override;

  int GetState() const { return m_state; }
  gmCreatureWithASeat* GetSeatCreature() const { return m_seat; }
  float GetWaitTimer() const { return m_waitTimer; }

 private:
  void Abort();
  void Walk(float dt);
  void MountSeat();

  int m_state = State_Finished;
  gmCreatureWithASeat* m_seat = nullptr;
  float m_waitTimer = 0.0f;
};
