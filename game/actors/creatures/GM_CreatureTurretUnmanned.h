// A turret that works by itself: an AI creature whose only goal is the turret attack (slot 1), restarted
// whenever it finishes, with the suspended patrol (slot 13) while it sleeps. On resume, active and with its
// body, it gives the body its type's traits (the turn speed), lets the guns turn and links the body to the
// attack goal; on suspend the goal lets the body go.
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"

class gmAIGoal_TurretAttack;
struct gmTurretTraits;

class gmCreatureTurretUnmanned : public gmCreatureAI {
 public:
  // Decisions wait while any of these state flags is set.
  static constexpr std::uint64_t c_decisionHold = 0x20A000ull;
  static constexpr std::uint64_t c_fightingFlags = 0x1202ull;
  static constexpr std::uint64_t c_initialFlags = 0x1002ull;

  gmCreatureTurretUnmanned(const dbObject* object, std::uint64_t creatureType, const gmTurretTraits* traits,
                           const char* actorPool);
  ~gmCreatureTurretUnmanned() override;

  void UpdateGoals(float dt) override;
  void UpdateDecisionLogic(float dt) override;
  void SetupInitialState() override;

  gmAIGoal_TurretAttack* GetAttackGoal() const { return m_attackGoal; }

 protected:
  void DoResume() override;
  void DoSuspend() override;
  // The attack goal current, the state flags set, the body alert.
  void StartAttack(std::uint64_t flags);

 private:
  gmAIGoal_TurretAttack* m_attackGoal = nullptr;
  const gmTurretTraits* m_traits;
};
