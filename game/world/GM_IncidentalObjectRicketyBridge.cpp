/*
 * Simulates a hanging bridge as a chain of point masses joined by springs, with a plank between
 * each node and the next. Initialise lays the chain out between two end nodes and creates the
 * collision boxes. Update finds the plank under the player, shares the weight between its two
 * nodes, sums the forces, moves the inner nodes and places the planks that Cull later draws. The
 * static functions search a shared list of bridges, and forces given through ApplyForce wait in
 * the nodes until the next Update uses and clears them.
 */
#include "game/world/GM_IncidentalObjectRicketyBridge.h"

#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/world/GM_IncidentalPlayers.h"
#include "game/world/GM_IncidentalWorldObjectUtil.h"
#include "game/world/incidental/GM_IncidentalDrawAt.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "graphics/scene/GX_SceneNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

plCollisionMaterial* gmIncidentalObjectRicketyBridge::s_material = nullptr;
// Holds plain pointers and owns nothing: the constructor adds each bridge and the destructor takes
// it out.
std::vector<gmIncidentalObjectRicketyBridge*> gmIncidentalObjectRicketyBridge::s_bridgeArray;

namespace {

// Dividing by 1.8 instead of 2 makes a box about 1.11 segment lengths long, so boxes whose nodes
// lie one segment apart overlap and leave no gap at the joint.
constexpr float kPlankHalfLength = gmIncidentalObjectRicketyBridge::c_segmentLength / 1.8f;
constexpr float kPlankHalfWidth = gmIncidentalObjectRicketyBridge::c_width / 2.0f;
// The box reaches further below the line between the nodes than above it.
constexpr float kPlankBelow = -1.0f;
constexpr float kPlankAbove = 0.3f;
// Fewer nodes than this make no plank: a short bridge still gets its two ends and one plank.
constexpr int kLeastNodes = 2;

float Clamp(float v, float lo, float hi) {
  return std::max(std::min(v, hi), lo);
}

// Gives the translation relative to the node's parent, with no transform of the parents applied. A
// missing node or transform gives the zero vector.
mlVector3D Translation(gxSceneNode* node) {
  const mlTransform* t = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  return t != nullptr ? t->GetTranslation() : mlVector3DZero;
}

}  // namespace

gmIncidentalObjectRicketyBridge::gmIncidentalObjectRicketyBridge(dbObject& object, gmIncidentalScene& owner)
    : gmIncidentalObjectStreamlined(object, owner) {
  activity = c_activityActive;
  s_bridgeArray.push_back(this);
}

gmIncidentalObjectRicketyBridge::~gmIncidentalObjectRicketyBridge() {
  // The plank boxes belong to the dynamic collision scene, which deletes them with the level.
  nodes.clear();
  const auto found = std::find(s_bridgeArray.begin(), s_bridgeArray.end(), this);
  // The last entry fills the gap, which avoids shifting the rest. This changes the order of the
  // list, and the searches over it do not depend on that order.
  if (found != s_bridgeArray.end()) {
    *found = s_bridgeArray.back();
    s_bridgeArray.pop_back();
  }
}

