// The visitor family: walks over trees, meshes, elements and vertex sets, and the visitors that change what
// they are given, composed as the engine and the game compose them.
#include "graphics/scene/GX_Visitor.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VisitorAddTexturesToGroup.h"
#include "graphics/scene/GX_VisitorAliases.h"
#include "graphics/scene/GX_VisitorApplyDisplayListIndex.h"
#include "graphics/scene/GX_VisitorApplyMaterial.h"
#include "graphics/scene/GX_VisitorApplyPixelBlend.h"
#include "graphics/scene/GX_VisitorApplySceneNodeAttribute.h"
#include "graphics/scene/GX_VisitorApplyShaderBlock.h"
#include "graphics/scene/GX_VisitorApplySurfaceAttribute.h"
#include "graphics/scene/GX_VisitorApplyTexture.h"
#include "graphics/scene/GX_VisitorApplyVertexColor.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachElementWithTexture.h"
#include "graphics/scene/GX_VisitorForEachGeometrySet.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachNodeInTree.h"
#include "graphics/scene/GX_VisitorForEachNodeInTreeWithInstances.h"
#include "graphics/scene/GX_VisitorForEachNodeWithDisplayList.h"
#include "graphics/scene/GX_VisitorForEachSurfaceProperties.h"
#include "graphics/scene/GX_VisitorForEachTexture.h"
#include "graphics/scene/GX_VisitorForEachVertex.h"
#include "graphics/scene/GX_VisitorForEachVertexSet.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tests/support/TS_SmallMesh.h"
#include "tools/TL_SceneDescription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Visitors that write down what they were given.
struct NodeNames : gxVisitor_SceneNode {
  // Visit is const, so a collector can't keep the names in a plain member of its own. It writes
  // through a reference to the caller's vector, which must outlive the visitor and is read once
  // the walk is over.
  explicit NodeNames(std::vector<std::string>& out) : names(out) {}
  void Visit(gxSceneNode& node) const override { names.push_back(node.GetName()); }
  std::vector<std::string>& names;
};

struct MeshNames : gxVisitor_MeshSurface {
  explicit MeshNames(std::vector<std::string>& out) : names(out) {}
  void Visit(gxMeshSurface& surface) const override { names.push_back(surface.GetName()); }
  std::vector<std::string>& names;
};

struct ElementIndices : gxVisitor_MeshElement {
  explicit ElementIndices(std::vector<int>& out) : indices(out) {}
  // The visitor is handed an element and its mesh but no index, so the index is found by comparing
  // addresses. Names or contents would not do, since two elements may hold the same data. An
  // element that doesn't belong to the given mesh adds nothing.
  void Visit(gxMeshElement& element, gxMeshSurface& surface) const override {
    for (int i = 0; i < surface.GetElementCount(); ++i) {
      if (&surface.GetElement(i) == &element) indices.push_back(i);
    }
  }
  std::vector<int>& indices;
};

struct TextureNames : gxVisitor_Texture {
  explicit TextureNames(std::vector<std::string>& out) : names(out) {}
  void Visit(gxTexture& texture) const override { names.push_back(texture.GetName().c_str()); }
  std::vector<std::string>& names;
};

struct Fractions : gxVisitor_Vertex {
  explicit Fractions(std::vector<float>& out) : fractions(out) {}
  // The other four parameters are writable references, through which a visitor can edit the
  // vertex. This one leaves them alone and keeps only the fraction.
  void Visit(mlVector3D&, mlVector3D&, gxColor&, mlVector2D&, float fraction) const override {
    fractions.push_back(fraction);
  }
  std::vector<float>& fractions;
};

// Root{A, B{C}}.
class VisitorTree : public ::testing::Test {
 protected:
  VisitorTree() {
    root.SetName("Root");
    // B is hung under the root before C is hung under B, and kLastChild keeps siblings in the
    // order of this list. The expected names in the tests rely on that order: A before B, and C
    // below B.
    for (const auto& [node, name, parent] : {std::tuple{a, "A", &root}, {b, "B", &root}, {c, "C", b}}) {
      node->SetName(name);
      node->SetParent(parent, gxSceneNode::kLastChild);
    }
  }
  // Results come in visiting order, so a comparison with the returned list checks the order as
  // well as the set of nodes. The start node is part of the walk.
  std::vector<std::string> Walk(gxSceneNode& from) {
    std::vector<std::string> names;
    const NodeNames collect(names);
    gxVisitorAliases::ForSceneNode(&from, gxVisitor_ForEachNodeInTree(collect));
    return names;
  }

  // Declared first, so it is constructed before the nodes and destroyed after the root.
  ts::GraphicsLibrary library;
  gxSceneNode root;
  gxSceneNode* a = new gxSceneNode;
  gxSceneNode* b = new gxSceneNode;
  gxSceneNode* c = new gxSceneNode;
};

