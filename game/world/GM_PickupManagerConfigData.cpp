/*
 * Reads four tuning values from a data object and keeps them as plain floats, with -1 standing for
 * a value that was not found. Gathering and checking are separate steps, so a missing key is
 * reported but never stops the load.
 */
#include "game/world/GM_PickupManagerConfigData.h"

#include "files/data/DB_Dictionary.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/UT_Gather.h"

#include <cmath>

gmPickupManagerConfigData::gmPickupManagerConfigData() {
  dbDictionary* dictionary = dbDictionaryManager::LoadDictionary(c_fileName);
  // The values are copied out before the dictionary is released, so nothing here points into it
  // afterwards.
  Gather(dictionary != nullptr ? dictionary->GetFirstObject() : nullptr);
  if (dictionary != nullptr) dbDictionaryManager::ReleaseDictionary(dictionary);
  for (const std::string& message : Verify()) qorPlatformOutputDebugString((message + "\n").c_str());
}

gmPickupManagerConfigData::gmPickupManagerConfigData(const dbObject* object) {
  Gather(object);
}

void gmPickupManagerConfigData::Gather(const dbObject* object) {
  // The members keep their initial -1, which Verify then reports for all four.
  if (object == nullptr) return;
  // The energies are whole numbers in the data; the timeout and the radius are floats.
  m_healthPointsSmall = static_cast<float>(utGather(*object, qorString("HealthPoints_Small"), -1));
  m_healthPointsLarge = static_cast<float>(utGather(*object, qorString("HealthPoints_Large"), -1));
  m_healthTimeout = utGather(*object, qorString("HealthTimeout"), c_missing);
  m_healthCollectionRadius = utGather(*object, qorString("HealthCollectionRadius"), c_missing);
}

float gmPickupManagerConfigData::GetHealthPoints(gmPickupType type) const {
  if (type == gmPickupType_HealthSmall) return m_healthPointsSmall;
  if (type == gmPickupType_HealthLarge) return m_healthPointsLarge;
  return 0.0f;
}

std::vector<std::string> gmPickupManagerConfigData::Verify() const {
  const struct {
    float value;
    const char* key;
  } values[] = {{m_healthPointsSmall, "HealthPoints_Small"},
                {m_healthPointsLarge, "HealthPoints_Large"},
                {m_healthTimeout, "HealthTimeout"},
                {m_healthCollectionRadius, "HealthCollectionRadius"}};
  std::vector<std::string> messages;
  for (const auto& v : values) {
    // Compared with a small tolerance because the values are floats. A value of 0 passes, while a
    // key that really holds -1 is reported as if it were missing.
    if (std::fabs(v.value - c_missing) < 0.0001f) messages.push_back(std::string(v.key) + " failed verify test");
  }
  return messages;
}