void gmIncidentalObjectRicketyBridge::Initialise(dbObject& object) {
  gmIncidentalObjectStreamlined::Initialise(object);
  const gmIncidentalPrototype* prototype = scene->Prototype(prototypeIndex);
  gxSceneNode* model = prototype != nullptr ? prototype->scene : nullptr;
  end1 = Translation(gmIncidentalWorldObjectUtil::FindNodeExact(model, "end_1"));
  end2 = Translation(gmIncidentalWorldObjectUtil::FindNodeExact(model, "end_2"));
  plankModel = gmIncidentalWorldObjectUtil::FindNodeExact(model, "bit");
  segmentLength = c_segmentLength;
  width = c_width;
  centre = (end1 + end2) * 0.5f;
  const float dx = end2.x - end1.x;
  const float dy = end2.y - end1.y;
  const float horizontalSquared = dx * dx + dy * dy;
  const float horizontal = std::sqrt(horizontalSquared);
  // The axis is scaled so that an offset from the centre gives 1 at an end. For ends 10 apart
  // along x it is (0.2, 0), and an offset of 5 gives 1. The zero vector avoids a division by zero
  // when the ends lie above one another.
  alongAxis = horizontalSquared > 0.0f ? mlVector2D(dx * 2.0f / horizontalSquared, dy * 2.0f / horizontalSquared)
                                       : mlVector2D(0.0f, 0.0f);
  // Perpendicular to the bridge and scaled the same way, to give 1 at the side edge: with a width
  // of 4 and the same ends it is (0, 0.5), so an offset of 2 gives 1.
  lateralAxis = horizontal > 0.0f ? mlVector2D(-dy * 2.0f / (width * horizontal), dx * 2.0f / (width * horizontal))
                                  : mlVector2D(0.0f, 0.0f);
  const float length = (end2 - end1).Magnitude();
  // The factor packs the nodes closer than one segment on a long bridge. Taking a segment length
  // of 5 as an example, a bridge 50 long gets 12 nodes and 11 planks, about 4.55 apart.
  int count = static_cast<int>(1.2f * length / segmentLength);
  if (count < kLeastNodes) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmIncidentalObjectRicketyBridge %d: %g long, shorter than two planks: two nodes, one plank\n",
        objectIdentifier, static_cast<double>(length)));
    // At least two nodes are also needed for the division by count - 1 below.
    count = kLeastNodes;
  }
  // The vector gets its final size before any links are made, because the nodes point at each
  // other and a later reallocation would leave those pointers dangling.
  nodes.assign(static_cast<std::size_t>(count), BridgeNode{});
  s_material = plCollisionManager::GetMaterial(qorString(gmCollisionEntityName::c_strMovingPlatformBridge));
  gmCollisionSceneManager* collision = gmCollisionSceneManager::GetInstance();
  plCollisionSceneDynamic* dynamic = collision != nullptr ? collision->GetCollisionSceneDynamic() : nullptr;
  const plCollisionModelBox plank(mlVector3D(-kPlankHalfLength, -kPlankHalfWidth, kPlankBelow),
                                  mlVector3D(kPlankHalfLength, kPlankHalfWidth, kPlankAbove));
  for (int i = 0; i < count; ++i) {
    BridgeNode& n = nodes[static_cast<std::size_t>(i)];
    const float s = static_cast<float>(i) / static_cast<float>(count - 1);
    n.position = end1 + (end2 - end1) * s;
    n.velocity = mlVector3DZero;
    n.force = mlVector3DZero;
    n.next = i + 1 < count ? &nodes[static_cast<std::size_t>(i) + 1] : nullptr;
    n.previous = i > 0 ? &nodes[static_cast<std::size_t>(i) - 1] : nullptr;
    // Stiffness and damping hold only until the first Update, which overwrites them for every
    // node; the rest length is set here alone.
    n.stiffness = 1000.0f;
    n.damping = 1.0f;
    // Shorter than a segment, so nodes spaced further apart than this start out with their springs
    // already pulling.
    n.restLength = segmentLength - 1.0f;
    n.mass = c_nodeMass;
    n.load = 0.0f;
    n.plankTransform = mlTransformIdentity;
    n.plankCollision = nullptr;
    // The last node starts no plank. Without a dynamic scene the planks have no boxes, and
    // GetNodePosition then finds nothing to stand on.
    if (n.next != nullptr && dynamic != nullptr) {
      n.plankCollision = dynamic->CreateObject(plank, nullptr, true);
      if (n.plankCollision != nullptr) n.plankCollision->material = s_material;
    }
  }
  // A second pass, since placing a plank reads the next node's position, which the loop above has
  // not yet set when it handles a node.
  for (BridgeNode& n : nodes)
    if (n.next != nullptr) PlacePlank(n);
}

// Looks at x and y only, so a point far above or below the bridge also passes; callers add
// GetNodePosition to check the height.
bool gmIncidentalObjectRicketyBridge::IsInFootprint(const mlVector3D& point) const {
  const float dx = point.x - centre.x;
  const float dy = point.y - centre.y;
  const float lateral = dx * lateralAxis.x + dy * lateralAxis.y;
  const float along = dx * alongAxis.x + dy * alongAxis.y;
  return lateral * lateral <= 1.0f && along * along <= 1.0f;
}

// Probes straight down from the point and takes the first plank hit in chain order, not the
// nearest. The index is that of the plank's first node, so index + 1 is valid too; -1 means no
// plank was hit.
void gmIncidentalObjectRicketyBridge::GetNodePosition(int& index, float& t, const mlVector3D& point) const {
  index = -1;
  t = 0.0f;
  const mlVector3D below = point - mlVector3D(0.0f, 0.0f, c_probeDepth);
  for (int i = 0; i + 1 < GetNodeCount(); ++i) {
    const BridgeNode& n = nodes[static_cast<std::size_t>(i)];
    if (n.plankCollision == nullptr || n.plankCollision->worldModel == nullptr) continue;
    float enter = 0.0f;
    float exit = 0.0f;
    if (!n.plankCollision->worldModel->TestLine(enter, exit, point, below)) continue;
    const mlVector3D segment = n.next->position - n.position;
    const float lengthSquared = segment * segment;
    index = i;
    // Projects the point onto the segment: with nodes at x = 0 and x = 4, a point at x = 1 gives 4
    // / 16 = 0.25. The result is not clamped, and can leave 0 to 1 where a box reaches past its
    // nodes.
    t = lengthSquared > 0.0f ? ((point - n.position) * segment) / lengthSquared : 0.0f;
    return;
  }
}

