/*
 * Flies the ship along linked command nodes and empties it through a state machine of mode
 * methods. Each Update moves the body, runs the method held in m_mode, then lets UpdateMovement
 * handle arrival at a node, which is where the doors are told to open. After that DropMode and
 * DelayMode alternate until PostSpawnDecision pauses, waits or finishes. Passengers are known by
 * list index: m_slots and m_behaviours run parallel to the list, and m_dropCursor parts the
 * entries already handled from those to come. m_shipActor is set in DoResume and cleared on
 * suspension, so code reached from outside Update must test it.
 */
#include "game/enemies/dropship/GM_CreatureDropShip.h"

#include "files/data/DB_Object.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/actors/commands/GM_CommandNode.h"
#include "game/actors/commands/GM_CommandNodeSystem.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/ai/actions/GM_Action_Attack.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/dropship/GM_ActorDropShip.h"
#include "game/enemies/soldiers/GM_CreatureShadeling.h"
#include "game/enemies/spidertank/GM_CreatureSpiderTank.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundID.h"
#include "sound/game/GM_SoundRandom.h"

#include <cmath>

namespace gmCreatureDropShipImpl {
constexpr const char* c_actorPool = "gmActorDropShip";
const mlVector3D c_shakeAmplitude(0.032f, 0.022f, 0.035f);

// A uniform draw of 0 to n - 1.
int RandomBelow(int n) {
  // Scales the draw instead of taking a remainder: with n = 4, a draw of 40000 gives 160000 /
  // 65536 = 2.
  return static_cast<int>((static_cast<unsigned int>(gmSoundRandom::Draw()) * static_cast<unsigned int>(n)) / 65536u);
}

// Gives null for a null creature and for one without an AI type bit, so callers need a single
// test.
gmCreatureAI* AsAI(gmCreatureBase* creature) {
  return creature != nullptr && creature->IsOfCreatureType(gmCreatureBase::c_aiTypes)
             ? dynamic_cast<gmCreatureAI*>(creature)
             : nullptr;
}

// Does nothing for null or for a creature of neither class, because both casts then give null.
void SetInitialStateOf(gmCreatureBase* creature, int state) {
  if (auto* soldier = dynamic_cast<gmCreatureShadeling*>(creature); soldier != nullptr) soldier->SetInitialState(state);
  if (auto* tank = dynamic_cast<gmCreatureSpiderTank*>(creature); tank != nullptr) tank->SetInitialState(state);
}
}  // namespace gmCreatureDropShipImpl

gmCreatureDropShip::gmCreatureDropShip(const dbObject* object)
    : gmCreatureBase(object, c_creatureType), m_passengers(object) {
  // Without placement data the header's defaults stand, among them a start link of -1, with which
  // DoInitialise looks up no node.
  if (object == nullptr) return;
  m_startNodeLink = gmGetLinkBrindleID(*object, gmCreatureDB::c_dropShipNode.c_str(), -1);
  m_dropDelay = gmGetBrindleData(*object, gmCreatureDB::c_timerDelayName.c_str(), 0.0f);
  m_cruiseSpeed = gmGetBrindleData(*object, gmCreatureDB::c_speedName.c_str(), c_defaultSpeed);
  static const qorString empty;
  m_doorScheme = gmGetBrindleData(*object, gmCreatureDB::c_doorScheme.c_str(), empty);
  m_behaviorScheme = gmGetBrindleData(*object, gmCreatureDB::c_behaviorScheme.c_str(), empty);
  m_inheritMomentum = gmGetBrindleData(*object, gmCreatureDB::c_inheritMomentum.c_str(), true);
  m_droppingStyle = gmGetBrindleData(*object, gmCreatureDB::c_droppingStyle.c_str(), 0);
}

gmCreatureDropShip::~gmCreatureDropShip() { StopSounds(); }

gmActorPoolBase* gmCreatureDropShip::GetActorPool() const {
  return gmActorPoolManager::GetPool(gmCreatureDropShipImpl::c_actorPool);
}

bool gmCreatureDropShip::GetTargetPosition(int, mlVector3D& out) const {
  out = GetPosition();
  return false;
}

mlVector3D gmCreatureDropShip::GetBodyPosition() const {
  return m_shipActor != nullptr ? m_shipActor->GetBodyPosition() : GetPosition();
}