TEST_F(VisitorTree, TreeWalksStayInTheSubtreeTheyAreGiven) {
  EXPECT_EQ(Walk(root), (std::vector<std::string>{"Root", "A", "B", "C"}));
  // A has a next sibling, B. A walk that followed sibling links from its start node would return B
  // and C here too.
  EXPECT_EQ(Walk(*a), (std::vector<std::string>{"A"}));
  EXPECT_EQ(Walk(*b), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(Walk(*c), (std::vector<std::string>{"C"}));
}

TEST_F(VisitorTree, DisplayListWalkVisitsTheNodesOfOneList) {
  const gxVisitor_ApplyDisplayListIndex toThree(3);
  // Visit on its own changes just the root. The next call then takes the same visitor through B
  // and C, so A is the one node left without index 3.
  toThree.Visit(root);
  gxVisitorAliases::ForSceneNode(*b, gxVisitor_ForEachNodeInTree(toThree));
  std::vector<std::string> names;
  const NodeNames collect(names);
  // A is passed over without ending the walk: B comes after it and C lies a level deeper, and both
  // are still found.
  gxVisitorAliases::ForSceneNode(root, gxVisitor_ForEachNodeWithDisplayList(collect, 3));
  EXPECT_EQ(names, (std::vector<std::string>{"Root", "B", "C"}));
}

TEST_F(VisitorTree, NodeAttributesChangeOnlyTheirBits) {
  root.SetFlags(0xFF);
  // Clearing takes 0x4 out of 0xFF, which leaves 0xFB. Setting 0x104 then puts that bit back and
  // adds 0x100, which gives 0x1FF. Bits outside the mask keep their value both times.
  gxVisitor_ApplySceneNodeAttribute(0x4, false).Visit(root);
  EXPECT_EQ(root.GetFlags(), 0xFBu);
  gxVisitor_ApplySceneNodeAttribute(0x104, true).Visit(root);
  EXPECT_EQ(root.GetFlags(), 0x1FFu);
}

TEST_F(VisitorTree, MeshSurfaceFilterPassesOnlyMeshes) {
  tsRecordingMeshDevice device;
  auto* mesh = new gxMeshSurface;
  ts::BuildMesh(*mesh, device, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  mesh->SetName("Mesh");
  mesh->SetParent(b, gxSceneNode::kLastChild);
  std::vector<std::string> names;
  const MeshNames collect(names);
  // The tree walk passes on Root, A, B, C and Mesh. The filter has the interface of a node visitor
  // on the outside and calls a mesh visitor on the inside, so the four plain nodes stop there.
  gxVisitorAliases::ForSceneNode(root, gxVisitor_ForEachNodeInTree(gxVisitor_ForEachMeshSurface(collect)));
  EXPECT_EQ(names, (std::vector<std::string>{"Mesh"}));
  delete mesh;  // its sets go back to the device, which ends with this test
}

// A prototype's nodes come before the instance node, once per instance.
TEST(VisitorInstances, PrototypesAreWalkedBeforeEachOfTheirInstances) {
  ts::GraphicsLibrary library;
  gxPrototypeArchive archive;
  auto* crate = new gxSceneNode;
  crate->SetName("Crate");
  auto* lid = new gxSceneNode;
  lid->SetName("Lid");
  lid->SetParent(crate, 0);
  // The prototype is in the archive before the room is read, because both instance lines below
  // refer to it by the name Crate.
  archive.CreatePrototype(crate);
  std::string error;
  const auto nodes = tl::ParseSceneDescription(
      "SceneNode Room - 0 0 0 0 1\nInstance I1 Room 0 0 0 0 1 Crate\nInstance I2 Room 0 0 0 0 1 Crate\n", error);
  // The description is written out and read back, so the walk runs over instances as the reader
  // makes them.
  std::unique_ptr<gxSceneNode> room = ts::ReadNode(tl::SceneWriter(nodes, true).Write(), true);
  ASSERT_NE(room, nullptr);
  // An instance read from a file drops its name.
  room->GetChild(0)->SetName("I1");
  room->GetChild(1)->SetName("I2");
  std::vector<std::string> names;
  const NodeNames collect(names);
  // Room is no instance and comes first by itself. For each of its two children the walk goes
  // through Crate and Lid and then gives the child, so the shared prototype nodes turn up twice in
  // the list.
  gxVisitorAliases::ForSceneNode(*room, gxVisitor_ForEachNodeInTreeWithInstances(collect));
  EXPECT_EQ(names, (std::vector<std::string>{"Room", "Crate", "Lid", "I1", "Crate", "Lid", "I2"}));
}

// A mesh of four one-triangle elements with textures "Brick", "BRICK" and "Wood" in stage 0 and one with only
// "brick" in stage 1.
class VisitorMesh : public ::testing::Test {
 protected:
  // The four triangles share four vertices, and each becomes an element of its own, numbered in
  // the order given. Element 3 has nothing in stage 0, which the tests use as the case of an empty
  // stage.
  VisitorMesh() {
    ts::BuildMesh(mesh, device, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                  {{0, 1, 2}, {1, 3, 2}, {0, 1, 3}, {0, 3, 2}});
    Surface(0).SetTexture(0, &brick);
    Surface(1).SetTexture(0, &brickUpper);
    Surface(2).SetTexture(0, &wood);
    Surface(3).SetTexture(1, &brickLower);
  }
  // The properties pointer is dereferenced unchecked, so this needs an index from 0 to 3 and an
  // element that BuildMesh has given properties.
  gxSurfaceProperties& Surface(int element) { return *mesh.GetElement(element).GetSurfaceProperties(); }

  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  // Three of the names differ only in case but belong to separate objects, so a comparison of
  // pointers tells which texture was really set or grouped.
  tsTexture brick{"Brick"}, brickUpper{"BRICK"}, wood{"Wood"}, brickLower{"brick"}, stone{"Stone"};
  // Declared last and so destroyed first, while the device and the textures its elements point to
  // still exist.
  gxMeshSurface mesh;
};

TEST_F(VisitorMesh, TextureNameFilterIgnoresCaseAndPassesOverAnEmptyFirstStage) {
  std::vector<int> indices;
  const ElementIndices collect(indices);
  gxVisitorAliases::ForMeshSurface(mesh, gxVisitor_ForEachElementWithTexture(collect, "bRiCk"));
  EXPECT_EQ(indices, (std::vector<int>{0, 1}));
  // The collector only appends, so the earlier indices have to go before it is used again.
  indices.clear();
  gxVisitor_ForEachElement(collect).Visit(mesh);
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3}));
}

