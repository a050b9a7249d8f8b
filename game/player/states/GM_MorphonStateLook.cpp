/*
 * Aims, zooms, snap-turns and peeks while the robot stands still. The peek is a real shift of the
 * robot's placement, so each update first takes the last offset out, works at the true position
 * and puts the new offset in at the end; the stop takes it out for good. The zoom factor found in
 * the update also scales the aim rate and the size of a snap turn.
 */
#include "game/player/states/GM_MorphonStateLook.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <algorithm>

gmMorphonStateLook::gmMorphonStateLook(gmMorphonData* data) : gmMorphonStateAim(c_name, data) {
  m_allowedGizmites = c_defaultAllowedGizmites & ~(c_gizmiteDash | c_gizmiteEnhancedDash);
}

void gmMorphonStateLook::PrepareToFire(gmMorphonData& data) {
  data.fireRequest = true;
}

int gmMorphonStateLook::UsableZoomLevels(const gmMorphonData& data) {
  const int count = static_cast<int>(Character(data).m_zoomLevels.size());
  const int usable = Host(data).HasGizmite(c_gizmiteSniperRifle) ? count : count - 1;
  // With three levels this gives 3 with the rifle and 2 without; an empty list would give -1 and
  // is raised to 0.
  return std::max(usable, 0);
}

void gmMorphonStateLook::Shift(gmMorphonData& data, const mlVector3D& by) const {
  gmMorphonStateHost& host = Host(data);
  host.SetPlacement(host.GetPosition() + by, host.GetOrientation());
}

void gmMorphonStateLook::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  data.aimMode = 1;
  data.readyStance = true;
  data.aimEnabled = true;
  data.applyVelocity = false;
  m_zoomIndex = 0;
  // The first update subtracts this offset, so a stale one would move the robot.
  m_peekOffset = mlVector3DZero;
  m_lean[0] = m_lean[1] = 0.0f;
  host.SetCameraScript(c_camera, c_cameraBlend);
  host.EnablePrimaryFade(false);
  m_snapTurning = false;
}

void gmMorphonStateLook::DoStop(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  host.EnablePrimaryFade(true);
  // Without this the robot would stay displaced by its last peek.
  Shift(data, m_peekOffset * -1.0f);
  m_peekOffset = mlVector3DZero;
  data.moveAngle = data.feetAngle = data.baseAngle;
  host.SetZoomFactor(1.0f);
  SetAimRateScale(1.0f);
  m_snapTurning = false;
}

void gmMorphonStateLook::DoUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = Host(data);
  AimUpdate(data, dt);
  Shift(data, m_peekOffset * -1.0f);
  data.SetLocalVelocity(mlVector3DZero);
  // Tested before the snap commands, so a press in the same frame still starts a turn.
  if (data.lookStick.x * data.lookStick.x + data.lookStick.y * data.lookStick.y > 0.0f) m_snapTurning = false;

  // Zoom. A character with no usable level (none listed, or only the sniper rifle's without the rifle) keeps
  // the plain view.
  const std::vector<float>& levels = Character(data).m_zoomLevels;
  const int usable = UsableZoomLevels(data);
  float zoom = 1.0f;
  if (usable > 0) {
    if (WasPressed(data, c_commandZoomIn)) m_zoomIndex = std::min(m_zoomIndex + 1, usable - 1);
    // Cycling wraps from the last level to the first, while zooming in and out stop at the ends.
    if (WasPressed(data, c_commandZoomCycle)) m_zoomIndex = m_zoomIndex + 1 >= usable ? 0 : m_zoomIndex + 1;
    if (WasPressed(data, c_commandZoomOut)) m_zoomIndex = std::max(m_zoomIndex - 1, 0);
    // The usable count drops when the rifle goes, so an index kept from before may now be too
    // high.
    m_zoomIndex = std::clamp(m_zoomIndex, 0, usable - 1);
    // A factor of 0 or below would divide the aim to nothing: such a level is no zoom.
    if (levels[m_zoomIndex] > 0.0f) zoom = levels[m_zoomIndex];
  } else {
    m_zoomIndex = 0;
  }
  host.SetZoomFactor(zoom);
  SetAimRateScale(1.0f / zoom);

  // Snap turns.
  const float step = c_snapStep / zoom;
  if (WasPressed(data, c_commandSnapLeft)) {
    // The target is kept within half a turn either way: aiming at 3.0 with no zoom gives 3.96,
    // which wraps to -2.32.
    m_snapTarget = data.aimAngles.z + step;
    while (m_snapTarget > mlPi) m_snapTarget -= mlTwoPi;
    m_snapTurning = true;
  }
  if (WasPressed(data, c_commandSnapRight)) {
    m_snapTarget = data.aimAngles.z - step;
    while (m_snapTarget < -mlPi) m_snapTarget += mlTwoPi;
    m_snapTurning = true;
  }
  // The ease is applied per update, not scaled by dt, and goes on until the look stick moves or
  // the state stops.
  if (m_snapTurning) data.aimAngles.z = mlAngleInterpolate(c_snapEase, data.aimAngles.z, m_snapTarget);

  // Peeking.
  m_lean[0] += (c_peekReach * data.moveStick.x - m_lean[0]) * 0.5f;
  // Each update closes half the gap: a full push from rest gives 2.5, 3.75, 4.375.
  m_lean[1] += (c_peekReach * data.moveStick.y - m_lean[1]) * 0.5f;
  m_peekOffset = host.GetOrientation().TransformVector(mlVector3D(0.0f, m_lean[0], 0.0f));
  // Only the offset is clamped, not the lean, so after a full push down the lean must rise from -5
  // past -2 before the body moves.
  m_peekOffset.z = std::clamp(m_lean[1], c_peekLowest, c_peekHighest);

  data.TurnMoveToward(data.baseAngle, dt, mlPi);
  data.TurnFeetToward(data.moveAngle, dt, mlPi);
  // Done while the peek is out, so it works from the true position.
  host.AdjustForStandingOnDynamicObjects(false);
  Shift(data, m_peekOffset);
}

void gmMorphonStateLook::DoPostUpdate(gmMorphonData& data, float dt) {
  MovementPostUpdate(data, dt);
  if (WasPressed(data, c_commandExit) || WasPressed(data, c_commandLook)) {
    ChangeState(data, c_stateIdle);
    return;
  }
  if (WasPressed(data, c_commandTransform)) ChangeState(data, c_stateTransformToVehicle);
}
