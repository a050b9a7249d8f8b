// What kind of input each controller part is on a peripheral type: an axis, a digital button or a pressure
// button. Only the pressure-sensitive pad (type 1) has any; types 0 and 2 have none.
#pragma once

class gmInputPartInfo {
 public:
  // A peripheral type other than 0, 1 and 2, or a part outside 0 to 20, is fatal.
  static bool IsAxis(int peripheralType, int part);
  static bool IsBinaryButton(int peripheralType, int part);
  static bool IsPressureButton(int peripheralType, int part);
};
