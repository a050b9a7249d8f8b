/*
 * Loads a level's towers and their shared models, gives standing towers near the player collision,
 * draws those the horizon leaves visible and animates the pieces of destroyed ones. SerialiseData
 * fills the tower and model lists and marks the manager uninitialised; Initialise then checks the
 * model indices, looks up the nodes and builds the collision pools, and until it has run the tower
 * update, cull and suck-up return at once. SuckUpTowersInRange changes a tower's state, which
 * UpdateCollision and CullFrom read on their next run. Destruction records point into the two
 * lists, so resizing either list calls for Initialise again.
 */
#include "game/world/GM_FerronisTowerManager.h"

#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Cone.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/executor/GM_Game.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/GM_RenderingInfo.h"
#include "game/world/GM_SceneDataCount.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "graphics/scene/GX_Serialise.h"

#include <cmath>
#include <cstdint>
#include <typeinfo>

namespace gmFerronisTowerManagerImpl {

constexpr const char* c_block = "FerronisTowerManager";
// The most towers a manager's block holds, and the most models (a tower's model index is a byte).
constexpr int c_maximumTowers = 65536;
constexpr int c_maximumModels = 256;

// c_className is defined further down, but a pointer to a literal is constant-initialised, so it
// already has its value when this object is constructed.
const gxSceneNodeClassRegistration s_registration(gmFerronisTowerManager::c_className,
                                                  typeid(gmFerronisTowerManager),
                                                  &gxSceneNodeMakerTemplate<gmFerronisTowerManager>::CreateInstance);

// Null when there is no scene manager, so callers test the result before using it.
plCollisionSceneDynamic* DynamicScene() {
  gmCollisionSceneManager* scenes = gmCollisionSceneManager::GetInstance();
  return scenes != nullptr ? scenes->GetCollisionSceneDynamic() : nullptr;
}


}  // namespace gmFerronisTowerManagerImpl

const char* const gmFerronisTowerManager::c_className = "gmFerronisTowerManager";

gmFerronisTowerManager::gmFerronisTowerManager()
    : m_depthOnlyOn(std::make_unique<gmFerronisDepthOnly>(true)),
      m_depthOnlyOff(std::make_unique<gmFerronisDepthOnly>(false)) {
  // CullFrom draws nothing unless both of these bits are set, so a new manager starts with them
  // on.
  SetFlags(GetFlags() | 0x3u);
}

gmFerronisTowerManager::~gmFerronisTowerManager() {
  // The pool objects outlive the manager in the dynamic scene; without this, active ones would go
  // on colliding.
  ReleaseCollision();
}

void gmFerronisTowerManager::Fault(const qorString& what) const {
  qorFatalBadData(m_fileName.empty() ? "<towers>" : m_fileName.c_str(), 0, what.c_str());
}

// --- start-up ---

void gmFerronisTowerManager::Initialise() {
  for (gmFerronisTower& tower : m_towers) {
    // Later code indexes m_models and the pools by modelIndex without a check and relies on this
    // one. SerialiseData cannot do it, because the towers are read before the model count is
    // known.
    if (tower.modelIndex >= m_models.size())
      Fault(qorFormatString("tower %d: \"ModelIndex\" %d is past the %d tower models",
                            static_cast<int>(&tower - m_towers.data()), tower.modelIndex,
                            static_cast<int>(m_models.size())));
    tower.state = gmFerronisTower::State_Standing;
  }
  // Records hold pointers to towers and models, which a reload replaces, so none may carry over.
  for (gmFerronisTowerDestruction& record : m_destructions) record.Clear();
  InitialiseTowerModels();
  InitialiseCollision();
  m_initialised = true;
}

gxSceneNode* gmFerronisTowerManager::Child(gxSceneNode& parent, int index, int model, const char* key) const {
  if (index < 0) return nullptr;
  // A null child within the count ends in the same fatal error as an index past it, so a null
  // result means just that the index was negative.
  gxSceneNode* child = index < parent.GetChildCount() ? parent.GetChild(index) : nullptr;
  if (child == nullptr)
    Fault(qorFormatString("tower model %d: \"%s\" %d is past the %d children of its node", model, key, index,
                          parent.GetChildCount()));
  return child;
}