mlQuaternion gmCreatureDropShip::GetBodyOrientation() const {
  return m_shipActor != nullptr ? m_shipActor->GetBodyOrientation() : GetOrientation();
}

// Null stands both for an index outside the list and for an entry that holds no creature, such as
// a marker.
gmCreatureBase* gmCreatureDropShip::EntryCreature(int entry) const {
  const auto& list = m_passengers.GetList();
  if (entry < 0 || entry >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(entry)]->creature;
}

// A suspended passenger counts as alive; one not yet initialised does not.
bool gmCreatureDropShip::IsAlive(const gmCreatureBase* creature) const {
  return creature != nullptr && creature->IsStatus(Status_Active | Status_Suspended);
}

// The scheme is applied first and the creature's kind may then override it. Character '3' gives
// slot 2, which an ordinary soldier keeps, while a shield-arm creature is moved to randomSquare
// because 2 lies outside 5 to 8; with '7' it would keep slot 6. 'r' or a negative character leaves
// the random door.
int gmCreatureDropShip::ChooseSlot(const gmCreatureBase* creature, int schemeCharacter, int randomDoor,
                                   int randomSquare) {
  int slot = randomDoor;
  if (creature == nullptr) return slot;
  // A scheme character counts by its decimal value: "1" to "4" the side doors, "5" to "9" the rear slots;
  // anything else counts as 0 and gives the out-of-range slot -1.
  if (schemeCharacter >= 0 && schemeCharacter != 'r') {
    const int value = schemeCharacter >= '0' && schemeCharacter <= '9' ? schemeCharacter - '0' : 0;
    slot = value - 1;
  }
  // This kind is tested first and ignores the scheme altogether, so a creature with both kinds of
  // bit goes to the rear or boss slot.
  if (creature->IsOfCreatureType(c_heavyOrTank)) {
    const auto* ai = dynamic_cast<const gmCreatureAI*>(creature);
    slot = ai != nullptr && ai->IsBoss() ? c_bossSlot : c_rearSlot;
  } else if (creature->IsOfCreatureType(c_shieldArm) && (slot < c_firstSquareSlot || slot > c_lastSquareSlot)) {
    slot = randomSquare;
  }
  return slot;
}

void gmCreatureDropShip::Startup(const dbObject* object) {
  using namespace gmCreatureDropShipImpl;
  // The links are resolved before the count is taken below, since the slot and behaviour arrays
  // are sized from the resolved list.
  if (object != nullptr) m_passengers.ResolveLinks(object, this);
  gmCreatureBase::Startup(object);
  const int count = m_passengers.GetListLength();
  m_slots.clear();
  m_behaviours.assign(static_cast<std::size_t>(count), DropBehavior_Drop);
  for (int i = 0; i < count; ++i) {
    const int door = RandomBelow(4);
    gmCreatureBase* creature = EntryCreature(i);
    int slot = door;
    if (creature != nullptr) {
      const int c = i < static_cast<int>(m_doorScheme.size()) ? static_cast<unsigned char>(m_doorScheme[i]) : 'r';
      // A square is drawn only where ChooseSlot could use it; the heavy and tank bits win there,
      // so such creatures need none.
      const bool needsSquare = creature->IsOfCreatureType(c_shieldArm) && !creature->IsOfCreatureType(c_heavyOrTank);
      slot = ChooseSlot(creature, c, door, needsSquare ? c_firstSquareSlot + RandomBelow(4) : door);
    }
    // Entries without a creature get a slot too, which keeps m_slots in step with the list
    // indices.
    m_slots.push_back(slot);
  }
}

void gmCreatureDropShip::DoInitialise() {
  using namespace gmCreatureDropShipImpl;
  gmCreatureBase::DoInitialise();
  m_mode = &gmCreatureDropShip::InitialCruisingMode;
  m_dropCursor = 0;
  m_spawnedCount = 0;
  m_delayTimer = 0.0f;
  m_flightSounds[0] = m_flightSounds[1] = m_hoverSound = 0;
  m_holding = m_dropDone = m_doorsOpening = false;
  // Soldiers and tanks wait aboard in this initial state; DropIt puts it back to 0 when it
  // releases them.
  for (int i = 0; i < m_passengers.GetListLength(); ++i) SetInitialStateOf(EntryCreature(i), c_dropFromSkyState);
  // Both pointers name the start node, so that reaching it is handled by UpdateMovement as the
  // first arrival and picks the node after it.
  if (m_startNodeLink != -1) m_nextNode = m_currentNode = gmCommandNodeSystem::FindNode(m_startNodeLink);
}

