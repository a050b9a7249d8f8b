// How the pickup manager makes the pickups of one type: a new pickup of the type's class, and the names of
// what all pickups of the type share (model, prototype, source set, waiting and got effects).
#pragma once
#include "game/world/GM_PickupType.h"

#include <string>

class gmPickupBase;

class gmPickupCreatorBase {
 public:
  gmPickupCreatorBase(std::string modelName, std::string prototypeName, std::string sourceSetName,
                      std::string waitingEffectName, std::string gotEffectName);
  virtual ~gmPickupCreatorBase() = default;

  virtual gmPickupBase* Create(gmPickupType type) const = 0;
  virtual const std::string& GetModelName() const { return m_modelName; }
  virtual const std::string& GetPrototypeName() const { return m_prototypeName; }
  virtual const std::string& GetSourceSetName() const { return m_sourceSetName; }
  virtual const std::string& GetWaitingEffectName() const { return m_waitingEffectName; }
  virtual const std::string& GetGotEffectName() const { return m_gotEffectName; }

 private:
  std::string m_modelName;
  std::string m_prototypeName;
  std::string m_sourceSetName;
  std::string m_waitingEffectName;
  std::string m_gotEffectName;
};