void gmFerronisTowerManager::InitialiseTowerModels() {
  for (std::size_t i = 0; i < m_models.size(); ++i) {
    gmFerronisTowerModel& model = m_models[i];
    const int m = static_cast<int>(i);
    model.intactNode = Child(*this, model.intactNodeIndex, m, "IntactNodeIndex");
    model.destroyedNode = Child(*this, model.destroyedNodeIndex, m, "DestroyedNodeIndex");
    model.piecesNode = Child(*this, model.piecesNodeIndex, m, "PiecesNodeIndex");
    model.depthMaskNode = Child(*this, model.depthMaskNodeIndex, m, "DepthMaskNodeIndex");
    // Piece indices count the children of the pieces node, not those of the manager. Without a
    // pieces node the bits get null, which Cull_SuckUp skips.
    for (gmFerronisTowerBit& bit : model.bits)
      bit.node = model.piecesNode != nullptr ? Child(*model.piecesNode, bit.nodeIndex, m, "TowerBit") : nullptr;
  }
}

void gmFerronisTowerManager::InitialiseCollision() {
  ReleaseCollision();
  // Both lists get one entry per model before the scene is looked for, so UpdateCollision can
  // index them even when no object could be made.
  m_collisionObjects.assign(m_models.size(), {});
  m_activeCollisionCounts.assign(m_models.size(), 0);
  plCollisionSceneDynamic* dynamic = gmFerronisTowerManagerImpl::DynamicScene();
  if (dynamic == nullptr) return;
  plCollisionMaterial* material = plCollisionManager::GetMaterial(c_collisionMaterial);
  for (std::size_t i = 0; i < m_models.size(); ++i) {
    const plCollisionModel* mesh = m_models[i].collisionMesh.get();
    if (mesh == nullptr) continue;
    for (int k = 0; k < c_collisionObjectsPerModel; ++k) {
      plCollisionSceneDynamic_Object* object = dynamic->CreateObject(*mesh, material, true);
      // A pool may end up shorter than 32; UpdateCollision goes by the pool's real size, not by
      // the constant.
      if (object == nullptr) break;
      object->SetTransform(mlTransformIdentity);
      // Pool objects wait inactive at the identity transform until UpdateCollision hands them to a
      // tower.
      object->SetActive(false);
      m_collisionObjects[i].push_back(object);
    }
  }
}

void gmFerronisTowerManager::ReleaseCollision() {
  // The objects stay with the dynamic collision scene (which frees them); those it still holds stop colliding.
  if (plCollisionSceneDynamic* dynamic = gmFerronisTowerManagerImpl::DynamicScene()) {
    // The search runs over the scene's own objects and merely compares our stored pointers,
    // because an object the scene has already freed must not be dereferenced.
    for (int i = 0; i < dynamic->GetObjectCount(); ++i) {
      plCollisionSceneDynamic_Object* object = dynamic->GetObject(i);
      for (const auto& objects : m_collisionObjects)
        for (const plCollisionSceneDynamic_Object* ours : objects)
          if (ours == object) object->SetActive(false);
    }
  }
  m_collisionObjects.clear();
  m_activeCollisionCounts.clear();
}

const std::vector<plCollisionSceneDynamic_Object*>& gmFerronisTowerManager::GetCollisionObjects(int model) const {
  // A lasting empty list, so that the reference returned for an out-of-range model stays valid.
  static const std::vector<plCollisionSceneDynamic_Object*> none;
  return model >= 0 && model < static_cast<int>(m_collisionObjects.size()) ? m_collisionObjects[model] : none;
}

int gmFerronisTowerManager::GetActiveCollisionCount(int model) const {
  return model >= 0 && model < static_cast<int>(m_activeCollisionCounts.size()) ? m_activeCollisionCounts[model] : 0;
}

// --- the boss ---

void gmFerronisTowerManager::SuckUpTowersInRange(const mlxSphere& sphere) {
  if (!m_initialised) return;
  const float r2 = sphere.GetRadius() * sphere.GetRadius();
  for (gmFerronisTower& tower : m_towers) {
    // A tower already destroyed is passed over, so it cannot take a second record.
    if (tower.state != gmFerronisTower::State_Standing) continue;
    const mlVector3D d = tower.transform.GetTranslation() - sphere.GetCentre();
    // Compares squared lengths to avoid a square root; a tower exactly on the sphere's surface
    // counts as inside.
    if (d * d > r2) continue;
    // The state changes before a record is looked for, so a tower is destroyed even if its pieces
    // cannot be animated. With 40 such towers in range and 32 idle records, the first 32 in list
    // order get flying pieces and the other 8 just switch to their destroyed node.
    tower.state = gmFerronisTower::State_Destroyed;
    const gmFerronisTowerModel& model = m_models[tower.modelIndex];
    if (model.bits.empty()) continue;
    for (gmFerronisTowerDestruction& record : m_destructions) {
      if (!record.IsIdle()) continue;
      record.Set(&tower, &model, gmTowerDestructionType_SuckUp);
      break;
    }
  }
}

