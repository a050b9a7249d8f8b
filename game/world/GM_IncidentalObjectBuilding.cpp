/*
 * Steps a piece of scenery through a row of scenes as its health runs out. Construction gathers a
 * scene node, a collision box and a state for each stage, and Initialise then reads the gameplay
 * data and turns on the first box. A hit enters through DoTakeDamage, which scales it by damage
 * class and hardness and, once health is spent, picks the blast origin and calls Destruct.
 * Destruct swaps scene and box and marks the new stage's loose pieces in stageStates; the next
 * Update launches them as objects of their own, and Cull hides them from the building's own
 * drawing.
 */
#include "game/world/GM_IncidentalObjectBuilding.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "collision/PL_Physics.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "foundation/util/UT_Localisation.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/flow/UT_Gather.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/render/textures/GM_TextureGroupUtil.h"
#include "game/weapons/dismember/GM_CollisionUtil.h"
#include "game/world/GM_IncidentalWorldObjectUtil.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "game/world/incidental/GM_IncidentalUtil.h"
#include "graphics/scene/GX_SceneNode.h"
#include "sound/game/GM_Event.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr int kBuildingStateBlockDisplayList = 28;
// The drawing flags a launched piece loses in the building's own scene.
constexpr unsigned int kDrawnFlags = 0x1 | 0x2;

// The game's shared generator: a value in [0, 1].
float Uniform() {
  // Shifting out the low 16 bits leaves 0 to 65535 of a 32-bit value, so both ends can occur: 0
  // gives 0 and 65535 gives exactly 1.
  return static_cast<float>(StepRandomSeed() >> 16) / 65535.0f;
}

// Both ends count: 9 and 12 are beams, while 8 and 13 belong to the explosive list below.
bool IsBeam(int weapon) {
  return weapon >= 9 && weapon <= 12;
}

// A type found neither here nor in the beam range is classed as Damage_Other, so that is how a new
// weapon type behaves until it is listed.
bool IsExplosive(int weapon) {
  static constexpr int kExplosive[] = {2,  6,  7,  8,  13, 15, 17, 19, 20, 21, 40, 41,
                                       42, 43, 45, 46, 50, 52, 53, 56, 57, 59, 62};
  for (const int w : kExplosive)
    if (w == weapon) return true;
  return false;
}

}  // namespace

gmIncidentalObjectBuilding::gmIncidentalObjectBuilding(dbObject& object, gmIncidentalScene& owner)
    : gmIncidentalObjectStreamlined(object, owner) {
  activity = c_activityActive;
  gmIncidentalUtil::CreateAnimationActor(*this, owner, false);
  const gmIncidentalPrototype* prototype = owner.Prototype(prototypeIndex);
  stageCount = prototype != nullptr ? prototype->alternativeSceneCount : 0;
  // Index 0 is the main scene and index i is alternative scene i - 1, so two alternatives give
  // three entries. The main scene has no rubble, which leaves rubbleNodes one entry shorter and
  // its index one lower. Without a prototype one empty entry remains, so indexing by currentStage
  // stays in range.
  const auto stages = static_cast<std::size_t>(stageCount) + 1;
  stageCollision.assign(stages, nullptr);
  stageNodes.assign(stages, nullptr);
  stageStates.assign(stages, Stage_NoScene);
  rubbleNodes.assign(static_cast<std::size_t>(stageCount), {});
  if (prototype == nullptr) return;
  // A virtual call made during construction runs this class's version, so an override in a derived
  // class has no influence on the material chosen here.
  plCollisionMaterial* material = plCollisionManager::GetMaterial(qorString(GetCollisionEntityName(object.GetTypeName().c_str())));
  gmCollisionSceneManager* collision = gmCollisionSceneManager::GetInstance();
  plCollisionSceneDynamic* dynamic = collision != nullptr ? collision->GetCollisionSceneDynamic() : nullptr;
  for (int i = 0; i <= stageCount; ++i) {
    const auto s = static_cast<std::size_t>(i);
    stageNodes[s] = i == 0 ? prototype->scene : prototype->alternativeScenes[i - 1];
    stageStates[s] = i == 0 || stageNodes[s] != nullptr ? Stage_Present : Stage_NoScene;
    const plCollisionModel* model = i == 0 ? prototype->collisionModel : prototype->alternativeCollisionModels[i - 1];
    // All stages share the one material. A stage without a model, or every stage when there is no
    // dynamic scene, keeps a null entry, so each use of stageCollision has to test for it.
    if (model != nullptr && dynamic != nullptr) stageCollision[s] = dynamic->CreateObject(*model, material, true);
  }
  BuildGibNodes();
}

