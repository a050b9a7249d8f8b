// What a goal is given when it becomes current: its subject (the opponent to attack, the creature to
// protect, ...), two numbers and a flag, each goal saying what they mean.
#pragma once

class gmPositionable;

class gmAIGoalParameters {
 public:
  gmPositionable* subject = nullptr;
  float value0 = 0.0f;
  float value1 = 0.0f;
  bool flag = false;
};
