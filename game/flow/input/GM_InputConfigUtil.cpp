/*
 * Fills one flat table that gives, for each controller configuration, the input part bound to each
 * command. Every row starts as a copy of the shared bindings, then has three commands replaced by
 * the configuration's own buttons. The table holds nothing useful until InitConfigMaps has run, so
 * that call must come before any lookup.
 */
#include "game/flow/input/GM_InputConfigUtil.h"

#include "game/flow/input/GM_InputSymbols.h"

namespace gmInputConfigUtilImpl {

// Short aliases that keep the binding tables readable. The enum is unscoped, so its values convert
// to the tables' int entries without casts.
enum : int {
  N = gmInputPart_None,
  LEFT = gmInputPart_Left,
  RIGHT = gmInputPart_Right,
  UP = gmInputPart_Up,
  DOWN = gmInputPart_Down,
  SQUARE = gmInputPart_Square,
  CIRCLE = gmInputPart_Circle,
  TRIANGLE = gmInputPart_Triangle,
  CROSS = gmInputPart_Cross,
  START = gmInputPart_Start,
  SELECT = gmInputPart_Select,
  L1 = gmInputPart_L1,
  L2 = gmInputPart_L2,
  L3 = gmInputPart_L3,
  R1 = gmInputPart_R1,
  R2 = gmInputPart_R2,
  R3 = gmInputPart_R3,
  LEFTX = gmInputPart_LeftX,
  LEFTY = gmInputPart_LeftY,
  RIGHTX = gmInputPart_RightX,
  RIGHTY = gmInputPart_RightY,
};

// clang-format off
// The bindings the four configurations share, commands 0 to 89; 43, 45 and 55 differ (below).
const int kShared[c_gmInputConfigCommands] = {
    N,                                                                                       // 0
    L2, START, LEFT, RIGHT, UP, DOWN, CROSS, TRIANGLE, SELECT, SQUARE, START, CIRCLE, CROSS, START, SELECT,  // 1-15
    N, N,                                                                                    // 16, 17
    START, LEFT, RIGHT, UP, DOWN, CROSS, TRIANGLE, SQUARE, CIRCLE, LEFTX, LEFTY, RIGHTX, L1, L2, R1, R2,  // 18-33
    N, N,                                                                                    // 34, 35
    START, LEFT, RIGHT, UP, DOWN, LEFTY, LEFTX,                                              // 36-42
    N, SQUARE, N, N,                                                                         // 43-46
    L1, R1, L1,                                                                              // 47-49
    N, N,                                                                                    // 50, 51
    TRIANGLE, L1, SELECT,                                                                    // 52-54
    N,                                                                                       // 55
    R3, L2, R1, R2, L1, CROSS, UP, DOWN, L3, LEFT, RIGHT, R2, L2, RIGHTY, RIGHTX, R3, L2, R2, LEFTX, LEFTY, L1,
    R1, R3, R2, L2, UP, SELECT,                                                              // 56-82
    N, N,                                                                                    // 83, 84
    CROSS, CIRCLE, RIGHTY, RIGHTX,                                                           // 85-88
    N,                                                                                       // 89
};

// Commands 43, 45 and 55 in A, B, C and D.
const int kDiffering[3] = {43, 45, 55};
// Indexed by the configuration's value, so the rows must keep the enum's order; the columns follow
// kDiffering. Each row deals out the same three buttons in another order: D puts CIRCLE on 43,
// SQUARE on 45 and TRIANGLE on 55.
const int kDifferingParts[c_gmInputConfigCount][3] = {
    {SQUARE, TRIANGLE, CIRCLE},  // A
    {CIRCLE, TRIANGLE, SQUARE},  // B
    {TRIANGLE, CIRCLE, SQUARE},  // C
    {CIRCLE, SQUARE, TRIANGLE},  // D
};

// clang-format on

}  // namespace gmInputConfigUtilImpl

// Zero-filled at program start. Command k of configuration c sits at c * c_gmInputConfigCommands +
// k.
int g_inputConfig[c_gmInputConfigCount * c_gmInputConfigCommands];

// Overwrites every entry, so a repeated call restores the default bindings and discards changes
// made to the table.
void gmInputConfigUtil::InitConfigMaps() {
  using namespace gmInputConfigUtilImpl;
  for (int config = gmInputConfig_D; config >= gmInputConfig_A; --config) {
    int* row = g_inputConfig + c_gmInputConfigCommands * config;
    for (int command = 0; command < c_gmInputConfigCommands; ++command) row[command] = kShared[command];
    // Must follow the shared copy, which writes N at 43, 45 and 55 and would otherwise wipe these
    // buttons out.
    for (int i = 0; i < 3; ++i) row[kDiffering[i]] = kDifferingParts[config][i];
  }
}
