// The AI tests' stand-ins: a thinking creature whose goal slots the test fills, goals that write what is
// asked of them into a shared log, and pooled plan steps of any action type. Header-only.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureAI.h"

#include <string>
#include <vector>

namespace tsAI {

// A thinking creature made without a data object.
class Thinker : public gmCreatureAI {
 public:
  explicit Thinker(std::uint64_t type = 0x400) : gmCreatureAI(nullptr, type, "gmActorLightGrunt") {}
  using gmCreatureAI::SetGoal;
};

// A goal that logs "<name>.<call>" for each call and answers as set.
class Goal : public gmAIGoal {
 public:
  Goal(gmCreatureAI* owner, std::string name, std::vector<std::string>& log)
      : gmAIGoal(owner), m_name(std::move(name)), m_log(log) {}

  void Update(float) override { m_log.push_back(m_name + ".Update"); }
  void Initialise(const gmAIGoalParameters* params) override {
    m_log.push_back(m_name + ".Initialise");
    initialisedWith = params != nullptr ? params->value0 : -1.0f;
  }
  bool RequiresParameters() const override { return requiresParameters; }
  void Reset() override { m_log.push_back(m_name + ".Reset"); }
  void Exit() override { m_log.push_back(m_name + ".Exit"); }
  bool PassParameters(gmAiGoalType, gmAIGoalParameters& out) override {
    m_log.push_back(m_name + ".PassParameters");
    if (passes) out.value0 = 7.0f;
    return passes;
  }
  bool Finished() override { return finished; }
  int GetPriority() const override { return priority; }

  int priority = 0;
  bool finished = false;
  bool requiresParameters = false;
  bool passes = false;
  // value0 of the parameters of the last Initialise; -1 without parameters.
  float initialisedWith = -2.0f;

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

// A plan step of a chosen type from its own pool; Release logs "release <name>" and returns it.
class Action : public gmAIAction {
 public:
  static gmAIAction* GetAction(gmCreatureAI* owner, gmAIActionType type, std::string name,
                               std::vector<std::string>* log) {
    Action* action = s_pool.GetObject();
    action->m_flags = 0;
    action->m_owner = owner;
    action->m_type = type;
    action->m_name = std::move(name);
    action->m_log = log;
    action->updates = 0;
    return action;
  }
  void Update(float) override { ++updates; }
  void Release() override {
    if (m_log != nullptr) m_log->push_back("release " + m_name);
    s_pool.ReturnObject(this);
  }
  gmAIActionType GetType() const override { return m_type; }
  gmAIAction* Clone(gmCreatureAI* creature) override {
    gmAIAction* copy = GetAction(creature, m_type, m_name, m_log);
    return copy;
  }
  const std::string& Name() const { return m_name; }

  int updates = 0;
  static inline utSimpleObjectPool<Action> s_pool;

 private:
  gmAIActionType m_type = AIACTION_WAIT;
  std::string m_name;
  std::vector<std::string>* m_log = nullptr;
};

// The names of the plan's actions, front first.
inline std::vector<std::string> PlanNames(const gmCreatureAI& creature) {
  std::vector<std::string> names;
  for (int i = 0; i < creature.GetPlanSize(); ++i)
    names.push_back(static_cast<const Action*>(creature.GetActionInPlanAt(static_cast<unsigned>(i)))->Name());
  return names;
}

}  // namespace tsAI
