/*
 * Walks a player's creature over the ground and keeps a walker model in step with it. The position
 * and heading held here lead, and the model's actor follows. An update reads the stick, turns it
 * by the camera's view, advances the position, settles it on the ground and then hands position
 * and heading to the actor. If the walker has no actor, the creature still moves but nothing is
 * shown.
 */
#include "game/flow/GM_MorphonCreature.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Quaternion.h"
#include "game/flow/GM_CollisionSceneManager.h"
#include "game/flow/GM_InputManager.h"
#include "game/flow/GM_SampleWalker.h"
#include "game/flow/GM_ViewManager.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_Camera.h"

#include <cmath>

namespace gmMorphonCreatureImpl {
// Degrees in a radian: multiplying turns radians into degrees, dividing turns them back.
constexpr float kDegrees = 180.0f / 3.14159265f;
}

// A camera looks along its +X: view 0's, flattened; +X without one.
mlVector3D gmMorphonCreature::CameraForward() {
  const gmViewManager* views = gmViewManager::GetInstance();
  const gxCamera* camera = views != nullptr ? views->GetCamera(0) : nullptr;
  const mlTransform* transform = camera != nullptr ? camera->GetLocalToParentTransform() : nullptr;
  if (transform == nullptr) return mlVector3D(1.0f, 0.0f, 0.0f);
  const mlVector3D look = transform->GetMatrix().row0;
  const float flat = std::sqrt(look.x * look.x + look.y * look.y);
  // Looking straight up or down leaves no horizontal part to divide by. The negated test also
  // catches a NaN length.
  if (!(flat > 1e-6f)) return mlVector3D(1.0f, 0.0f, 0.0f);
  return mlVector3D(look.x / flat, look.y / flat, 0.0f);
}

gmMorphonCreature::gmMorphonCreature(int player, gxSceneNode& scene, unsigned int optimisations,
                                     const mlVector3D& position, float headingDegrees, float scale)
    : m_player(player), m_position(position), m_headingDegrees(headingDegrees) {
  // Without a collision scene the level is the plane z = 0.
  if (!StandOnGround()) m_position.z = 0.0f;
  // Made after the ground is found, so the model starts at the settled height. PlayWalk reads
  // m_walker and so must follow.
  m_walker = std::make_unique<gmSampleWalker>(scene, optimisations, m_position, headingDegrees, scale);
  PlayWalk();
}

gmMorphonCreature::~gmMorphonCreature() = default;

bool gmMorphonCreature::HasActor() const {
  return m_walker->GetActor() != nullptr;
}

void gmMorphonCreature::Update(float dt) {
  gmInputManager* input = gmInputManager::GetInstance();
  float across = 0.0f;
  float along = 0.0f;
  if (input != nullptr) {
    across = input->GetAxis(m_player, c_commandWalkAcross);
    // The stick's y grows downwards: pushed up walks away from the camera.
    along = -input->GetAxis(m_player, c_commandWalkAlong);
  }
  const float length = std::sqrt(across * across + along * along);
  // A frame of no time counts as standing still. The divisions by length below rely on c_deadZone
  // being above zero.
  m_moving = length >= c_deadZone && dt > 0.0f;
  // Called before the early return, so that letting go of the stick also pauses the walk.
  PlayWalk();
  if (!m_moving) return;
  // A full diagonal (1, 1) has length 1.41 and is held to 1, so it is no faster than straight
  // ahead; half a push walks at half speed.
  const float push = length > 1.0f ? 1.0f : length;
  // Along the camera's view flattened onto the ground, and across it to the right.
  const mlVector3D forward = CameraForward();
  // Forward turned by -90 degrees about +Z: (1, 0) gives (0, -1).
  const mlVector3D right(forward.y, -forward.x, 0.0f);
  const float dx = (forward.x * along + right.x * across) / length;
  const float dy = (forward.y * along + right.y * across) / length;
  m_position.x += dx * push * c_walkSpeed * dt;
  m_position.y += dy * push * c_walkSpeed * dt;
  // 0 degrees faces +X and 90 faces +Y.
  m_headingDegrees = std::atan2(dy, dx) * gmMorphonCreatureImpl::kDegrees;
  StandOnGround();
  Place();
}

void gmMorphonCreature::PlayWalk() {
  anAnimationActor* actor = m_walker->GetActor();
  anAnimationController* walk = actor != nullptr ? actor->GetController(c_walkAnimation) : nullptr;
  // Paused while moving, or running while still, is the mismatch looked for; otherwise the
  // controller is left alone.
  if (walk != nullptr && walk->IsPaused() == m_moving) walk->SetPaused(!m_moving);
}

bool gmMorphonCreature::IsWalkPlaying() const {
  anAnimationActor* actor = m_walker->GetActor();
  anAnimationController* walk = actor != nullptr ? actor->GetController(c_walkAnimation) : nullptr;
  return walk != nullptr && !walk->IsPaused();
}

// Returns whether a collision scene exists, not whether ground was found.
bool gmMorphonCreature::StandOnGround() {
  const gmCollisionSceneManager* collision = gmCollisionSceneManager::GetInstance();
  if (collision == nullptr) return false;
  // The probe starts a step above the feet, so that ground rising by up to c_stepHeight is still
  // below it.
  const mlVector3D start(m_position.x, m_position.y, m_position.z + c_stepHeight);
  gmCollisionSceneHeightResult below;
  if (collision->GetHeightAtPoint(below, start, mlVector3D(0.0f, 0.0f, 1.0f), 0.0f)) {
    // The height is measured down from the start: feet at 2, a step of 0.5 and a height of 0.7
    // give 1.8.
    m_position.z = start.z - below.height;
    return true;
  }
  float ground = 0.0f;
  // If this query fails too, the old height stays.
  if (collision->GetGroundHeightAtPoint(ground, m_position)) m_position.z = ground;
  return true;
}

void gmMorphonCreature::Place() {
  anAnimationActor* actor = m_walker->GetActor();
  if (actor == nullptr) return;
  // Half the heading in radians, as a quaternion needs: 90 degrees gives 0.785, and so (0.707, 0,
  // 0, 0.707).
  const float half = 0.5f * m_headingDegrees / gmMorphonCreatureImpl::kDegrees;
  actor->SetPosition(m_position);
  actor->SetOrientation(mlQuaternion(std::cos(half), 0.0f, 0.0f, std::sin(half)));
}
