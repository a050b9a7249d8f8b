// One configuration of an effect: a named list of timed components with its dates, life time and default
// bounding radius; one block of the effect file.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/effects/parameters/GM_ParameterTypes.h"

#include <vector>

class gmDataDrivenEffectComponent;
class gmDataDrivenEffectConfigContext;
class gmDDEFileFX;
class gmDDE_MeshList;
class pkSerialiser;

class gmDataDrivenEffectConfig {
 public:
  // The serialiser is not used.
  gmDataDrivenEffectConfig(gmDataDrivenEffectConfigContext* context, pkSerialiser* serialiser);
  ~gmDataDrivenEffectConfig();
  gmDataDrivenEffectConfig(const gmDataDrivenEffectConfig&) = delete;
  gmDataDrivenEffectConfig& operator=(const gmDataDrivenEffectConfig&) = delete;

  // One configuration block; reading with `keepAll` false drops disabled components.
  void Serialise(gmDDEFileFX* file, pkSerialiser& s, const gmParameterDescription* actual, bool keepAll,
                 gmDDE_MeshList* meshes);
  bool GetChanged() const;
  void SetChanged(bool changed) { m_changed = changed; }
  void ClearComponents();
  void Optimise(unsigned int& flags);
  float GetMaxComponentEndTime() const { return m_lifeTime; }

  std::vector<gmDataDrivenEffectComponent*>& GetComponents() { return m_components; }
  const qorString& GetName() const { return m_name; }
  float GetDefaultBoundingRadius() const { return m_defaultBoundingRadius; }
  const unsigned char* GetCreated() const { return m_created; }
  const unsigned char* GetModified() const { return m_modified; }

 private:
  bool m_changed = false;
  bool m_secondFlag = false;
  qorString m_name;
  unsigned char m_created[6] = {};
  unsigned char m_modified[6] = {};
  float m_lifeTime = 0.0f;
  float m_defaultBoundingRadius = 100.0f;
  std::vector<gmDataDrivenEffectComponent*> m_components;
  gmDataDrivenEffectConfigContext* m_context;
  void* m_spare = nullptr;
};
