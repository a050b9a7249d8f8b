// The one vocabulary of the cloned soldiers' AI: the bits of the state-flag word they read and write, the
// goal slots they use and the message types they take from their knowledge model. Every soldier, and every
// enemy that reasons like one, uses these numbers.
#pragma once
#include "game/ai/actions/GM_AIActionType.h"
#include "game/ai/creature/GM_AiGoalType.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessage.h"

#include <cstdint>

struct gmShadelingAI {
  // Creature-type bits of the soldier types.
  static constexpr std::uint64_t c_lightSoldier = 0x400ull;
  static constexpr std::uint64_t c_mediumSoldier = 0x800ull;
  static constexpr std::uint64_t c_heavySoldier = 0x1000ull;
  static constexpr std::uint64_t c_sergeant = 0x10000ull;
  static constexpr std::uint64_t c_shieldArmSoldier = 0x20000ull;
  static constexpr std::uint64_t c_jetSniper = 0x40000ull;

  // State flags.
  static constexpr std::uint64_t c_patrol = 0x2ull;
  static constexpr std::uint64_t c_search = 0x8ull;
  static constexpr std::uint64_t c_combat = 0x20ull;
  // With c_search: searching by investigating an area.
  static constexpr std::uint64_t c_investigating = 0x100ull;
  static constexpr std::uint64_t c_alert = 0x200ull;
  // Set with c_combat when the soldier starts in vehicle form.
  static constexpr std::uint64_t c_vehicleStart = 0x800ull;
  // Set by every initial state but the vehicle start, and when the creature dies.
  static constexpr std::uint64_t c_robotForm = 0x1000ull;
  static constexpr std::uint64_t c_dying = 0x2000ull;
  // In an unbroken move: a jump, a dive, a drop.
  static constexpr std::uint64_t c_unbrokenMove = 0x8000ull;
  static constexpr std::uint64_t c_aggressive = 0x10000ull;
  // Arriving: dropping in from above or from a carrier.
  static constexpr std::uint64_t c_arriving = 0x200000ull;
  static constexpr std::uint64_t c_gatheringFriends = 0x4000000ull;
  static constexpr std::uint64_t c_followingFriend = 0x8000000ull;
  static constexpr std::uint64_t c_takingCover = 0x10000000ull;
  static constexpr std::uint64_t c_onJetBike = 0x80000000ull;
  static constexpr std::uint64_t c_onTurret = 0x100000000ull;
  // Scripted: its goals are not changed and messages are not delivered.
  static constexpr std::uint64_t c_scripted = 0x200000000ull;
  static constexpr std::uint64_t c_fleeingExplosion = 0x400000000ull;
  // Kept, with c_scripted, by an exclusive state change.
  static constexpr std::uint64_t c_keptByExclusiveChange = 0x800000000ull;
  // A decision that finds any of these set does nothing: arriving, an unbroken move, dying.
  static constexpr std::uint64_t c_earlyOutFlags = c_arriving | c_unbrokenMove | c_dying;

  // The flags each initial state adds.
  static constexpr std::uint64_t c_patrolStart = c_robotForm | c_patrol;
  static constexpr std::uint64_t c_attackStart = c_robotForm | c_combat;
  static constexpr std::uint64_t c_vehicleStartFlags = c_vehicleStart | c_combat;
  static constexpr std::uint64_t c_dropAttackStart = c_arriving | c_robotForm | c_combat;
  static constexpr std::uint64_t c_dropPatrolStart = c_arriving | c_robotForm | c_patrol;