// Setting a new texture on every element whose texture has a given name, in every mesh of a tree.
TEST_F(VisitorMesh, ChainReplacesTheNamedTextureThroughoutATree) {
  gxSceneNode root;
  auto* holder = new gxMeshSurface;
  ts::BuildMesh(*holder, device, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  holder->GetElement(0).GetSurfaceProperties()->SetTexture(0, &brickLower);
  holder->SetParent(&root, 0);
  // The chain is built from the inside out: apply sets the texture, properties gets it the surface
  // properties of an element, and named lets through the elements with a matching texture. The
  // parts are named locals because the same chain serves both the tree and the fixture's mesh.
  const gxVisitor_ApplyTexture apply(&stone, 0);
  const gxVisitor_ForEachSurfaceProperties properties(apply);
  const gxVisitor_ForEachElementWithTexture named(properties, "brick");
  gxVisitorAliases::ForSceneNode(root, gxVisitor_ForEachNodeInTree(gxVisitor_ForEachMeshSurface(named)));
  EXPECT_EQ(holder->GetElement(0).GetSurfaceProperties()->GetTexture(0), &stone);
  // The fixture's mesh is not in the tree, so the walk above has not touched it and it is given to
  // the chain directly.
  gxVisitorAliases::ForMeshSurface(mesh, named);
  // Elements 0 and 1 match in spite of their capitals, and Wood doesn't. Element 3 has its brick
  // in stage 1, so its stage 0 stays null and stage 1 keeps the old texture.
  const gxTexture* expected[] = {&stone, &stone, &wood, nullptr};
  for (int e = 0; e < 4; ++e) EXPECT_EQ(Surface(e).GetTexture(0), expected[e]) << e;
  EXPECT_EQ(Surface(3).GetTexture(1), &brickLower);
}

TEST_F(VisitorMesh, PixelBlendReplacesOnlyItsFiveBits) {
  gxRenderStatePackedGroup& group = Surface(0).GetRenderStateGroup(0);
  group.SetPixelBlend(0x1F);
  group.SetTextureBlend(0xF);
  group.SetCullMode(5);
  const unsigned int before = group.GetWord();
  // The low byte must start as all ones, or bits cleared by mistake would go unnoticed.
  ASSERT_EQ(before & 0xFF, 0xFFu);
  gxVisitor_ApplyPixelBlend(3).Visit(Surface(0), mesh);
  // 0xE3 is 1110 0011 in binary: the low five bits now hold 3, and the three above them are still
  // set.
  EXPECT_EQ(group.GetWord() & 0xFF, 0xE3u);
  EXPECT_EQ(group.GetWord() & ~0xFFu, before & ~0xFFu);
}

TEST_F(VisitorMesh, MaterialAndSurfaceAttributeAreApplied) {
  gxMaterial red = gxMaterialDefault;
  red.diffuse = gxColor(1.0f, 0.0f, 0.0f, 1.0f);
  const gxVisitor_ApplyMaterial material(red);
  // Changing the material after the visitor was made shows that the visitor holds its own copy.
  // With a reference to it, the surface would turn black instead of red.
  red.diffuse = gxColorBlack;
  material.Visit(Surface(1), mesh);
  EXPECT_EQ(Surface(1).GetMaterial().diffuse, gxColor(1.0f, 0.0f, 0.0f, 1.0f));
  gxVisitor_ApplySurfaceAttribute(0x400, true).Visit(Surface(1), mesh);
  EXPECT_EQ(Surface(1).GetAttributes() & 0x400u, 0x400u);
  gxVisitor_ApplySurfaceAttribute(0x400, false).Visit(Surface(1), mesh);
  EXPECT_EQ(Surface(1).GetAttributes() & 0x400u, 0u);
}

TEST_F(VisitorMesh, TexturesAreVisitedStageByStageAndGroupedOnce) {
  Surface(0).SetTexture(1, &stone);
  std::vector<std::string> names;
  const TextureNames collect(names);
  const gxVisitor_ForEachTexture textures(collect);
  textures.Visit(Surface(0), mesh);
  // Stage 0 of this surface is empty. It must be skipped rather than handed on as a null texture,
  // since a texture visitor takes a reference.
  textures.Visit(Surface(3), mesh);
  EXPECT_EQ(names, (std::vector<std::string>{"Brick", "Stone", "brick"}));

  gxTextureGroup group;
  const gxVisitor_AddTexturesToGroup add(&group);
  gxVisitor_ForEachElement(gxVisitor_ForEachSurfaceProperties(gxVisitor_ForEachTexture(add))).Visit(mesh);
  // The second pass offers the same five textures again and must leave the group as it was. The
  // order is by element and then by stage, so Stone from stage 1 of element 0 comes before BRICK
  // of element 1.
  gxVisitor_ForEachElement(gxVisitor_ForEachSurfaceProperties(gxVisitor_ForEachTexture(add))).Visit(mesh);
  std::vector<const gxTexture*> grouped;
  for (int i = 0; i < group.GetTextureCount(); ++i) grouped.push_back(group.GetTexture(i));
  EXPECT_EQ(grouped, (std::vector<const gxTexture*>{&brick, &stone, &brickUpper, &wood, &brickLower}));
}

TEST_F(VisitorMesh, ShaderBlockGoesToEachElementsGeometrySet) {
  auto* geometry = new tsGeometrySet;
  // Only element 2 gets this set, so the value arrives only if the walk goes on past the first
  // elements.
  mesh.GetElement(2).SetGeometrySet(geometry);
  gxVisitor_ForEachElement(gxVisitor_ForEachGeometrySet(gxVisitor_ApplyShaderBlock(0x1234))).Visit(mesh);
  EXPECT_EQ(geometry->GetShaderBlock(), 0x1234u);
}

TEST_F(VisitorMesh, VerticesGetTheirFractionAndTheSetIsUnlockedAfter) {
  std::vector<float> fractions;
  const Fractions collect(fractions);
  gxVisitorAliases::ForMeshSurface(mesh, gxVisitor_ForEachVertexSet(gxVisitor_ForEachVertex(collect)));
  // The fraction is the vertex index divided by the vertex count, here 0/4 to 3/4, so it never
  // reaches 1. There are four values and not twelve because the walk goes over the stored
  // vertices, not the corners of the triangles.
  EXPECT_EQ(fractions, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
  EXPECT_FALSE(mesh.GetVertexSet()->IsLocked());
}

// A set without colours hands the visitor a scratch colour; one with colours has them replaced.
TEST_F(VisitorMesh, VertexColourIsReplacedWhereTheSetHasColours) {
  const gxColor green(0.0f, 1.0f, 0.0f, 1.0f);
  const gxVisitor_ApplyVertexColor apply(green);
  const gxVisitor_ForEachVertex vertices(apply);
  const gxVisitor_ForEachVertexSet recolour(vertices);
  // This mesh has no colours to compare afterwards. The call only has to run through without
  // writing to a colour array that isn't there.
  recolour.Visit(mesh);
  gxMeshSurface coloured;
  ts::BuildMesh(coloured, device, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}},
                gxVertexSet::kPosition | gxVertexSet::kColor);
  recolour.Visit(coloured);
  gxVertexIteratorGroup g(*coloured.GetVertexSet(), gxVertexSet::kAccessRead);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.color[i], green) << i;
  // Ends the read access that g was opened with, so it must come after the last use of g.color.
  coloured.GetVertexSet()->Unlock();
}

}  // namespace