void gmCreatureDropShip::DoResume() {
  gmCreatureBase::DoResume();
  m_shipActor = dynamic_cast<gmActorDropShip*>(GetActor());
  if (m_shipActor == nullptr) {
    qorPlatformOutputDebugString("gmCreatureDropShip: resumed without a drop-ship body; it stays where it is\n");
    return;
  }
  m_shipActor->SetCruiseSpeed(m_cruiseSpeed);
  // The body taken on resuming knows nothing of an earlier opening, so the door animation is
  // started again if it was under way.
  if (m_doorsOpening) m_shipActor->StartAnim(gmActorDropShip::Anim_OpenDoors, 0.0f, false);
  if (m_currentNode != nullptr && !m_holding)
    m_shipActor->FlyToPosition(m_currentNode->GetPosition(), m_currentNode->HasHintType(c_dropNode));
  // Comes last because the passengers' starting poses are read from the ship's body.
  for (int i = 0; i < m_passengers.GetListLength(); ++i) SpawnIfUninitialised(i);
}

// The status test makes this harmless on later resumes: a passenger already spawned is left alone.
void gmCreatureDropShip::SpawnIfUninitialised(int entry) {
  gmCreatureBase* creature = EntryCreature(entry);
  if (creature == nullptr || !creature->IsStatus(Status_Uninitialised)) return;
  // Each character is a behaviour number: "102" keeps entry 0 aboard, drops entry 1 and lets entry
  // 2 shoot before it drops. Entries past the end of the scheme keep the plain drop set in
  // Startup.
  if (entry < static_cast<int>(m_behaviorScheme.size()))
    m_behaviours[static_cast<std::size_t>(entry)] =
        static_cast<gmDropCreatureBehavior>(static_cast<unsigned char>(m_behaviorScheme[entry]) - '0');
  const int slot = m_slots[static_cast<std::size_t>(entry)];
  if (gmInitialCreatureData* data = creature->GetInitialData(); data != nullptr && m_shipActor != nullptr) {
    data->SetPosition(m_shipActor->GetStandingPosition(slot));
    data->SetOrientation(m_shipActor->GetDropOrientation(slot));
  }
  gmCreatureSystem::SpawnCreatureForced(creature, nullptr, false);
  // DropIt raises the same counter, so a passenger spawned here and later put down adds two.
  ++m_spawnedCount;
}

// A handle of 0 means no voice. Each handle is zeroed even when there is no sound player, so
// repeated calls from suspending, killing and destruction do nothing more.
void gmCreatureDropShip::StopSounds() {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  for (unsigned int* handle : {&m_flightSounds[0], &m_flightSounds[1], &m_hoverSound}) {
    if (*handle != 0 && player != nullptr) player->StopVoice(*handle, false);
    *handle = 0;
  }
}

// With the body pointer cleared, Update returns early until DoResume fetches a body again.
void gmCreatureDropShip::DoSuspend() {
  gmCreatureBase::DoSuspend();
  m_shipActor = nullptr;
  StopSounds();
}

void gmCreatureDropShip::DoUninitialise() {
  StopSounds();
  gmCreatureBase::DoUninitialise();
  m_shipActor = nullptr;
}

// Passengers marked to stay aboard go with the ship, for example when its route ends; those
// already put down live on.
void gmCreatureDropShip::DoKill(bool announce) {
  for (int i = 0; i < m_passengers.GetListLength(); ++i) {
    gmCreatureBase* creature = EntryCreature(i);
    if (m_behaviours[static_cast<std::size_t>(i)] == DropBehavior_StayAboard && IsAlive(creature)) creature->Kill(false);
  }
  StopSounds();
  gmCreatureBase::DoKill(announce);
}

void gmCreatureDropShip::Update(float dt) {
  gmCreatureBase::Update(dt);
  // Resumed without a body (an empty pool): nothing to fly.
  if (m_shipActor == nullptr) return;
  // The body moves before the mode runs, so passengers are placed from this update's pose and do
  // not trail a frame behind.
  m_shipActor->Update(dt);
  if (m_shipActor->IsDead()) {
    Kill(false);
    return;
  }
  (this->*m_mode)(dt);
  UpdateMovement(dt);
}

