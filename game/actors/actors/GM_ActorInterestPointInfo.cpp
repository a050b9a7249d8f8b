/*
 * Works out where an enemy weapon should aim and turns that into a direction and angles from the
 * muzzle. Update picks a path by the kind of interest, and each path ends in UpdateViaPosition.
 * For a creature, the target position is read afresh, led by AdjustForPredictionAiming and then
 * scattered by AddPredictionError, so errors do not build up from one update to the next. The
 * difficulty scales are static and are rewritten by each construction.
 */
#include "game/actors/actors/GM_ActorInterestPointInfo.h"

#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/UT_Prediction.h"
#include "game/actors/GM_AimPredictionExclusionZoneManager.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameDifficultyData.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/flow/metagame/GM_Options.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "sound/game/GM_SoundRandom.h"
#include "vehicle/RE_Car.h"
#include "vehicle/RE_CarPhysics.h"

#include <algorithm>
#include <cmath>

namespace gmActorInterestPointInfoImpl {

const mlVector3D c_up(0.0f, 0.0f, 1.0f);

// The ground under the point, probed from 10 above it straight down, scene and objects alike.
gmActorInterestPointInfo::Ground CollisionSceneGround(const mlVector3D& point) {
  gmHeightMapResultHelper result;
  gmScriptRoutines::GetHeightAboveGround(point, &result, 10.0f, c_up, 0.0f, true, 0);
  gmActorInterestPointInfo::Ground ground;
  ground.found = result.found;
  ground.height = result.groundHeight;
  return ground;
}

gmActorInterestPointInfo::GroundQuery s_groundQuery = CollisionSceneGround;

// Uniform in [lo, lo + range], from the game's shared generator.
float Draw(float lo, float range) {
  return lo + range * static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}

}  // namespace gmActorInterestPointInfoImpl

using namespace gmActorInterestPointInfoImpl;

// The largest error on each axis before scaling: x along the target's motion, y sideways, z
// upwards.
const mlVector3D gmActorInterestPointInfo::t_predictionError(10.0f, 5.0f, 5.0f);
float gmActorInterestPointInfo::s_predictionErrorDifficultyScale = 1.0f;
float gmActorInterestPointInfo::s_predictionErrorDistanceMaxDifficultyScale = 1.0f;

// The query is shared by all instances; null brings the default probe back.
void gmActorInterestPointInfo::SetGroundQuery(GroundQuery query) {
  s_groundQuery = query != nullptr ? query : CollisionSceneGround;
}

// Reads the difficulty once, so a later change of the option reaches only objects constructed
// after it. Level 0 is used while the options are not started, and both scales stay 1 when the
// level has no data.
gmActorInterestPointInfo::gmActorInterestPointInfo() {
  float errorScale = 1.0f;
  float distanceScale = 1.0f;
  const int level = gmOptions::IsStarted() ? gmOptions::GetOptionInt(gmOptions::NameInt_Difficulty) : 0;
  if (const gmMetaGameDifficultyData* difficulty = gmMetaGame::GetStaticData()->GetDifficultyData(level)) {
    errorScale = difficulty->m_hitPredictionErrorScale;
    distanceScale = difficulty->m_hitPredictionErrorDistanceMaxScale;
  }
  // A scale of 0 (or less) would make every shot perfect, and a 0 distance divide by zero.
  s_predictionErrorDifficultyScale = std::max(errorScale, c_minScale);
  // With the floor of 0.01, the error distance set below is at least 1.
  s_predictionErrorDistanceMaxDifficultyScale = std::max(distanceScale, c_minScale);
  m_predictionError = t_predictionError * s_predictionErrorDifficultyScale;
  m_errorDistance = 100.0f * s_predictionErrorDistanceMaxDifficultyScale;
  gmAimPredictionExclusionZoneManager::AddReference();
}

gmActorInterestPointInfo::~gmActorInterestPointInfo() {
  gmAimPredictionExclusionZoneManager::RemoveReference();
}

void gmActorInterestPointInfo::SetInterest(const mlVector3D& point) {
  m_interestPosition = point;
  m_kind = Kind_Position;
}

// A null node means no interest, so Update does not go on to read it.
void gmActorInterestPointInfo::SetInterest(gxSceneNode* node) {
  m_interestNode = node;
  m_kind = node != nullptr ? Kind_SceneNode : Kind_None;
}

void gmActorInterestPointInfo::SetInterest(gmCreatureBase* creature) {
  m_interestCreature = creature;
  m_kind = creature != nullptr ? Kind_Creature : Kind_None;
}

// The last position, direction and angles are kept; Update just stops refreshing them.
void gmActorInterestPointInfo::ClearInterest() {
  m_interestNode = nullptr;
  m_interestCreature = nullptr;
  m_kind = Kind_None;
}