// --- every frame ---

void gmFerronisTowerManager::Update() {
  const gmGame* game = gmGame::GetInstance();
  // Scaled simulation time, so the pieces slow down and stop with the game; without a game the
  // plain time step is used.
  const float dt = game != nullptr ? game->GetTimeStep() * game->GetSimulationTimeScale() : utLocalisation::GetTimeStep();
  const gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
  const mlVector3D at = player != nullptr ? player->GetPosition() : mlVector3DZero;
  // A missing player is passed as null rather than as the zero position, which would count as a
  // real place for the range test.
  UpdateWithTimeStep(player != nullptr ? &at : nullptr, dt);
  gxSceneNode::Update();
}

void gmFerronisTowerManager::UpdateWithTimeStep(const mlVector3D* player, float dt) {
  if (!m_initialised) return;
  UpdateCollision(player);
  // Idle records advance too, which has no effect because Set starts a record at time 0.
  for (gmFerronisTowerDestruction& record : m_destructions) record.time += dt;
}

void gmFerronisTowerManager::UpdateCollision(const mlVector3D* player) {
  for (std::size_t i = 0; i < m_collisionObjects.size(); ++i) {
    // Objects are handed out from the front of a pool, so the ones in use are exactly the first
    // m_activeCollisionCounts[i].
    for (int k = 0; k < m_activeCollisionCounts[i]; ++k) m_collisionObjects[i][static_cast<std::size_t>(k)]->SetActive(false);
    m_activeCollisionCounts[i] = 0;
  }
  // Comes after the deactivation, so losing the player also leaves no tower colliding.
  if (player == nullptr) return;
  const float range2 = c_collisionRange * c_collisionRange;
  for (const gmFerronisTower& tower : m_towers) {
    if (tower.state != gmFerronisTower::State_Standing) continue;
    std::vector<plCollisionSceneDynamic_Object*>& objects = m_collisionObjects[tower.modelIndex];
    int& used = m_activeCollisionCounts[tower.modelIndex];
    // Also skips models without a mesh, whose pool is empty. When more towers are in range than
    // the pool holds, the earlier ones in the list win, not the nearest.
    if (used >= static_cast<int>(objects.size())) continue;
    // Measured to the centre of the bounding sphere, whereas SuckUpTowersInRange measures to the
    // tower's transform position.
    const mlVector3D d = tower.boundingSphere.GetSphereCentre() - *player;
    if (d * d > range2) continue;
    plCollisionSceneDynamic_Object* object = objects[static_cast<std::size_t>(used++)];
    object->SetTransform(tower.transform);
    object->SetActive(true);
    object->Teleport();
  }
}

// --- drawing ---

void gmFerronisTowerManager::Cull() {
  const gmRenderingInfo* view = gmRenderingInfo::GetInstance();
  if (view == nullptr) return;
  CullFrom(view->GetCameraToWorld().GetTranslation());
}

void gmFerronisTowerManager::CullFrom(const mlVector3D& camera) {
  if ((GetFlags() & 0x3u) != 0x3u || !m_initialised) return;
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  if (walk == nullptr) return;
  // The planet's centre is the origin of this space, so the camera's squared length is its squared
  // distance from the centre.
  const float d2 = camera * camera;
  // Beyond this test d is at least the radius, which keeps the square root below real and the sine
  // at most 1.
  if (d2 < m_planetRadiusSquared) return;
  const float d = std::sqrt(d2);
  const mlVector3D n = camera * (1.0f / d);
  // The lines from the camera that just touch the planet form a cone around the direction to its
  // centre, and the sine of its half angle is radius over distance.
  const float sinHalf = m_planetRadius / d;
  const float halfAngle = std::asin(sinHalf);
  const float cosHalf = std::cos(halfAngle);
  // Height of the horizon circle's plane above the planet's centre, along n; it equals radius
  // squared over d. For d = 21000 the half angle is 30 degrees, the tangent length about 18187,
  // its part along the axis 15750, and h0 = 21000 - 15750 = 5250.
  const float h0 = d - std::sqrt(d2 - m_planetRadiusSquared) * cosHalf;
  const mlxCone horizon(camera, n * -1.0f, halfAngle, sinHalf, cosHalf);
  // Held as a copy, so the matrices pushed while drawing leave it unchanged.
  const mlMatrix3x4 parent = walk->GetTopMatrix();

  for (const gmFerronisTower& tower : m_towers) {
    const gmFerronisTowerModel& model = m_models[tower.modelIndex];
    const gxSceneNode* node = tower.state == gmFerronisTower::State_Standing    ? model.intactNode
                              : tower.state == gmFerronisTower::State_Destroyed ? model.destroyedNode
                                                                                : nullptr;
    if (node == nullptr) continue;
    const mlVector3D& s = tower.boundingSphere.GetSphereCentre();
    const float r = tower.boundingSphere.GetSphereRadius();
    // Signed distance of the tower's centre before the horizon plane, towards the camera. With h0
    // = 5250 and a radius of 100, a tower at height 10500 on the near side has e = 5250 and is
    // drawn; one at -10500 has e = -15750 and is skipped if the cone holds its sphere. One that
    // sticks out of the cone is still drawn.
    const float e = n * s - h0;
    if (e <= r && horizon.Contains(mlxSphere(s, r))) continue;
    DrawTower(tower, parent);
  }
  // Pieces get no horizon test. Records expire inside this call and not in the update, so a
  // finished one becomes free again when the next cull reaches it.
  for (gmFerronisTowerDestruction& record : m_destructions)
    if (record.cullOperation != nullptr) (this->*record.cullOperation)(record, parent);
}