int gmCreatureDropShip::Id() const {
  return GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
}

// Slots 0 to 3 are the side doors. Slots {4, 9} give the door controller weight 0 and leave the
// side doors shut, while {4, 2} gives weight 1.
void gmCreatureDropShip::OpenDoorsHere() {
  m_shipActor->StartAnim(gmActorDropShip::Anim_OpenDoors, 0.0f, false);
  bool sideDoor = false;
  for (int slot : m_slots) sideDoor = sideDoor || slot < 4;
  if (anAnimationController* doors = m_shipActor->GetDoorController(); doors != nullptr)
    doors->SetWeight(sideDoor ? 1.0f : 0.0f);
  m_doorsOpening = true;
  m_mode = &gmCreatureDropShip::DoorsOpeningMode;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureDropShip %d: opens its doors, the side doors %s\n",
                                                              Id(), sideDoor ? "shown" : "left shut"));
}

void gmCreatureDropShip::UpdateMovement(float dt) {
  (void)dt;
  using namespace gmCreatureDropShipImpl;
  // Braking for a stop already counts as arrival, so the doors can begin to open before the ship
  // hangs still.
  const bool arrived = !m_shipActor->IsFollowingPath() || m_shipActor->IsStopping();
  if (m_nextNode != nullptr && arrived && !m_holding) {
    m_currentNode = m_nextNode;
    m_nextNode = nullptr;
    if (m_currentNode->GetNumLinks() > 0) {
      if (m_currentNode->HasHintType(c_towardsPlayerNode)) {
        const gmPlayer* player = gmPlayerManager::GetFirstPlayer();
        const gmCreatureBase* robot = player != nullptr ? static_cast<const gmCreatureBase*>(player->GetCreature()) : nullptr;
        // Without a player creature the ship's own position decides which link is closest.
        const mlVector3D at = robot != nullptr ? robot->GetPosition() : GetPosition();
        m_nextNode = m_currentNode->GetLinkWithClosestChild(at, c_dropNode);
      } else {
        m_nextNode = m_currentNode->GetLinkN(RandomBelow(m_currentNode->GetNumLinks()));
      }
    }
    const mlVector3D at = m_shipActor->GetBodyPosition();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureDropShip %d: reaches node %d (hints 0x%x) at (%.2f, %.2f, %.2f), heading %.1f, speed %.2f; next node %d\n",
        Id(), static_cast<int>(m_currentNode->GetID()), static_cast<unsigned int>(m_currentNode->GetHintBits()), at.x, at.y,
        at.z, mlEulerAnglesFromQuaternion(m_shipActor->GetBodyOrientation()).z * 57.29578f,
        m_shipActor->GetVelocity().Magnitude(), m_nextNode != nullptr ? static_cast<int>(m_nextNode->GetID()) : -1));
    // Set when the ship is to hold at this node; it then skips both the end-node test and the
    // flight to the next node.
    bool endHere = false;
    // m_doorsOpening stays set through the whole drop, so passing another drop node does not
    // restart it. A pause clears the flag and lets the next drop node open the doors again;
    // m_dropDone ends that for good.
    if (m_currentNode->HasHintType(c_dropNode) && !m_dropDone && !m_doorsOpening) {
      OpenDoorsHere();
      if (m_droppingStyle == DroppingStyle_StopAndDrop || m_droppingStyle == DroppingStyle_WaitAndAttack) {
        m_holding = true;
        endHere = true;
      }
    }
    if (!endHere && m_currentNode->HasHintType(c_endNode)) {
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gmCreatureDropShip %d: the route ends; the ship is gone\n", Id()));
      Kill(false);
      return;
    }
    if (!endHere && m_nextNode != nullptr) {
      // The ship brakes only for a node where it will open its doors and hold. A fly-by ship
      // passes over its drop nodes without stopping.
      const bool stops = (m_droppingStyle == DroppingStyle_StopAndDrop || m_droppingStyle == DroppingStyle_WaitAndAttack) &&
                         m_nextNode->HasHintType(c_dropNode) && !m_dropDone && !m_doorsOpening;
      m_shipActor->FlyToPosition(m_nextNode->GetPosition(), stops);
    }
    if (endHere) return;
  }
  // Without the health test, the voices that StopSounds ended at death would be started again
  // here, since their handles are 0.
  if (GetCurrentHealth() > 0.0f) {
    if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance(); player != nullptr) {
      const mlVector3D at = m_shipActor->GetPosition();
      // Hanging still and flying use different voices; whichever set does not fit is stopped and
      // its handle cleared, so that it can start afresh later.
      if (!m_shipActor->IsFollowingPath()) {
        for (unsigned int& handle : m_flightSounds) {
          if (handle != 0) player->StopVoice(handle, false);
          handle = 0;
        }
        if (m_hoverSound == 0)
          m_hoverSound = player->PlayVoice(gmSoundID_DropShip_Idle, at, false, c_soundPriority, false, false);
      } else {
        for (unsigned int& handle : m_flightSounds)
          if (handle == 0) handle = player->PlayVoice(gmSoundID_Dropship, at, false, c_soundPriority, false, false);
        if (m_hoverSound != 0) player->StopVoice(m_hoverSound, false);
        m_hoverSound = 0;
      }
      // Only the flight voices are moved; the hover voice plays while the ship follows no path and
      // stays where it was started.
      for (unsigned int handle : m_flightSounds)
        if (handle != 0) player->SetVoicePosition(handle, at, false);
    }
  }
  if (!m_shipActor->IsExploding())
    gmScriptRoutines::AddWorldShake(m_shipActor->GetPosition(), c_shakeNear, c_shakeFar, c_shakeAmplitude);
}

