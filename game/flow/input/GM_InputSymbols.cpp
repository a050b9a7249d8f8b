/*
 * Gives each controller part a symbol name and a one-bit mask, so that configuration files can
 * refer to parts by name. The global object below enters the whole table into its base class
 * mapping while it is being constructed.
 */
#include "game/flow/input/GM_InputSymbols.h"

namespace gmInputSymbolsImpl {

struct Symbol {
  const char* name;
  gmInputPart part;
  bool button;  // a button symbol; otherwise an axis symbol
};

// clang-format off
const Symbol kSymbols[] = {
    {"LEFT", gmInputPart_Left, false},     {"RIGHT", gmInputPart_Right, false},
    {"UP", gmInputPart_Up, false},         {"DOWN", gmInputPart_Down, false},
    {"SQUARE", gmInputPart_Square, false}, {"CIRCLE", gmInputPart_Circle, false},
    {"TRIANGLE", gmInputPart_Triangle, false}, {"CROSS", gmInputPart_Cross, false},
    {"START", gmInputPart_Start, true},    {"SELECT", gmInputPart_Select, true},
    {"L1", gmInputPart_L1, false},         {"L2", gmInputPart_L2, false},
    {"L3", gmInputPart_L3, true},          {"R1", gmInputPart_R1, false},
    {"R2", gmInputPart_R2, false},         {"R3", gmInputPart_R3, true},
    {"LEFTX", gmInputPart_LeftX, false},   {"LEFTY", gmInputPart_LeftY, false},
    {"RIGHTX", gmInputPart_RightX, false}, {"RIGHTY", gmInputPart_RightY, false},
};

// clang-format on

}  // namespace gmInputSymbolsImpl

gmInputSymbols g_inputSymbols;

gmInputSymbols::gmInputSymbols() {
  for (const gmInputSymbolsImpl::Symbol& symbol : gmInputSymbolsImpl::kSymbols) {
    // The part number is the bit's position: CROSS is part 8, so its mask is 1 << 8 = 256. Bit 0
    // stays unused because gmInputPart_None has no entry, and the highest part, 20, still fits in
    // 32 bits.
    const unsigned bit = 1u << symbol.part;
    if (symbol.button)
      ButtonSymbol(qorString(symbol.name), bit);
    else
      AxisSymbol(qorString(symbol.name), bit);
  }
}