gmIncidentalObjectBuilding::~gmIncidentalObjectBuilding() {
  // The boxes stay with the dynamic collision scene; those it still holds forget their owner.
  gmCollisionSceneManager* collision = gmCollisionSceneManager::GetInstance();
  const plCollisionSceneDynamic* dynamic = collision != nullptr ? collision->GetCollisionSceneDynamic() : nullptr;
  if (dynamic == nullptr) return;
  // Walking the scene's own list instead of stageCollision avoids touching a box that the scene no
  // longer holds. A box left pointing here would send its messages to a destroyed object.
  for (int i = 0; i < dynamic->GetObjectCount(); ++i) {
    plCollisionSceneDynamic_Object* object = dynamic->GetObject(i);
    if (object->messageHandler == this) object->messageHandler = nullptr;
  }
}

// Needs stageNodes filled, so it runs at the end of the constructor. Only direct children of the
// "piece" node are taken; a stage without such a node keeps an empty list, and Destruct then marks
// it finished at once.
void gmIncidentalObjectBuilding::BuildGibNodes() {
  for (int i = 1; i <= stageCount; ++i) {
    gxSceneNode* pieces =
        gmIncidentalWorldObjectUtil::FindNodeContainingNoCase(stageNodes[static_cast<std::size_t>(i)], "piece");
    if (pieces == nullptr) continue;
    for (gxSceneNode* child = pieces->GetFirstChild(); child != nullptr; child = pieces->GetNextChild(child))
      rubbleNodes[static_cast<std::size_t>(i) - 1].push_back(child);
  }
}

const char* gmIncidentalObjectBuilding::GetCollisionEntityName(const std::string& typeName) const {
  if (typeName == "IncidentalObjectHut") return gmCollisionEntityName::c_strIncidentalBackgroundWoodHut;
  if (typeName == "IncidentalObjectPillar") return gmCollisionEntityName::c_strIncidentalBackgroundPillar;
  if (typeName == "IncidentalObjectBuilding") return gmCollisionEntityName::c_strIncidentalBackgroundMetalHut;
  if (typeName == "IncidentalObjectBunker") return gmCollisionEntityName::c_strIncidentalBackgroundBunker;
  return gmCollisionEntityName::c_strIncidentalBackground;
}

bool gmIncidentalObjectBuilding::CanDamageBuilding(const gmDamageDetails&) const {
  return true;
}

void gmIncidentalObjectBuilding::Initialise(dbObject& object) {
  gmIncidentalObjectStreamlined::Initialise(object);
  // With neither an actor nor a node the building keeps its default health and gets no events, no
  // objective and no message handler on its boxes.
  if (actor == nullptr && node == nullptr) return;
  // The stored choice is shifted down by one so that 0, also the default, becomes -1 for "no
  // objective", and 1 becomes objective type 0.
  objectiveType = utGatherEnum(object, qorString("ObjectiveType"), 0) - 1;
  if (objectiveType != -1) {
    if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) objectiveId = episode->RegisterObjective(objectiveType);
  }
  health = utGather(object, qorString("Health"), health);
  // The starting value is also the full value that Destruct refills for a later stage.
  maxHealth = health;
  deadEvent = gmIncidentalWorldObjectUtil::EventFrom(object, "DeadEvent");
  firstHitEvent = gmIncidentalWorldObjectUtil::EventFrom(object, "FirstHitEvent");
  halfDeadEvent = gmIncidentalWorldObjectUtil::EventFrom(object, "HalfDeadEvent");
  deathStyle = utGatherEnum(object, qorString("DeathStyle"), deathStyle);
  const gmIncidentalPrototype* prototype = scene->Prototype(prototypeIndex);
  if (prototype == nullptr || prototype->collisionModel == nullptr) return;
  // Every box is placed and tied to this building up front, so Destruct has nothing to do but swap
  // which one is active.
  for (int i = 0; i <= stageCount; ++i) {
    plCollisionSceneDynamic_Object* stage = stageCollision[static_cast<std::size_t>(i)];
    if (stage == nullptr) continue;
    stage->SetTransform(transform);
    stage->messageHandler = this;
    stage->SetActive(i == 0);
  }
}

