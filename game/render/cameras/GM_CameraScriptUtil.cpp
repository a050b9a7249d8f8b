/*
 * Stateless helpers for the camera scripts. Those that look up the views, the game or the meta
 * game's data fall back to a neutral value when it is absent, so scripts can call them without
 * checking first.
 */
#include "game/render/cameras/GM_CameraScriptUtil.h"

#include "game/flow/executor/GM_Game.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"

#include <cmath>

mlVector3D gmCameraScriptUtil::View0CameraPosition() {
  const gmViewManager* views = gmViewManager::GetInstance();
  const gmView* view = views != nullptr ? views->GetView(0) : nullptr;
  return view != nullptr ? view->GetCamera()->GetWorldPosition() : mlVector3DZero;
}

gmMorphonCreature* gmCameraScriptUtil::AsRobot(gmCreatureBase* creature) {
  // The type bit is tested before the cast, so a creature without it is refused whatever its
  // class.
  if (creature == nullptr || !creature->IsOfCreatureType(c_playerRobotType)) return nullptr;
  return dynamic_cast<gmMorphonCreature*>(creature);
}

const gmMetaGameHeliantStaticData& gmCameraScriptUtil::CharacterOf(const gmMorphonCreature& robot) {
  // Static, because the function returns a reference that must outlive the call.
  static const gmMetaGameHeliantStaticData defaults;
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  const gmMetaGameHeliantStaticData* record =
      data != nullptr ? data->GetHeliantStaticData(robot.GetMorphonData().characterIndex) : nullptr;
  return record != nullptr ? *record : defaults;
}

float gmCameraScriptUtil::WorldTimeScale() {
  const gmGame* game = gmGame::GetInstance();
  return game != nullptr ? game->GetSimulationTimeScale() : 1.0f;
}

mlVector3D gmCameraScriptUtil::RagdollCentre(const gmMorphonCreature& robot) {
  const mlVector3D sum = robot.GetRagdollJointPosition(gmMorphonCreature::c_jointHips) +
                         robot.GetRagdollJointPosition(gmMorphonCreature::c_jointSpine) +
                         robot.GetRagdollJointPosition(gmMorphonCreature::c_jointHead);
  // The half unit is added after averaging: joints at heights 1, 2 and 3 along a unit up vector
  // give 2 + 0.5 = 2.5.
  return sum * (1.0f / 3.0f) + robot.GetMorphonData().upVector * 0.5f;
}

void gmCameraScriptUtil::PlanetClamp(mlVector3D& position) {
  const float squared = position.MagnitudeSquared();
  // Comparing squares spares a square root. A point on or beyond the radius is left alone, while
  // (6200, 0, 0) goes on to become (12400, 0, 0).
  if (!(squared < c_planetRadius * c_planetRadius)) return;
  mlVector3D direction = position;
  // At the very origin there is no direction to push along.
  if (!direction.NormaliseSafe()) return;
  position = direction * c_planetRadius;
}

mlQuaternion gmCameraScriptUtil::RotationZ(float angle) {
  // A unit quaternion holds the cosine and sine of half the angle, with the scalar part first: a
  // half turn about Z gives 0, 0, 0, 1.
  return mlQuaternion(std::cos(0.5f * angle), 0.0f, 0.0f, std::sin(0.5f * angle));
}

mlQuaternion gmCameraScriptUtil::RotationY(float angle) {
  return mlQuaternion(std::cos(0.5f * angle), 0.0f, std::sin(0.5f * angle), 0.0f);
}