void gmActorInterestPointInfo::Update() {
  switch (m_kind) {
    case Kind_Position:
      UpdateViaPosition();
      break;
    case Kind_SceneNode:
      UpdateViaSceneNode();
      break;
    case Kind_Creature:
      UpdateViaCreature();
      break;
    default:
      break;
  }
}

void gmActorInterestPointInfo::UpdateViaPosition() {
  mlVector3D origin = m_originOffset;
  if (m_originNode != nullptr) {
    mlTransform world;
    gxSceneUtil::BuildLocalToWorldTransform(world, m_originNode);
    // The offset is added along the world axes and does not turn with the node.
    origin = world.GetTranslation() + m_originOffset;
  }
  m_direction = m_interestPosition - origin;
  mlVector3D unit = m_direction;
  // m_direction keeps its full length; only the copy is normalised. When the point lies on the
  // origin there is no direction, and the previous angles stay.
  if (unit.NormaliseSafe()) m_angles = mlEulerAnglesFromDirection(unit);
}

void gmActorInterestPointInfo::UpdateViaSceneNode() {
  const gmGame* game = gmGame::GetInstance();
  gxSceneUtil::BuildTranslation(m_interestPosition, m_interestNode, game != nullptr ? game->GetScene() : nullptr);
  UpdateViaPosition();
}

void gmActorInterestPointInfo::UpdateViaCreature() {
  // A creature that offers no target position is dropped as the interest, leaving the last aim in
  // place.
  if (m_interestCreature->GetTargetPositionCount() <= 0) {
    ClearInterest();
    return;
  }
  m_interestCreature->GetTargetPosition(0, m_interestPosition);
  AdjustForPredictionAiming();
  UpdateViaPosition();
}

// Moves the aim point to where the target should be when the projectile arrives. The lead is a
// straight line at first; its height is then corrected for gravity and ground. Apart from the
// early return for disabled prediction or a missing creature, each way out passes through
// AddPredictionError.
void gmActorInterestPointInfo::AdjustForPredictionAiming() {
  if (!m_predictionEnabled || m_shooter == nullptr || m_interestCreature == nullptr) return;
  const mlVector3D sp = m_shooter->GetPosition();
  const mlVector3D sv = m_shooter->GetVelocity();
  const mlVector3D tp = m_interestCreature->GetPosition();
  // A copy: the target's own velocity stays as its motion left it.
  mlVector3D tv = m_interestCreature->GetVelocity();
  // How far the aim point lies above the creature's position; it is put back on top of each
  // corrected height.
  const float h = m_interestPosition.z - tp.z;

  const gmMorphonActor* robot = nullptr;
  int state = 0;
  if (m_interestCreature->IsOfCreatureType(gmCreatureBase::c_playerType)) {
    robot = dynamic_cast<const gmMorphonActor*>(m_interestCreature->GetActor());
    if (robot != nullptr) state = robot->GetCurrentStateIndex();
    if (state == gmMorphonActor::State_Dash) {
      // A dash is not led: with no velocity the target counts as standing still, for the error as
      // well.
      tv = mlVector3DZero;
    } else if (state == gmMorphonActor::State_Look) {
      AddPredictionError(sp, tp, mlVector3DZero, nullptr);
      return;
    } else if (state != gmMorphonActor::State_Vehicle && robot != nullptr) {
      const gmMetaGameHeliantStaticData* data =
          gmMetaGame::GetStaticData()->GetHeliantStaticData(robot->GetMorphonData().characterIndex);
      const float horizontal = std::sqrt(tv.x * tv.x + tv.y * tv.y);
      if (data != nullptr && horizontal > data->m_maxRunSpeed) {
        // Both parts shrink alike, so the heading is kept. At 20 with a top run speed of 10 the
        // scale is 0.5; the vertical speed is untouched.
        const float scale = data->m_maxRunSpeed / horizontal;
        tv.x *= scale;
        tv.y *= scale;
      }
    }
  }
  mlVector3D saved = tv;

  const float t = utPredictCollisionTime(sp, sv, tp, tv, m_projectileSpeed);
  // A negative time counts as no meeting, so the shot goes at the present position with its error.
  if (t < 0.0f) {
    AddPredictionError(sp, tp, saved, nullptr);
    return;
  }
  m_interestPosition += tv * t;

  bool ballistic = false;
  bool airborneCar = false;
  bool onPlatform = false;
  float g = 0.0f;
  if (robot != nullptr) {
    if (state == gmMorphonActor::State_Vehicle) {
      const reCar* car = robot->GetCar();
      if (car != nullptr && car->GetPhysics() != nullptr && car->GetPhysics()->wheelsOnGround == 0) {
        ballistic = true;
        airborneCar = true;
        g = c_airborneCarGravity;
      }
    } else if (state == gmMorphonActor::State_Jump || state == gmMorphonActor::State_DoubleJump ||
               state == gmMorphonActor::State_Fall) {
      ballistic = true;
      const gmMetaGameHeliantStaticData* data =
          gmMetaGame::GetStaticData()->GetHeliantStaticData(robot->GetMorphonData().characterIndex);
      g = c_jumpGravityScale * (data != nullptr ? data->m_gravity : 0.0f);
    } else if (state == gmMorphonActor::State_Glide || state == gmMorphonActor::State_GlideFall) {
      // A glide follows neither the fall curve nor the ground, so the straight lead stands.
      AddPredictionError(sp, tp, saved, nullptr);
      return;
    }
    onPlatform = robot->GetMorphonData().onDynamicObject;
  }

  // The ground is probed at the led point unless the target is on a moving object, in an airborne
  // car or inside an exclusion zone; then the spot under the target now is used.
  mlVector3D q = tp;
  if (!onPlatform && !airborneCar) {
    const gmTriggerObjectDatabase* zones = gmAimPredictionExclusionZoneManager::GetDatabase();
    if (zones == nullptr || !zones->Contains(tp, &m_lastExclusionZone)) {
      q = m_interestPosition;
      const float x = m_interestPosition.z - h - tp.z;
      // A falling target's led point may already be under the ground. Raising it by twice the drop
      // starts the probe above: target at 10, aim offset 1 and a drop of 4 give a point at 7,
      // probed from 15.
      if (x < 0.0f) q.z += 2.0f * -x;
    }
  }

  const Ground ground = s_groundQuery(q);
  if (ground.found) {
    // Time until landing. An airborne car 10 above the ground with no vertical speed lands after
    // about 0.82 s. Targets that are not ballistic get -1, which no hit time is below, so they are
    // put on the ground.
    const float tl = ballistic ? utQuadraticFormula_FindLowestPositiveRoot(0.5f * g, tv.z, tp.z - ground.height) : -1.0f;
    if (t < tl) {
      m_interestPosition.z = h + tp.z + tv.z * t + 0.5f * g * t * t;
    } else {
      m_interestPosition.z = ground.height + h;
      // A landed target no longer moves vertically, so the error is laid out along the ground.
      if (ballistic || onPlatform) saved.z = 0.0f;
    }
  }
  AddPredictionError(sp, tp, saved, &ground);
}