int gmIncidentalObjectBuilding::GetHardness() const {
  // Stage 0 answers for the later stages too, which is sound because the constructor gave all
  // boxes the same material.
  const plCollisionSceneDynamic_Object* stage = stageCollision.empty() ? nullptr : stageCollision[0];
  if (stage == nullptr || stage->material == nullptr) return Hardness_Fragile;
  const int surface = stage->material->surfaceType;
  // The fragile bit is tested first and wins if both bits are set; with neither bit the building
  // is hard.
  if ((surface & c_fragileBit) != 0) return Hardness_Fragile;
  if ((surface & c_mediumBit) != 0) return Hardness_Medium;
  return Hardness_Hard;
}

int gmIncidentalObjectBuilding::DetermineDamageType(const gmDamageDetails& details) const {
  // These hit types cancel the damage whatever the weapon: weapon 6 with hit type 4 is
  // Damage_None, not Damage_Explosive.
  switch (details.hitType) {
    case 2:
    case 4:
    case 64:
    case 128:
      return Damage_None;
    default:
      break;
  }
  if (IsBeam(details.weaponType)) return Damage_Beam;
  if (IsExplosive(details.weaponType)) return Damage_Explosive;
  return Damage_Other;
}

// The class of the hit picks the row and the hardness the factor. For an amount of 10, a beam
// takes 22.5 from a fragile building and nothing from the others, while weapon 5 takes 17.5 from a
// fragile or hard one and 10 from a medium one.
float gmIncidentalObjectBuilding::CalculateDamage(const gmDamageDetails& details) const {
  const float a = details.amount;
  const int weapon = details.weaponType;
  const int hardness = GetHardness();
  switch (DetermineDamageType(details)) {
    case Damage_Beam:
      return hardness == Hardness_Fragile ? 2.25f * a : 0.0f;
    case Damage_Other:
      if (hardness == Hardness_Fragile) return 1.75f * a;
      if (hardness == Hardness_Medium) return weapon == 5 ? a : 0.0f;
      return weapon == 5 || weapon == 51 || weapon == 54 ? 1.75f * a : 0.0f;
    case Damage_Explosive:
      // A full bar of health, so one explosive hit of whatever amount ends the current stage.
      if (hardness == Hardness_Fragile) return maxHealth;
      if (hardness == Hardness_Medium) return 2.25f * a;
      if (weapon == 6 || weapon == 8) return a;
      if (weapon == 15 || weapon == 17) return 1.75f * a;
      if (weapon == 2 || weapon == 19 || weapon == 20 || weapon == 52 || weapon == 53) return 2.25f * a;
      return 0.0f;
    default:
      return 0.0f;
  }
}

void gmIncidentalObjectBuilding::DoTakeDamage(const gmDamageDetails& details) {
  // After the last stage health is not refilled, so this test makes the ruin ignore further hits
  // and keeps the death events from firing again.
  if (health <= 0.0f) return;
  // The test is for full health, which Destruct restores for an intermediate stage, so the first
  // hit on that stage fires the event too.
  if (health == maxHealth) gmIncidentalWorldObjectUtil::Fire(firstHitEvent);
  const float previous = health;
  health -= CalculateDamage(details);
  const float half = maxHealth * 0.5f;
  // Comparing both sides of the hit ties the event to the crossing: with a maximum of 10, a drop
  // from 6 to 4 fires it and a further drop from 4 to 2 does not.
  if (halfDeadEvent != nullptr && previous > half && health < half) gmIncidentalWorldObjectUtil::Fire(halfDeadEvent);
  if (health > 0.0f) return;
  gmIncidentalWorldObjectUtil::Fire(deadEvent);
  if (objectiveType != -1) {
    if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) episode->SetObjectiveCompleted(objectiveId);
  }
  // The origin is kept in a member because the pieces are pushed away from it later, when Update
  // calls LaunchRubble. Style 1 pushes from the building's own position, and the default pushes
  // from the point of the hit.
  switch (deathStyle) {
    case 1:
      destructionOrigin = GetPosition();
      break;
    case 2:
      destructionOrigin = GetPosition() + mlVector3D(0.0f, 0.0f, details.position.z);
      break;
    default:
      destructionOrigin = details.position;
      break;
  }
  Destruct();
}

