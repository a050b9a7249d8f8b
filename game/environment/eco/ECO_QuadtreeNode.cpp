/*
 * Implements one square of the forest's quadtree, from loading through querying to culling. A node
 * may hold an index array that names one sprite group per type, and a lookup array giving its own
 * run of sprites inside those groups. Recursive walks pass down the nearest node with an index
 * array, because a sprite range means something only together with the group it points into.
 * Queries copy the positions of a run into the tree's buffer and offer those inside the volume to
 * the visitor. Culling draws the groups of visible nodes and, at childless nodes, collects nearby
 * trees for the shared promotion list.
 */
#include "game/environment/eco/ECO_QuadtreeNode.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_PromotionAlphaDistance.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "game/environment/eco/ECO_Quadtree.h"
#include "game/environment/eco/ECO_Rectangle.h"
#include "game/environment/eco/ECO_SpriteGroup.h"
#include "game/environment/eco/ECO_Version.h"
#include "game/environment/eco/ECO_Visitor.h"

#include <algorithm>
#include <cmath>

// Both margins are added to the node's heights, so the decrease has to be negative to lower the
// box: heights 10 to 20 become 9 to 70.
float g_ecoQuadtreeNode_hackBoundingBoxDecrease = -1.0f;
float g_ecoQuadtreeNode_hackBoundingBoxIncrease = 50.0f;
// Lets queries handle only a share of the node and type pairs. With a count of 4 and batch 2, the
// pairs numbered 2, 6, 10 and so on are handled; the default count of 1 gives remainder 0 every
// time, so all of them pass.
int g_ecoQuadtreeNodeQueryBatch = 0;
int g_ecoQuadtreeNodeQueryBatchCount = 1;
int g_ecoQuadtreeNodeQueryElementCount = 0;

ecoPromotionList ecoQuadtreeNode::s_promotionList;
// Grows by a type's whole sprite count once the type is within range, before the sprites are
// tested one by one.
int ecoQuadtreeNode::s_examinedCandidates = 0;

namespace ecoQuadtreeNodeImpl {

// The planes a tree's box is tested against before it is offered.
constexpr mlxFrustum::ClipStatus kPromotionClipStatus = 0x1B;
// Shared by all nodes and refilled from the start for each leaf, so it holds one leaf's candidates
// at a time.
ecoPromotionSourceInfo s_candidates[ecoQuadtreeNode::c_candidateBuffer];

// Both arrays are indexed by the quadrant's value, and the labels are written to text streams, so
// their order must match the child array.
constexpr const char* kQuadrantLabels[4] = {"Quadrant_SW", "Quadrant_SE", "Quadrant_NW", "Quadrant_NE"};
constexpr const char* kQuadrantNames[4] = {"SW", "SE", "NW", "NE"};

[[noreturn]] void Refuse(pkSerialiser& s, const qorString& path, const char* what, int value) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("ecoQuadtreeNode: %s, node %s: %s (%d)\n",
                                                              s.FileName().c_str(), path.c_str(), what, value));
  qorFatalErrorMinimal();
  __builtin_unreachable();
}

// A sprite range cannot be resolved without a group node above it, so this ends the program.
[[noreturn]] void NoGroupNode() {
  qorPlatformOutputDebugString("ecoQuadtreeNode: sprites below no node with sprite groups\n");
  qorFatalErrorMinimal();
  __builtin_unreachable();
}

bool Inside(const mlxFrustum& frustum, const mlVector3D& p) { return frustum.Test(p) == mlxFrustum::kInside; }
bool Inside(const ecoRectangle& rectangle, const mlVector3D& p) { return rectangle.Contains(p); }
bool Inside(const mlxSphere& sphere, const mlVector3D& p) {
  const mlVector3D d = p - sphere.GetCentre();
  // Compares squares to avoid a root; a point exactly on the surface counts as inside.
  return d * d <= sphere.GetRadius() * sphere.GetRadius();
}

