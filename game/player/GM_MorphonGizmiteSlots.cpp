/*
 * Builds, swaps and drives the abilities of the robot's companions in memory that lasts as long as
 * this object. Initialise and Synchronise both empty a slot through Remove before Create fills it
 * again, so a buffer holds one living ability at a time. A null entry in m_abilities marks an
 * empty slot, and the per-frame and suspend calls skip it. Each frame needs Update before
 * PostUpdate, as the button states are handed over only in Update.
 */
#include "game/player/GM_MorphonGizmiteSlots.h"

#include "game/actors/GM_MorphonActor.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/player/abilities/GM_GizmiteFactory.h"

#include <algorithm>
#include <new>

// The lower bound of 1 keeps the buffers at one byte even if the factory reports a size of 0.
gmMorphonGizmiteSlots::gmMorphonGizmiteSlots(gmMorphonActor* actor)
    : m_actor(actor), m_bufferSize(std::max(1u, gmGizmiteFactory::MaxGizmiteAbilitySize())) {
  for (void*& buffer : m_buffers)
    buffer = ::operator new(m_bufferSize, std::align_val_t(gmGizmiteFactory::c_bufferAlignment));
}

gmMorphonGizmiteSlots::~gmMorphonGizmiteSlots() {
  // The abilities live inside the buffers, so they must be ended before the memory below is
  // released.
  RemoveAll();
  // Memory from the aligned operator new has to go back through the delete that takes the same
  // alignment.
  for (void* buffer : m_buffers) ::operator delete(buffer, std::align_val_t(gmGizmiteFactory::c_bufferAlignment));
}

gmGizmiteAbility* gmMorphonGizmiteSlots::Get(int slot) const {
  if (slot < 0 || slot >= c_slotCount) return nullptr;
  return m_abilities[static_cast<std::size_t>(slot)];
}

// Empty slots are passed over, so asking for id 0 does not find one; if two slots hold the same
// id, the lower slot wins.
int gmMorphonGizmiteSlots::FindSlot(std::uint64_t id) const {
  for (int slot = 0; slot < c_slotCount; ++slot)
    if (m_abilities[static_cast<std::size_t>(slot)] != nullptr &&
        m_abilities[static_cast<std::size_t>(slot)]->GetMetaGameType() == id)
      return slot;
  return -1;
}

void gmMorphonGizmiteSlots::Remove(int slot) {
  gmGizmiteAbility*& ability = m_abilities[static_cast<std::size_t>(slot)];
  if (ability == nullptr) return;
  for (int prop = 0; prop < 2; ++prop) {
    // The id is read while the ability still exists. For 0x2000000, prop 0 is skipped and prop 1
    // matches, so m_propDetached[1] is set and stays set until ClearPropDetached.
    if (ability->GetMetaGameType() != (prop == 0 ? c_glideId : c_jetPackId)) continue;
    m_propDetached[static_cast<std::size_t>(prop)] = true;
    if (m_actor != nullptr) m_actor->DetachProp(prop);
  }
  ability->Uninitialise();
  // Only the destructor runs, since the memory belongs to the slot's buffer and is used again by
  // the next Create.
  ability->~gmGizmiteAbility();
  ability = nullptr;
}

void gmMorphonGizmiteSlots::RemoveAll() {
  for (int slot = 0; slot < c_slotCount; ++slot) Remove(slot);
}

bool gmMorphonGizmiteSlots::Create(int slot, std::uint64_t id) {
  // A factory started after the buffers were made could hold larger abilities than they do.
  if (gmGizmiteFactory::MaxGizmiteAbilitySize() > m_bufferSize) return false;
  if (m_actor != nullptr) m_actor->LoadGizmiteProps(id);
  m_abilities[static_cast<std::size_t>(slot)] = gmGizmiteFactory::CreateGizmiteAbility(
      id, m_actor, m_buffers[static_cast<std::size_t>(slot)], m_bufferSize);
  return m_abilities[static_cast<std::size_t>(slot)] != nullptr;
}

void gmMorphonGizmiteSlots::Initialise(const std::array<std::uint64_t, c_slotCount>& attached) {
  RemoveAll();
  // Two passes: each ability that can be built is in its slot before the first Initialise runs.
  for (int slot = 0; slot < c_slotCount; ++slot) Create(slot, attached[static_cast<std::size_t>(slot)]);
  for (gmGizmiteAbility* ability : m_abilities)
    if (ability != nullptr) ability->Initialise();
}

bool gmMorphonGizmiteSlots::Synchronise(const std::array<std::uint64_t, c_slotCount>& attached) {
  bool changed = false;
  for (int slot = 0; slot < c_slotCount; ++slot) {
    const gmGizmiteAbility* ability = m_abilities[static_cast<std::size_t>(slot)];
    // An empty slot counts as id 0, so an empty slot with nothing attached is left alone, while
    // one whose build failed differs from its wanted id and is tried again on the next call.
    const std::uint64_t current = ability != nullptr ? ability->GetMetaGameType() : 0;
    const std::uint64_t wanted = attached[static_cast<std::size_t>(slot)];
    if (current == wanted) continue;
    Remove(slot);
    if (Create(slot, wanted)) {
      m_abilities[static_cast<std::size_t>(slot)]->Initialise();
      changed = true;
    }
  }
  return changed;
}

void gmMorphonGizmiteSlots::SuspendAll() {
  for (gmGizmiteAbility* ability : m_abilities)
    if (ability != nullptr) ability->Suspend();
}

void gmMorphonGizmiteSlots::ResumeAll() {
  for (gmGizmiteAbility* ability : m_abilities)
    if (ability != nullptr) ability->Resume();
}

void gmMorphonGizmiteSlots::Update(gmMorphonData& data, const std::array<bool, c_slotCount>& buttons, float dt) {
  // The buttons of all slots are set before the first ability updates, so no update runs while
  // another slot still has last frame's button.
  for (int slot = 0; slot < c_slotCount; ++slot)
    if (gmGizmiteAbility* ability = m_abilities[static_cast<std::size_t>(slot)])
      ability->SetButtonDown(buttons[static_cast<std::size_t>(slot)]);
  for (gmGizmiteAbility* ability : m_abilities)
    if (ability != nullptr) ability->Update(data, dt);
}

void gmMorphonGizmiteSlots::PostUpdate(gmMorphonData& data, float dt) {
  for (gmGizmiteAbility* ability : m_abilities)
    if (ability != nullptr) ability->PostUpdate(data, dt);
}
