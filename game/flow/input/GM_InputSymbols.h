// The game's names for the controller parts in its symbol-map files: each part (gmInputPart 1 to 20) by its
// name, with the bit 1 << part that a configuration gives the button or axis bound to it.
#pragma once
#include "foundation/input/IL_ConfigSymbolicMapping.h"

// The controller parts of the pressure-sensitive pad; 0 is nothing.
enum gmInputPart : int {
  gmInputPart_None = 0,
  gmInputPart_Left = 1,
  gmInputPart_Right = 2,
  gmInputPart_Up = 3,
  gmInputPart_Down = 4,
  gmInputPart_Square = 5,
  gmInputPart_Circle = 6,
  gmInputPart_Triangle = 7,
  gmInputPart_Cross = 8,
  gmInputPart_Start = 9,
  gmInputPart_Select = 10,
  gmInputPart_L1 = 11,
  gmInputPart_L2 = 12,
  gmInputPart_L3 = 13,
  gmInputPart_R1 = 14,
  gmInputPart_R2 = 15,
  gmInputPart_R3 = 16,
  gmInputPart_LeftX = 17,
  gmInputPart_LeftY = 18,
  gmInputPart_RightX = 19,
  gmInputPart_RightY = 20,
  gmInputPart_Count = 21,
};

class gmInputSymbols : public ilConfigSymbolicMapping {
 public:
  // The twenty parts: digital buttons as button symbols, the rest as axis symbols.
  gmInputSymbols();
};

extern gmInputSymbols g_inputSymbols;