// These overloads test a node's box, so that QueryVolume can drop a whole branch before looking at
// single sprites.
bool Reaches(const mlxFrustum& frustum, const mlxAlignedBox& box) {
  mlxFrustum::ClipStatus status = mlxFrustum::ClipStatus_All;
  return frustum.Test(box, status) != mlxFrustum::kOutside;
}
bool Reaches(const mlxSphere& sphere, const mlxAlignedBox& box) { return box.Test(sphere) != 0; }
bool Reaches(const ecoRectangle& rectangle, const mlxAlignedBox& box) {
  const mlVector2D& c = rectangle.GetCentre();
  const mlVector3D& lower = box.GetLower();
  const mlVector3D& upper = box.GetUpper();
  // Clamping the rectangle's centre to the box gives the box's nearest point. For a box from (0,
  // 0) to (10, 10) and a centre at (13, 14) that is (10, 10), at squared distance 25, so a squared
  // bounding radius of 16 rejects it before the costlier oriented test. Heights play no part.
  const float px = std::fmin(std::fmax(c.x, lower.x), upper.x);
  const float py = std::fmin(std::fmax(c.y, lower.y), upper.y);
  const float dx = px - c.x, dy = py - c.y;
  if (dx * dx + dy * dy > rectangle.GetBoundingRadiusSquared()) return false;
  const mlVector2D boxCentre(0.5f * (lower.x + upper.x), 0.5f * (lower.y + upper.y));
  const mlVector2D boxHalf(0.5f * (upper.x - lower.x), 0.5f * (upper.y - lower.y));
  return Intersects(boxCentre, boxHalf, c, mlVector2D(rectangle.GetHalfLength(), rectangle.GetHalfWidth()),
                    rectangle.GetDirection());
}

}  // namespace ecoQuadtreeNodeImpl

ecoQuadtreeNode::ecoQuadtreeNode(const mlVector2D& centre, float halfSize) : m_centre(centre), m_halfSize(halfSize) {}

ecoQuadtreeNode::~ecoQuadtreeNode() = default;

// Returns the existing child or makes one, so calling it twice for a quadrant is harmless. The
// value sets the place: from kQuadrantNW up the child lies towards +x, and odd values lie towards
// +y. A root at (0, 0) with half size 4000 puts quadrant 0 at (-2000, -2000) with half size 2000.
ecoQuadtreeNode* ecoQuadtreeNode::AddChild(Quadrant quadrant) {
  std::unique_ptr<ecoQuadtreeNode>& child = m_children[quadrant];
  if (child == nullptr) {
    const float q = 0.5f * m_halfSize;
    const float dx = quadrant >= kQuadrantNW ? q : -q;
    const float dy = (quadrant & 1) != 0 ? q : -q;
    child = std::make_unique<ecoQuadtreeNode>(mlVector2D(m_centre.x + dx, m_centre.y + dy), q);
  }
  return child.get();
}

bool ecoQuadtreeNode::HasChildren() const {
  for (const auto& child : m_children) {
    if (child != nullptr) return true;
  }
  return false;
}

// The node itself is not counted: two children, one of them with a child of its own, give 3.
int ecoQuadtreeNode::CountDescendents() const {
  int count = 0;
  for (const auto& child : m_children) {
    if (child != nullptr) count += 1 + child->CountDescendents();
  }
  return count;
}

// The overlap widens the square only in x and y; the height range gets its own margins.
mlxAlignedBox ecoQuadtreeNode::GetBox(float overlap) const {
  const float h = m_halfSize + overlap;
  return mlxAlignedBox(
      mlVector3D(m_centre.x - h, m_centre.y - h, m_lowestHeight + g_ecoQuadtreeNode_hackBoundingBoxDecrease),
      mlVector3D(m_centre.x + h, m_centre.y + h, m_highestHeight + g_ecoQuadtreeNode_hackBoundingBoxIncrease));
}

void ecoQuadtreeNode::SetSpriteGroupIndex(int type, std::uint16_t index) {
  // The new array starts zeroed, so types not set yet refer to the null group. Having the array is
  // also what makes this a group node for the walks. The type must be below c_typeCount, as it is
  // not checked.
  if (m_spriteGroupIndex == nullptr) m_spriteGroupIndex = std::make_unique<std::uint16_t[]>(c_typeCount);
  m_spriteGroupIndex[type] = index;
}

