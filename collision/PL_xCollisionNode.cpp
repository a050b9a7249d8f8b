/*
 * Ties a collider to a scene node and keeps it at the node's world placement. A node needs a
 * collision model before EnableCollision, which places the collider, creates its entity and adds
 * the node to a static list. MoveAll walks that list and refreshes the placements;
 * DisableCollision, also run by the destructor, takes the node off it. Contacts come back through
 * the notifier made in the constructor. Models arrive by reading scene data or by cloning, and the
 * node's bounding volume can be checked against the model or taken from it.
 */
#include "collision/PL_xCollisionNode.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_xCollisionEventNotifier.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneValidationInfo.h"
#include "graphics/scene/GX_Serialise.h"
#include "graphics/scene/GX_ValidationManager.h"

#include <algorithm>
#include <memory>

namespace {

// Constructed during static initialisation, this ties the class name to its type and maker before
// any scene is loaded.
gxSceneNodeClassRegistration s_collisionNodeRegistration("CollisionNode", typeid(plxCollisionNode),
                                                         &plxCollisionNodeMaker::CreateInstance);

// Where a new node stands: just above its parent's origin.
constexpr float kInitialHeight = 0.01f;
// The enabled-node array grows by this much past the node count when its spare room falls below the margin.
constexpr std::size_t kEnabledArrayMargin = 10;
constexpr std::size_t kEnabledArrayGrowth = 20;
// Validation check: bounding volumes.
constexpr unsigned int kValidateBoundsCheck = 0x1;
// Node flag: the node has a bounding volume of its own.
constexpr unsigned int kNodeOwnBounds = 0x1;
// Optimiser flags: always take the model's sphere as the node's bounds (bit 3), or only where the node has
// none (bit 19: infinite or empty).
constexpr unsigned int kOptimiseBoundsFromModel = 1u << 3;
constexpr unsigned int kOptimiseMissingBoundsFromModel = 1u << 19;
constexpr float kInfiniteRadius = 3.4e37f;

constexpr const char* kVersionText = "Version\t";
constexpr const char* kTypeNameText = "Type Name: ";
constexpr const char* kModelTypeLabel = "modelType";

// An empty model of a type a collision node can hold: the sphere or the oriented box.
std::unique_ptr<plCollisionModel> plxCollisionNode_CreateModel(int type) {
  if (type == plCollisionModel::kTypeSphere) return std::make_unique<plCollisionModelSphere>();
  if (type == plCollisionModel::kTypeBox) return std::make_unique<plCollisionModelBox>();
  // Any other type gives null, which SerialiseData reports as a data fault.
  return nullptr;
}

}  // namespace

// Shared by every node that has no handler installed, so the notifier can call through
// collisionHandler without a null test.
plxCollisionNode::CollisionHandler plxCollisionNode::defaultCollisionHandler;
std::vector<plxCollisionNode*> plxCollisionNode::s_enabledNodeArray;
int plxCollisionNode::s_nodeCount = 0;

void plxCollisionNode::CollisionHandler::HandleCollisionNormalisation(plxCollisionNode*, const mlVector3D&) {}

void plxCollisionNode::CollisionHandler::HandleObjectCollision(plxCollisionNode_ObjectCollisionData*) {}

void plxCollisionNode::CollisionHandler::HandleWorldCollision(plxCollisionNode_WorldCollisionData*) {}

gxSceneNode* plxCollisionNodeMaker::CreateInstance() {
  return new plxCollisionNode;
}

plxCollisionNode::plxCollisionNode()
    : eventNotifier(nullptr),
      collisionHandler(&defaultCollisionHandler),
      positionOnly(false),
      isStatic(false),
      teleportRequested(false) {
  eventNotifier = new plxCollisionEventNotifier(this);
  collider.SetEventHandler(eventNotifier);
  // Lets another node's notifier get from this collider's entity back to the node.
  collider.SetUserData(this);
  SetPosition(0.0f, 0.0f, kInitialHeight);
  ++s_nodeCount;
  const std::size_t count = static_cast<std::size_t>(s_nodeCount);
  // Room follows the number of nodes, not of enabled ones, so enabling rarely has to allocate.
  // From an empty array, node 1 reserves 21 places; the next growth comes at node 12, when 21
  // falls below 22.
  if (s_enabledNodeArray.capacity() < count + kEnabledArrayMargin) {
    s_enabledNodeArray.reserve(count + kEnabledArrayGrowth);
  }
}

