// The artillery soldier curled up in its shell: starting, it plays its "TORTOISE" pose forwards (the turtle
// action starts the shield); while its opponent is visible (not stealthed) within 60 it waits 5 s at a time;
// then it plays the pose backwards (the shield ends) and is done once that has played. It cannot be
// interrupted. The shell's armour is the creature's own (it takes no damage while this is its current goal
// and no pulse has opened the shell).
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmActorArtilleryGuy;

class gmAIGoal_ArtilleryGuy_Turtle : public gmAIGoal {
 public:
  enum State : int { State_Constructed = 0, State_Closed = 1, State_Opening = 2, State_Done = 3 };
  // It stays closed while a visible opponent is within 60 (squared).
  static constexpr float c_closedWithinSquared = 3600.0f;
  static constexpr float c_closedWait = 5.0f;

  explicit gmAIGoal_ArtilleryGuy_Turtle(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  void Exit() override;
  bool Finished() override { return m_state == State_Done; }
  bool Interruptable() override { return false; }

  int GetState() const { return m_state; }

 private:
  gmActorArtilleryGuy* Body() const;

  int m_state = State_Constructed;
};