  // Goal slots.
  static constexpr gmAiGoalType c_goalPatrol = AIGOAL_PATROL;
  static constexpr gmAiGoalType c_goalAttack = AIGOAL_ATTACK_OPPONENT;
  static constexpr gmAiGoalType c_goalFindPlayer = AIGOAL_FIND_PLAYER;
  static constexpr gmAiGoalType c_goalInvestigateArea = AIGOAL_INVESTIGATE_AREA;
  static constexpr gmAiGoalType c_goalMelee = AIGOAL_MELEE;
  static constexpr gmAiGoalType c_goalFleeExplosion = AIGOAL_FLEE_EXPLOSION;
  static constexpr gmAiGoalType c_goalAttackFromCover = AIGOAL_ATTACK_FROM_COVER;
  static constexpr gmAiGoalType c_goalGatherFriends = AIGOAL_GATHER_FRIENDS;
  static constexpr gmAiGoalType c_goalFollowNodes = AIGOAL_FOLLOW_NODES;
  static constexpr gmAiGoalType c_goalFollowCreature = AIGOAL_FOLLOW_CREATURE;
  static constexpr gmAiGoalType c_goalSuspendedPatrol = AIGOAL_SUSPENDED_PATROL;
  static constexpr gmAiGoalType c_goalUseCreatureWithASeat = AIGOAL_USE_CREATURE_WITH_A_SEAT;
  static constexpr gmAiGoalType c_goalSquadPatrol = AIGOAL_SQUAD_PATROL;
  static constexpr gmAiGoalType c_goalSquadProtect = AIGOAL_SQUAD_PROTECT;
  static constexpr gmAiGoalType c_goalSquadPincerAttack = AIGOAL_SQUAD_PINCER_ATTACK;
  static constexpr gmAiGoalType c_goalSquadScatterAttack = AIGOAL_SQUAD_SCATTER_ATTACK;
  static constexpr gmAiGoalType c_goalGuardPosition = AIGOAL_GUARD_POSITION;
  static constexpr gmAiGoalType c_goalNone = AIGOAL_NONE;

  // Message types.
  static constexpr int c_msgActivated = gmCreatureMessage::MSG_ACTIVATE;
  static constexpr int c_msgFriendDied = gmCreatureMessage::MSG_FRIEND_KILLED;
  static constexpr int c_msgImpact = gmCreatureMessage::MSG_IMPACT;
  static constexpr int c_msgProjectile = gmCreatureMessage::MSG_PROJECTILE;
  // A further alarm, treated like a friend's death.
  static constexpr int c_msgAlarm = gmCreatureMessage::MSG_SQUAD_ATTACK;
  static constexpr int c_msgFollowMe = gmCreatureMessage::MSG_GATHER;
  static constexpr int c_msgGathered = gmCreatureMessage::MSG_GATHERED_ATTACK;
  static constexpr int c_msgLeaveCover = gmCreatureMessage::MSG_COVER_TIMER;
  static constexpr int c_msgCallForBackup = gmCreatureMessage::MSG_SQUAD_ALERT;
  static constexpr int c_msgJetBikeSeat = gmCreatureMessage::MSG_RIDER_RESUMED;
  static constexpr int c_msgJetBikeRelease = gmCreatureMessage::MSG_SEAT_RELEASED;
  static constexpr int c_msgTurretSeat = gmCreatureMessage::MSG_INVITATION;
  static constexpr int c_msgTurretRelease = gmCreatureMessage::MSG_INVITATION_WITHDRAWN;
  static constexpr int c_msgSquadOrder = gmCreatureMessage::MSG_SQUAD_MEMBER_IDLE;

  // Plan actions that hold the decision while unfinished.
  static constexpr gmAIActionType c_holdingActions[3] = {AIACTION_MELEE_HIT_REACTION, AIACTION_JUMP, AIACTION_KNOCK_DOWN};
};

// The creature's own names for the same bits must never drift from these.
static_assert(gmShadelingAI::c_patrol == gmCreatureAI::AISTATE_PATROL);
static_assert(gmShadelingAI::c_search == gmCreatureAI::AISTATE_SEARCH);
static_assert(gmShadelingAI::c_combat == gmCreatureAI::AISTATE_COMBAT);
static_assert(gmShadelingAI::c_alert == gmCreatureAI::AISTATE_ALERT);
static_assert(gmShadelingAI::c_vehicleStart == gmCreatureAI::AISTATE_VEHICLE_FORM);
static_assert(gmShadelingAI::c_robotForm == gmCreatureAI::AISTATE_ROBOT_FORM);
static_assert(gmShadelingAI::c_dying == gmCreatureAI::AISTATE_DYING);
static_assert(gmShadelingAI::c_unbrokenMove == gmCreatureAI::AISTATE_AIRBORNE);
static_assert(gmShadelingAI::c_arriving == gmCreatureAI::AISTATE_DROPPING);
static_assert(gmShadelingAI::c_scripted == gmCreatureAI::AISTATE_SCRIPTED);
static_assert(gmShadelingAI::c_fleeingExplosion == gmCreatureAI::AISTATE_FLEEING_EXPLOSION);
static_assert((gmShadelingAI::c_scripted | gmShadelingAI::c_keptByExclusiveChange) == gmCreatureAI::AISTATE_PERSISTENT_MASK);
static_assert(gmShadelingAI::c_earlyOutFlags == 0x20A000ull);
static_assert(gmShadelingAI::c_dropAttackStart == 0x201020ull && gmShadelingAI::c_dropPatrolStart == 0x201002ull);