plxCollisionNode::~plxCollisionNode() {
  // Must come first: it takes this pointer out of the list MoveAll walks, and ends the entity
  // while its event handler still exists.
  DisableCollision();
  delete eventNotifier;
  eventNotifier = nullptr;
  --s_nodeCount;
}

void plxCollisionNode::EnableCollision(plCollisionMaterial* material) {
  // Enabling twice would list the node twice. A call on an enabled node therefore does nothing,
  // and its material is ignored; disable first to change it.
  if (collider.model == nullptr || IsCollisionEnabled()) return;
  collider.material = material;
  // Placed before the entity is created, so that the entity does not start from an outdated
  // transform.
  SetPhysicsTransform();
  collider.Enable();
  s_enabledNodeArray.push_back(this);
}

void plxCollisionNode::DisableCollision() {
  // Removing a node that is not listed changes nothing, so repeated calls and the destructor's
  // call are harmless here.
  s_enabledNodeArray.erase(std::remove(s_enabledNodeArray.begin(), s_enabledNodeArray.end(), this),
                           s_enabledNodeArray.end());
  collider.Disable();
}

void plxCollisionNode::MoveAll() {
  for (plxCollisionNode* node : s_enabledNodeArray) {
    if (!node->isStatic) {
      node->SetPhysicsTransform();
    } else if (node->teleportRequested) {
      node->SetPhysicsTransform();
      // Comes after the new placement is set, so the teleport goes to the new place. Clearing the
      // flag then leaves the static node alone until the next request.
      if (node->collider.entity != nullptr) node->collider.entity->Teleport();
      node->teleportRequested = false;
    }
  }
}

void plxCollisionNode::SetPhysicsTransform() {
  mlTransform& placement = collider.transform;
  // Turning a sphere about its own centre changes nothing, so this path carries just a point and a
  // scale up the tree and leaves the collider's rotation as it was.
  if (positionOnly) {
    mlVector3D position = mlVector3DZero;
    float scale = 1.0f;
    // Runs from the node towards the root and stops before the root, whose own transform is not
    // applied. Scales multiply: 2 under 0.5 gives 1.
    for (const gxSceneNode* node = this; node->GetParent() != nullptr; node = node->GetParent()) {
      const mlTransform* local = node->GetLocalToParentTransform();
      // A node without a transform counts as identity; the walk still goes on to its parent.
      if (local == nullptr) continue;
      position = local->TransformPoint(position);
      scale *= local->GetScale();
    }
    placement.SetTranslation(position);
    placement.SetScale(scale);
    return;
  }
  placement = mlTransform();
  // The order matters: each parent's transform is applied after those of the nodes below it.
  for (const gxSceneNode* node = this; node->GetParent() != nullptr; node = node->GetParent()) {
    const mlTransform* local = node->GetLocalToParentTransform();
    if (local != nullptr) placement.TransformSelf(*local);
  }
}

void plxCollisionNode::UpdatePositionOnly() {
  const plCollisionModel* model = collider.model;
  if (model != nullptr && model->GetType() == plCollisionModel::kTypeSphere) {
    const mlVector3D& centre = model->GetCenter();
    // A sphere off the node's origin is swung around by the node's rotation, so it needs the full
    // transform.
    if (centre.x == 0.0f && centre.y == 0.0f && centre.z == 0.0f) positionOnly = true;
  }
}

void plxCollisionNode::TransformCoordinates(const mlTransform& transform) {
  gxSceneNode::TransformCoordinates(transform);
  if (collider.model == nullptr) return;
  // The change is made on a temporary copy and handed over through SetCollisionModel, so the
  // collider's current model is not altered beneath it.
  const std::unique_ptr<plCollisionModel> moved(collider.model->CreateCopy());
  moved->TransformCoordinates(transform);
  collider.SetCollisionModel(*moved);
}

