/*
 * Takes a guard place from a marker object once, at construction, and keeps only the values.
 */
#include "game/ai/goals/GM_AIGoal_GuardPosition.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"

gmAIGoal_GuardPosition::gmAIGoal_GuardPosition(gmCreatureAI* owner, const dbObject* marker, float value)
    : gmAIGoal(owner), m_value(value) {
  // Without a marker, or with an entry missing or of another type, the header's defaults stand.
  if (marker == nullptr) return;
  if (dbData* position = marker->GetData(qorString("Position"));
      position != nullptr && position->GetDataType() == dbDataType_Vector)
    m_position = position->GetDataVector();
  if (dbData* radius = marker->GetData(qorString("Radius"));
      radius != nullptr && radius->GetDataType() == dbDataType_Float)
    m_radius = radius->GetDataFloat();
}
