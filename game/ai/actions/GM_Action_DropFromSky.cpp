/*
 * Takes a soldier from its carrier to the ground and decides there whether it lives. Update waits
 * for the carrier, starts the drop command, and on its end looks the owner's position up in the
 * navigation map. From there the action finishes, runs a search first, or starts the death command
 * and stays in the plan. The owner is airborne from the start of the fall until Release, so also
 * during the search or the death.
 */
#include "game/ai/actions/GM_Action_DropFromSky.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/commands/GM_SearchCommand_Animated.h"
#include "game/ai/commands/GM_DeathCommand.h"
#include "game/ai/commands/GM_DropCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"

namespace gmActionDropFromSkyImpl {
gmActorSimple* DropBody(gmActorBase* actor) {
  return dynamic_cast<gmActorSimple*>(actor);
}
gmDropCommand* Drop(gmActorBase* actor) {
  gmActorSimple* simple = DropBody(actor);
  return simple != nullptr ? dynamic_cast<gmDropCommand*>(simple->GetDropFromSkyCommand()) : nullptr;
}
// Only a drop ship carries its passengers down; a soldier placed in the sky to drop in has no carrier.
bool HeldByCarrier(const gmCreatureAI* owner) {
  const gmCreatureBase* parent = owner->GetParent();
  return parent != nullptr && parent->IsOfCreatureType(gmCreatureBase::c_dropShipType);
}
}  // namespace gmActionDropFromSkyImpl

using namespace gmActionDropFromSkyImpl;

gmAction_DropFromSky* gmAction_DropFromSky::GetAction(gmCreatureAI* creature) {
  gmAction_DropFromSky* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  return action;
}

gmAIAction* gmAction_DropFromSky::Clone(gmCreatureAI* creature) {
  gmAction_DropFromSky* copy = GetAction(creature);
  copy->m_flags |= c_flagClone;
  return copy;
}

// Gives the zero vector when the actor has no drop command, which a caller cannot tell from a real
// position at the origin.
mlVector3D gmAction_DropFromSky::GetFinalPosition() const {
  gmDropCommand* drop = Drop(GetActor());
  return drop != nullptr ? drop->GetFinalPosition() : mlVector3DZero;
}

void gmAction_DropFromSky::Update(float) {
  gmActorSimple* actor = DropBody(GetActor());
  gmDropCommand* drop = Drop(actor);
  switch (m_state) {
    case 0:
      if (m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_DROPPING) && HeldByCarrier(m_owner)) return;
      m_owner->SetStateFlag(gmCreatureAI::AISTATE_AIRBORNE);
      if (drop != nullptr) drop->Start();
      m_state = 1;
      break;
    case 1: {
      // With no drop command this passes at once, and the owner is treated as landed where it is.
      if (drop != nullptr && drop->IsActive()) return;
      m_owner->ClearStateFlag(gmCreatureAI::AISTATE_DROPPING);
      gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
      gmPathfinderMap* map = manager != nullptr && manager->IsMapLoaded() ? manager->GetMap() : nullptr;
      // A missing manager or an unloaded map counts as off the map too, so then only a boss
      // survives the landing.
      const bool onMap = map != nullptr && map->GetSector3D(m_owner->GetPosition(), nullptr, 0) != nullptr;
      if (onMap || m_owner->IsBoss()) {
        m_owner->ResetGoals();
        if (m_owner->IsOfCreatureType(gmCreatureAI::c_shieldArmType) && actor != nullptr) {
          if (auto* search = dynamic_cast<gmSearchCommand_Animated*>(actor->GetSearchCommand())) search->Start();
          // The state advances even if no search was started; the next update then finds none
          // active and finishes.
          m_state = 2;
        } else {
          Finish();
        }
        return;
      }
      gmDamageDetails details;
      details.hitType = c_offMapDamageType;
      // Health and the dying flag are set before the death command starts, so both already hold
      // when it runs.
      if (actor != nullptr) actor->SetHealth(0.0f);
      m_owner->SetStateFlag(gmCreatureAI::AISTATE_DYING);
      if (actor != nullptr)
        if (auto* death = dynamic_cast<gmDeathCommand*>(actor->GetDeathCommand())) death->Start(details, nullptr);
      m_state = 3;
      break;
    }
    case 2: {
      auto* search = actor != nullptr ? dynamic_cast<gmSearchCommand_Animated*>(actor->GetSearchCommand()) : nullptr;
      if (search == nullptr || !search->IsActive()) Finish();
      break;
    }
    // Dying: nothing more to do, and Finish is not called, so the action does not report itself
    // done.
    case 3:
      break;
    default:
      qorFatalErrorMinimal();
  }
}

void gmAction_DropFromSky::Release() {
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_AIRBORNE);
  s_pool.ReturnObject(this);
}
