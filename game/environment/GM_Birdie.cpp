#include "game/environment/GM_Birdie.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/UT_Geometry.h"
#include "game/environment/GM_BirdieParameters.h"
#include "game/environment/GM_BirdiesFlock.h"

#include <cmath>

namespace gmBirdieImpl {

mlRandomGeneratorRange s_random;

const char kPrototypePrefix[] = "AnimProto_";
const char kSourceSetPrefix[] = "AnimSourceSet_";
// A vector this short or shorter keeps its length when scaled to another.
constexpr float kShortest = 1e-5f;

mlVector3D ScaledTo(const mlVector3D& v, float length) {
  const float magnitude = v.Magnitude();
  if (!(magnitude > kShortest)) return v;
  return v * (length / magnitude);
}

// The unit vector, or zero for one that cannot be normalised.
mlVector3D Direction(const mlVector3D& v) {
  mlVector3D unit = v;
  if (!unit.NormaliseSafe()) return mlVector3D(0.0f, 0.0f, 0.0f);
  return unit;
}

}  // namespace gmBirdieImpl

mlRandomGeneratorRange& gmBirdie::GetRandom() {
  return gmBirdieImpl::s_random;
}

float gmBirdie::Random() {
  return gmBirdieImpl::s_random.GetFloat(0.0f, 1.0f);
}

gmBirdie::gmBirdie(gmBirdiesFlock& flock, const std::string& modelName) : m_flock(&flock) {
  using namespace gmBirdieImpl;
  SetName("gmBirdie");
  SetFlags(GetFlags() | 0x1u | 0x2u);
  SetDisplayListIndex(gmBirdiesFlock::c_displayList);
  // A bird steers every frame, seen or not.
  SetBoundingVolume(gxSharedBoundingVolumeInfinite);
  KeepTransformAllocated();
  const std::string prototype = kPrototypePrefix + modelName;
  const std::string set = kSourceSetPrefix + modelName;
  m_actor = anAnimationManager::CreateActorInstance(qorString(prototype.data(), prototype.size()),
                                                    qorString(set.data(), set.size()));
  if (m_actor != nullptr) {
    m_actor->SetFlags(m_actor->GetFlags() | 0x1u | 0x2u);
    m_actor->SetParent(this, kLastChild);
    m_controller = m_actor->GetControllerCount() > 0 ? m_actor->GetController(0) : nullptr;
  }
  if (m_controller != nullptr) {
    m_controller->SetPlaybackType(anAnimationPlaybackType_Loop);
    m_controller->SetTime(Random());
    m_controller->SetPlaying(true);
  }
}

// The actor is a child: the scene node's destructor takes it with the bird.
gmBirdie::~gmBirdie() = default;

void gmBirdie::Optimise(gxSceneOptimiserInfo& info) {
  gxSceneNode::Optimise(info);
}

mlVector3D gmBirdie::GetPosition() const {
  const mlTransform* transform = GetLocalToParentTransform();
  return transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
}

mlVector3D gmBirdie::Navigate() const {
  using namespace gmBirdieImpl;
  const gmBirdieParameters& k = g_birdieParameters;
  const mlVector3D p = GetPosition();
  const mlVector3D& v = m_velocity;
  // 1. The flockmates in the field of view: their sum, count and the nearest.
  const float seenCosine = mlCosFast(mlAngleNormalise(0.5f * k.fieldOfView * (mlPi / 180.0f)));
  const mlVector3D heading = Direction(v);
  mlVector3D sum(0.0f, 0.0f, 0.0f);
  int count = 0;
  mlVector3D nearest(0.0f, 0.0f, 0.0f);
  float nearestDistance = 0.0f;
  for (gxSceneNode* child = m_flock->GetFirstChild(); child != nullptr; child = m_flock->GetNextChild(child)) {
    const auto* other = dynamic_cast<const gmBirdie*>(child);
    if (other == nullptr || other == this) continue;
    const mlVector3D q = other->GetPosition();
    if (heading * Direction(q - p) < seenCosine) continue;
    sum += q;
    const float distance = (q - p).MagnitudeSquared();
    if (count == 0 || distance < nearestDistance) {
      nearest = q;
      nearestDistance = distance;
    }
    ++count;
  }
  // 2. Towards the centre of the seen, and towards or away from the nearest of them.
  mlVector3D steer(0.0f, 0.0f, 0.0f);
  if (k.flocking && count > 0) {
    const mlVector3D centre = sum * (1.0f / static_cast<float>(count));
    steer += ScaledTo(centre - p, k.cohesionStrength);
    const mlVector3D n = nearest - p;
    if (nearestDistance > k.separationDistance * k.separationDistance) {
      steer += ScaledTo(n, k.attractionStrength);
    } else {
      steer += ScaledTo(n, -k.separationStrength);
    }
  }
  // 3. Towards the flock's way point on the ground plane.
  if (k.wayPointSteering) {
    const mlVector2D wayPoint = m_flock->GetWayPoint();
    steer += ScaledTo(mlVector3D(wayPoint.x - p.x, wayPoint.y - p.y, 0.0f), k.wayPointStrength);
  }
  // 4. Back to the cruising speed along the heading; a bird at rest has no heading to steer along.
  if (k.speedControl) {
    const float s = v.Magnitude();
    if (s > kShortest) {
      const float e = (s - k.cruiseFraction * k.maximumSpeed) / k.maximumSpeed;
      const float c = std::fmin(std::fabs(e), k.speedCorrectionMaximum);
      steer += v * ((e > 0.0f ? -c : c) / s);
    }
  }
  // 5. Between the floor and the ceiling above the ground.
  if (k.heightControl) {
    const float h = gmBirdies_GroundHeight(p);
    if (p.z < h + k.floorHeight) {
      steer.z += k.climbStrength;
    } else if (p.z > h + k.ceilingHeight) {
      steer.z -= k.sinkStrength;
    }
  }
  return steer;
}

void gmBirdie::Render() {
  const gmBirdieParameters& k = g_birdieParameters;
  if (m_actor != nullptr) m_actor->SetScale(g_birdieSizeScale);
  const float dt = m_flock->GetStep() * g_birdieTimeScale;
  if (!(dt > 0.0f)) return;
  mlVector3D steer = Navigate();
  if (steer.MagnitudeSquared() > 1.0f) steer.Normalise();
  const mlVector3D a = steer * (k.maximumSpeed * k.accelerationFactor);
  // A bird at rest has no heading: it keeps the orientation it has.
  if (gmBirdieImpl::Direction(m_velocity).MagnitudeSquared() > 0.0f) SetOrientation(ComputeOrientation(m_velocity, a));
  m_velocity += a * dt;
  if (m_velocity.Magnitude() > k.maximumSpeed) m_velocity = gmBirdieImpl::ScaledTo(m_velocity, k.maximumSpeed);
  Translate(m_velocity * dt);
  if (m_controller != nullptr) {
    const float cruise = k.cruiseFraction * k.maximumSpeed;
    m_controller->SetSpeed(k.animationSpeedFactor * m_velocity.Magnitude() / cruise);
  }
}
