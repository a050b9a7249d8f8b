/*
 * Runs one ability's frame: button edges and charge decide whether it is activated, an activated
 * ability pulses at its interval, and the charge bar drains or refills. Update does this in a
 * fixed order and compares with the last frame's button and activation, which it stores at its
 * very end. The charge is a count of whole segments plus a partial one, and the drain looks at
 * whether a pulse was fired this frame. PostUpdate clears that mark, so it has to follow each
 * Update.
 */
#include "game/player/abilities/GM_GizmiteAbility.h"

#include "game/actors/GM_MorphonActor.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <algorithm>

gmGizmiteAbility::gmGizmiteAbility(std::uint64_t id, gmMorphonActor* actor) : m_id(id), m_actor(actor) {}

void gmGizmiteAbility::Initialise() {
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  const gmMetaGameGizmiteStaticData* record = tuning != nullptr ? tuning->GetGizmiteStaticData(m_id) : nullptr;
  // Without a record the member defaults stay in force.
  if (record == nullptr) return;
  m_activationType = record->m_activationType;
  m_currentSegments = record->m_segments;
  // The recharge time covers the whole bar: 4 segments in 8 seconds give 0.5 segments a second. A
  // time of 0 means no recharge, not an instant one.
  m_rechargeRate =
      record->m_rechargeTime != 0.0f ? static_cast<float>(m_currentSegments) / record->m_rechargeTime : 0.0f;
  // This time covers one segment and applies while no whole segment is left: 2 seconds give 0.5 a
  // second. A time of 0 falls back to the normal rate, which must therefore be set first.
  m_depletedRechargeRate =
      record->m_coolDownTimeDepleted != 0.0f ? 1.0f / record->m_coolDownTimeDepleted : m_rechargeRate;
  m_pulseInterval = record->m_coolDownTime;
  m_minimumChargeToUse = record->m_minimumChargeToUse;
  // Exactly -1 in the record means no drain. Types outside the list below keep the drain rate they
  // already had.
  if (record->m_chargeDrainTime == -1.0f) {
    m_drainRate = 0.0f;
  } else if (m_activationType == 5 || m_activationType == 6 || m_activationType == 8 || m_activationType == 9) {
    // A drain time of 0 would divide by zero: such a companion drains nothing.
    m_drainRate = record->m_chargeDrainTime != 0.0f ? 1.0f / record->m_chargeDrainTime : 0.0f;
  }
  m_segments = m_currentSegments;
  m_minimumChargePerShot = record->m_minimumChargeToUsePerShot;
  m_recoilType = record->m_recoilType;
}

void gmGizmiteAbility::Uninitialise() {
  if (m_actor == nullptr) {
    m_charging = false;
    m_chargeUp = 0.0f;
    return;
  }
  gmMorphonData& data = m_actor->GetMorphonData();
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // The state and the ability are both told of the removal through virtual or host calls that need
  // the whole object, which a base destructor could no longer offer.
  host.PulseGizmite(m_id, c_pulseRemoved);
  DoEndActivate(data, c_pulseRemoved);
  m_charging = false;
  // Has to come before m_chargeUp is zeroed, since the cost still owed is the minimum less what
  // was charged up.
  if (m_activationType == 6 && host.AllowGizmite(m_id)) ApplyMinimumPerShot();
  m_chargeUp = 0.0f;
}

float gmGizmiteAbility::BarFraction() const {
  if (m_segments == 0) return 0.0f;
  // With 4 segments, 2 whole ones and a partial of 0.5 give 2.5 / 4 = 0.625.
  return (static_cast<float>(m_currentSegments) + m_partialCharge) / static_cast<float>(m_segments);
}

float gmGizmiteAbility::GetChargePercentage() const { return BarFraction(); }

bool gmGizmiteAbility::BaseCanActivate() const {
  if (m_activationType == 1) return true;
  if (m_currentSegments > 0 || (m_currentSegments == 0 && m_partialCharge >= 1.0f)) return true;
  const int t = m_activationType;
  // Reached when less than one segment's worth is left. These types may still start if the share
  // of the whole bar meets the minimum: a partial of 0.8 in a bar of 4 counts as 0.2.
  if (t == 5 || t == 6 || t == 9 || (t == 8 && m_partialCharge > 0.0f)) return BarFraction() >= m_minimumChargeToUse;
  return false;
}

