// The light cloned soldier. Stand-in: an AI creature of its type bits with bodies from its actor pool, which wear the
// soldier's own figure. It is alert exactly while it can see the player (a debug line at each change). The first time
// it sees the player it plans its alert reaction (turning to the player on the spot) and a short idle, with a debug
// line of its facing and place as the turn starts and as it ends. Alert, with nothing planned and no behaviour type, it
// watches the player: it idles while he stays before it and turns on the spot to face him once he is off to a side.
// Placed with behaviour type 1, on a level with a navigation map, it always knows where the player is: with nothing
// planned and the player more than 4 away it walks a searched path to the free stop position nearest the player's last
// known position, and follows him once he has moved 3 from where he was (a debug line "gmCreatureLightGrunt.walk ..."
// for each search that ends, each frame of walking, each change of destination and each arrival). A soldier of a squad
// takes the squad's leader or subordinate step instead: it patrols in a block round its leader until one of the squad
// is disturbed, then the squad walks to the player and a soldier that comes within reach punches. Every one has the
// attack goal; placed with behaviour type 2, once its alert reaction is over it fights the player it has seen (the
// attack-opponent goal: positions round him and volleys of its looping attack, a debug line
// "gmCreatureLightGrunt.volley <id> <count> at (x, y)" for each volley). Placed with a first node ("FirstNode") it
// first walks its chain of nodes under script control; placed with behaviour type 3 it patrols the level's command
// nodes (as a squad's leader, with its squad in the squad patrol after it) and looks for the player once it has lost
// him. Its full behaviour comes with its own subsystem.
#pragma once
#include "game/enemies/soldiers/GM_CreatureShadeling.h"

class gmCreatureLightGrunt : public gmCreatureShadeling {
 public:
  static constexpr std::uint64_t c_creatureType = 0x400ull;
  // The placement's "BehaviourType" of a soldier that walks to the player, and (c_behaviourPatrol) of one that
  // patrols its command nodes (a squad's leader with its squad after it), looking for the player once lost.
  static constexpr int c_behaviourWalk = 1;
  // The placement's "BehaviourType" of a soldier that fights the player it has seen.
  static constexpr int c_behaviourFight = 2;
  static constexpr int c_behaviourPatrol = 3;
  // It sets off once the player is this far (squared) and follows once he has moved this far (squared).
  static constexpr float c_setOffDistanceSquared = 16.0f;
  static constexpr float c_followDistanceSquared = 9.0f;
  // Its destination: the free stop position nearest the player, within 4.5 of him.
  static constexpr float c_stopSearchDistance = 4.5f;
  static constexpr float c_stopSearchStep = 0.25f;
  // A stop position this close (squared) to where it stands is where it is.
  static constexpr float c_alreadyThereSquared = 1.0f;
  // The idle after the alert reaction: its seconds and idle type.
  static constexpr float c_alertWait = 0.5f;
  static constexpr int c_alertIdleType = 2;
  // Once alert, a soldier of no behaviour type with nothing planned watches the player it sees: waits of this
  // many seconds, idling (this type) while he stays before it and turning to him once he is off to a side.
  static constexpr float c_watchWait = 1.0f;
  static constexpr int c_watchIdleType = 2;

  explicit gmCreatureLightGrunt(const dbObject* object);

  // Its stand-in decisions, which go on while it dies (the soldiers' early out waits for its own decisions).
  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float dt) override;

  int BehaviourType() const;

 protected:
  // The soldiers' initial state leaves it on its waiting goal: its stand-in decisions choose the rest.
  void SetFirstGoal(gmAiGoalType goal) override;
  void SetFirstFormation(int type) override;

 private:
  // The debug line "gmCreatureLightGrunt.alert <id> faces (x, y) at (x, y)": its forward axis and place.
  void ReportFacing() const;
  // Plans its watch of the player (see c_watchWait).
  void Watch(bool sees);
  // The debug lines "gmCreatureLightGrunt.turn <id> starts|ends facing (x, y) at (x, y)" as its turn command
  // starts and ends, "gmCreatureLightGrunt.idle <id> starts idling (type N)" and "... stops idling" as its idle
  // command does.
  void ReportTurnAndIdle();
  // Makes the attack goal current for a fighter whose alert is over, and reports its volleys.
  void Fight();
  mlVector3D StopPositionNear(const mlVector3D& player) const;
  // Plans, re-targets and reports its walk to the player.
  void WalkToPlayer();
  // In a squad: the squad's leader or subordinate step, then, out of its patrol, the walk to the player and
  // the punch rule, or the find-player goal once it has lost sight of him.
  void UpdateSquadDecisionLogic(float dt);
  // A soldier placed with a first node ("FirstNode") follows its chain of nodes under script control first;
  // true while it does.
  bool FollowChain(float dt);
  // Squad members' idle reports go to the current goal.
  void PassMessagesToGoal();
  void ChoosePatrolGoal(bool sees);
  // A patroller alone: the debug line "gmCreatureLightGrunt.patrol <id> waits|searches at (x, y)" as each wait
  // or search of its patrol starts.
  void ReportPatrolStep();
  // A soldier of a patrolling squad: "gmCreatureLightGrunt.squadpatrol <id> walks from (x, y) to (x, y)" as each
  // walk of its patrol (the leader's) or of its place in the block (the others') starts.
  void ReportSquadPatrolWalk();
  // A soldier of a squad out of its patrol: "gmCreatureLightGrunt.squad <id> at x y sees the player at x y" and
  // "... at x y lost sight of the player at x y" (where it stands, where he is) as its sight of him comes and
  // goes (what it sees this frame, not what it remembers having seen).
  void ReportSquadSight();

  // Where the player was when the walk was last aimed, the path last reported and whether a re-plan awaits
  // its report.
  mlVector3D m_walkDestination = mlVector3DZero;
  const void* m_reportedPath = nullptr;
  bool m_replanPending = false;
  bool m_walking = false;
  bool m_squadStarted = false;
  bool m_chainFollowed = false;

  // Its last watch of the player as planned (compared, never followed), and its turn and idle as last reported.
  const void* m_watch = nullptr;
  bool m_turning = false;
  bool m_idling = false;
  // Set the first time it sees the player (for good).
  bool m_hasSeenPlayer = false;
  // Whether it saw the player at its last squad decision out of its patrol, as last reported.
  bool m_squadSeesPlayer = false;
  // Whether the front of its plan was its idle after the alert at the last decision.
  bool m_alertIdling = false;
  // The looping attack's volleys last reported.
  int m_reportedVolleys = 0;
  // The front of its patrol's plan last seen (an action type), -1 for none.
  int m_reportedPatrolStep = -1;
  // The walk of its squad's patrol last reported.
  const void* m_reportedSquadWalk = nullptr;
  mlVector3D m_reportedSquadWalkTo = mlVector3DZero;
};
