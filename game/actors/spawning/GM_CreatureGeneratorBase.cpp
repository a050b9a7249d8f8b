/*
 * Brings the linked child creatures into the game, tracks their deaths and then kills the
 * generator itself. Update runs whatever mode is set: DoInitialise picks the first one,
 * MSG_ACTIVATE starts the generation, and AfterGeneration chooses whether deaths are followed
 * through messages from the children or by polling the whole tree below. Both ways end in
 * DelayTillDeathMode. Startup has to parent the children first, since generating, waiting and
 * dying all walk the child chain.
 */
#include "game/actors/spawning/GM_CreatureGeneratorBase.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_LinkArrayData.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/spawning/GM_CreatureActivationBasic.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageHandle.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"

#include <vector>

namespace gmCreatureGeneratorBaseImpl {
// The default string is static because the name is held by reference and could refer to it. A null
// object or an empty name gives no event, so users of the result test for null.
gmEvent* RegisterNamed(const dbObject* object, const qorString& field) {
  if (object == nullptr) return nullptr;
  static const qorString empty;
  const qorString& name = gmGetBrindleData(*object, field.c_str(), empty);
  return name.empty() ? nullptr : gmEventSystem::RegisterEvent(name);
}

// One debug line a creature a generator brings.
void NoteGeneration(const gmCreatureBase* generator, const gmCreatureBase* creature) {
  const gmInitialCreatureData* from = generator->GetInitialData();
  const gmInitialCreatureData* made = creature->GetInitialData();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureGenerator: generator %d brings creature %d\n",
                                                              from != nullptr ? from->GetObjectID() : -1,
                                                              made != nullptr ? made->GetObjectID() : -1));
}

// Copies the chain first, so that a caller can spawn or kill children without relying on links
// that may change under its walk.
std::vector<gmCreatureBase*> Children(const gmCreatureBase* parent) {
  std::vector<gmCreatureBase*> children;
  for (gmCreatureBase* c = parent->GetFirstChild(); c != nullptr; c = parent->GetNextChild(c)) children.push_back(c);
  return children;
}
}  // namespace gmCreatureGeneratorBaseImpl

using namespace gmCreatureGeneratorBaseImpl;

// Without an object the settings are zero: everything at once, no death delay, child management 0.
// The mode stays null, and Update idle, until DoInitialise.
gmCreatureGeneratorBase::gmCreatureGeneratorBase(const dbObject* object, std::uint64_t creatureType)
    : gmCreatureBase(object, creatureType),
      m_mode(nullptr),
      m_triggeredByMessage(false),
      m_generated(false),
      m_activation(std::make_unique<gmCreatureActivationBasic>(this, object)),
      m_eventWhenAllDead(RegisterNamed(object, gmCreatureDB::c_eventWhenAllDeadName)),
      m_eventWhenAllDying(RegisterNamed(object, gmCreatureDB::c_eventWhenAllDyingName)),
      m_generationType(object != nullptr ? gmGetBrindleData(*object, gmCreatureDB::c_typeName.c_str(), 0) : 0),
      m_deathDelayLeft(0.0f),
      m_deathDelay(object != nullptr ? gmGetBrindleData(*object, gmCreatureDB::c_deathDelayName.c_str(), 0.0f) : 0.0f),
      m_childManagement(object != nullptr ? gmGetBrindleData(*object, gmCreatureDB::c_manageChildModeName.c_str(), 0)
                                          : 0) {}

// Defined here because the header only declares gmCreatureActivationBasic, and unique_ptr needs
// the complete type to delete it.
gmCreatureGeneratorBase::~gmCreatureGeneratorBase() = default;

// The linked creatures must exist before this runs, as they are looked up by id. An id without a
// creature is logged and skipped, and the remaining links still take effect.
void gmCreatureGeneratorBase::Startup(const dbObject* object) {
  if (object == nullptr) return;
  dbData* links = gmCreatureDataField::Find(*object, gmCreatureDB::c_linksName, dbDataType_LinkArray);
  if (links == nullptr) return;
  // By the ids the links were read with: a link of an inherited field may be left unresolved.
  auto* linkArray = static_cast<dbLinkArrayData*>(links);
  for (int i = 0; i < links->GetDataCountN(); ++i) {
    const dbObject* linked = links->GetDataLinkN(i);
    const int id = linked != nullptr ? linked->GetId() : linkArray->GetLinkIdN(i);
    if (id == 0) continue;
    gmCreatureBase* child = gmCreatureSystem::FindCreature(id);
    if (child == nullptr) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmCreatureGeneratorBase: generator %d links object %d, which has no creature: skipped\n", object->GetId(),
          id));
      continue;
    }
    if (child->IsOfCreatureType(c_sectorGeneratorType)) continue;
    // A child that is this generator or one of its ancestors would close a loop no tree walk leaves.
    for (const gmCreatureBase* at = this; at != nullptr; at = at->GetParent()) {
      // If object 10 links 20, then 20 becomes its child; when 20 in turn links 10, the walk
      // visits 20, then 10, and stops here. A generator that links itself is caught at the first
      // step.
      if (at == child) {
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "gmCreatureGeneratorBase: generator %d links object %d, which would become its own ancestor\n",
            object->GetId(), id));
        qorFatalErrorMinimal();
      }
    }
    child->SetParent(this, 0);
  }
}

