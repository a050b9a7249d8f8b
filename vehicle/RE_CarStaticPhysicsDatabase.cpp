/*
 * Keeps one loaded reCarStaticData per handling file and hands it out by name, without regard to
 * case. LoadAllCarStaticData has to run before the lookups, which search only what it stored. In
 * direct mode the joined directory and name is the key of the record itself; in indirect mode the
 * car name leads to a physics name, and that to the record. A caller that wants to tune a car
 * takes a copy with GetCarStaticData and scales it with ApplyDifferences.
 */
#include "vehicle/RE_CarStaticPhysicsDatabase.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "foundation/support/QOR_FatalError.h"
#include "vehicle/RE_CarStaticData.h"

#include <strings.h>

reCarStaticPhysicsDatabase* reCarStaticPhysicsDatabase::s_instance = nullptr;

namespace {

// Walks the map from its first entry, comparing without regard to case.
template <class Map>
typename Map::iterator FindNoCase(Map& map, const char* name) {
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (strcasecmp(it->first.c_str(), name) == 0) return it;
  }
  return map.end();
}

// Either slash style counts as a separator: "cars\" and "gt" give "cars\gt", while "cars" and "gt"
// give "cars/gt".
qorString JoinPath(const qorString& directory, const qorString& name) {
  qorString path = directory;
  if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += "/";
  return path + name;
}

}  // namespace

reCarStaticPhysicsDatabase::reCarStaticPhysicsDatabase() : m_loadingMode(Mode_Indirect) {
  s_instance = this;
}

reCarStaticPhysicsDatabase::~reCarStaticPhysicsDatabase() {
  // The database owns its records, so pointers from GetReferenceToCarStaticData dangle after this.
  for (auto& [name, record] : m_records) delete record;
  m_records.clear();
  m_physicsFileNames.clear();
  m_differences.clear();
  // A database constructed later may have taken over the instance, which then has to stay.
  if (s_instance == this) s_instance = nullptr;
}

bool reCarStaticPhysicsDatabase::LoadAllCarStaticData(const std::list<reCarPhysicsInfo>* infos) {
  if (m_loadingMode != Mode_Direct && m_loadingMode != Mode_Indirect) qorFatalErrorMinimal();
  if (infos == nullptr) return true;
  for (const reCarPhysicsInfo& info : *infos) {
    if (m_loadingMode == Mode_Direct) {
      const qorString fullName = JoinPath(info.physicsDirectory, info.name);
      if (FindNoCase(m_records, fullName.c_str()) != m_records.end()) continue;
      auto* record = new reCarStaticData;
      // Reads from disc, because the database being filled here cannot be the source; the stored
      // record is therefore not yet precalculated.
      const bool loaded = record->Load(info.name, info.name, info.physicsDirectory, false, false);
      record->physicsName = fullName;
      if (!loaded) {
        delete record;
        qorFatalErrorMinimal();
      }
      m_records[fullName] = record;
      continue;
    }
    // Each car needs two files: "gt" reads both "gt.txt" and "gtAI.txt", and a missing one is
    // fatal.
    for (const char* suffix : {"", "AI"}) {
      const qorString name = info.name + suffix;
      qorString physicsName;
      GetPhysicsFileName(JoinPath(info.physicsDirectory, name) + ".txt", physicsName);
      // Must come before the duplicate test: cars sharing a physics name share one record, but
      // each still needs its own entry to find it.
      m_physicsFileNames[name] = physicsName;
      if (FindNoCase(m_records, physicsName.c_str()) != m_records.end()) continue;
      auto* record = new reCarStaticData;
      const bool loaded = record->Load(physicsName, info.name, info.physicsDirectory, false, false);
      // Set after Load so that the record's name equals its key, whatever Load left there.
      record->physicsName = physicsName;
      if (!loaded) {
        delete record;
        qorFatalErrorMinimal();
      }
      m_records[physicsName] = record;
    }
  }
  return true;
}

bool reCarStaticPhysicsDatabase::GetPhysicsFileName(const qorString& fileName, qorString& physicsName) {
  pkTextFileInputStream stream(fileName);
  if (!stream.Good()) qorFatalErrorMinimal();
  pkSerialiser serialiser(stream);
  if (!serialiser.Good()) qorFatalErrorMinimal();
  serialiser.SetLabelWidth(0);
  // "physicsName" and the blank after it, then the name as a string.
  serialiser.TextLabel("physicsName");
  serialiser.StringData(physicsName);
  return true;
}

reCarStaticData* reCarStaticPhysicsDatabase::GetReferenceToCarStaticData(const char* name) {
  if (m_loadingMode == Mode_Direct) {
    auto it = FindNoCase(m_records, name);
    return it != m_records.end() ? it->second : nullptr;
  }
  if (m_loadingMode == Mode_Indirect) {
    auto file = FindNoCase(m_physicsFileNames, name);
    if (file == m_physicsFileNames.end()) return nullptr;
    auto it = FindNoCase(m_records, file->second.c_str());
    return it != m_records.end() ? it->second : nullptr;
  }
  qorFatalErrorMinimal();
}

// When the name is unknown, target stays untouched.
bool reCarStaticPhysicsDatabase::GetCarStaticData(const char* name, reCarStaticData* target) {
  reCarStaticData* record = GetReferenceToCarStaticData(name);
  if (record == nullptr) return false;
  *target = *record;
  return true;
}

reCarStaticDataDifferences* reCarStaticPhysicsDatabase::GetDifferences(const qorString& name) {
  auto it = FindNoCase(m_differences, name.c_str());
  return it != m_differences.end() ? &it->second : nullptr;
}

// The differences are factors, so 1 changes nothing and a second call compounds: 1.1 applied twice
// gives 1.21. Pass a fresh copy, since scaling the shared record would alter it for every later
// lookup.
bool reCarStaticPhysicsDatabase::ApplyDifferences(const qorString& name, reCarStaticData* target) {
  reCarStaticDataDifferences* differences = GetDifferences(name);
  if (differences == nullptr) return false;
  // Checked before the first write, so factors made for another physics version never reach the
  // target.
  if (differences->version != target->physicsVersion) qorFatalErrorMinimal();
  target->carName = name;
  target->engine.maxTorque *= differences->maxTorque;
  target->brakeGForce *= differences->brakeGForce;
  target->bodyInlineDragCoef *= differences->bodyInlineDragCoef;
  target->bodyInlineLiftCoef *= differences->bodyInlineLiftCoef;
  target->fuelTankCapacity *= differences->fuelTankCapacity;
  target->fuelEfficiency *= differences->fuelEfficiency;
  target->LCeffectiveness *= differences->launchControlEffectiveness;
  target->frontWheels.frictionCoef *= differences->frontFrictionCoef;
  target->rearWheels.frictionCoef *= differences->rearFrictionCoef;
  return true;
}
