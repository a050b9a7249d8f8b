#include "game/flow/GM_SampleBirds.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneOptimiser.h"

#include <cmath>

namespace {

// Ten birds a row, five rows, 16 units ahead of the sample's camera (which stands at x = -12, 4 up, looking
// along +x), over the boxes; every other row is shifted by half a place.
constexpr int kBirdsPerRow = 10;
constexpr float kAheadX = 4.0f;
constexpr float kFirstY = -10.8f;
constexpr float kStepY = 2.4f;
constexpr float kFirstZ = 4.6f;
constexpr float kStepZ = 1.35f;
// Bird i starts this many seconds times i into its loop: no two neighbours beat together.
constexpr float kStartStep = 0.137f;

}  // namespace

gmSampleBirds::gmSampleBirds(gxSceneNode& scene, unsigned int optimisations)
    : m_bird(gxSceneManager::LoadSceneNode("Anim/Bird", gxSceneFileFormat_Binary)) {
  if (m_bird == nullptr) {
    qorPlatformOutputDebugString("The bird \"Anim/Bird\" did not load: the sample view has no birds\n");
    return;
  }
  gxSceneOptimiser::OptimiseTree(m_bird.get(), optimisations);
  for (int i = 0; i < kBirdCount; ++i) {
    anAnimationActor* bird = anAnimationManager::CreateActorInstance("AnimProto_Bird", "BirdMoves");
    if (bird == nullptr) break;
    const int row = i / kBirdsPerRow;
    const float place = static_cast<float>(i % kBirdsPerRow) + (row % 2 ? 0.5f : 0.0f);
    bird->SetPosition(kAheadX, kFirstY + kStepY * place, kFirstZ + kStepZ * static_cast<float>(row));
    if (anAnimationController* flap = bird->GetController(qorString("flap"))) {
      flap->SetPlaying(true);
      const float length = flap->GetLength();
      flap->SetTime(length > 0.0f ? std::fmod(kStartStep * static_cast<float>(i), length) : 0.0f);
    }
    bird->SetParent(&scene, gxSceneNode::kLastChild);
    m_birds.push_back(bird);
  }
}

gmSampleBirds::~gmSampleBirds() {
  for (anAnimationActor* bird : m_birds) delete bird;
}

void gmSampleBirds::Update(float dt) {
  anAnimationManager::Update(dt);
}