void gmFerronisTowerManager::DrawTower(const gmFerronisTower& tower, const mlMatrix3x4& parent) {
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  const gmFerronisTowerModel& model = m_models[tower.modelIndex];
  mlMatrix3x4* slot = walk->PushMatrix();
  // The tower's transform applies first, then the parent's; the nodes culled below draw under this
  // top matrix until it is popped.
  mlMatrixMultiply(*slot, parent, tower.transform.GetMatrix());
  if (tower.state == gmFerronisTower::State_Standing) {
    model.intactNode->Cull();
  } else {
    // CullFrom has already rejected towers whose node for their state is null, so neither branch
    // tests for it.
    model.destroyedNode->Cull();
    // The two markers are shared by the models, so their list index is set again for each tower
    // drawn with a mask.
    if (model.depthMaskNode != nullptr) {
      // The markers go into the mask's own list, around it.
      m_depthOnlyOn->SetDisplayListIndex(model.depthMaskNode->GetDisplayListIndex());
      m_depthOnlyOff->SetDisplayListIndex(model.depthMaskNode->GetDisplayListIndex());
      m_depthOnlyOn->Cull();
      model.depthMaskNode->Cull();
      m_depthOnlyOff->Cull();
    }
  }
  walk->PopMatrix();
}

void gmFerronisTowerManager::Cull_SuckUp(gmFerronisTowerDestruction& record, const mlMatrix3x4& parent) {
  const float time = record.time;
  if (time >= c_destructionSeconds) {
    record.Clear();
    return;
  }
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  if (walk == nullptr || record.model == nullptr) return;
  const float tau = time / c_destructionSeconds;
  const float left = 1.0f - tau;
  // The scale falls slowly at first and fast at the end: 0.875 at 2.5 seconds, 0.488 at 4 and 0 at
  // 5.
  const float k = 1.0f - tau * tau * tau;
  mlMatrix3x4 towerMatrix;
  mlMatrixMultiply(towerMatrix, parent, record.tower->transform.GetMatrix());
  // Seeded by the tower's index: every frame, and every run, draws the same numbers for the same piece.
  std::uint32_t seed = static_cast<std::uint32_t>(record.tower - m_towers.data());
  for (const gmFerronisTowerBit& bit : record.model->bits) {
    const float r1 = mlRandomGeneratorRange::StepUnit(seed);
    const float r2 = mlRandomGeneratorRange::StepUnit(seed);
    const float r3 = mlRandomGeneratorRange::StepUnit(seed);
    const float r4 = mlRandomGeneratorRange::StepUnit(seed);
    const float r5 = mlRandomGeneratorRange::StepUnit(seed);
    const float r6 = mlRandomGeneratorRange::StepUnit(seed);
    const float r7 = mlRandomGeneratorRange::StepUnit(seed);
    // Tested after the seven draws, so a piece without a node still uses up its numbers and the
    // pieces after it keep theirs.
    if (bit.node == nullptr) continue;
    mlVector3D axis(-1.0f + 2.0f * r3, -1.0f + 2.0f * r2, -1.0f + 2.0f * r1);
    // Three draws near the middle give an axis too short to normalise; the x axis stands in.
    if (!axis.NormaliseSafe()) axis = mlVector3D(1.0f, 0.0f, 0.0f);
    const float spin = -4.0f + 8.0f * r4;
    const mlQuaternion rotation(axis, spin * time);
    // Everything is worked out afresh from the elapsed time, not accumulated, so the path does not
    // depend on the frame rate. Since left is 1 - time / 5, sideways travel is the starting speed
    // times time times left: it peaks at 2.5 seconds (300 gives 375) and is back to 0 at 5.
    const mlVector3D v((-300.0f + 600.0f * r7) * left, (-300.0f + 600.0f * r6) * left, (-30.0f + 60.0f * r5) * left);
    const mlVector3D p = bit.node->GetBoundingVolume().GetSphereCentre();
    // The rise is added without the fading factor: 1000 units at 2.5 seconds, towards 4000 at 5.
    const mlVector3D displacement(v.x * time, v.y * time, v.z * time + 160.0f * time * time);
    // x -> k p + D + R (k (x - p)): R scaled by k, then moved by k p + D - R (k p).
    const mlTransform turned(rotation, mlVector3DZero, k);
    // The piece turns about its own centre p, not the tower's origin. At time 0 the scale is 1,
    // the rotation none and the displacement 0, so the translation is p - p = 0 and the piece
    // starts where it was modelled.
    const mlTransform piece(rotation, p * k + displacement - turned.TransformPoint(p), k);
    mlMatrix3x4* slot = walk->PushMatrix();
    mlMatrixMultiply(*slot, towerMatrix, piece.GetMatrix());
    bit.node->Cull();
    walk->PopMatrix();
  }
}