qorString plxCollisionNode::GetBoundingVolumeDescription(const gxBoundingVolume* volume) {
  if (volume == nullptr) return qorString("<infinite>");
  const mlVector3D& c = volume->GetSphereCentre();
  return qorString(qorInternal::FormatDebugString("[(%f,%f,%f) r=%f]", c.x, c.y, c.z, volume->GetSphereRadius()));
}

void plxCollisionNode::Validate(gxSceneValidationInfo& info) {
  const plCollisionModel* model = collider.model;
  if ((info.checks & kValidateBoundsCheck) != 0 && (GetFlags() & kNodeOwnBounds) != 0 && model != nullptr) {
    const gxBoundingVolume modelSphere(model->GetCenter(), model->GetRadius());
    if (!GetBoundingVolume().Contains(modelSphere)) {
      // Both texts are kept in named strings so that the c_str pointers stay valid during the call
      // below.
      const qorString modelText = GetBoundingVolumeDescription(&modelSphere);
      const qorString nodeText = GetBoundingVolumeDescription(&GetBoundingVolume());
      gxValidationManager::ThrowError("collision model: %s \n exceeds node's bounding sphere: %s \n", modelText.c_str(),
                                      nodeText.c_str());
    }
  }
  gxSceneNode::Validate(info);
}

void plxCollisionNode::Optimise(gxSceneOptimiserInfo& info) {
  const float radius = GetBoundingVolume().GetSphereRadius();
  // A negative radius marks an empty volume. With only bit 19 set, a radius of -1 is replaced by
  // the model's sphere while a radius of 5 is kept.
  const bool noBounds = radius >= kInfiniteRadius || radius < 0.0f;
  const bool fromModel =
      (info.flags & kOptimiseBoundsFromModel) != 0 || ((info.flags & kOptimiseMissingBoundsFromModel) != 0 && noBounds);
  if (fromModel && collider.model != nullptr) {
    // Set before the base class optimises, so that it works with the new bounds.
    SetBoundingVolume(gxBoundingVolume(collider.model->GetCenter(), collider.model->GetRadius()));
  }
  gxSceneNode::Optimise(info);
}

void plxCollisionNode::CloneData(gxSceneNode& target) const {
  gxSceneNode::CloneData(target);
  // The target must already be a plxCollisionNode; the cast does not check it.
  plxCollisionNode& dest = static_cast<plxCollisionNode&>(target);
  // The clone receives the model but is not enabled here, and it keeps its own handler and type
  // name.
  if (collider.model != nullptr) dest.collider.SetCollisionModel(*collider.model);
  dest.positionOnly = positionOnly;
  dest.isStatic = isStatic;
  // A static clone asks for one teleport, so that the first MoveAll after it is enabled places it
  // where it then stands.
  dest.teleportRequested = isStatic;
}

void plxCollisionNode::SerialiseData(pkSerialiser& s) {
  int version = kVersion;
  s.TextFormatting(kVersionText);
  s.Serialise(version);
  s.TextNewLine();
  // Can only happen when reading. The base class's data is skipped too, so the node keeps the
  // values it had.
  if (version != kVersion) {
    s.SeekBlockEnd();
    return;
  }
  // When reading, this is just a start value that the data replaces. A node without a model is
  // written as a sphere, matching the empty sphere written below.
  int modelType = s.Input() || collider.model == nullptr ? plCollisionModel::kTypeSphere : collider.model->GetType();
  s.TextFormatting(kTypeNameText);
  s.StringData(typeName);
  s.TextNewLine();
  gxSerialise(s, modelType, kModelTypeLabel);
  if (s.Input()) {
    const std::unique_ptr<plCollisionModel> model = plxCollisionNode_CreateModel(modelType);
    // The fault must not return, since the next line uses the model.
    if (model == nullptr) gxInternal_SceneDataFault(s, "collision node model type is neither a sphere nor a box");
    model->Serialise(s);
    // The model block's end leaves the reader before its line break, which the writer put after the brace.
    s.TextNewLine();
    collider.SetCollisionModel(*model);
  } else {
    const std::unique_ptr<plCollisionModel> copy(collider.model != nullptr ? collider.model->CreateCopy()
                                                                           : new plCollisionModelSphere);
    copy->Serialise(s);
  }
  // Needs the model in place, so it follows the reading above.
  UpdatePositionOnly();
  gxSceneNode::SerialiseData(s);
}
