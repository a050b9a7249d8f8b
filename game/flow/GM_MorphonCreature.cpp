#include "game/flow/GM_MorphonCreature.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Quaternion.h"
#include "game/flow/GM_InputManager.h"
#include "game/flow/GM_SampleWalker.h"

#include <cmath>

namespace gmMorphonCreatureImpl {
constexpr float kDegrees = 180.0f / 3.14159265f;
}

gmMorphonCreature::gmMorphonCreature(int player, gxSceneNode& scene, unsigned int optimisations,
                                     const mlVector3D& position, float headingDegrees, float scale)
    : m_player(player),
      m_position(position.x, position.y, 0.0f),
      m_headingDegrees(headingDegrees),
      m_walker(std::make_unique<gmSampleWalker>(scene, optimisations, m_position, headingDegrees, scale)) {}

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
    // The stick's y grows downwards: pushed up walks away from the camera, towards -y.
    along = input->GetAxis(m_player, c_commandWalkAlong);
  }
  const float length = std::sqrt(across * across + along * along);
  m_moving = length >= c_deadZone && dt > 0.0f;
  if (!m_moving) return;
  const float push = length > 1.0f ? 1.0f : length;
  const float dx = across / length;
  const float dy = along / length;
  m_position.x += dx * push * c_walkSpeed * dt;
  m_position.y += dy * push * c_walkSpeed * dt;
  m_headingDegrees = std::atan2(dy, dx) * gmMorphonCreatureImpl::kDegrees;
  Place();
}

void gmMorphonCreature::Place() {
  anAnimationActor* actor = m_walker->GetActor();
  if (actor == nullptr) return;
  const float half = 0.5f * m_headingDegrees / gmMorphonCreatureImpl::kDegrees;
  actor->SetPosition(m_position);
  actor->SetOrientation(mlQuaternion(std::cos(half), 0.0f, 0.0f, std::sin(half)));
}
