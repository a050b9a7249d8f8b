// A named data-driven effect: its configurations (one current), the actual parameter list its instances
// carry, and its live instances, which it rebuilds when the current components change. The instances are
// linked through themselves, in the order they were made: keeping them takes no memory of the effect's own,
// so an instance made while an actor is built in its pool's block leaves nothing of the effect in that block.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentContext.h"

#include <vector>

class gmDataDrivenEffectComponent;
class gmDataDrivenEffectConfig;
class gmDataDrivenEffectInstance;
class gmDDE_MeshList;
class gmEffectSceneNode;
class pkSerialiser;

class gmDataDrivenEffect : public gmDataDrivenEffectConfigContext {
 public:
  static const char* const m_standardParameter_Position;
  static const char* const m_standardParameter_Orientation;

  // `name` is not copied: it must live as long as the effect (the archive passes its own key).
  gmDataDrivenEffect(const char* name, const gmParameterDescription* actual, bool keep);
  ~gmDataDrivenEffect();
  gmDataDrivenEffect(const gmDataDrivenEffect&) = delete;
  gmDataDrivenEffect& operator=(const gmDataDrivenEffect&) = delete;

  // Reads the default configuration from the effect file; a file that does not open, or a name that
  // leaves the effects directory, leaves the effect without one.
  void LoadCurrentConfig();
  void SerialiseCurrentConfig(pkSerialiser& s);
  void Serialise(pkSerialiser& s, bool all);
  void UpdateInstances();
  void Optimise(unsigned int& flags, gmEffectSceneNode* node);
  // Links `instance` last; one already linked to an effect is left as it is.
  void AddInstance(gmDataDrivenEffectInstance* instance);
  // Unlinks `instance`; one not linked to this effect is ignored.
  void NotifyInstanceDelete(gmDataDrivenEffectInstance* instance);
  void ClearConfigList();
  void BlankConfigList();

  std::vector<gmDataDrivenEffectConfig*>& GetConfigList() { return m_configs; }
  gmDataDrivenEffectConfig* GetCurrentConfig() const { return m_currentConfig; }
  std::vector<gmDataDrivenEffectComponent*>* GetCurrentComponentList() const { return m_currentComponents; }
  // The live instances, first made first: each one's GetNextInstanceOfEffect() leads to the next.
  gmDataDrivenEffectInstance* GetFirstInstance() const { return m_firstInstance; }
  int GetInstanceCount() const { return m_instanceCount; }
  const char* GetName() const { return m_name; }
  bool GetKeep() const { return m_keep; }
  bool GetRestartEndsComponents() const { return m_restartEndsComponents; }
  void SetSubSurfacesList(gmDDE_MeshList* meshes);
  gmDDE_MeshList* GetSubSurfacesList() const;

  const gmParameterDescription* GetActualParameterList() override { return m_actual; }
  const char* GetComponentContextName() override { return m_name; }
  bool GetComponentContextLockedForEditing() override { return m_lockedForEditing; }
  void ConfigComponentsChanged(gmDataDrivenEffectConfig*) override { UpdateInstances(); }
  void ConfigSave(gmDataDrivenEffectConfig*) override {}
  void ConfigAddAndSaveAll(gmDataDrivenEffectConfig* config) override { m_configs.push_back(config); }
  void ConfigDiscardChanges(gmDataDrivenEffectConfig* config) override;

 private:
  bool m_lockedForEditing = false;
  std::vector<gmDataDrivenEffectComponent*>* m_currentComponents = nullptr;
  const char* m_name;
  const gmParameterDescription* m_actual;
  gmDataDrivenEffectInstance* m_firstInstance = nullptr;
  gmDataDrivenEffectInstance* m_lastInstance = nullptr;
  int m_instanceCount = 0;
  gmDataDrivenEffectConfig* m_currentConfig = nullptr;
  std::vector<gmDataDrivenEffectConfig*> m_configs;
  bool m_keep;
  gmDDE_MeshList* m_subSurfaces = nullptr;
  bool m_restartEndsComponents = true;
};

// The effect and configuration that hold the component; false when none does.
bool gmFindParentEffectAndConfig(const gmDataDrivenEffectComponent* component, gmDataDrivenEffect** effect,
                                 gmDataDrivenEffectConfig** config);