void gmCreatureGeneratorBase::Update(float dt) {
  if (m_mode != nullptr) (this->*m_mode)(dt);
}

void gmCreatureGeneratorBase::DoInitialise() {
  gmCreatureBase::DoInitialise();
  m_triggeredByMessage = false;
  m_generated = false;
  // A false result leaves the generator idle, but MSG_ACTIVATE can still start it from there.
  m_mode = m_activation->Initialise() ? &gmCreatureGeneratorBase::WaitForActivationMode
                                      : &gmCreatureGeneratorBase::DoNothingMode;
  // Refilled on each initialisation, because DelayTillDeathMode has counted it down if the
  // generator lived before.
  m_deathDelayLeft = m_deathDelay;
}

void gmCreatureGeneratorBase::DoUninitialise() {
  m_activation->Uninitialise();
  gmCreatureBase::DoUninitialise();
}

void gmCreatureGeneratorBase::DoKill(bool announce) {
  // Set before the children are killed: a MSG_CHILD_STATE_CHANGED coming in meanwhile then finds
  // no waiting mode and cannot start the death delay again.
  m_mode = &gmCreatureGeneratorBase::DoNothingMode;
  gmCreatureBase::DoKill(announce);
  // The children of a sector generator outlive it; other generators take their living children
  // with them before the all-dead event fires.
  if (!IsOfCreatureType(c_sectorGeneratorType)) {
    for (gmCreatureBase* child : Children(this))
      if (child->IsStatus(Status_Active | Status_Suspended)) child->Kill(false);
  }
  if (m_eventWhenAllDead != nullptr) m_eventWhenAllDead->Trigger();
}

// Starts the activation over so that a further wave can be triggered. Children already spawned and
// the remaining death delay stay as they are.
void gmCreatureGeneratorBase::ReArm() {
  m_activation->Uninitialise();
  m_mode = m_activation->Initialise() ? &gmCreatureGeneratorBase::WaitForActivationMode
                                      : &gmCreatureGeneratorBase::DoNothingMode;
}

void gmCreatureGeneratorBase::WaitForActivationMode(float) {
  m_activation->Update();
}

void gmCreatureGeneratorBase::DoNothingMode(float) {}

bool gmCreatureGeneratorBase::GenerateWave() {
  bool any = false;
  for (gmCreatureBase* child : Children(this)) {
    if (child->GetStatus() != Status_Uninitialised) continue;
    // Set before the actor test, so a child that cannot obtain an actor yet still counts as work
    // left, and continuous generation tries it again on the next update.
    any = true;
    if (child->CanObtainActor()) {
      NoteGeneration(this, child);
      gmCreatureSystem::SpawnCreature(child, nullptr);
    }
  }
  return any;
}

// In wave mode MSG_ACTIVATE has already brought the wave; here the generator waits for the
// proximity check to turn false and then re-arms. Continuous mode tries on every update until no
// child is uninitialised.
void gmCreatureGeneratorBase::GeneratingMode(float) {
  if (m_generationType == Generation_Waves) {
    if (!m_activation->CheckPlayerProximityActivation()) ReArm();
  } else if (m_generationType == Generation_Continuous) {
    if (!GenerateWave()) AfterGeneration();
  }
}

// Empty because the MSG_CHILD_STATE_CHANGED case of HandleMessage ends this mode.
void gmCreatureGeneratorBase::WaitTillAllChildrenDeadMode(float) {}

// Descendants that were never spawned do not hold this up, since only active or suspended ones
// count.
void gmCreatureGeneratorBase::WaitTillAllDescendantsDeadMode(float) {
  if (!AnyDescendantsWithStatus(this, Status_Active | Status_Suspended))
    m_mode = &gmCreatureGeneratorBase::DelayTillDeathMode;
}

// Leaving the mode right after the trigger keeps the event from firing again on every update while
// the last creatures are still dying.
void gmCreatureGeneratorBase::WaitTillAllDescendantsDeadOrDyingMode(float) {
  if (!EveryCreatureDeadOrDying(this)) return;
  if (m_eventWhenAllDying != nullptr) m_eventWhenAllDying->Trigger();
  m_mode = &gmCreatureGeneratorBase::WaitTillAllDescendantsDeadMode;
}

