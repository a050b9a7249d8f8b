// Game events to controller vibration: one (strength, duration) pair per action, handed to the input
// manager unchanged.
#pragma once

class gmVibrationManager {
 public:
  enum Action {
    Action_FootDown = 0,
    Action_FootDownHard = 1,
    Action_JumpLanding = 2,
    Action_Collision = 3,
    Action_RagdollLight = 4,
    Action_RagdollHeavy = 5,
    Action_AimTorsoLight = 6,
    Action_AimTorsoHeavy = 7,
    Action_Count = 8,
  };
  struct Setting {
    float strength;
    float duration;
  };
  static const Setting c_settings[Action_Count];

  // The input manager's vibration of the player's pad with the action's values; nothing for an action
  // outside the table or without an input manager.
  static void Vibrate(int player, Action action);
  // Every pad stops vibrating.
  static void Kill();
};
