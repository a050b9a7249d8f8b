#include "game/ai/actions/GM_CreatureComponentsPool.h"

#include "foundation/util/UT_ObjectPool.h"
#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/actions/GM_Action_ArtilleryGuyAttack.h"
#include "game/ai/actions/GM_Action_ArtilleryGuyTurtle.h"
#include "game/ai/actions/GM_Action_Attack.h"
#include "game/ai/actions/GM_Action_AttackFromCover.h"
#include "game/ai/actions/GM_Action_AttackLoop.h"
#include "game/ai/actions/GM_Action_Crouch.h"
#include "game/ai/actions/GM_Action_Die.h"
#include "game/ai/actions/GM_Action_Dive.h"
#include "game/ai/actions/GM_Action_Evade.h"
#include "game/ai/actions/GM_Action_FlyAircraft.h"
#include "game/ai/actions/GM_Action_FlyFormation.h"
#include "game/ai/actions/GM_Action_FlyToLocation.h"
#include "game/ai/actions/GM_Action_DropFromSky.h"
#include "game/ai/actions/GM_Action_GuerrillaAction.h"
#include "game/ai/actions/GM_Action_Jump.h"
#include "game/ai/actions/GM_Action_KnockDown.h"
#include "game/ai/actions/GM_Action_Land.h"
#include "game/ai/actions/GM_Action_Launch.h"
#include "game/ai/actions/GM_Action_MeleeCombo.h"
#include "game/ai/actions/GM_Action_MeleeHitReaction.h"
#include "game/ai/actions/GM_Action_Punch.h"
#include "game/ai/actions/GM_Action_SargeTumbleRoll.h"
#include "game/ai/actions/GM_Action_Shield.h"
#include "game/ai/actions/GM_Action_ShootOverBarrier.h"
#include "game/ai/actions/GM_Action_ThrowGrenade.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_Search.h"
#include "game/ai/actions/GM_Action_ShuffleToLocation.h"
#include "game/ai/actions/GM_Action_SimpleAnim.h"
#include "game/ai/actions/GM_Action_SimpleCommand.h"
#include "game/ai/actions/GM_Action_SuspendedMove.h"
#include "game/ai/actions/GM_Action_TransformFromVehicle.h"
#include "game/ai/actions/GM_Action_TransformToVehicle.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/actions/GM_Action_WalkToLocation.h"
#include "game/ai/actions/GM_CreatureComponentsPool_InternalData.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/actors/pools/GM_ActorPoolManager.h"

gmCreatureComponentsPool_InternalData* gmCreatureComponentsPool::s_data = nullptr;

