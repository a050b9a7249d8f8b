// The static data of every car the game can field, loaded once at start-up and handed out as copies by
// name. Names compare without regard to letter case.
#pragma once
#include "foundation/support/QOR_String.h"

#include <list>
#include <map>

class reCarStaticData;

// What the manager tells the database of each car: its handling name and the folder of its files.
struct reCarPhysicsInfo {
  qorString name;
  qorString physicsDirectory;
};

// Multipliers of a few fields of a copy, kept per name.
struct reCarStaticDataDifferences {
  int version = 0;
  float maxTorque = 1.0f;
  float brakeGForce = 1.0f;
  float bodyInlineDragCoef = 1.0f;
  float bodyInlineLiftCoef = 1.0f;
  float fuelTankCapacity = 1.0f;
  float fuelEfficiency = 1.0f;
  float launchControlEffectiveness = 1.0f;
  float frontFrictionCoef = 1.0f;
  float rearFrictionCoef = 1.0f;
};

class reCarStaticPhysicsDatabase {
 public:
  enum LoadingMode { Mode_Indirect = 0, Mode_Direct = 1 };

  reCarStaticPhysicsDatabase();
  ~reCarStaticPhysicsDatabase();
  reCarStaticPhysicsDatabase(const reCarStaticPhysicsDatabase&) = delete;
  reCarStaticPhysicsDatabase& operator=(const reCarStaticPhysicsDatabase&) = delete;

  static reCarStaticPhysicsDatabase* GetInstance() { return s_instance; }

  void SetLoadingMode(int mode) { m_loadingMode = mode; }
  int GetLoadingMode() const { return m_loadingMode; }

  bool LoadAllCarStaticData(const std::list<reCarPhysicsInfo>* infos);
  bool GetPhysicsFileName(const qorString& fileName, qorString& physicsName);
  reCarStaticData* GetReferenceToCarStaticData(const char* name);
  bool GetCarStaticData(const char* name, reCarStaticData* target);
  reCarStaticDataDifferences* GetDifferences(const qorString& name);
  bool ApplyDifferences(const qorString& name, reCarStaticData* target);

  int GetRecordCount() const { return static_cast<int>(m_records.size()); }

 private:
  std::map<qorString, reCarStaticData*> m_records;
  std::map<qorString, qorString> m_physicsFileNames;
  int m_loadingMode;
  std::map<qorString, reCarStaticDataDifferences> m_differences;

  static reCarStaticPhysicsDatabase* s_instance;
};
