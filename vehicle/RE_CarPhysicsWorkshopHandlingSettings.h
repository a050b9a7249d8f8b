// One stored handling of a workshop: the values of its twelve parameters and its driver-aid switches.
#pragma once

// Handling class 0 to 3 of a workshop.
using reCarHandling = int;

class reCarPhysicsWorkshopHandlingSettings {
 public:
  static constexpr int kValueCount = 12;
  // The values' order: brake balance, front wing angle, rear wing angle, then parameters 3 to 11.
  enum Value { Value_BrakeBalance, Value_FrontWingAngle, Value_RearWingAngle };

  // The defaults of handling 3.
  reCarPhysicsWorkshopHandlingSettings();
  void SetToDefaultHandling(reCarHandling handling);

  float values[kValueCount];
  bool absEnabled;
  int tractionControlSetting;
};
