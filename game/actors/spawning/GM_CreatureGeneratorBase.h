// An invisible creature that brings its child creatures (those its data links to it) into the game when it
// is activated, watches them, and dies once they are all dead, firing the events level scripting waits on.
// Its behaviour is a state machine: the current mode is a member function that Update calls.
#pragma once
#include "game/actors/GM_CreatureBase.h"

#include <memory>

class gmCreatureActivationBasic;
class gmEvent;

class gmCreatureGeneratorBase : public gmCreatureBase {
 public:
  using Mode = void (gmCreatureGeneratorBase::*)(float);
  static constexpr std::uint64_t c_generatorType = 0x4ull;
  static constexpr std::uint64_t c_sectorGeneratorType = 0x8ull;

  enum GenerationType : int {
    Generation_AllAtOnce = 0,
    Generation_Waves = 1,
    Generation_Continuous = 2,
  };

  // Reads "Type", "DeathDelay", "ManageChildMode" and the two events, and makes the activation.
  gmCreatureGeneratorBase(const dbObject* object, std::uint64_t creatureType);
  ~gmCreatureGeneratorBase() override;

  // The creatures of the object's "Links" become this generator's children (sector generators excepted).
  void Startup(const dbObject* object) override;
  void Update(float dt) override;
  void HandleMessage(const gmCreatureMessageHandle& handle) override;
  virtual void UpdateKnowledgeModel(float) {}

  bool HasBeenTriggeredByMessage() const { return m_triggeredByMessage; }
  bool HasGenerated() const { return m_generated; }
  void GenerateAll_Strict();
  static bool AnyDescendantsWithStatus(const gmCreatureBase* root, std::uint32_t status);
  static bool EveryCreatureDeadOrDying(const gmCreatureBase* root);

  Mode GetMode() const { return m_mode; }
  gmCreatureActivationBasic* GetActivation() const { return m_activation.get(); }
  int GetGenerationType() const { return m_generationType; }
  float GetDeathDelayLeft() const { return m_deathDelayLeft; }

  void WaitForActivationMode(float dt);
  void DoNothingMode(float dt);
  void GeneratingMode(float dt);
  void WaitTillAllChildrenDeadMode(float dt);
  void WaitTillAllDescendantsDeadMode(float dt);
  void WaitTillAllDescendantsDeadOrDyingMode(float dt);
  void DelayTillDeathMode(float dt);

 protected:
  void DoInitialise() override;
  void DoUninitialise() override;
  void DoKill(bool announce) override;
  void SetMode(Mode mode) { m_mode = mode; }

 private:
  void AfterGeneration();
  // Spawns each uninitialised child that can have a body; false when none was uninitialised.
  bool GenerateWave();
  void ReArm();

  Mode m_mode;
  bool m_triggeredByMessage;
  bool m_generated;
  std::unique_ptr<gmCreatureActivationBasic> m_activation;
  gmEvent* m_eventWhenAllDead;
  gmEvent* m_eventWhenAllDying;
  int m_generationType;
  float m_deathDelayLeft;
  float m_deathDelay;
  int m_childManagement;
};