void gmCreatureDropShip::TakeDamage(const gmDamageDetails& details) {
  // The owner of the weapon takes precedence over the named attacker, so shots fired by the ship's
  // own passengers are recognised and ignored below.
  gmCreatureBase* source = details.weapon != nullptr ? details.weapon->GetWeaponOwner() : details.attacker;
  if (source != nullptr && source->GetParent() == this) return;
  if (m_shipActor == nullptr) return;
  // The qualified name calls this class's version directly, past any override in the ship's actor;
  // death is started by the lines below instead.
  m_shipActor->gmActorEvenSimpler::TakeDamage(details);
  if (details.hitType == c_empHitType && gmScriptRoutines::TrueWithPercentage(c_empPowerLossPercent)) {
    m_shipActor->StartFallToDeath();
    return;
  }
  // The exploding test keeps further hits from starting the death a second time.
  if (!m_shipActor->IsExploding() && m_shipActor->GetHealth() <= 0.0f) {
    m_shipActor->StartDeath();
    StopSounds();
  }
}

// --- The drop ---

void gmCreatureDropShip::CarryPassengers() {
  const int count = m_passengers.GetListLength();
  // With the cursor at 2 in a list of 5, entries 2, 3 and 4 are carried, plus 0 or 1 if marked to
  // stay aboard.
  for (int i = 0; i < count; ++i)
    if (i >= m_dropCursor || m_behaviours[static_cast<std::size_t>(i)] == DropBehavior_StayAboard) UpdateActorPosition(i);
}

void gmCreatureDropShip::UpdateActorPosition(int entry) {
  gmCreatureBase* creature = EntryCreature(entry);
  if (creature == nullptr || m_shipActor == nullptr || !IsAlive(creature)) return;
  gmCreatureAI* ai = gmCreatureDropShipImpl::AsAI(creature);
  // An AI with this flag set is not moved by the ship; WaitAndAttackMode leaves it out of its
  // count as well.
  if (ai != nullptr && ai->IsStateFlagSet(c_stateAboard)) return;
  gmActorBase* body = creature->GetActor();
  if (body == nullptr) return;
  const int slot = m_slots[static_cast<std::size_t>(entry)];
  body->SetPosition(m_shipActor->GetStandingPosition(slot));
  const gmAIAction* action = ai != nullptr ? ai->GetCurrentAction() : nullptr;
  const bool aiming = action != nullptr && static_cast<int>(action->GetType()) == c_actionAttack;
  // An attacking passenger keeps its own facing so that it can aim. The others turn a hundredth of
  // the way towards the slot's direction on each call, whatever the frame time.
  if (!aiming)
    body->SetOrientation(mlQuaternionInterpolate(c_carrySlerp, creature->GetOrientation(),
                                                 m_shipActor->GetDropOrientation(slot), 0));
}