// Scatters the aim point in a frame built on the target's motion, or on the line to the shooter
// when it is nearly still.
void gmActorInterestPointInfo::AddPredictionError(const mlVector3D& shooterPosition, const mlVector3D& targetPosition,
                                                  const mlVector3D& velocity, const Ground* ground) {
  const mlVector3D d = shooterPosition - targetPosition;
  const float speed = velocity.Magnitude();
  mlVector3D n = speed < c_stillSpeed ? d : velocity;
  // A shooter standing on its still target has no line to miss around: no error.
  if (n.NormaliseSafe()) {
    const mlVector3D side = mlVectorCross(c_up, n);
    const mlVector3D up2 = mlVectorCross(n, side);
    float r[6];
    for (float& value : r) value = Draw(-1.0f, 2.0f);
    // The mean of two draws favours the middle, so small errors are commoner than large ones.
    float a = (r[0] + r[3]) * 0.5f;
    float b = (r[1] + r[4]) * 0.5f;
    float c = (r[2] + r[5]) * 0.5f;
    if (m_shooter != nullptr && m_shooter->IsOfCreatureType(c_lightSoldierType)) {
      // For this creature type the error along the motion runs from -0.1 to 1, so these shots miss
      // mostly ahead of the target.
      const float first = Draw(-0.1f, 1.1f);
      const float second = Draw(-0.1f, 1.1f);
      c = (first + second) * 0.5f;
    }
    c *= m_predictionError.x;
    b *= m_predictionError.y;
    a *= m_predictionError.z;
    const float distance = d.Magnitude();
    if (distance < m_errorDistance) {
      const float scale = distance / m_errorDistance;
      a *= scale;
      b *= scale;
      c *= scale;
    }
    if (speed < c_slowSpeed) {
      // Half the error remains at rest, rising to all of it at 7.5. At speed 3.75 and half the
      // error distance, 0.5 * 0.75 leaves 0.375 of it.
      const float scale = 0.5f + 0.5f * speed / c_slowSpeed;
      a *= scale;
      b *= scale;
      c *= scale;
    }
    m_interestPosition += n * c + side * b + up2 * a;
  }
  const float floor = ground != nullptr && ground->found ? ground->height : targetPosition.z;
  // Keeps the aim at least 1 above the ground, or above the target's own position when no ground
  // is known, so the downward error cannot bury the shot.
  m_interestPosition.z = std::max(m_interestPosition.z, floor + 1.0f);
}