void gmCreatureComponentsPool::Startup() {
  if (s_data != nullptr) Shutdown();
  auto* data = new gmCreatureComponentsPool_InternalData;
  // The sizing table, in its order (the rows of the flying and boss actions come with their subsystems):
  //   move to location 0.75 N; simple anim, simple command, alert, attack, attack loop, melee hit reaction
  //   0.3 N each; search 0.75 N; the two transforms 1 each; drop from sky, dive 0.3 N; suspended move 120;
  //   wait N; die, attack from cover, shoot over barrier, jump, shield, punch, melee combo, knock-down 0.3 N
  //   each; artillery attack 2.0 and turtle 0.5 x artillery guys (0x8000); shuffle 0.3 N; walk 0.75 N;
  //   crouch 0.3 N; evade 0.3 and throw grenade 0.2 x medium grunts (0x800); guerrilla 0.3 x guerrillas
  //   (0x80000); tumble roll 0.3 x sarges (0x10000); launch, land F each; fly to location 0.7 F + D; fly
  //   aircraft, fly formation F each; path results 2 N; the nine helicopter-boss actions G each; the
  //   ship-sized boss's attack 1. N counts gmCreatureAI::CREATURE_TYPE_AI_MASK, F c_flyerKinds, D
  //   c_droneKinds, G c_helicopterBossKinds.
  const std::uint64_t n = gmCreatureAI::CREATURE_TYPE_AI_MASK;
  data->AddPool(gmAction_MoveToLocation::GetPool(), 0.75f, n);
  data->AddPool(&gmAction_SimpleAnim::s_pool, 0.3f, n);
  data->AddPool(&gmAction_SimpleCommand::s_pool, 0.3f, n);
  data->AddPool(&gmAction_Alert::s_pool, 0.3f, n);
  data->AddPool(&gmAction_Attack::s_pool, 0.3f, n);
  data->AddPool(&gmAction_AttackLoop::s_pool, 0.3f, n);
  data->AddPool(&gmAction_MeleeHitReaction::s_pool, 0.3f, n);
  data->AddPool(&gmAction_Search::s_pool, 0.75f, n);
  data->AddPool(&gmAction_TransformToVehicle::s_pool, 1.0f);
  data->AddPool(&gmAction_TransformFromVehicle::s_pool, 1.0f);
  data->AddPool(&gmAction_DropFromSky::s_pool, 0.3f, n);
  data->AddPool(&gmAction_Dive::s_pool, 0.3f, n);
  data->AddPool(gmAction_SuspendedMove::GetPool(), 120.0f);
  data->AddPool(&gmAction_Wait::s_pool, 1.0f, n);
  data->AddPool(&gmAction_Die::s_pool, 0.3f, n);
  data->AddPool(&gmAction_AttackFromCover::s_pool, 0.3f, n);
  data->AddPool(&gmAction_ShootOverBarrier::s_pool, 0.3f, n);
  data->AddPool(gmAction_Jump::GetPool(), 0.3f, n);
  data->AddPool(&gmAction_Shield::s_pool, 0.3f, n);
  data->AddPool(&gmAction_Punch::s_pool, 0.3f, n);
  data->AddPool(&gmAction_MeleeCombo::s_pool, 0.3f, n);
  data->AddPool(&gmAction_KnockDown::s_pool, 0.3f, n);
  data->AddPool(&gmAction_ArtilleryGuyAttack::s_pool, 2.0f, gmKnowledgeModel::c_artilleryGuyType);
  data->AddPool(gmAction_ArtilleryGuyTurtle::GetPool(), 0.5f, gmKnowledgeModel::c_artilleryGuyType);
  data->AddPool(gmAction_ShuffleToLocation::GetPool(), 0.3f, n);
  data->AddPool(gmAction_WalkToLocation::GetPool(), 0.75f, n);
  data->AddPool(&gmAction_Crouch::s_pool, 0.3f, n);
  data->AddPool(&gmAction_Evade::s_pool, 0.3f, gmKnowledgeModel::c_mediumGruntType);
  data->AddPool(&gmAction_ThrowGrenade::s_pool, 0.2f, gmKnowledgeModel::c_mediumGruntType);
  data->AddPool(&gmAction_GuerrillaAction::s_pool, 0.3f, gmCreatureAI::c_guerrillaType);
  data->AddPool(&gmAction_SargeTumbleRoll::s_pool, 0.3f, gmCreatureAI::c_sargeType);
  data->AddPool(&gmAction_Launch::s_pool, 1.0f, c_flyerKinds);
  data->AddPool(&gmAction_Land::s_pool, 1.0f, c_flyerKinds);
  const gmActorPoolManager* actors = gmActorPoolManager::GetInstance();
  const float flyers = actors != nullptr ? static_cast<float>(actors->GetNumberOfActors(c_flyerKinds)) : 0.0f;
  const float drones = actors != nullptr ? static_cast<float>(actors->GetNumberOfActors(c_droneKinds)) : 0.0f;
  data->AddPool(&gmAction_FlyToLocation::s_pool, 0.7f * flyers + drones);
  data->AddPool(&gmAction_FlyAircraft::s_pool, 1.0f, c_flyerKinds);
  data->AddPool(&gmAction_FlyFormation::s_pool, 1.0f, c_flyerKinds);
  data->AddPool(&utPathResult::GetPool(), 2.0f, n);
  s_data = data;
}

void gmCreatureComponentsPool::Shutdown() {
  if (s_data == nullptr) return;
  for (utObjectPool* pool : s_data->GetPools()) pool->Destroy();
  delete s_data;
  s_data = nullptr;
}