// Releases the entry at the cursor. An active creature is let go at the drop position to fall,
// while a suspended one is set straight on the ground.
void gmCreatureDropShip::DropIt() {
  gmCreatureBase* creature = EntryCreature(m_dropCursor);
  const std::size_t index = static_cast<std::size_t>(m_dropCursor);
  if (creature != nullptr && m_behaviours[index] != DropBehavior_StayAboard && IsAlive(creature) && m_shipActor != nullptr) {
    const int slot = m_slots[index];
    mlVector3D position = m_shipActor->GetDropPosition(slot);
    const mlEulerAngles euler = mlEulerAnglesFromQuaternion(m_shipActor->GetDropOrientation(slot));
    // Only the turn about Z is kept, so a passenger leaves upright even if the ship is pitched or
    // banked.
    const mlQuaternion orientation(mlAxis::Z, euler.z);
    gmCreatureAI* ai = gmCreatureDropShipImpl::AsAI(creature);
    if (creature->IsStatus(Status_Active)) {
      if (ai != nullptr) {
        ai->ClearStateFlag(c_stateArriving);
        ai->SetStateFlag(c_stateDropping | c_stateDropped);
        ai->ResetGoals();
        if (auto* body = dynamic_cast<gmActorEvenSimpler*>(creature->GetActor()); body != nullptr) body->StopAllCommands();
        if (gmInitialCreatureData* data = creature->GetInitialData(); data != nullptr) data->SetPosition(position);
      }
    } else {
      if (ai != nullptr) {
        ai->ResetBehaviour(true);
        ai->ClearStateFlag(c_stateArriving);
        ai->SetStateFlag(c_stateDropped);
      }
      // The height is taken off the drop position: a slot 12 units above the ground is lowered by
      // 12.
      position = position - mlVectorZ * gmScriptRoutines::GetHeightAboveGround(position, nullptr, 0.0f, mlVectorZ, 0.0f,
                                                                              false, 0);
      if (gmInitialCreatureData* data = creature->GetInitialData(); data != nullptr) data->SetPosition(position);
    }
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureDropShip %d: drops creature %d from slot %d at (%.2f, %.2f, %.2f), %s\n", Id(),
        creature->GetInitialData() != nullptr ? creature->GetInitialData()->GetObjectID() : -1, slot, position.x,
        position.y, position.z, creature->IsStatus(Status_Active) ? "falling" : "on the ground"));
    if (creature->IsOfCreatureType(c_soldierKinds | c_spiderTank)) gmCreatureDropShipImpl::SetInitialStateOf(creature, 0);
    if (gmActorBase* body = creature->GetActor(); body != nullptr) {
      body->SetPosition(position);
      body->SetOrientation(orientation);
    }
    ++m_spawnedCount;
  }
  // The cursor moves on even when nothing was dropped, so dead passengers, markers and those
  // staying aboard cannot hold up the rest.
  ++m_dropCursor;
}

// A ship that never held is already on its way, so only a holding one needs a new flight order.
void gmCreatureDropShip::FlyOn() {
  if (!m_holding) return;
  m_holding = false;
  if (m_nextNode != nullptr && m_shipActor != nullptr) m_shipActor->FlyToPosition(m_nextNode->GetPosition(), false);
}

// Ends the drop for good. If any entry was marked to stay aboard, the ship goes on carrying;
// otherwise nothing is left for a mode to do.
void gmCreatureDropShip::Finish() {
  m_passengers.TriggerFinishedEvent();
  bool carried = false;
  for (gmDropCreatureBehavior behaviour : m_behaviours) carried = carried || behaviour == DropBehavior_StayAboard;
  m_mode = carried ? &gmCreatureDropShip::CarryChildrenAwayToDie : &gmCreatureDropShip::NullMode;
  if (m_shipActor != nullptr) m_shipActor->StartAnim(gmActorDropShip::Anim_CloseDoors, 0.0f, false);
  m_doorsOpening = false;
  m_dropDone = true;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureDropShip %d: the drop is done (%d spawned or dropped); the doors close\n", Id(), m_spawnedCount));
  FlyOn();
}