mlVector3D gmIncidentalObjectRicketyBridge::GetClosestBridgeCentre(const mlVector3D& point) {
  mlVector3D closest(c_farAway, c_farAway, c_farAway);
  float best = 0.0f;
  for (const gmIncidentalObjectRicketyBridge* bridge : s_bridgeArray) {
    const mlVector3D offset = bridge->centre - point;
    const float d = offset * offset;
    // The first bridge is taken whatever its distance, because best starts at 0 and no squared
    // distance could be below it. With no bridges the far-away point is returned.
    if (bridge == s_bridgeArray.front() || d < best) {
      best = d;
      closest = bridge->centre;
    }
  }
  return closest;
}

bool gmIncidentalObjectRicketyBridge::IsPointNearBridgeCentre(const mlVector3D& point, float distanceSquared) {
  return std::any_of(s_bridgeArray.begin(), s_bridgeArray.end(), [&](const gmIncidentalObjectRicketyBridge* b) {
    const mlVector3D offset = b->centre - point;
    return offset * offset < distanceSquared;
  });
}

bool gmIncidentalObjectRicketyBridge::IsPointJustAboveBridge(const mlVector3D& point) {
  return std::any_of(s_bridgeArray.begin(), s_bridgeArray.end(), [&](const gmIncidentalObjectRicketyBridge* b) {
    // The footprint test costs little and spares the probe of every plank on bridges the point is
    // not over.
    if (!b->IsInFootprint(point)) return false;
    int index = -1;
    float t = 0.0f;
    b->GetNodePosition(index, t, point);
    return index >= 0;
  });
}

void gmIncidentalObjectRicketyBridge::ApplyForce(const mlVector3D& point, const mlVector3D& force) {
  for (gmIncidentalObjectRicketyBridge* bridge : s_bridgeArray) {
    if (!bridge->IsInFootprint(point)) continue;
    int index = -1;
    float t = 0.0f;
    bridge->GetNodePosition(index, t, point);
    if (index < 0) continue;
    BridgeNode& n = bridge->nodes[static_cast<std::size_t>(index)];
    // Splits the force by the position along the plank: at t = 0.25 the near node takes three
    // quarters and the next one a quarter. It adds to what is there, so several calls before an
    // Update sum up.
    n.force = n.force + force * (1.0f - t);
    n.next->force = n.next->force + force * t;
  }
}

// The node must have a next one. The drawn model needs a quarter turn about Z that the collision
// box does not, hence two different transforms.
void gmIncidentalObjectRicketyBridge::PlacePlank(BridgeNode& n) {
  const mlVector3D mid = (n.position + n.next->position) * 0.5f;
  const mlQuaternion q = mlLookAtConstrainedToYThenZ(n.next->position - n.position);
  if (n.plankCollision != nullptr) n.plankCollision->SetTransform(mlTransform(q, mid, 1.0f));
  n.plankTransform = mlTransform(q * mlQuaternion(mlAxis::Z, std::numbers::pi_v<float> / 2.0f), mid, 1.0f);
}