void gmFerronisTowerManager::Cull_Topple(gmFerronisTowerDestruction& record, const mlMatrix3x4& parent) {
  Cull_SuckUp(record, parent);
}

// --- data ---

void gmFerronisTowerManager::SerialiseData(pkSerialiser& s) {
  // Kept for Fault, which may be called from Initialise, when the serialiser is no longer at hand.
  if (s.Input()) m_fileName = s.FileName();
  s.BeginBlock(gmFerronisTowerManagerImpl::c_block, nullptr);
  gxSerialiseVersion(s, 0, kVersionAtMost);
  int towerCount = static_cast<int>(m_towers.size());
  s.TextLabel("TowerCount\t").Serialise(towerCount);
  s.TextNewLine();
  if (s.Input()) {
    // The count is checked before it sizes the list.
    gmCheckSceneDataCount(s, towerCount, gmFerronisTowerManagerImpl::c_maximumTowers, "the tower count");
    m_towers.assign(static_cast<std::size_t>(towerCount), gmFerronisTower());
  }
  s.BeginBlock("Towers", nullptr);
  for (gmFerronisTower& tower : m_towers) {
    s.BeginBlock("Tower", nullptr);
    gxSerialiseTransform(s, tower.transform);
    gxSerialiseBoundingVolume(s, tower.boundingSphere);
    int modelIndex = tower.modelIndex;
    s.Serialise(modelIndex);
    s.TextNewLine();
    if (s.Input()) {
      // Must precede the narrowing to a byte, which would turn 256 into a plausible 0.
      if (!s.Good() || modelIndex < 0 || modelIndex > 0xFF)
        gxInternal_SceneDataFault(s, "a tower's model index is unreadable or outside 0 to 255");
      tower.modelIndex = static_cast<std::uint8_t>(modelIndex);
    }
    s.EndBlock("Tower");
  }
  s.EndBlock("Towers");
  s.TextNewLine();
  int modelCount = static_cast<int>(m_models.size());
  s.TextLabel("TowerModelCount\t").Serialise(modelCount);
  s.TextNewLine();
  if (s.Input()) {
    gmCheckSceneDataCount(s, modelCount, gmFerronisTowerManagerImpl::c_maximumModels, "the tower model count");
    m_models.assign(static_cast<std::size_t>(modelCount), gmFerronisTowerModel());
  }
  for (gmFerronisTowerModel& model : m_models) model.Serialise(s);
  if (s.Input() && !s.Good()) gxInternal_SceneDataFault(s, "the tower models are cut short");
  s.EndBlock(gmFerronisTowerManagerImpl::c_block);
  // The line end after the block, which the scene node's text that follows starts after.
  s.TextNewLine();
  // The new models have no node pointers yet and old records may point at replaced towers, so
  // tower work stays off until Initialise runs.
  if (s.Input()) m_initialised = false;
  gxSceneNode::SerialiseData(s);
}