// The rest must fall below zero: a delay of 1.0 with steps of 0.5 goes 0.5, 0.0, -0.5, so the
// third update kills.
void gmCreatureGeneratorBase::DelayTillDeathMode(float dt) {
  m_deathDelayLeft -= dt;
  if (m_deathDelayLeft < 0.0f) Kill(false);
}

// Child management 1 polls all descendants and takes the extra dying stage only when there is an
// event to fire for it. Other values watch the direct children through messages.
void gmCreatureGeneratorBase::AfterGeneration() {
  m_mode = &gmCreatureGeneratorBase::WaitTillAllChildrenDeadMode;
  if (m_childManagement == 1) {
    m_mode = m_eventWhenAllDying != nullptr ? &gmCreatureGeneratorBase::WaitTillAllDescendantsDeadOrDyingMode
                                            : &gmCreatureGeneratorBase::WaitTillAllDescendantsDeadMode;
  }
}

// Unlike GenerateWave, this does not ask whether a child can obtain an actor. With no child to
// bring, no death would ever be reported, so the generator kills itself at once.
void gmCreatureGeneratorBase::GenerateAll_Strict() {
  bool any = false;
  for (gmCreatureBase* child : Children(this)) {
    if (child->GetStatus() != Status_Uninitialised) continue;
    any = true;
    NoteGeneration(this, child);
    if (IsOfCreatureType(c_sectorGeneratorType))
      gmCreatureSystem::SpawnCreatureForced(child, nullptr, false);
    else
      gmCreatureSystem::SpawnCreature(child, nullptr);
  }
  m_generated = true;
  AfterGeneration();
  if (!any) Kill(false);
}

void gmCreatureGeneratorBase::HandleMessage(const gmCreatureMessageHandle& handle) {
  gmCreatureMessage message;
  handle.GetMessage(message);
  switch (message.type) {
    case gmCreatureMessage::MSG_CHILD_DYING:
      // With child management 1 the polling mode fires this event, so testing here as well could
      // fire it twice. Otherwise the same handle climbs to a parent generator, which tests its own
      // tree.
      if (m_childManagement != 1 && EveryCreatureDeadOrDying(this)) {
        if (m_eventWhenAllDying != nullptr) m_eventWhenAllDying->Trigger();
        gmCreatureBase* parent = GetParent();
        if (parent != nullptr && parent->IsOfCreatureType(c_generatorType)) parent->HandleMessage(handle);
      }
      return;
    case gmCreatureMessage::MSG_CHILD_STATE_CHANGED:
      if (m_mode == &gmCreatureGeneratorBase::WaitTillAllChildrenDeadMode) {
        // The sender is still marked living while its death is told: it does not count.
        bool living = false;
        for (gmCreatureBase* child : Children(this))
          if (child != message.sender && child->IsStatus(Status_Active | Status_Suspended)) living = true;
        if (!living) m_mode = &gmCreatureGeneratorBase::DelayTillDeathMode;
      }
      return;
    case gmCreatureMessage::MSG_ACTIVATE:
      m_triggeredByMessage = true;
      if (m_generationType == Generation_AllAtOnce) {
        GenerateAll_Strict();
        return;
      }
      m_mode = &gmCreatureGeneratorBase::GeneratingMode;
      // When no uninitialised child is left the waves are used up, and the generator goes on to
      // wait for deaths.
      if (m_generationType == Generation_Waves && !GenerateWave()) AfterGeneration();
      return;
    default:
      return;
  }
}

bool gmCreatureGeneratorBase::AnyDescendantsWithStatus(const gmCreatureBase* root, std::uint32_t status) {
  for (const gmCreatureBase* c = root->GetFirstChild(); c != nullptr; c = root->GetNextChild(c)) {
    if (c->IsStatus(status) || AnyDescendantsWithStatus(c, status)) return true;
  }
  return false;
}

// True when there are no AI creatures below the root. An AI creature not yet spawned is neither
// dead nor dying and makes it false; other kinds are passed over, but their descendants are still
// checked.
bool gmCreatureGeneratorBase::EveryCreatureDeadOrDying(const gmCreatureBase* root) {
  for (const gmCreatureBase* c = root->GetFirstChild(); c != nullptr; c = root->GetNextChild(c)) {
    if (c->IsOfCreatureType(gmCreatureBase::c_aiTypes)) {
      const bool dying = static_cast<const gmCreatureAI*>(c)->IsStateFlagSet(gmCreatureAI::AISTATE_DYING);
      if (!c->IsStatus(Status_Dead) && !dying) return false;
    }
    if (!EveryCreatureDeadOrDying(c)) return false;
  }
  return true;
}
