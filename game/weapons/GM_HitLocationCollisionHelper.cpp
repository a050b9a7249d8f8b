/*
 * Holds the state of an actor's hit-location collision and writes its calls to the call record.
 * Enable, Disable and SetImmovable change a flag before noting the call, so the record follows the
 * order in which the state changed.
 */
#include "game/weapons/GM_HitLocationCollisionHelper.h"

#include "game/flow/GM_CallRecord.h"

gmHitLocationCollisionHelper::gmHitLocationCollisionHelper(bool withBody) {
  if (withBody) m_body = std::make_unique<gmCollisionHelper>();
}

gmHitLocationCollisionHelper::~gmHitLocationCollisionHelper() = default;

void gmHitLocationCollisionHelper::Enable() {
  m_enabled = true;
  gmCallRecord::Note("gmHitLocationCollisionHelper::Enable");
}

void gmHitLocationCollisionHelper::Disable() {
  m_enabled = false;
  gmCallRecord::Note("gmHitLocationCollisionHelper::Disable");
}

// Update and Teleport leave the flags and the body untouched; their only effect is the note.
void gmHitLocationCollisionHelper::Update() {
  gmCallRecord::Note("gmHitLocationCollisionHelper::Update");
}

void gmHitLocationCollisionHelper::Teleport() {
  gmCallRecord::Note("gmHitLocationCollisionHelper::Teleport");
}

void gmHitLocationCollisionHelper::SetImmovable(bool immovable) {
  m_immovable = immovable;
  gmCallRecord::Note(immovable ? "gmHitLocationCollisionHelper::SetImmovable(true)"
                               : "gmHitLocationCollisionHelper::SetImmovable(false)");
}
