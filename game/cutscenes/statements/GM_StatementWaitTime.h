// "waitTime seconds": holds its thread for the time, then hands on what is left of the frame.
#pragma once
#include "game/cutscenes/GM_CutSceneStatementBase.h"

class gmStatementWaitTime : public gmCutSceneStatementBase {
 public:
  gmStatementWaitTime() : gmCutSceneStatementBase(Type_WaitTime) {}

  float Update(float timeStep) override;
  void Reset() override;
  float GetTotalTime() const override { return m_total; }
  void SetTotalTime(float seconds) override { m_total = seconds; }
  void Serialise(pkSerialiser& serialiser) override;
  bool LoadSource(const std::vector<std::string>& words) override;
  void SaveSource(pkSerialiser& serialiser) override;

 private:
  float m_total = 0.0f;
  float m_remaining = -1.0f;  // -1: not started
};
