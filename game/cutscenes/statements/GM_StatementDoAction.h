// "doAction name keyword ...": a named wrapper around one statement of another kind, which it updates and
// finishes with.
#pragma once
#include "game/cutscenes/GM_CutSceneStatementBase.h"

#include <memory>

class gmStatementDoAction : public gmCutSceneStatementBase {
 public:
  gmStatementDoAction() : gmCutSceneStatementBase(Type_DoAction) {}

  float Update(float timeStep) override;
  void Reset() override;
  float GetTotalTime() const override;
  void SetTotalTime(float seconds) override;
  void Serialise(pkSerialiser& serialiser) override;
  // A wrapped keyword that names no kind is a compile message: the line is dropped.
  bool LoadSource(const std::vector<std::string>& words) override;
  void SaveSource(pkSerialiser& serialiser) override;

  gmCutSceneStatementBase* GetWrapped() const { return m_wrapped.get(); }
  const std::string& GetActionName() const { return m_actionName; }

 private:
  // Kept for writing the script back.
  std::string m_actionName;
  std::unique_ptr<gmCutSceneStatementBase> m_wrapped;
};
