/*
 * Builds a flock of animated actors from one loaded creature tree and hangs them in a scene. Both
 * constructors load and optimise the tree, then call Add for one bird after another; they differ
 * in where the positions and names come from. The tree has to outlive the birds made from it.
 * Update steps the shared animation manager, so one call a frame serves any number of flocks.
 */
#include "game/flow/GM_SampleBirds.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneOptimiser.h"

#include "foundation/maths/ML_Vector3D.h"

#include <cmath>
#include <string>

namespace {

// Ten birds a row, five rows, 16 units ahead of the sample's camera (which stands at x = -12, 4 up, looking
// along +x), over the boxes; every other row is shifted by half a place.
constexpr int kBirdsPerRow = 10;
constexpr float kAheadX = 4.0f;
// Ten places 2.4 apart run from -10.8 to 10.8, centred on y = 0; a shifted row runs from -9.6 to
// 12.
constexpr float kFirstY = -10.8f;
constexpr float kStepY = 2.4f;
// The five rows stand at heights from 4.6 to 10.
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
    const int row = i / kBirdsPerRow;
    // Bird 13 is in row 1 at place 3.5, which gives y = -2.4 and z = 5.95.
    const float place = static_cast<float>(i % kBirdsPerRow) + (row % 2 ? 0.5f : 0.0f);
    const std::size_t before = m_birds.size();
    Add(scene, i, mlVector3D(kAheadX, kFirstY + kStepY * place, kFirstZ + kStepZ * static_cast<float>(row)),
        "AnimProto_Bird", "BirdMoves");
    // Add returns nothing, so an unchanged count is the sign of failure. The remaining birds use
    // the same prototype and set, so the loop stops.
    if (m_birds.size() == before) break;
  }
}

gmSampleBirds::gmSampleBirds(gxSceneNode& scene, unsigned int optimisations, const char* creature,
                             const std::vector<mlVector3D>& positions)
    : m_bird(gxSceneManager::LoadSceneNode((std::string("Anim/") + creature).c_str(), gxSceneFileFormat_Binary)) {
  if (m_bird == nullptr) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("The creature \"Anim/%s\" did not load: the flock has no birds\n", creature));
    return;
  }
  gxSceneOptimiser::OptimiseTree(m_bird.get(), optimisations);
  // The names follow a pattern: "Bird" gives "AnimProto_Bird" and "BirdMoves".
  const std::string prototype = std::string("AnimProto_") + creature;
  const std::string set = std::string(creature) + "Moves";
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const std::size_t before = m_birds.size();
    Add(scene, static_cast<int>(i), positions[i], prototype.c_str(), set.c_str());
    if (m_birds.size() == before) break;
  }
}

void gmSampleBirds::Add(gxSceneNode& scene, int index, const mlVector3D& position, const char* prototype,
                        const char* set) {
  anAnimationActor* bird = anAnimationManager::CreateActorInstance(prototype, set);
  if (bird == nullptr) return;
  bird->SetPosition(position);
  // A bird without this controller still joins the flock, unanimated by this step.
  if (anAnimationController* flap = bird->GetController(qorString("flap"))) {
    flap->SetPlaying(true);
    const float length = flap->GetLength();
    // Wrapped into the loop: bird 20 in a loop of 2 seconds starts at 2.74 - 2 = 0.74. A length of
    // zero is kept from fmod, which would return NaN.
    flap->SetTime(length > 0.0f ? std::fmod(kStartStep * static_cast<float>(index), length) : 0.0f);
  }
  bird->SetParent(&scene, gxSceneNode::kLastChild);
  m_birds.push_back(bird);
}

gmSampleBirds::~gmSampleBirds() {
  // Runs before the member m_bird is destroyed, so the pointers must still be valid here.
  for (anAnimationActor* bird : m_birds) delete bird;
}

void gmSampleBirds::Update(float dt) {
  anAnimationManager::Update(dt);
}
