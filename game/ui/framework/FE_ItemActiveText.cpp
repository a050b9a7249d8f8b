/*
 * Adds only the response helpers, because feItemActive's full overrides would run feItem's part
 * too.
 */
#include "game/ui/framework/FE_ItemActiveText.h"

void feItemActiveText::BrindleToMirelle() {
  feItemText::BrindleToMirelle();
  BrindleResponses();
}

void feItemActiveText::serialiseData(pkSerialiser& s) {
  feItemText::serialiseData(s);
  serialiseResponses(s);
}
