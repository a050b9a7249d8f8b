/*
 * Keeps a list of timed links and turns them into ids and back. A loaded key has an id but a null
 * object until Resolve looks the id up in the database, so Resolve must run before the objects are
 * used. Writing goes the other way and takes the id from the object. Adding a key or removing one
 * ends the default state. The GetDataN calls mark the field as used, while GetKey and GetDataCount
 * do not.
 */
#include "files/data/DB_SplineData.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"

#include <algorithm>

dbSplineData::dbSplineData() : dbData(dbDataType_Spline) {}

dbData* dbSplineData::Clone(bool deepInfo) const {
  dbSplineData* copy = new dbSplineData;
  CloneData(*copy, deepInfo);
  for (const SplineData& key : m_keys) {
    copy->AddData(key.time, key.object);
  }
  copy->m_text = m_text;
  // AddData has cleared the copy's default mark for each key, so the source's mark is restored
  // last.
  copy->SetDefault(IsDefault());
  return copy;
}

const dbSplineData::SplineData& dbSplineData::GetKey(int position) const {
  CheckPosition(position, static_cast<int>(m_keys.size()));
  return m_keys[position];
}

void dbSplineData::SetDataN(int position, dbObject* object) {
  CheckPosition(position, static_cast<int>(m_keys.size()));
  m_keys[position].object = object;
}

void dbSplineData::GetDataN(int position, dbObject** object) {
  CheckPosition(position, static_cast<int>(m_keys.size()));
  SetUsed(true);
  *object = m_keys[position].object;
}

void dbSplineData::GetDataN(int position, float& time, dbObject** object) {
  CheckPosition(position, static_cast<int>(m_keys.size()));
  SetUsed(true);
  time = m_keys[position].time;
  *object = m_keys[position].object;
}

void dbSplineData::GetDataCount(int& count) {
  count = static_cast<int>(m_keys.size());
}

void dbSplineData::AddData(float time, dbObject* object) {
  m_keys.push_back(SplineData{time, object, object != nullptr ? object->GetId() : std::uint16_t(0)});
  SetDefault(false);
}

void dbSplineData::RemoveDataN(int position) {
  CheckPosition(position, static_cast<int>(m_keys.size()));
  m_keys.erase(m_keys.begin() + position);
  SetDefault(false);
}

void dbSplineData::RemoveData(float time) {
  // Times match exactly: 0.5 leaves a key at 0.5001 in place, and NaN matches no key. The default
  // mark is cleared only if a key was removed.
  auto end = std::remove_if(m_keys.begin(), m_keys.end(), [time](const SplineData& key) { return key.time == time; });
  if (end != m_keys.end()) {
    m_keys.erase(end, m_keys.end());
    SetDefault(false);
  }
}

void dbSplineData::RemoveData(dbObject* object) {
  // Null removes the keys without an object, which before Resolve includes those just loaded.
  auto end =
      std::remove_if(m_keys.begin(), m_keys.end(), [object](const SplineData& key) { return key.object == object; });
  if (end != m_keys.end()) {
    m_keys.erase(end, m_keys.end());
    SetDefault(false);
  }
}

void dbSplineData::Resolve(const dbDatabase& database) {
  for (SplineData& key : m_keys) {
    key.object = database.GetObject(key.id);
  }
}

void dbSplineData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  // The dictionary carries the text but no keys or floats; those are streamed with the database.
  serialiser.StringData(m_text);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbSplineData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    if (serialiser.Input()) {
      m_keys.clear();
      int count = ReadCount(serialiser);
      for (int i = 0; i < count && serialiser.Good(); ++i) {
        SplineData key{0.0f, nullptr, 0};
        serialiser.Serialise(key.time);
        serialiser.Serialise(key.id);
        // A key cut short by a stream failure is dropped, and the loop then ends however large the
        // count was.
        if (serialiser.Good()) {
          m_keys.push_back(key);
        }
      }
      serialiser.StringData(m_text);
      m_floats.clear();
      int floats = ReadCount(serialiser);
      for (int i = 0; i < floats && serialiser.Good(); ++i) {
        float value = 0.0f;
        serialiser.Serialise(value);
        if (serialiser.Good()) {
          m_floats.push_back(value);
        }
      }
    } else {
      // Keys go out in ascending time; keys of equal time keep their order.
      // Each key goes before the first sorted key of a strictly greater time (safe with NaN times too).
      std::vector<SplineData> sorted;
      sorted.reserve(m_keys.size());
      // For times 3, 1, 3 the second key is inserted before the first and the third goes to the
      // end, giving 1, 3, 3. m_keys keeps its own order.
      for (const SplineData& key : m_keys) {
        auto at = std::find_if(sorted.begin(), sorted.end(), [&key](const SplineData& s) { return s.time > key.time; });
        sorted.insert(at, key);
      }
      int count = static_cast<int>(sorted.size());
      serialiser.Serialise(count);
      for (SplineData& key : sorted) {
        // A key without an object is written with id 0, as links are.
        std::uint16_t id = key.object != nullptr ? key.object->GetId() : 0;
        serialiser.Serialise(key.time);
        serialiser.Serialise(id);
      }
      serialiser.StringData(m_text);
      int floats = static_cast<int>(m_floats.size());
      serialiser.Serialise(floats);
      for (float value : m_floats) {
        serialiser.Serialise(value);
      }
    }
  }
  serialiser.TextNewLine();
}
