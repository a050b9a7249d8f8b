// An invisible level creature that watches a list of other creatures and fires its named game event once a
// condition on them holds: a share of them dead, a share dead or dying, or the healthiest of them down to a
// health level. A delay may lie between the condition and the event; it fires once per initialisation,
// telling the debug output "gmCreatureConditionTrigger: trigger <id> fires "<event>"".
#pragma once
#include "game/actors/GM_CreatureBase.h"

#include <vector>

class gmEvent;

class gmCreatureConditionTrigger : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x20ull;

  enum ConditionType : int {
    Condition_ShareDead = 0,
    Condition_ShareDeadOrDying = 1,
    Condition_BestRemainingHealth = 2,
  };

  // Reads "Type", "TimerDelay", "TriggerEvent" and "TriggerPoint" and registers the event; an empty event
  // name is fatal, after a debug line naming the object.
  explicit gmCreatureConditionTrigger(const dbObject* object);
  ~gmCreatureConditionTrigger() override;

  // Resolves "CreaturesToMonitor" (entries naming no creature are dropped).
  void Startup(const dbObject* object) override;
  void Update(float dt) override;
  void Reset();

  bool ConditionTriggered() const;
  float GetPercentDeadOrDying() const;

  int GetConditionType() const { return m_conditionType; }
  float GetTriggerPoint() const { return m_triggerPoint; }
  float GetDelay() const { return m_delay; }
  float GetDelayTimer() const { return m_delayTimer; }
  gmEvent* GetEvent() const { return m_event; }
  const std::vector<gmCreatureBase*>& GetMonitoredCreatures() const { return m_monitored; }
  bool IsMonitoring() const { return m_mode == &gmCreatureConditionTrigger::MonitorMode; }
  bool IsDelaying() const { return m_mode == &gmCreatureConditionTrigger::DelayBeforeTriggerEvent; }

 protected:
  void DoInitialise() override;

 private:
  void MonitorMode(float dt);
  void DelayBeforeTriggerEvent(float dt);
  void NullMode(float) {}

  void (gmCreatureConditionTrigger::*m_mode)(float) = nullptr;
  float m_triggerPoint = 50.0f;
  // Kept across Reset and DoInitialise: a trigger initialised again after firing fires at once.
  float m_delayTimer = 0.0f;
  int m_conditionType = Condition_ShareDead;
  gmEvent* m_event = nullptr;
  float m_delay = 0.0f;
  std::vector<gmCreatureBase*> m_monitored;
  // 100 / the number monitored; 0 with none, so that no share of an empty list reaches a positive point.
  float m_sharePerCreature = 0.0f;
};
