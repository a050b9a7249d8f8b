// The mind of the light cloned soldier, the weakest of them: it patrols, becomes alert and calls its friends
// for backup, searches, and fights in the open. It has no cover, melee, explosion-flight, gathering or seat
// behaviour; in a squad it leaves its decisions to the squad steps of the AI core. Its three modes are state
// flags changed one at a time: patrol (0x2), search (0x8) and combat (0x20); 0x1000 goes with patrol when it
// gives up a search.
//
// Each change is told on the debug output, with the creature's object id:
//   "gmCreatureLightGrunt: <id> mode <from> -> <to>"   (patrol, search, combat, none)
//   "gmCreatureLightGrunt: <id> goal <from> -> <to>"   (goal slots, 23 for none)
//   "gmCreatureLightGrunt: <id> alert reaction (<why>)" (alarmed, heard a sound, hit while unaware)
//   "gmCreatureLightGrunt: <id> alert" and "... not alert" as its body's alertness changes
//   "gmCreatureLightGrunt: <id> calls <friend id> for backup in <delay> s"
//   "gmCreatureLightGrunt: <id> volley <n> at (x, y)"   (each volley of its looping attack, where it stands)
//   "gmCreatureLightGrunt: <id> at x y sees the player at x y" and "... lost sight of the player at x y" as
//   its sight of him comes and goes
#pragma once
#include "game/enemies/soldiers/GM_CreatureShadeling.h"

#include <cstdint>

class gmCreatureBaseStaticData;

class gmCreatureLightGrunt : public gmCreatureShadeling {
 public:
  static constexpr std::uint64_t c_creatureType = 0x400ull;
  // The find-player goal's value.
  static constexpr float c_findPlayerValue = 1.5f;
  // The squad movement speed of its traits.
  static constexpr float c_squadMovementSpeed = 2.0f;
  // The delay of a backup call, seconds, drawn uniformly.
  static constexpr float c_backupDelayShortest = 0.5f;
  static constexpr float c_backupDelayLongest = 1.0f;
  // Calls for backup go to these creature types only.
  static constexpr std::uint64_t c_backupTypes = 0x79D0FFC00ull;
  // Knowledge-model flags: it knows where the opponent is; the opponent lies inside its active range.
  static constexpr std::uint32_t c_knowsWhere = 0x8u;
  static constexpr std::uint32_t c_inActiveRange = 0x40u;
  // The awareness from which it counts as aware.
  static constexpr int c_aware = 2;
  // The flags it sets when it gives up a search.
  static constexpr std::uint64_t c_giveUp = 0x1002ull;

  // The modes its debug lines name.
  enum Mode : int { Mode_None = 0, Mode_Patrol = 1, Mode_Search = 2, Mode_Combat = 3 };

  explicit gmCreatureLightGrunt(const dbObject* object);
  ~gmCreatureLightGrunt() override;

  // The class's shared data (its goal and message sounds), made once and deleted at the end of the level.
  void StaticStartup() override;
  void StaticShutdown() override;
  bool HasPerformedStaticStartup() const override { return s_staticData != nullptr; }
  gmCreatureBaseStaticData* StaticData() const override { return s_staticData; }

  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float dt) override;
  void SetupCreatureTraits() override;
  // The soldiers' start, then its first mode and goal reported.
  void SetupInitialState() override;

  // The alarm, the backup calls and the move between patrol, search and combat while it patrols or searches.
  void UpdatePatrolSearchLogic(bool impact, bool projectile, bool alarmed);

  // Its mode as its flags give it: combat without search, else search, else patrol, else none.
  Mode CurrentMode() const;
  static const char* ModeName(Mode mode);

 private:
  // The body's alertness (the creature's own without a body).
  bool ActorIsAlert() const;
  void AlertReaction(const char* why);
  void CallForBackup();
  // The debug lines of a mode, goal or alertness change since the last report.
  void ReportChanges();

  static gmCreatureBaseStaticData* s_staticData;

  Mode m_reportedMode = Mode_None;
  gmAiGoalType m_reportedGoal = AIGOAL_NONE;
  bool m_reportedAlert = false;
  bool m_reported = false;
  int m_reportedVolleys = 0;
  bool m_reportedSight = false;
};