// Moves one stage on, or does nothing at the last one. Being virtual, it lets a derived building
// add to each collapse.
void gmIncidentalObjectBuilding::Destruct() {
  if (currentStage >= stageCount) return;
  const int next = currentStage + 1;
  const auto n = static_cast<std::size_t>(next);
  if (currentStage == 0) stageStates[0] = Stage_Finished;
  // The launch is left to Update; a stage without loose pieces has nothing to wait for and is
  // finished straight away.
  stageStates[n] = rubbleNodes[n - 1].empty() ? Stage_Finished : Stage_RubbleToLaunch;
  node = stageNodes[n];
  if (plCollisionSceneDynamic_Object* old = stageCollision[static_cast<std::size_t>(currentStage)]) old->SetActive(false);
  if (stageCollision[n] != nullptr) stageCollision[n]->SetActive(true);
  currentStage = next;
  // With two alternative scenes the first collapse refills health for stage 1, while the second
  // reaches stage 2 and leaves health at or below zero, which DoTakeDamage reads as destroyed.
  if (currentStage < stageCount) health = maxHealth;
  char text[64];
  std::snprintf(text, sizeof text, "down to stage %d of %d", currentStage, stageCount);
  gmIncidentalWorldObjectUtil::Say("gmIncidentalObjectBuilding", GetPosition(), text);
  gmIncidentalWorldObjectUtil::PlayOnce(gmSoundID_Explosion_Debris, GetPosition());
  gmIncidentalWorldObjectUtil::PlayOnce(gmSoundID_Building_Destruction_Rock, GetPosition());
}