bool gmGizmiteAbility::CanActivate() const { return BaseCanActivate(); }

bool gmGizmiteAbility::AllowActivate(gmMorphonData& data) {
  if (gmCutSceneSystem::IsCutSceneActive()) return false;
  return gmMorphonStateHost::Of(data).AllowGizmite(m_id);
}

bool gmGizmiteAbility::OkayToRecharge(gmMorphonData& data, float) {
  if (m_freezeTimer > 0.0f) return false;
  return gmMorphonStateHost::Of(data).RechargeGizmite(m_id);
}

bool gmGizmiteAbility::Activated(gmMorphonData& data, float) {
  if (!AllowActivate(data)) {
    // Switching off here lets Update see the change against the last frame and send the end of the
    // activation.
    m_activated = false;
    return false;
  }
  const int t = m_activationType;
  bool may;
  if (m_activated) {
    // An ability already running may use up its last partial charge, while a new start must pass
    // BaseCanActivate. With one segment and a minimum of 0.5, it starts at 0.5 but runs on at 0.1.
    may = t == 1 || m_currentSegments > 0 || (m_currentSegments == 0 && m_partialCharge >= 1.0f) ||
          (m_partialCharge > 0.0f && (t == 5 || t == 6 || t == 8 || t == 9));
  } else {
    may = BaseCanActivate();
  }
  if (!may) {
    m_activated = false;
    return false;
  }
  switch (t) {
    case 0:
    case 9:
      m_activated = m_buttonDown;
      break;
    case 1:
      m_activated = true;
      break;
    case 2:
      m_activated = Pressed();
      break;
    case 3:
      m_activated = Released();
      break;
    case 4:
      m_activated = Pressed() || Released();
      break;
    case 5:
      m_activated = Released() && m_chargeUp <= 0.0f;
      break;
    case 6:
      m_activated = Pressed();
      m_chargeUpRemainder = 1.0f - m_chargeUp / m_chargeUpScale;
      // Type 6 is activated just for the frame of the press; m_charging carries the drain on while
      // the button is held. It is set only if the pulse timer has run out, so a press during the
      // interval starts no drain.
      if (m_activated && m_pulseTimer < 0.0f) m_charging = true;
      break;
    case 7:
    case 8:
      // The press flips the state and it holds between presses, so releasing the button does not
      // end these types.
      if (Pressed()) m_activated = !m_activated;
      break;
    default:
      break;
  }
  return m_activated;
}

bool gmGizmiteAbility::AllowPulse(gmMorphonData& data, float dt) {
  if (m_activationType == 1) return false;
  // Type 4 is activated on press and on release, but a release gets no pulse.
  if (m_activationType == 4 && !m_buttonDown) return false;
  std::uint32_t flags = 0;
  if (m_activated != m_activatedLastFrame) flags |= c_pulseActivationChanged;
  if (m_buttonDown != m_buttonDownLastFrame) flags |= c_pulseButtonChanged;
  if (m_activated) flags |= c_pulseActivated;
  // The state is asked last, once the timer and PulseOkay agree. If it refuses, the timer is not
  // restarted and the pulse is tried again next frame.
  if (m_pulseTimer < 0.0f && PulseOkay(data, dt)) return gmMorphonStateHost::Of(data).PulseGizmite(m_id, flags);
  return false;
}

