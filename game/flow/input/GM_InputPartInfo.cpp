/*
 * Answers all three questions from one set of flags per part: Lookup checks the part, chooses the
 * flags by peripheral type, and each public method returns one of them.
 */
#include "game/flow/input/GM_InputPartInfo.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/flow/input/GM_InputSymbols.h"

namespace gmInputPartInfoImpl {

// At most one flag is set for a part in the table, so callers may test the kinds in any order.
// Part 0 has none and thus reads as no input at all.
struct Flags {
  bool axis;
  bool digital;
  bool pressure;
};

// clang-format off
// The pressure-sensitive pad, by part.
const Flags kDualShock2[gmInputPart_Count] = {
    {false, false, false},                                                                              // 0
    {false, false, true},  {false, false, true},  {false, false, true},  {false, false, true},          // 1-4
    {false, false, true},  {false, false, true},  {false, false, true},  {false, false, true},          // 5-8
    {false, true, false},  {false, true, false},                                                        // 9, 10
    {false, false, true},  {false, false, true},  {false, true, false},                                 // 11-13
    {false, false, true},  {false, false, true},  {false, true, false},                                 // 14-16
    {true, false, false},  {true, false, false},  {true, false, false},  {true, false, false},          // 17-20
};

// clang-format on

const Flags kNone = {false, false, false};

// The part is checked before the type, so part 21 is fatal even for types 0 and 2, whose answer
// does not depend on the part.
const Flags& Lookup(int peripheralType, int part) {
  if (part < 0 || part >= gmInputPart_Count) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmInputPartInfo: part %d outside 0..20\n", part));
    qorFatalErrorMinimal();
  }
  switch (peripheralType) {
    case 0:
    case 2:
      return kNone;
    case 1:
      return kDualShock2[part];
    default:
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gmInputPartInfo: peripheral type %d has no part table\n", peripheralType));
      qorFatalErrorMinimal();
      return kNone;
  }
}

}  // namespace gmInputPartInfoImpl

// On type 1, part 17 is an axis, while part 9 is a digital button and gives false here.
bool gmInputPartInfo::IsAxis(int peripheralType, int part) {
  return gmInputPartInfoImpl::Lookup(peripheralType, part).axis;
}

bool gmInputPartInfo::IsBinaryButton(int peripheralType, int part) {
  return gmInputPartInfoImpl::Lookup(peripheralType, part).digital;
}

bool gmInputPartInfo::IsPressureButton(int peripheralType, int part) {
  return gmInputPartInfoImpl::Lookup(peripheralType, part).pressure;
}
