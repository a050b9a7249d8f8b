/*
 * Drives the combo from the time of a single animation. The start rewinds it, and each
 * post-post-update compares its time with the current blow's figures to handle the damage sphere,
 * accept a request for the next blow and finish or advance. m_currentHit indexes the character's
 * list of blows, and m_sphereLive remembers whether the host's sphere is on.
 */
#include "game/player/states/GM_MorphonStateMelee.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

gmMorphonStateMelee::gmMorphonStateMelee(gmMorphonData* data) : gmMorphonStateAim(c_name, data) {
  m_allowedGizmites = 0;
  // Without data there is no host to add the animation to.
  if (data != nullptr) gmMorphonStateHost::Of(*data).AddAnimation(c_animation, true, true, 1.0f, 1, 1.0f);
}

void gmMorphonStateMelee::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  m_hitCount = static_cast<int>(Character(data).m_meleeHits.size());
  host.StopMotionShader(0);
  host.SetCameraScript(c_camera, c_cameraBlend);
  m_comboRequested = false;
  m_firstImpact = true;
  m_currentHit = 0;
  host.SetMeleeComboLength(m_hitCount);
  data.readyStance = false;
  data.aimEnabled = false;
  data.applyVelocity = true;
  data.orientationBlend = 1.0f;
  host.SetAnimationPercent(c_animation, 0.0f);
  host.SetAnimationPlayback(c_animation, 1.0f, false);
  host.FadeInAnimation(c_animation, c_fadeIn);
}

void gmMorphonStateMelee::DoStop(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  // The state can be left in the middle of a blow, and a sphere left on would outlive the combo.
  SphereOff(data);
  host.SetMeleeComboLength(0);
  host.SetAnimationPlayback(c_animation, 0.0f, false);
  host.FadeOutAnimation(c_animation);
}

void gmMorphonStateMelee::SphereOff(gmMorphonData& data) {
  // Makes repeated calls harmless: the host is told once for each sphere put on.
  if (!m_sphereLive) return;
  m_sphereLive = false;
  Host(data).MeleeSphereOff();
}

void gmMorphonStateMelee::ImpactWithNode(gmMorphonData& data, const mlVector3D& position, bool firstImpact) {
  gmMorphonStateHost& host = Host(data);
  const mlVector3D aim = host.AimDirection();
  // The first call puts the sphere on and fixes its damage, later ones only move it. The last blow
  // is told apart for the damage: with three blows that is index 2.
  if (!m_sphereLive) {
    const float damage = host.MeleeDamage(m_currentHit == m_hitCount - 1);
    host.MeleeSphereOn(position, aim, m_currentHit, damage);
    m_sphereLive = true;
  } else {
    host.MeleeSphereMove(position, aim);
  }
  host.HookMeleeImpactAt(position, aim * -1.0f, firstImpact);
}

void gmMorphonStateMelee::DoPostPostUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = Host(data);
  // The velocity halves on every update whatever dt is: 4, 2, 1, 0.5.
  data.SetLocalVelocity(data.localVelocity * 0.5f);
  // The combo may have no blows (its arrays missing or of unequal lengths).
  if (m_currentHit >= m_hitCount) {
    ChangeState(data, c_stateIdle);
    return;
  }
  host.HookAt("MeleeSwingAt", host.GetPosition());
  const float t = host.GetAnimationTime(c_animation);
  const gmMetaGameHeliantStaticData::MeleeHit& hit = Character(data).m_meleeHits[m_currentHit];

  mlVector3D node = mlVector3DZero;
  // A blow with no node name, or whose node isn't found, makes no sphere but keeps its timing.
  const bool hasNode = !hit.nodeName.empty() && host.NodeWorldPosition(hit.nodeName.c_str(), node);
  if (t >= hit.collisionStartTime && hasNode) {
    if (t < hit.collisionStopTime) {
      ImpactWithNode(data, node, m_firstImpact);
      m_firstImpact = false;
    }
  } else {
    SphereOff(data);
  }

  // Both ends of the window count, and a request made inside it is kept after it closes until the
  // blow ends.
  if (t >= hit.windowStartTime && t <= hit.windowStopTime && WasPressed(data, c_commandMelee))
    m_comboRequested = true;
  // Also clears the request that led here from the previous blow, so each blow needs its own
  // press.
  if (t < hit.windowStartTime) m_comboRequested = false;

  if (t >= hit.endTime) {
    // The target search runs only when the next blow was asked for.
    const bool target = m_comboRequested && host.AvailableTarget(c_targetRange, c_targetAngle, c_targetElevation, false);
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmMorphonStateMelee: blow %d of %d ends at %.3f, next %s\n", m_currentHit, m_hitCount, static_cast<double>(t),
        !m_comboRequested ? "not asked for" : target ? "follows" : "has no target"));
    if (target) {
      // The animation isn't rewound, since all blows share its timeline. After the last of three
      // blows the index becomes 3, and the check at the top of the next update ends the combo.
      ++m_currentHit;
      m_firstImpact = true;
    } else {
      ChangeState(data, c_stateIdle);
      return;
    }
  }
  // Covers an animation that runs out before the blow's end time, which would otherwise never be
  // reached.
  if (host.AnimationFinishesWithin(c_animation, dt)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmMorphonStateMelee: blow %d of %d ends with the animation at %.3f\n", m_currentHit, m_hitCount,
        static_cast<double>(t)));
    ChangeState(data, c_stateIdle);
  }
}
