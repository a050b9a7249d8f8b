/*
 * Counts a parameter list's entries up to its type 0 end; a null list counts as empty, unlike in
 * gmParameterCount.
 */
#include "game/effects/parameters/GM_ParameterTypes.h"

int gmCountParameters(const gmParameterDescription* list) {
  int count = 0;
  while (list != nullptr && list[count].type != ParameterType_None) ++count;
  return count;
}

int gmCountParameters(const gmParameterDescriptionFormal* list) {
  int count = 0;
  while (list != nullptr && list[count].type != ParameterType_None) ++count;
  return count;
}
