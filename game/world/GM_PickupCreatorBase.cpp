/*
 * Keeps the five shared names of a pickup type; the constructor takes each string by value and
 * moves it into its member, so temporaries are not copied.
 */
#include "game/world/GM_PickupCreatorBase.h"

#include <utility>

gmPickupCreatorBase::gmPickupCreatorBase(std::string modelName, std::string prototypeName, std::string sourceSetName,
                                         std::string waitingEffectName, std::string gotEffectName)
    : m_modelName(std::move(modelName)),
      m_prototypeName(std::move(prototypeName)),
      m_sourceSetName(std::move(sourceSetName)),
      m_waitingEffectName(std::move(waitingEffectName)),
      m_gotEffectName(std::move(gotEffectName)) {}
