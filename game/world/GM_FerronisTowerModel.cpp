/*
 * Reads and writes one tower model and makes deep copies of it. Serialise uses a single path for
 * both directions, so the order of its calls is the file format, and steps that replace members
 * run just for input. It stores node indices and not node pointers; the manager's Initialise fills
 * in the pointers afterwards.
 */
#include "game/world/GM_FerronisTowerModel.h"

#include "collision/PL_CollisionModelMesh.h"
#include "files/PK_Serialiser.h"
#include "game/world/GM_SceneDataCount.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_Serialise.h"

namespace gmFerronisTowerModelImpl {

// The most pieces a tower model's block holds.
constexpr int c_maximumBits = 1024;

// Returns a reference so that Serialise can read straight into the matrix; any row or column other
// than 0 and 1 selects the third.
float& Element(mlMatrix3x3& m, int row, int column) {
  mlVector3D& r = row == 0 ? m.row0 : row == 1 ? m.row1 : m.row2;
  return column == 0 ? r.x : column == 1 ? r.y : r.z;
}

void SerialiseBit(pkSerialiser& s, gmFerronisTowerBit& bit) {
  s.BeginBlock("TowerBit", nullptr);
  gxSerialiseVersion(s, 0, kVersionAtMost);
  s.Serialise(bit.nodeIndex);
  s.BeginBlock("OB", nullptr);
  // The box is handled through local copies: writing sends them out, reading overwrites them and
  // puts them back together with Set.
  mlMatrix3x3 orientation = bit.box.GetOrientation();
  mlVector3D halfExtents = bit.box.GetHalfExtents();
  mlVector3D centre = bit.box.GetCentre();
  // Column by column, so the order is row0.x, row1.x, row2.x, row0.y and so on; swapping the loops
  // would transpose the orientation.
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) s.Serialise(Element(orientation, row, column));
  s.Serialise(halfExtents.x).Serialise(halfExtents.y).Serialise(halfExtents.z);
  s.Serialise(centre.x).Serialise(centre.y).Serialise(centre.z);
  s.TextNewLine();
  s.EndBlock("OB");
  // Set takes the centre before the half extents, the reverse of their order in the file.
  if (s.Input()) bit.box.Set(orientation, centre, halfExtents);
  s.EndBlock("TowerBit");
}

}  // namespace gmFerronisTowerModelImpl

gmFerronisTowerModel::~gmFerronisTowerModel() = default;

// A unique_ptr cannot be copied, so the mesh is cloned; the node pointers are copied as they are,
// and both models then refer to the same nodes.
gmFerronisTowerModel::gmFerronisTowerModel(const gmFerronisTowerModel& other)
    : intactNodeIndex(other.intactNodeIndex),
      destroyedNodeIndex(other.destroyedNodeIndex),
      piecesNodeIndex(other.piecesNodeIndex),
      depthMaskNodeIndex(other.depthMaskNodeIndex),
      intactNode(other.intactNode),
      destroyedNode(other.destroyedNode),
      depthMaskNode(other.depthMaskNode),
      piecesNode(other.piecesNode),
      collisionMesh(other.collisionMesh != nullptr ? other.collisionMesh->CreateCopy() : nullptr),
      bits(other.bits) {}

gmFerronisTowerModel& gmFerronisTowerModel::operator=(const gmFerronisTowerModel& other) {
  if (this == &other) return *this;
  // The full copy is made first and then moved from, so if copying throws this model is unchanged.
  gmFerronisTowerModel copy(other);
  intactNodeIndex = copy.intactNodeIndex;
  destroyedNodeIndex = copy.destroyedNodeIndex;
  piecesNodeIndex = copy.piecesNodeIndex;
  depthMaskNodeIndex = copy.depthMaskNodeIndex;
  intactNode = copy.intactNode;
  destroyedNode = copy.destroyedNode;
  depthMaskNode = copy.depthMaskNode;
  piecesNode = copy.piecesNode;
  collisionMesh = std::move(copy.collisionMesh);
  bits = std::move(copy.bits);
  return *this;
}

void gmFerronisTowerModel::Serialise(pkSerialiser& s) {
  s.BeginBlock("TowerModel", nullptr);
  gxSerialiseVersion(s, 0, kVersionAtMost);
  s.Serialise(intactNodeIndex).Serialise(destroyedNodeIndex).Serialise(piecesNodeIndex).Serialise(depthMaskNodeIndex);
  int hasCollision = collisionMesh != nullptr ? 1 : 0;
  s.Serialise(hasCollision);
  s.TextNewLine();
  // Checked before the flag is acted on, because a failed read leaves it meaningless.
  if (s.Input() && !s.Good()) gxInternal_SceneDataFault(s, "a tower model's node indices are unreadable");
  if (hasCollision != 0) {
    // Reading builds a new mesh in place of any old one; when writing, a set flag already means
    // the mesh exists.
    if (s.Input()) collisionMesh = std::make_unique<plCollisionModelMesh>();
    collisionMesh->Serialise(s);
  } else if (s.Input()) {
    // Reading a model without a mesh drops the one held before.
    collisionMesh.reset();
  }
  s.BeginBlock("Bits", nullptr);
  int count = static_cast<int>(bits.size());
  s.Serialise(count);
  s.TextNewLine();
  if (s.Input()) {
    gmCheckSceneDataCount(s, count, gmFerronisTowerModelImpl::c_maximumBits, "a tower model's bit count");
    bits.assign(static_cast<std::size_t>(count), gmFerronisTowerBit());
  }
  for (gmFerronisTowerBit& bit : bits) gmFerronisTowerModelImpl::SerialiseBit(s, bit);
  if (s.Input() && !s.Good()) gxInternal_SceneDataFault(s, "a tower model's bits are cut short");
  s.EndBlock("Bits");
  s.EndBlock("TowerModel");
}