// Runs after DropIt has moved the cursor, so it judges the entry that comes next: none left means
// wait or finish, a pause marker means fly on, and a passenger means a delay.
void gmCreatureDropShip::PostSpawnDecision() {
  const int count = m_passengers.GetListLength();
  if (m_dropCursor >= count) {
    if (m_droppingStyle == DroppingStyle_WaitAndAttack) {
      m_mode = &gmCreatureDropShip::WaitAndAttackMode;
      if (m_shipActor != nullptr) m_shipActor->SetFollowingPath(false);
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmCreatureDropShip %d: waits, turning its shooters to the player\n", Id()));
    } else {
      Finish();
    }
    return;
  }
  const auto& next = *m_passengers.GetList()[static_cast<std::size_t>(m_dropCursor)];
  // The cursor stays on the marker. When the doors open at the next drop node, DropIt steps past
  // it and the entries behind it follow.
  if (next.code == gmCreatureSpawnerUtil::c_codePause) {
    m_doorsOpening = false;
    m_mode = &gmCreatureDropShip::PauseMode;
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmCreatureDropShip %d: pauses; the doors close till the next drop node\n", Id()));
    if (m_shipActor != nullptr) m_shipActor->StartAnim(gmActorDropShip::Anim_CloseDoors, 0.0f, false);
    FlyOn();
    return;
  }
  // Even a delay of 0 passes through DelayMode, so each further entry takes at least two updates.
  m_delayTimer = m_behaviours[static_cast<std::size_t>(m_dropCursor)] == DropBehavior_StayAboard ? 0.0f : m_dropDelay;
  m_mode = &gmCreatureDropShip::DelayMode;
}

void gmCreatureDropShip::UpdateShootingCreatures() {
  const int count = m_passengers.GetListLength();
  for (int i = 0; i < count; ++i) {
    const gmDropCreatureBehavior behaviour = m_behaviours[static_cast<std::size_t>(i)];
    // Those staying aboard may shoot at any time; those that shoot and then drop may do so only
    // until the cursor passes them.
    if (behaviour != DropBehavior_StayAboard && !(behaviour == DropBehavior_ShootThenDrop && i >= m_dropCursor)) continue;
    gmCreatureBase* creature = EntryCreature(i);
    if (!IsAlive(creature) || !creature->IsOfCreatureType(c_mediumSoldier)) continue;
    gmCreatureAI* ai = gmCreatureDropShipImpl::AsAI(creature);
    if (ai == nullptr || ai->GetKnowledgeModel() == nullptr) continue;
    const std::uint32_t flags = ai->GetKnowledgeModel()->GetFlags();
    // Requiring a plan of exactly one action keeps this per-update call from piling attack upon
    // attack.
    if ((flags & c_knowMayShoot) == 0 || (flags & c_knowEnemy) == 0 || ai->GetPlanSize() != 1) continue;
    ai->AddToFrontOfPlan(gmAction_Attack::GetAction(ai, 1, 0));
  }
}

void gmCreatureDropShip::InitialCruisingMode(float) { CarryPassengers(); }

void gmCreatureDropShip::DoorsOpeningMode(float) {
  CarryPassengers();
  if (m_shipActor != nullptr && m_shipActor->AreDoorsOpen()) {
    m_mode = &gmCreatureDropShip::DropMode;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureDropShip %d: the doors are open\n", Id()));
  }
}

// The length test covers an empty list, for which PostSpawnDecision goes straight to waiting or
// finishing.
void gmCreatureDropShip::DropMode(float) {
  if (m_dropCursor < m_passengers.GetListLength()) DropIt();
  PostSpawnDecision();
  // Carrying comes after the drop: the released passenger is now behind the cursor and is not
  // pulled back into its slot.
  CarryPassengers();
  UpdateShootingCreatures();
}

void gmCreatureDropShip::DelayMode(float dt) {
  m_delayTimer -= dt;
  // The switch takes effect on the next update; this one still carries the passengers.
  if (m_delayTimer <= 0.0f) m_mode = &gmCreatureDropShip::DropMode;
  CarryPassengers();
  UpdateShootingCreatures();
}

// Has no exit of its own: the ship leaves it when UpdateMovement reaches another drop node and
// opens the doors.
void gmCreatureDropShip::PauseMode(float) { CarryPassengers(); }

