// The goal of changing from vehicle to robot form. The robot needs a place on the navigation map: a vehicle
// off it first drives straight towards the middle of the nearest sector, again after each drive, until it
// stands on the map in the horizontal plane; then it changes. It cannot be interrupted.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

#include <cstdint>

class gmAIGoal_TransformToRobot : public gmAIGoal {
 public:
  explicit gmAIGoal_TransformToRobot(gmCreatureAI* owner) : gmAIGoal(owner) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override {}
  bool Finished() override;
  bool Interruptable() override { return false; }
  // Plans a straight drive towards the nearest sector's middle. Without any sector there is nowhere to go:
  // the creature changes where it stands.
  virtual void MoveToValidLocation();

  bool IsMovingToValidLocation() const { return m_movingToValidLocation != 0; }

 private:
  // Whether the creature's position lies on the navigation map in the horizontal plane.
  bool AtValidLocation() const;
  void Transform();

  std::uint8_t m_movingToValidLocation = 0;
};
