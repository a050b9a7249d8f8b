// What a goal is given when it becomes current: its subject (the opponent to attack, the creature to
// protect, ...), two numbers, a flag and a command node, each goal saying what they mean.
#pragma once

class gmCommandNode;
class gmPositionable;

class gmAIGoalParameters {
 public:
  gmPositionable* subject = nullptr;
  float value0 = 0.0f;
  float value1 = 0.0f;
  bool flag = false;
  // A command node handed from one goal to the next, held by the creature.
  gmCommandNode* node = nullptr;
};