void gmIncidentalObjectRicketyBridge::Update(float dt) {
  for (BridgeNode& n : nodes) {
    n.stiffness = c_stiffness;
    n.damping = c_damping;
    n.mass = c_nodeMass;
  }
  int index = -1;
  float t = 0.0f;
  mlVector3D playerVelocity = mlVector3DZero;
  // Only the first player loads the bridge; any other leaves it unaffected here.
  if (const gmMorphonCreature* player = gmIncidentalPlayers::First()) {
    const mlVector3D p = player->GetPosition();
    playerVelocity = player->GetVelocity();
    if (IsInFootprint(p)) GetNodePosition(index, t, p);
  }
  if (index != playerPlank) {
    // A debug line each time the player steps onto a plank or off the bridge, with how far it hangs then.
    char text[96];
    if (index >= 0)
      std::snprintf(text, sizeof text, "the player on plank %d, the bridge %.2f below its ends", index,
                    static_cast<double>(GetSag()));
    else
      std::snprintf(text, sizeof text, "the player off the bridge, the bridge %.2f below its ends",
                    static_cast<double>(GetSag()));
    gmIncidentalWorldObjectUtil::Say("gmIncidentalObjectRicketyBridge", centre, text);
    playerPlank = index;
  }
  if (index >= 0) {
    // The load is spread like a force in ApplyForce and lasts for this update only, as the last
    // loop sets it back to 0.
    nodes[static_cast<std::size_t>(index)].load = c_playerWeight * (1.0f - t);
    nodes[static_cast<std::size_t>(index) + 1].load = c_playerWeight * t;
  }
  // Sums all forces before any node moves, so both ends of a spring see the same length and are
  // pulled equally in opposite directions.
  for (BridgeNode& n : nodes) {
    n.force.z -= c_gravity * (n.mass + n.load);
    for (const BridgeNode* neighbour : {n.previous, n.next}) {
      if (neighbour == nullptr) continue;
      const mlVector3D d = neighbour->position - n.position;
      const float length = d.Magnitude();
      // Nodes at the same place give no direction to pull in, and the division below would be by
      // zero.
      if (length <= 0.0f) continue;
      // Positive when stretched, which pulls toward the neighbour, and negative when pressed,
      // which pushes away. The limit bounds the force of one spring.
      const float extension = Clamp(length - n.restLength, -c_maxExtension, c_maxExtension);
      n.force = n.force + d * (extension * n.stiffness / length);
    }
    n.force = n.force - n.velocity * n.damping;
  }
  // Pulls the vertical speed of the two nodes toward the player's. While the player stays on a
  // plank the flag flips each time, so this acts on every second update.
  if (index >= 0 && !hitLastFrame) {
    BridgeNode& a = nodes[static_cast<std::size_t>(index)];
    BridgeNode& b = nodes[static_cast<std::size_t>(index) + 1];
    a.force.z += (1.0f - t) * c_playerMomentum * (playerVelocity.z - a.velocity.z);
    b.force.z += t * c_playerMomentum * (playerVelocity.z - b.velocity.z);
    hitLastFrame = true;
  } else {
    hitLastFrame = false;
  }
  for (BridgeNode& n : nodes) {
    // Only nodes with neighbours on both sides move, which keeps the two ends fixed and the bridge
    // hanging from them.
    if (n.previous != nullptr && n.next != nullptr) {
      n.velocity = n.velocity + n.force * (dt / (n.mass + n.load));
      const float speed = n.velocity.Magnitude();
      // Scales the whole vector, so the cap changes the speed and not the direction.
      if (speed > c_maxSpeed) n.velocity = n.velocity * (c_maxSpeed / speed);
      n.position = n.position + n.velocity * dt;
    }
    n.load = 0.0f;
    if (n.next != nullptr) PlacePlank(n);
    n.force = mlVector3DZero;
  }
  // A debug line each time the sag passes a half unit going down, or falls a tenth short of the one last told
  // going up (so that a bridge swinging about a mark does not fill the output).
  const float sag = GetSag();
  // With a step of 0.5 and a slack of 0.1, a bridge last reported at 1.0 speaks again at 1.5 going
  // down. Going up it must fall below 0.9: a sag of 0.85 gives 0.95 / 0.5, cut to 1, and reports
  // 0.5.
  int steps = reportedSagSteps;
  if (sag >= static_cast<float>(reportedSagSteps + 1) * c_sagReportStep)
    steps = static_cast<int>(sag / c_sagReportStep);
  else if (sag < static_cast<float>(reportedSagSteps) * c_sagReportStep - c_sagReportSlack)
    steps = std::max(0, static_cast<int>((sag + c_sagReportSlack) / c_sagReportStep));
  if (steps != reportedSagSteps) {
    reportedSagSteps = steps;
    char text[64];
    std::snprintf(text, sizeof text, "hangs %.1f below its ends", static_cast<double>(steps) * c_sagReportStep);
    gmIncidentalWorldObjectUtil::Say("gmIncidentalObjectRicketyBridge", centre, text);
  }
}

// Measures each inner node against the straight line between the ends. With ends at heights 10 and
// 12, the middle of five nodes is compared with 11, so a height of 9.5 is a sag of 1.5. Nodes
// above the line count as 0.
float gmIncidentalObjectRicketyBridge::GetSag() const {
  const int count = GetNodeCount();
  float deepest = 0.0f;
  for (int i = 1; i + 1 < count; ++i) {
    const float s = static_cast<float>(i) / static_cast<float>(count - 1);
    const float line = end1.z + (end2.z - end1.z) * s;
    deepest = std::max(deepest, line - nodes[static_cast<std::size_t>(i)].position.z);
  }
  return deepest;
}

void gmIncidentalObjectRicketyBridge::Cull() {
  if (plankModel == nullptr) return;
  // The one plank model is drawn once for each plank, with the transform that PlacePlank last
  // stored; the last node has no plank.
  for (const BridgeNode& n : nodes)
    if (n.next != nullptr) gmIncidentalDrawAt(*plankModel, n.plankTransform, lodIndex);
}