void gmGizmiteAbility::Update(gmMorphonData& data, float dt) {
  m_pulseTimer -= dt;
  if (Activated(data, dt)) {
    ActiveUpdate(data, dt);
    if (AllowPulse(data, dt)) {
      m_pulsedThisFrame = true;
      // The timer restarts from the full interval and the overshoot is dropped: at 0.12 with
      // frames of 0.05 it goes 0.07, 0.02, -0.03, a pulse each third frame.
      m_pulseTimer = m_pulseInterval;
      DoPulse(data, dt);
    }
  }
  PassiveUpdate(data, dt);
  // Comes before the test below because an empty bar clears m_activated here, and the end is then
  // reported in the same frame.
  UpdateCharge(data, dt);
  if (!m_activated) {
    std::uint32_t flags = 0;
    if (m_activated != m_activatedLastFrame) flags |= c_pulseActivationChanged;
    if (m_buttonDown != m_buttonDownLastFrame) flags |= c_pulseButtonChanged;
    if (flags != 0) {
      gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
      host.PulseGizmite(m_id, flags);
      DoEndActivate(data, flags);
      if ((flags & c_pulseButtonChanged) != 0) {
        m_charging = false;
        if (m_activationType == 6 && host.AllowGizmite(m_id)) ApplyMinimumPerShot();
      }
      m_chargeUp = 0.0f;
    }
  }
  m_activatedLastFrame = m_activated;
  m_buttonDownLastFrame = m_buttonDown;
}

void gmGizmiteAbility::ApplyMinimumPerShot() {
  if (m_chargeUp >= m_minimumChargePerShot) return;
  // With nothing in the partial, the last whole segment is broken up to pay from. At a minimum of
  // 0.3 and a charge-up of 0.1, the partial goes from 1.0 to 0.8.
  if (m_partialCharge == 0.0f && m_currentSegments == 1) {
    m_currentSegments = 0;
    m_partialCharge = 1.0f;
  }
  m_partialCharge = std::clamp(m_partialCharge - (m_minimumChargePerShot - m_chargeUp), 0.0f, 1.0f);
}

void gmGizmiteAbility::UpdateCharge(gmMorphonData& data, float dt) {
  if (m_freezeTimer >= 0.0f) m_freezeTimer -= dt;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  const int t = m_activationType;
  if (t == 6 && m_buttonDown && host.AllowGizmite(m_id) && BarFraction() > 0.0f)
    m_chargeUp = std::clamp(m_chargeUp + m_drainRate * dt, 0.0f, 1.0f);
  bool drain = false;
  if (m_activated && t != 1) {
    drain = true;
  } else if (t == 6 && m_buttonDown && m_charging && host.AllowGizmite(m_id)) {
    drain = true;
  }
  if (drain) {
    // Apart from type 6, charge is taken in pulse frames; an activated ability between pulses
    // neither drains nor recharges.
    if (!m_pulsedThisFrame && t != 6) return;
    float amount;
    if (t == 0 || t == 2 || t == 3 || t == 4) {
      // One pulse of these types costs a whole segment, or nothing when the bar has no recharge
      // rate.
      amount = m_rechargeRate > 0.0f ? 1.0f : 0.0f;
    } else {
      amount = m_drainRate * dt;
    }
    m_partialCharge -= amount;
    // Borrows from the next segment: 2 segments and 0.25 less 1 leave 1 segment and 0.25. With no
    // segment to borrow from, the count falls below 0, the bar is set to empty and the ability
    // goes off.
    if (m_partialCharge < 0.0f) {
      if (m_currentSegments >= 0) {
        m_currentSegments -= 1;
        m_partialCharge += 1.0f;
      }
      if (m_currentSegments < 0) {
        m_currentSegments = 0;
        m_partialCharge = 0.0f;
        m_activated = false;
      }
    }
    return;
  }
  if (!OkayToRecharge(data, dt)) return;
  if (m_currentSegments == m_segments) {
    // A full bar carries no partial, which keeps BarFraction at 1 and not above it.
    m_partialCharge = 0.0f;
    return;
  }
  m_partialCharge += (m_currentSegments == 0 ? m_depletedRechargeRate : m_rechargeRate) * dt;
  if (m_partialCharge >= 1.0f) {
    m_currentSegments += 1;
    if (m_currentSegments >= m_segments) {
      m_currentSegments = m_segments;
      m_partialCharge = 0.0f;
    } else {
      // The excess carries into the next segment: 0.9 plus 0.2 gives one more segment and 0.1.
      m_partialCharge -= 1.0f;
    }
  }
}

void gmGizmiteAbility::PostUpdate(gmMorphonData& data, float dt) {
  if (m_pulsedThisFrame) PostPulse(data, dt);
  m_pulsedThisFrame = false;
}
