/*
 * Builds a blocking box from a level data object and takes it through its life as a creature. The
 * constructor reads size, health and kind, then makes the grey cube and one of two forms of
 * collision: a helper that leads damage back to the barrier, or an object in the dynamic scene.
 * DoInitialise later moves them to the creature's placement and switches them on; DoKill switches
 * them off and detaches the cube. The kind is fixed at construction and decides which pointers are
 * set, so the later methods test it or the pointers.
 */
#include "game/actors/spawning/GM_TempCreatureBarrier.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/device/GX_Color.h"
#include "graphics/effects/GX_MeshPrimitives.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_VisitorApplyVertexColor.h"
#include "graphics/scene/GX_VisitorForEachVertex.h"
#include "graphics/scene/GX_VisitorForEachVertexSet.h"

namespace {

int BarrierObjectId(const gmCreatureBase& creature) {
  const gmInitialCreatureData* data = creature.GetInitialData();
  return data != nullptr ? data->GetObjectID() : -1;
}

}  // namespace

gmTempCreatureBarrier::gmTempCreatureBarrier(const dbObject* object) : gmCreatureBase(object, c_creatureType) {
  m_size = dbUtil::Get(object, "BarrierSize", c_defaultSize);
  m_health = static_cast<float>(dbUtil::Get(object, "Health", c_defaultHealth));
  m_kind = dbUtil::Get(object, "Type", static_cast<int>(Kind_None));
  // Leaves the model and both collision pointers null, which is why DoInitialise returns early for
  // this kind too.
  if (m_kind == Kind_None) return;

  // The cube takes its half size, as the collision box does: what is drawn is what blocks.
  gxMeshSurface* cube = gxxMeshPrimitives::CreateCube(m_size, c_vertexFormat);
  m_model = cube;
  m_model->SetFlags(m_model->GetFlags() | 0x3u);
  m_model->SetPosition(mlVector3DZero);
  const gxVisitor_ApplyVertexColor grey(gxColorGrey);
  const gxVisitor_ForEachVertex vertices(grey);
  gxVisitor_ForEachVertexSet(vertices).Visit(*cube);
  gxSceneOptimiser::Optimise(m_model, c_optimiseFlags, nullptr);

  // In the box's own space, centred on the origin: size 2 runs from -2 to 2 on each axis, 4
  // across.
  const plCollisionModelBox box(mlVector3D(-m_size, -m_size, -m_size), mlVector3D(m_size, m_size, m_size));
  if (m_kind == Kind_Destructible) {
    m_collision = std::make_unique<plCollisionHelper>();
    m_collision->Setup(box, plCollisionManager::GetMaterial(gmCollisionEntityName::c_strDestructableBarrier));
    // Handed over as the gmTakeDamageBase part: a base's address can differ from the whole
    // object's, so a reader has to take it back as that same type.
    m_collision->SetUserData(static_cast<gmTakeDamageBase*>(this));
  } else if (gmCollisionSceneManager* scenes = gmCollisionSceneManager::GetInstance()) {
    // Without a scene manager or a dynamic scene the barrier is drawn but has no collision.
    if (plCollisionSceneDynamic* dynamic = scenes->GetCollisionSceneDynamic())
      m_dynamicObject = dynamic->CreateObject(box, nullptr, true);
  }
}

gmTempCreatureBarrier::~gmTempCreatureBarrier() {
  // Reset by hand so that the collision goes before the model; left to the member's own destructor
  // it would go after.
  m_collision.reset();
  // The model is the barrier's wherever it hangs: deleting it takes it off the scene tree too.
  delete m_model;
}

void gmTempCreatureBarrier::TakeDamage(const gmDamageDetails& damage) {
  m_health -= damage.amount;
  qorPlatformOutputDebugString(qorFormatString("gmTempCreatureBarrier: barrier %d takes %.2f, health %.2f\n",
                                               BarrierObjectId(*this), static_cast<double>(damage.amount),
                                               static_cast<double>(m_health))
                                   .c_str());
  // Exactly 0 still stands: from health 10, hits of 5 leave 5, then 0, and the third, at -5,
  // breaks it.
  if (m_health >= 0.0f) return;
  qorPlatformOutputDebugString(
      qorFormatString("gmTempCreatureBarrier: barrier %d breaks\n", BarrierObjectId(*this)).c_str());
  Kill(false);
}

bool gmTempCreatureBarrier::ValidTarget() const {
  return m_kind == Kind_Destructible && IsStatus(Status_Active | Status_Suspended);
}

void gmTempCreatureBarrier::DoInitialise() {
  gmCreatureBase::DoInitialise();
  if (m_kind == Kind_None) return;
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
    tree->AttachNode(m_model, gmManagedNodeType_Creature);
  // Read here and not in the constructor, so a position set on the data in between counts. Without
  // data the barrier stands unrotated at the origin.
  const gmInitialCreatureData* data = GetInitialData();
  mlVector3D position = data != nullptr ? data->GetPosition() : mlVector3DZero;
  const mlQuaternion orientation = data != nullptr ? data->GetOrientation() : mlQuaternionIdentity;
  // The centre rises by half the half size: with size 2 it goes up 1, so an upright box reaches
  // from 1 below the placement to 3 above it.
  position.z += m_size * 0.5f;
  m_model->SetPosition(position);
  m_model->SetOrientation(orientation);
  if (m_collision != nullptr) {
    // Placed before it is enabled, as the dynamic object is below, so that it does not start
    // blocking at its old place.
    m_collision->transform = mlTransform(orientation, position, 1.0f);
    m_collision->Enable();
    if (m_collision->entity != nullptr) m_collision->entity->SetImmovable(true);
  }
  if (m_dynamicObject != nullptr) {
    m_dynamicObject->SetPosition(position);
    m_dynamicObject->SetOrientation(orientation);
    m_dynamicObject->SetActive(true);
  }
  qorPlatformOutputDebugString(qorFormatString("gmTempCreatureBarrier: barrier %d of type %d stands at (%.2f, %.2f, "
                                               "%.2f), half size %.2f, health %.2f\n",
                                               BarrierObjectId(*this), m_kind, static_cast<double>(position.x),
                                               static_cast<double>(position.y), static_cast<double>(position.z),
                                               static_cast<double>(m_size), static_cast<double>(m_health))
                                   .c_str());
}

// Switches off and detaches but deletes nothing: the cube and the helper stay with the barrier
// until its destructor.
void gmTempCreatureBarrier::DoKill(bool announce) {
  if (m_kind != Kind_None) {
    if (m_collision != nullptr) m_collision->Disable();
    if (m_dynamicObject != nullptr) m_dynamicObject->SetActive(false);
    if (m_model != nullptr) m_model->SetParent(nullptr, gxSceneNode::kLastChild);
  }
  gmCreatureBase::DoKill(announce);
}
