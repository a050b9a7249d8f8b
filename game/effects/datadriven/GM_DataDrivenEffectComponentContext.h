// What a component knows of its owner (an effect, or a world-placed effect), and what a configuration
// tells its owning effect.
#pragma once
#include "game/effects/parameters/GM_ParameterTypes.h"

class gmDataDrivenEffectConfig;

class gmDataDrivenEffectComponentContext {
 public:
  virtual const gmParameterDescription* GetActualParameterList() = 0;
  virtual const char* GetComponentContextName() = 0;
  virtual bool GetComponentContextLockedForEditing() = 0;

 protected:
  ~gmDataDrivenEffectComponentContext() = default;
};

class gmDataDrivenEffectConfigContext : public gmDataDrivenEffectComponentContext {
 public:
  virtual void ConfigComponentsChanged(gmDataDrivenEffectConfig* config) = 0;
  virtual void ConfigSave(gmDataDrivenEffectConfig* config) = 0;
  virtual void ConfigAddAndSaveAll(gmDataDrivenEffectConfig* config) = 0;
  virtual void ConfigDiscardChanges(gmDataDrivenEffectConfig* config) = 0;

 protected:
  ~gmDataDrivenEffectConfigContext() = default;
};
