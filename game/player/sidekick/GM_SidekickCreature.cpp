/*
 * Ties the sidekick's creature to a pooled actor and keeps that actor on the ground. The character
 * id read at construction selects the actor ObtainActor asks the pool for; SetActor keeps a typed
 * pointer to it and hands it back when given null. Update, DoResume and SetSidekickHeight leave
 * everything alone while that pointer is null. The ground tests and the standing share one height
 * query, so its moving object belongs to the latest query made.
 */
#include "game/player/sidekick/GM_SidekickCreature.h"

#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"
#include "game/player/sidekick/GM_SidekickActor.h"

namespace gmSidekickCreatureImpl {
std::uint32_t CurrentCharacter() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr ? episode->GetHeliantData()->GetHeliant() : 0u;
}
}  // namespace gmSidekickCreatureImpl

gmSidekickCreature::gmSidekickCreature()
    : gmCreatureBase(nullptr, c_creatureType),
      m_companionId(gmSidekickCreatureImpl::CurrentCharacter()),
      m_heightQuery(std::make_unique<gmHeightMapResultHelper>()) {
  // Starts null, so a caller of GetHeightQuery before the first ground query finds no moving
  // object.
  m_heightQuery->movingObject = nullptr;
}

// Defined here because the unique_ptr deletes a gmHeightMapResultHelper, which the header only
// forward-declares.
gmSidekickCreature::~gmSidekickCreature() = default;

gmActorBase* gmSidekickCreature::ObtainActor() {
  gmActorPoolManager* pools = gmActorPoolManager::GetInstance();
  return pools != nullptr ? pools->GetSidekickActor(static_cast<unsigned short>(m_companionId)) : nullptr;
}

void gmSidekickCreature::SetActor(gmActorBase* actor) {
  // The base is given null first; m_sidekickActor still holds the old actor, which is what goes
  // back to the pool below.
  gmCreatureBase::SetActor(actor);
  if (actor != nullptr) {
    m_sidekickActor = static_cast<gmSidekickActor*>(actor);
  } else if (m_sidekickActor != nullptr) {
    if (gmActorPoolManager* pools = gmActorPoolManager::GetInstance()) pools->ReleaseSidekickActor(m_sidekickActor);
    m_sidekickActor = nullptr;
  }
}

void gmSidekickCreature::Update(float dt) {
  if (m_sidekickActor != nullptr) m_sidekickActor->SidekickUpdate(dt);
}

void gmSidekickCreature::DoResume() {
  gmCreatureBase::DoResume();
  gmPlayer* player = gmPlayerManager::IsStarted() ? gmPlayerManager::GetFirstPlayer() : nullptr;
  gmCreatureBase* creature = player != nullptr ? player->GetCreature() : nullptr;
  if (creature == nullptr || m_sidekickActor == nullptr) return;
  // The offset runs along the world axes, not the player's facing: a player at (100, 40, 2) puts
  // the sidekick at (105, 45, 2), about 7.07 away.
  m_sidekickActor->SetPosition(creature->GetPosition() + mlVector3D(c_resumeOffset, c_resumeOffset, 0.0f));
  m_sidekickActor->SetOrientation(creature->GetOrientation());
  m_sidekickActor->Teleport();
}

float gmSidekickCreature::HeightAboveGround(unsigned int ignoreSurfaces) {
  const mlVector3D position = m_sidekickActor != nullptr ? m_sidekickActor->GetPosition() : GetPosition();
  return gmScriptRoutines::GetHeightAboveGround(position, m_heightQuery.get(), c_probeOffset,
                                                mlVector3D(0.0f, 0.0f, 1.0f), 0.0f, false, ignoreSurfaces);
}

bool gmSidekickCreature::GroundImmediatelyUnder() { return HeightAboveGround(0) <= c_groundImmediatelyUnder; }

bool gmSidekickCreature::GroundUnder() { return HeightAboveGround(0) <= c_groundUnder; }

void gmSidekickCreature::SetSidekickHeight(bool followObject) {
  if (m_sidekickActor == nullptr) return;
  // The query must come before movingObject is read below. An actor at z 10.0 with a height of 0.4
  // is put at 9.6.
  const float height = HeightAboveGround(c_groundMask);
  mlVector3D position = m_sidekickActor->GetPosition();
  position.z -= height;
  const plCollisionSceneDynamic_Object* object = m_heightQuery->movingObject;
  if (followObject && object != nullptr) {
    // The delta is taken at the point already lowered to the ground, so a turning object carries
    // the actor according to where it stands.
    position += object->GetPositionDeltaAt(position);
    const float yaw = mlEulerAnglesFromQuaternion(object->rotationDelta).z;
    m_sidekickActor->SetOrientation(m_sidekickActor->GetOrientation() *
                                    mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), yaw));
    m_sidekickActor->SetPosition(position);
    // After the carry the ground is measured again from the new place; passing false ends the
    // recursion after this one extra pass.
    SetSidekickHeight(false);
    return;
  }
  m_sidekickActor->SetPosition(position);
}