void gmCreatureDropShip::WaitAndAttackMode(float) {
  CarryPassengers();
  UpdateShootingCreatures();
  int shooters = 0;
  int balance = 0;
  const int count = m_passengers.GetListLength();
  for (int i = 0; i < count; ++i) {
    if (m_behaviours[static_cast<std::size_t>(i)] != DropBehavior_StayAboard) continue;
    gmCreatureBase* creature = EntryCreature(i);
    if (!IsAlive(creature)) continue;
    const gmCreatureAI* ai = gmCreatureDropShipImpl::AsAI(creature);
    if (ai != nullptr && ai->IsStateFlagSet(c_stateAboard)) continue;
    ++shooters;
    // Slots 0 and 1 pull towards the left side and all others towards the right: shooters in 0, 1
    // and 2 sum to -1, so the left side is turned to the player.
    balance += m_slots[static_cast<std::size_t>(i)] == 0 || m_slots[static_cast<std::size_t>(i)] == 1 ? -1 : 1;
  }
  // With the last shooter gone the drop is finished and the forced heading released, so the ship
  // can steer along its route again.
  if (shooters == 0) {
    Finish();
    if (m_shipActor != nullptr) {
      m_shipActor->SetDesiredHeading(false, 0.0f);
      m_shipActor->SynchMotionParameters();
    }
    return;
  }
  if (m_shipActor == nullptr) return;
  const gmPlayer* player = gmPlayerManager::GetFirstPlayer();
  const auto* robot = player != nullptr ? static_cast<const gmCreatureBase*>(player->GetCreature()) : nullptr;
  if (robot == nullptr) return;
  mlVector3D d = robot->GetPosition() - GetPosition();
  // Height is left out of the distance. Inside the range the heading asked for earlier stays in
  // force.
  if (d.x * d.x + d.y * d.y <= c_turnRangeSquared) return;
  // On a tie the sign of the dot product with the ship's Y axis picks the side the player is
  // already on.
  if (balance == 0) balance = d * GetOrientation().TransformVectorY() >= 0.0f ? -1 : 1;
  // The nose is aimed a quarter turn away from the player. With the player along +X and the left
  // side wanted, (100, 0) becomes (0, -100), a heading of -90 degrees, which points the left side
  // along +X.
  const mlVector3D forward = mlQuaternion(mlAxis::Z, balance < 0 ? -1.5707963f : 1.5707963f).TransformVector(d);
  const float heading = std::atan2(forward.y, forward.x);
  // A line as the wanted heading first comes and then each time it swings 5 degrees or more.
  if (std::fabs(heading - m_reportedHeading) >= 0.0872665f) {
    m_reportedHeading = heading;
    const float now = mlEulerAnglesFromQuaternion(m_shipActor->GetBodyOrientation()).z;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureDropShip %d: turns its %s side to the player: heading %.1f wanted, %.1f now\n", Id(),
        balance < 0 ? "left" : "right", heading * 57.29578f, now * 57.29578f));
  }
  m_shipActor->SetDesiredHeading(true, heading);
}

// Keeps those staying aboard in their slots until the ship itself is killed, when DoKill takes
// them with it.
void gmCreatureDropShip::CarryChildrenAwayToDie(float) { CarryPassengers(); }

void gmCreatureDropShip::NullMode(float) {}

// Picks the same entries as CarryPassengers, so passengers already put down are spared.
void gmCreatureDropShip::ActorDeathStartedCallback() {
  const int count = m_passengers.GetListLength();
  for (int i = 0; i < count; ++i)
    if (i >= m_dropCursor || m_behaviours[static_cast<std::size_t>(i)] == DropBehavior_StayAboard) KillCreatureIfNecessary(i);
}

// Goes through the passenger's own TakeDamage, so it dies from a hit with a direction and a push,
// unlike the plain Kill in DoKill.
void gmCreatureDropShip::KillCreatureIfNecessary(int entry) {
  gmCreatureBase* creature = EntryCreature(entry);
  if (!IsAlive(creature)) return;
  if (gmCreatureAI* ai = gmCreatureDropShipImpl::AsAI(creature); ai != nullptr)
    ai->ClearStateFlag(c_stateArriving | c_stateDropped);
  gmDamageDetails damage;
  damage.attacker = this;
  damage.victim = creature;
  damage.hitType = c_passengerHitType;
  damage.weaponType = c_passengerWeaponType;
  damage.position = GetPosition();
  // The full maximum is dealt, so the amount covers the passenger's health however much it has
  // left.
  damage.amount = creature->GetMaxHealth();
  damage.direction = gmDamageDetails::DirectionBetween(GetPosition(), creature->GetPosition());
  damage.pushStrength = c_passengerHitSpeed;
  creature->TakeDamage(damage);
}