void ecoQuadtreeNode::SetSpriteLookup(int type, std::uint16_t first, std::uint16_t count) {
  // Once this array exists, QueryVolume and FixVertexIterators treat the node as the end of the
  // branch and do not go on to its children.
  if (m_spriteLookup == nullptr) m_spriteLookup = std::make_unique<SpriteLookup[]>(c_typeCount);
  m_spriteLookup[type].first = first;
  m_spriteLookup[type].count = count;
}

// Reads or writes this node and then its children, in the same order of calls. The path, such as
// "root/SW/NE", serves only to name the node in error messages.
bool ecoQuadtreeNode::Serialise(pkSerialiser& s, ecoQuadtree& tree, const ecoQuadtreeNode* groupNode,
                                const qorString& path) {
  using namespace ecoQuadtreeNodeImpl;
  s.BeginBlock("ecoQuadtreeNode", nullptr);
  int version = c_version;
  if (!ecoSerialiseBlockVersion(s, c_version, version)) return false;
  if (version < c_version) Refuse(s, path, "node version below 3", version);
  s.TextLabel("HeightRange:");
  s.Serialise(m_lowestHeight).Serialise(m_highestHeight);
  s.TextNewLine();
  bool hasGroups = m_spriteGroupIndex != nullptr;
  s.TextLabel("HasSpriteGroups:");
  s.Serialise(hasGroups);
  s.TextNewLine();
  if (hasGroups) {
    if (s.Input()) m_spriteGroupIndex = std::make_unique<std::uint16_t[]>(c_typeCount);
    s.TextLabel("SpriteGroupIndexArray:");
    for (int type = 0; type < c_typeCount; ++type) {
      s.Serialise(m_spriteGroupIndex[type]);
      // Index 0 passes, since the reserved null entry counts towards the group count.
      if (m_spriteGroupIndex[type] >= tree.GetSpriteGroupCount())
        Refuse(s, path, "sprite group index past the array", m_spriteGroupIndex[type]);
    }
    s.TextNewLine();
    // From here on this node's groups replace the ancestor's, for its own lookup array as well as
    // for its children.
    groupNode = this;
  }
  bool hasLookup = m_spriteLookup != nullptr;
  s.TextLabel("HasSpriteLookupArray:");
  s.Serialise(hasLookup);
  s.TextNewLine();
  if (hasLookup) {
    if (s.Input()) m_spriteLookup = std::make_unique<SpriteLookup[]>(c_typeCount);
    s.TextLabel("SpriteLookupArray");
    for (int type = 0; type < c_typeCount; ++type) {
      SpriteLookup& lookup = m_spriteLookup[type];
      s.Serialise(lookup.count).Serialise(lookup.first);
      // After a stream failure the values may be meaningless, so they are not judged here; the
      // result at the end reports the failure.
      if (!s.Good() || lookup.count == 0) continue;
      if (lookup.count > ecoQuadtree::c_queryBufferSize)
        Refuse(s, path, "more sprites of one type than a query can hold", lookup.count);
      if (groupNode == nullptr) Refuse(s, path, "sprites below no node with sprite groups", type);
      const ecoSpriteGroup* group = tree.GetSpriteGroup(groupNode->GetSpriteGroupIndex(type));
      const int available = group != nullptr ? group->GetSpriteVertexCount() : 0;
      // The group must exist, hold this very type and cover the whole run: a first sprite of 500
      // and a count of 20 need 520 sprites, so a group of 510 is refused.
      if (group == nullptr || group->GetObjectType() != type ||
          static_cast<int>(lookup.first) + lookup.count > available)
        Refuse(s, path, "sprite range past its group's sprites", lookup.first + lookup.count);
    }
    s.TextNewLine();
  }
  s.BeginBlock("ChildNodes", nullptr);
  // Stopping on a failed stream keeps the recursion from following presence flags that were not
  // really read.
  for (int quadrant = 0; quadrant < 4 && s.Good(); ++quadrant) {
    bool present = m_children[quadrant] != nullptr;
    s.TextLabel(kQuadrantLabels[quadrant]);
    s.Serialise(present);
    s.TextNewLine();
    if (!present) {
      // When reading over an existing tree, this drops a child that the stream does not have.
      m_children[quadrant].reset();
      continue;
    }
    ecoQuadtreeNode* child = AddChild(static_cast<Quadrant>(quadrant));
    child->Serialise(s, tree, groupNode, path + "/" + kQuadrantNames[quadrant]);
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
  s.TextLabel("ObjectCount");
  s.Serialise(m_objectCount);
  s.EndBlock(pkSerialiser::c_defaultComment);
  return s.Good();
}

// The result says whether to go on: false comes only from a visitor that asks to stop, and each
// level passes it up at once. A box outside the volume, or no collection, still returns true so
// that the siblings are searched.
template <class Volume>
bool ecoQuadtreeNode::QueryVolume(ecoVisitor* visitor, const Volume& volume, const ecoQuadtreeNode* groupNode,
                                  const ecoQuadtree& tree) const {
  using namespace ecoQuadtreeNodeImpl;
  if (!Reaches(volume, GetBox(tree.GetBoundingBoxOverlap()))) return true;
  if (m_spriteGroupIndex != nullptr) groupNode = this;
  if (m_spriteLookup == nullptr) {
    for (const auto& child : m_children) {
      if (child != nullptr && !child->QueryVolume(visitor, volume, groupNode, tree)) return false;
    }
    return true;
  }
  const ecoCollection* collection = ecoCollection::s_instance;
  if (collection == nullptr) return true;
  for (int type = 0; type < c_typeCount; ++type) {
    const SpriteLookup& lookup = m_spriteLookup[type];
    const ecoObjectTypeInfo& info = collection->GetType(type);
    // Types without a collision model are skipped before the counter below, so they take no place
    // in the batch numbering.
    if (lookup.count == 0 || info.collisionModel == nullptr) continue;
    ++g_ecoQuadtreeNodeQueryElementCount;
    // A batch count of zero or less gives sample 0, which also keeps the remainder from dividing
    // by zero.
    const int sample = g_ecoQuadtreeNodeQueryBatchCount == -1
                           ? 0
                           : (g_ecoQuadtreeNodeQueryBatchCount > 0
                                  ? g_ecoQuadtreeNodeQueryElementCount % g_ecoQuadtreeNodeQueryBatchCount
                                  : 0);
    if (g_ecoQuadtreeNodeQueryBatch != sample) continue;
    if (groupNode == nullptr) NoGroupNode();
    const ecoSpriteGroup* group = tree.GetSpriteGroup(groupNode->GetSpriteGroupIndex(type));
    if (group == nullptr) continue;
    const int count = lookup.count > ecoQuadtree::c_queryBufferSize ? ecoQuadtree::c_queryBufferSize : lookup.count;
    // A run that goes past the group's sprites is skipped whole, not shortened.
    if (static_cast<int>(lookup.first) + count > group->GetSpriteVertexCount()) continue;
    float(*buffer)[4] = tree.GetQueryBuffer();
    // The run is copied first and tested afterwards, so the visitor loop reads from the buffer,
    // which may lie in the scratch pad.
    for (int i = 0; i < count; ++i) {
      const float* p = group->GetSprite(lookup.first + i).position;
      for (int k = 0; k < 4; ++k) buffer[i][k] = p[k];
    }
    const float typeScale = info.masterScale * instanceScaleFactor * info.meshScale;
    for (int i = 0; i < count; ++i) {
      const mlVector3D position(buffer[i][0], buffer[i][1], buffer[i][2]);
      if (!Inside(volume, position)) continue;
      float spriteScale = buffer[i][3];
      // Scales below 0.1 are taken as hundredths: 0.02 becomes 2, while 0.1 and 0.5 stay as they
      // are. With master and mesh scales of 1, a stored 0.01 then gives a world scale of 0.065.
      if (spriteScale < 0.1f) spriteScale *= 100.0f;
      if (!visitor->Visit(position, type, typeScale * spriteScale)) return false;
    }
  }
  return true;
}

bool ecoQuadtreeNode::Query(ecoVisitor* visitor, const mlxFrustum& frustum, const ecoQuadtreeNode* groupNode,
                            const ecoQuadtree& tree) const {
  return QueryVolume(visitor, frustum, groupNode, tree);
}

bool ecoQuadtreeNode::Query(ecoVisitor* visitor, const mlxSphere& sphere, const ecoQuadtreeNode* groupNode,
                            const ecoQuadtree& tree) const {
  return QueryVolume(visitor, sphere, groupNode, tree);
}

bool ecoQuadtreeNode::Query(ecoVisitor* visitor, const ecoRectangle& rectangle, const ecoQuadtreeNode* groupNode,
                            const ecoQuadtree& tree) const {
  return QueryVolume(visitor, rectangle, groupNode, tree);
}

// Numbers the types that have sprites in this node without gaps: counts of 3, 0 and 5 give the
// first type 0 and the third 1, with a total of 2. A type with no sprites keeps whatever iterator
// it had.
void ecoQuadtreeNode::FixVertexIterators(const ecoQuadtreeNode* groupNode) {
  if (m_spriteGroupIndex != nullptr) groupNode = this;
  if (m_spriteLookup == nullptr) {
    for (auto& child : m_children) {
      if (child != nullptr) child->FixVertexIterators(groupNode);
    }
    return;
  }
  // Restarting from zero lets the numbering be run again after the lookups change.
  m_vertexIteratorCount = 0;
  for (int type = 0; type < c_typeCount; ++type) {
    if (m_spriteLookup[type].count == 0) continue;
    if (groupNode == nullptr) ecoQuadtreeNodeImpl::NoGroupNode();
    m_spriteLookup[type].iterator = static_cast<std::uint16_t>(m_vertexIteratorCount++);
  }
}

void ecoQuadtreeNode::FixSpriteGroups(ecoQuadtree& tree) {
  if (m_spriteGroupIndex != nullptr) {
    const ecoCollection* collection = ecoCollection::s_instance;
    for (int type = 0; type < c_typeCount; ++type) {
      ecoSpriteGroup* group = tree.GetSpriteGroup(m_spriteGroupIndex[type]);
      if (group == nullptr) continue;
      const int groupType = group->GetObjectType();
      const bool known = collection != nullptr && groupType >= 0 && groupType < c_typeCount;
      // The type information is chosen by the group's own type, not by the slot it was found in;
      // an unknown type or a lack of a collection passes null.
      group->FixSpriteGroups(known ? &collection->GetType(groupType) : nullptr);
    }
    // The walk ends at the first group node of a branch, unlike Optimise, which goes on into the
    // children.
    return;
  }
  for (auto& child : m_children) {
    if (child != nullptr) child->FixSpriteGroups(tree);
  }
}

void ecoQuadtreeNode::Optimise(ecoQuadtree& tree) {
  if (m_spriteGroupIndex != nullptr) {
    for (int type = 0; type < c_typeCount; ++type) {
      if (ecoSpriteGroup* group = tree.GetSpriteGroup(m_spriteGroupIndex[type])) group->Optimise();
    }
  }
  for (auto& child : m_children) {
    if (child != nullptr) child->Optimise(tree);
  }
}

void ecoQuadtreeNode::Cull(const mlxFrustum& frustum, const ecoQuadtreeNode* groupNode,
                           mlxFrustum::ClipStatus clipStatus, const ecoQuadtree& tree) {
  const mlxAlignedBox box = GetBox(tree.GetBoundingBoxOverlap());
  // The same status variable is handed to the children below, so they start from the state this
  // test leaves.
  if (frustum.Test(box, clipStatus) == mlxFrustum::kOutside) return;
  if (m_spriteGroupIndex != nullptr) {
    groupNode = this;
    if (g_ecoSystemEnableSprites) {
      // A group is drawn whole as soon as its node's box is not outside; the boxes of the children
      // do not trim it, only steer the search for trees to promote.
      for (int type = 0; type < c_typeCount; ++type) {
        if (m_spriteGroupIndex[type] == 0) continue;
        if (const ecoSpriteGroup* group = tree.GetSpriteGroup(m_spriteGroupIndex[type])) group->Render();
      }
    }
  }
  if (HasChildren()) {
    for (auto& child : m_children) {
      if (child != nullptr && child->IsVisible()) child->Cull(frustum, groupNode, clipStatus, tree);
    }
    return;
  }
  // The distance to the box's nearest point is a lower bound for what lies within the box, so
  // PromoteLeaf can rule out a type for the entire leaf with one comparison.
  const mlVector3D camera = frustum.GetTransform().GetTranslation();
  const mlVector3D nearest = box.GetClosestPointOnBox(camera);
  const mlVector3D d = nearest - camera;
  PromoteLeaf(std::sqrt(d * d), frustum, groupNode, tree);
}

// Collects the leaf's promotable trees into the shared buffer, cheapest tests first: range for the
// type, range for the sprite, box against frustum. The full buffer ends both loops, so lower type
// numbers get first claim on the places.
void ecoQuadtreeNode::PromoteLeaf(float distance, const mlxFrustum& frustum, const ecoQuadtreeNode* groupNode,
                                  const ecoQuadtree& tree) const {
  using namespace ecoQuadtreeNodeImpl;
  const ecoCollection* collection = ecoCollection::s_instance;
  if (m_spriteLookup == nullptr || groupNode == nullptr || collection == nullptr) return;
  const mlVector3D camera = g_ecoSystem_cameraPosition;
  int candidates = 0;
  for (int type = 0; type < c_typeCount && candidates < c_candidateBuffer; ++type) {
    const SpriteLookup& lookup = m_spriteLookup[type];
    if (lookup.count == 0) continue;
    ecoSpriteGroup* group = tree.GetSpriteGroup(groupNode->GetSpriteGroupIndex(type));
    if (group == nullptr) continue;
    const ecoObjectTypeInfo& info = collection->GetType(type);
    // A smaller range factor lengthens the range: if the product before the division is 50, a
    // factor of 0.5 gives 100.
    const float range = info.masterScale * info.lodScale * g_promotionAlphaDistance.instanceFar0 *
                        g_promotionAlphaDistance.scale * g_gxPS2_loadBalancingDetail / g_ecoSystem_rangeFactor;
    if (!(distance <= range)) continue;
    // This brings the type's box to world size; the sprite's own scale is not part of it.
    const float b = instanceScaleFactor * info.masterScale * info.meshScale * g_ecoQuadtreeNode_hackBoundingBoxScale;
    s_examinedCandidates += lookup.count;
    // Unlike the query, which skips such a run, this cuts it off at the end of the group.
    const int last = std::min(static_cast<int>(lookup.first) + lookup.count, group->GetSpriteVertexCount());
    for (int index = lookup.first; index < last; ++index) {
      const ecoSprite& sprite = group->GetSprite(index);
      const mlVector3D p(sprite.position[0], sprite.position[1], sprite.position[2]);
      const mlVector3D d = p - camera;
      if (!(d * d < range * range)) continue;
      mlxFrustum::ClipStatus status = kPromotionClipStatus;
      if (frustum.Test(mlxAlignedBox(p + info.secondaryBox.GetLower() * b, p + info.secondaryBox.GetUpper() * b),
                       status) == mlxFrustum::kOutside)
        continue;
      // A sprite for which Want returns true takes no place in the buffer and is not passed to
      // CreateInstance.
      if (s_promotionList.Want(group, index)) continue;
      ecoPromotionSourceInfo& candidate = s_candidates[candidates];
      candidate.position[0] = p.x;
      candidate.position[1] = p.y;
      candidate.position[2] = p.z;
      candidate.colour = ecoPackColour(sprite.colour);
      candidate.spriteScale = sprite.position[3];
      candidate.spare = 0.0f;
      // The group's address and the sprite's index together identify the tree, in the same way as
      // in the call to Want. The pointer is plain; the quadtree keeps ownership.
      candidate.geometrySet = group;
      candidate.vertexIndex = index;
      candidate.objectType = type;
      candidate.renderStateBlock = nullptr;
      candidate.groundPlane = group->HasGroundPlanes() ? group->GetGroundPlane(index) : ecoGroundPlane();
      // This break leaves only the sprite loop; the condition of the type loop sees the full
      // buffer and stops that one too.
      if (++candidates == c_candidateBuffer) break;
    }
  }
  // Creation waits until the search is over, so the list gains no instance from this leaf while
  // Want is still being asked about its sprites.
  for (int i = 0; i < candidates; ++i) s_promotionList.CreateInstance(s_candidates[i]);
}
