// What an actor's owner may do to all of the actor's animation controllers at once. The first three take a
// bool, the rest a float.
#pragma once

enum gmControllerAction : int {
  // Pauses (true) or resumes (false) each controller.
  gmControllerAction_Pause = 0,
  // Starts (true) or stops (false) each controller.
  gmControllerAction_Play = 1,
  // Sets (true) or clears (false) each controller's flag 0x10: playing backwards.
  gmControllerAction_Backwards = 2,
  gmControllerAction_Time = 3,
  gmControllerAction_Weight = 4,
  gmControllerAction_Speed = 5,
  gmControllerAction_Priority = 6,
};