// Expects a stage of 1 or more, since the list index is one lower. Each piece that gets an object
// is placed, given its logic and then pushed; one that gets none is skipped without stopping the
// rest.
void gmIncidentalObjectBuilding::LaunchRubble(int stage) {
  for (gxSceneNode* piece : rubbleNodes[static_cast<std::size_t>(stage) - 1]) {
    gmIncidentalObject* rubble = scene->CreateObject(true, false);
    if (rubble == nullptr) continue;
    rubble->lodIndex = lodIndex;
    rubble->node = piece;
    const mlTransform* local = piece->GetLocalToParentTransform();
    // The piece's transform is relative to its parent, so it is combined with the building's to
    // start the rubble where the piece stood. A piece without a local transform starts at the
    // building's own.
    mlCombineTransform(rubble->transform, local != nullptr ? *local : mlTransformIdentity, transform);
    // The cast gives null for a missing or different kind of physics object. Such rubble can still
    // be pushed if it has physics, but it gets no inertia and no spin.
    auto* body = dynamic_cast<plPhysicsDynamicBody*>(rubble->physics);
    if (rubble->physics != nullptr) {
      rubble->physics->SetPosition(rubble->transform.GetTranslation());
      rubble->physics->SetOrientation(rubble->transform.GetRotation());
      rubble->physics->SetMaxSpeed(c_rubbleMaxSpeed);
    }
    if (body != nullptr) {
      body->SetMaxAngularSpeed(c_rubbleMaxAngularMomentum);
      body->SetInertiaAsSphere(c_rubbleDensity, c_rubbleRadius);
    }
    gmIncidentalUtil::ApplyUpdateLogic(*rubble, *scene, "BuildingRubble", true);
    gmIncidentalUtil::ApplyReactionLogic(*rubble, *scene, gmIncidentalEvent_Collision, "BuildingRubble", true);
    gmIncidentalUtil::ApplyCullLogic(*rubble, *scene, "Normal", true);
    if (rubble->collisionEntity != nullptr)
      rubble->collisionEntity->SetVisible(rubble->updateCount >= c_rubbleCollisionUpdates);
    if (rubble->physics == nullptr) continue;
    mlVector3D force = mlVector3DZero;
    gmCollisionUtil::CalculateExplosionForce(force, destructionOrigin, rubble->transform.GetTranslation(),
                                             c_rubbleForce, gmCollisionUtil::ForcePower_Constant);
    constexpr float kTilt = std::numbers::pi_v<float> / 6.0f;
    // Maps 0 to 1 onto -30 to +30 degrees, with 0.5 giving no tilt, so that pieces spread instead
    // of flying straight out. The two draws are separate statements because the evaluation order
    // of call arguments is not fixed, and both advance the same seed.
    const float tiltX = -kTilt + 2.0f * kTilt * Uniform();
    const float tiltY = -kTilt + 2.0f * kTilt * Uniform();
    force = mlQuaternionFromEulerAngles(mlEulerAngles(tiltX, tiltY, 0.0f)).TransformVector(force);
    rubble->physics->AddForce(force);
    if (body == nullptr) continue;
    const float strength = force.Magnitude();
    float spin[3];
    for (float& axis : spin) {
      // Each axis gets 2 to 2.5 percent of the force's size in a random direction: a force of
      // 1000000 gives a torque between 20000 and 25000, positive or negative.
      const float u = Uniform();
      const float sign = Uniform() < 0.5f ? -1.0f : 1.0f;
      axis = sign * (0.02f + 0.005f * u) * strength;
    }
    body->AddTorque(mlVector3D(spin[0], spin[1], spin[2]));
  }
}

void gmIncidentalObjectBuilding::Update(float) {
  for (int i = 1; i <= stageCount; ++i) {
    int& state = stageStates[static_cast<std::size_t>(i)];
    if (state == Stage_RubbleToLaunch) {
      LaunchRubble(i);
      state = Stage_RubbleLaunched;
    } else if (state == Stage_RubbleLaunched) {
      // The timer belongs to the building, not to a stage, and is not refilled when another stage
      // launches. Counting starts in the update after the launch.
      rubbleTimer -= utLocalisation::GetTimeStep();
      if (rubbleTimer < 0.0f) state = Stage_Finished;
    }
  }
}

// The flying rubble objects use the very nodes that still hang in the stage's scene. Their drawing
// flags are therefore cleared while the building's scene is culled and set again afterwards, or
// the rubble would vanish along with them.
void gmIncidentalObjectBuilding::Cull() {
  auto setDrawn = [this](bool drawn) {
    for (int i = 1; i <= stageCount; ++i) {
      const int state = stageStates[static_cast<std::size_t>(i)];
      // Relies on the order of StageState: launched and finished stages lie above
      // Stage_RubbleToLaunch, so their pieces stay out of the building's scene for good.
      if (state < Stage_RubbleToLaunch) continue;
      for (gxSceneNode* piece : rubbleNodes[static_cast<std::size_t>(i) - 1])
        piece->SetFlags(drawn ? piece->GetFlags() | kDrawnFlags : piece->GetFlags() & ~kDrawnFlags);
    }
  };
  setDrawn(false);
  gmIncidentalObjectStreamlined::Cull();
  setDrawn(true);
}

void gmIncidentalObjectBuilding::CompileStateBlocks() {
  gmIncidentalObjectStreamlined::CompileStateBlocks();
  // Later scenes are prepared along with the first, so that a collapse can switch to them
  // directly; a stage without a node is passed over.
  for (int i = 1; i <= stageCount; ++i)
    if (gxSceneNode* stage = stageNodes[static_cast<std::size_t>(i)])
      gmTextureGroupUtil::CompileStateBlocks(stage, gmManagedNodeType_IncidentalScene, true,
                                             kBuildingStateBlockDisplayList);
}
