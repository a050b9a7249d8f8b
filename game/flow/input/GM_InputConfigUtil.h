// The four built-in controller configurations (A to D): for each game command 1 to 88, the controller part
// bound to it. Entry 90 x configuration + command of g_inputConfig; 0 is none.
#pragma once

enum gmInputConfig : int { gmInputConfig_A = 0, gmInputConfig_B = 1, gmInputConfig_C = 2, gmInputConfig_D = 3 };

constexpr int c_gmInputConfigCount = 4;
constexpr int c_gmInputConfigCommands = 90;

extern int g_inputConfig[c_gmInputConfigCount * c_gmInputConfigCommands];

class gmInputConfigUtil {
 public:
  // Fills the table: configurations D, C, B and A, in that order.
  static void InitConfigMaps();
};
