// "triggerEvent name [parameter]": triggers the named game event once. It holds its thread while a movie
// waits to play, so that an event which starts a movie lets the thread go on only once the movie begins.
#pragma once
#include "game/cutscenes/GM_CutSceneParameter.h"
#include "game/cutscenes/GM_CutSceneStatementBase.h"

#include <memory>

class gmStatementTriggerEvent : public gmCutSceneStatementBase {
 public:
  gmStatementTriggerEvent() : gmCutSceneStatementBase(Type_TriggerEvent) {}

  float Update(float timeStep) override;
  bool IsBlocked() const override;
  void Serialise(pkSerialiser& serialiser) override;
  bool LoadSource(const std::vector<std::string>& words) override;
  void SaveSource(pkSerialiser& serialiser) override;

  const std::string& GetEventName() const { return m_eventName; }
  // Null when the line gave none; kept and written back, never passed to the event.
  const gmCutSceneParameter* GetParameter() const { return m_parameter.get(); }

 private:
  std::string m_eventName;
  std::unique_ptr<gmCutSceneParameter> m_parameter;
};
