/*
 * Holds what a creature starts with: placement, object id, flags and a table of extra values keyed
 * by element. Integers, booleans and linked object ids share that table as plain integers, so a
 * later write to an element replaces the earlier one whatever its kind. Setters that read an
 * object store nothing when the field is missing, which lets the getters fall back to the caller's
 * default.
 */
#include "game/actors/spawning/GM_InitialCreatureData.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/commands/GM_ScriptRoutines.h"

gmInitialCreatureData::gmInitialCreatureData(const dbObject* object)
    : m_orientation(mlQuaternionIdentity), m_position(mlVector3DZero), m_objectID(-1), m_flags(0) {
  if (object == nullptr) return;
  m_position = gmGetBrindleData(*object, gmCreatureDB::c_positionName.c_str(), mlVector3DZero);
  m_orientation = gmGetBrindleData(*object, gmCreatureDB::c_orientationName.c_str(), mlQuaternionIdentity);
  // Placement and id are read before the command node test, so such a node keeps them and leaves
  // with its flags at 0.
  m_objectID = object->GetId();
  // A command node is never generated nor narrative.
  if (object->GetTypeName() == gmCreatureDB::c_commandNodeLabel) return;
  if (dbData* generate = gmCreatureDataField::Find(*object, gmCreatureDB::c_generateName, dbDataType_Bool)) {
    if (generate->GetDataBool()) m_flags |= c_flagGenerate;
  }
  if (dbData* spawnType =
          gmCreatureDataField::Find(*object, gmCreatureDB::c_generationSpawnTypeLabel, dbDataType_Enum)) {
    // The flag needs the field to be present with value 0; a missing field leaves it clear.
    if (spawnType->GetDataEnum() == 0) m_flags |= c_flagNarrative;
  }
}

gmInitialCreatureData::~gmInitialCreatureData() = default;

void gmInitialCreatureData::SetInteger(DataElement element, int value) {
  m_values[element] = value;
}

void gmInitialCreatureData::SetInteger(DataElement element, const dbObject* object) {
  if (object == nullptr) return;
  if (dbData* data = gmCreatureDataField::Find(*object, gmDataElementName(element), dbDataType_Long)) {
    m_values[element] = data->GetDataLong();
  }
}

void gmInitialCreatureData::SetBool(DataElement element, const dbObject* object) {
  if (object == nullptr) return;
  if (dbData* data = gmCreatureDataField::Find(*object, gmDataElementName(element), dbDataType_Bool)) {
    m_values[element] = data->GetDataBool() ? 1 : 0;
  }
}

void gmInitialCreatureData::SetIntegerViaLinkID(DataElement element, const dbObject* object) {
  if (object == nullptr) return;
  if (dbData* data = gmCreatureDataField::Find(*object, gmDataElementName(element), dbDataType_Link)) {
    // An unresolved link stores nothing, so an earlier value or the default stays in force.
    if (const dbObject* linked = data->GetDataLink()) m_values[element] = linked->GetId();
  }
}

int gmInitialCreatureData::GetInteger(DataElement element, int defaultValue) const {
  auto found = m_values.find(element);
  return found != m_values.end() ? found->second : defaultValue;
}

bool gmInitialCreatureData::GetBool(DataElement element, bool defaultValue) const {
  auto found = m_values.find(element);
  // Only a stored 1 reads as true: a 2 written by SetInteger gives false, and so does a stored 0
  // even when the default is true.
  return found != m_values.end() ? found->second == 1 : defaultValue;
}
