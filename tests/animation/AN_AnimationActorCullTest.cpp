// Culling of instanced actors: the actor queues the prototype's nodes itself, each with a matrix built from
// its own node records, skipping what its records and detail level hide.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationMaterial.h"
#include "animation/AN_AnimationNode_RenderBehaviourProxy.h"
#include "animation/AN_StreamChannelInstance.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_DisplayList.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "tests/animation/AN_AnimationFixture.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SmallMesh.h"

#include <memory>
#include <string>
#include <vector>

namespace an_test {
namespace {

// A display list that keeps what each Add was given, and the detail level in force at the time.
class RecordingList : public gxDisplayList {
 public:
  struct Entry {
    const gxSceneNode* node;
    mlMatrix3x4 matrix;
    unsigned int clip;
    float levelOfDetail;
  };
  void Clear() override { entries.clear(); }
  void Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) override {
    entries.push_back({&node, modelToCamera, clipFlags, g_anMeshLevelOfDetail});
  }
  void Render() override {}
  void Reserve(int) override {}
  void Release() override {}
  int GetNodeCount() const override { return static_cast<int>(entries.size()); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Entry& e : entries) names.push_back(e.node->GetName());
    return names;
  }
  std::vector<Entry> entries;
};

// One node of a prototype made for a test: its parent's index (-1 under the prototype), its offset from
// the parent along z, and whether it is drawn.
struct NodeShape {
  const char* name;
  int parent;
  float z;
  bool visible = true;
};

// A camera at the origin looking along +z, camera space being the tree's space; the identity at the bottom
// of the walk's matrix stack.
class InstancedCull : public AnimationTest {
 protected:
  InstancedCull() {
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    device.displayModeInfo.pixelAspectRatio = 1.0f;
    walk = std::make_unique<gxSceneTraversalInfo>(lists, 1, viewport, 0u, 0u, camera);
    *walk->PushMatrix() = mlMatrix3x4Identity;
    gxSceneTraversalInfo::SetTraversalInfo(walk.get());
  }
  ~InstancedCull() override {
    actors.clear();
    walk.reset();
  }

  anAnimationPrototype* MakePrototype(const std::vector<NodeShape>& shapes) {
    auto prototype = std::make_unique<anAnimationPrototype>();
    prototype->SetName("AnimProto_Test");
    std::vector<gxSceneNode*> nodes;
    for (const NodeShape& shape : shapes) {
      gxSceneNode* parent = shape.parent < 0 ? prototype.get() : nodes[static_cast<std::size_t>(shape.parent)];
      gxSceneNode* node = AddNode(parent, shape.name, mlVector3D(0.0f, 0.0f, shape.z));
      if (shape.visible) node->SetFlags(node->GetFlags() | gxSceneNode::kNodeRenderable);
      nodes.push_back(node);
    }
    prototype->RebuildNeutralData(false);
    prototypes.push_back(std::move(prototype));
    return prototypes.back().get();
  }

  // Instanced, 10 units ahead of the camera.
  anAnimationActor* MakeActor(anAnimationPrototype* prototype, float z = 10.0f) {
    actors.push_back(std::make_unique<anAnimationActor>(prototype, true));
    actors.back()->SetPosition(0.0f, 0.0f, z);
    return actors.back().get();
  }

  // What the actor queued besides itself (the scene-node base queues the actor node, which draws nothing).
  std::vector<std::string> Cull(anAnimationActor& actor) {
    list.Clear();
    actor.Cull();
    std::erase_if(list.entries, [&actor](const RecordingList::Entry& e) { return e.node == &actor; });
    return list.Names();
  }

  // Root with A (A1 below it) and B (B1 below it), in record order Root, A, A1, B, B1.
  anAnimationPrototype* MakeTree() {
    return MakePrototype({{"Root", -1, 1.0f}, {"A", 0, 1.0f}, {"A1", 1, 1.0f}, {"B", 0, 2.0f}, {"B1", 3, 1.0f}});
  }
  // A chain of `length` nodes, each 0.1 beyond its parent.
  anAnimationPrototype* MakeChain(int length) {
    std::vector<std::string> names;
    for (int i = 0; i < length; ++i) names.push_back("Bone" + std::to_string(i));
    std::vector<NodeShape> shapes;
    for (int i = 0; i < length; ++i) shapes.push_back({names[static_cast<std::size_t>(i)].c_str(), i - 1, 0.1f});
    return MakePrototype(shapes);
  }

  tsRecordingMeshDevice device;
  gxCamera camera;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  RecordingList list;
  gxDisplayList* lists[1] = {&list};
  std::unique_ptr<gxSceneTraversalInfo> walk;
  std::vector<std::unique_ptr<anAnimationPrototype>> prototypes;
  std::vector<std::unique_ptr<anAnimationActor>> actors;
};

TEST_F(InstancedCull, RecordsAndDetailDecideWhichNodesAreQueued) {
  enum Change { kNone, kHideA, kHideTreeOfA, kClearActorFlag1, kClearActorFlag2 };
  struct Case {
    const char* what;
    float levelOfDetail;
    float thresholdOfA;
    Change change;
    std::vector<std::string> queued;
  };
  const Case cases[] = {
      {"full detail, thresholds 0", 1.0f, 0.0f, kNone, {"Root", "A", "A1", "B", "B1"}},
      {"threshold equal to the detail", 0.5f, 0.5f, kNone, {"Root", "B", "B1"}},
      {"threshold above the detail", 0.5f, 0.75f, kNone, {"Root", "B", "B1"}},
      {"threshold below the detail", 0.6f, 0.5f, kNone, {"Root", "A", "A1", "B", "B1"}},
      {"node hidden, its tree not", 1.0f, 0.0f, kHideA, {"Root", "A1", "B", "B1"}},
      {"tree hidden", 1.0f, 0.0f, kHideTreeOfA, {"Root", "B", "B1"}},
      {"actor flag 1 clear", 1.0f, 0.0f, kClearActorFlag1, {}},
      {"actor flag 2 clear", 1.0f, 0.0f, kClearActorFlag2, {}},
  };
  for (const Case& c : cases) {
    anAnimationPrototype* prototype = MakeTree();
    prototype->GetNeutralData(1)->renderThreshold = c.thresholdOfA;
    anAnimationActor& actor = *MakeActor(prototype);
    actor.SetLevelOfDetail(c.levelOfDetail);
    anAnimationActorNodeData* a = actor.GetNodeData(1);
    if (c.change == kHideA) a->SetVisible(false);
    if (c.change == kHideTreeOfA) a->SetVisibleTree(false);
    if (c.change == kClearActorFlag1) actor.SetFlags(actor.GetFlags() & ~0x1u);
    if (c.change == kClearActorFlag2) actor.SetFlags(actor.GetFlags() & ~0x2u);
    EXPECT_EQ(Cull(actor), c.queued) << c.what;
    EXPECT_EQ(walk->GetMatrixDepth(), 1) << c.what;
  }
}

TEST_F(InstancedCull, EachNodeGoesOutWithItsRecordsMatrixAllClipPlanesAndTheActorsDetail) {
  anAnimationPrototype* prototype = MakeTree();
  anAnimationActor& near = *MakeActor(prototype, 10.0f);
  anAnimationActor& far = *MakeActor(prototype, 20.0f);
  near.SetLevelOfDetail(0.75f);
  // This instance's own pose: A lifted sideways.
  near.GetNodeData(1)->transform.SetTranslation(mlVector3D(3.0f, 0.0f, 1.0f));
  Cull(near);
  ASSERT_EQ(list.entries.size(), 5u);
  std::vector<RecordingList::Entry> nearEntries = list.entries;
  Cull(far);
  ASSERT_EQ(list.entries.size(), 5u);
  // The prototype's own nodes go out, shared by both instances.
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(nearEntries[i].node, prototype->GetNeutralData(static_cast<int>(i))->sceneNode);
    EXPECT_EQ(list.entries[i].node, nearEntries[i].node);
    EXPECT_EQ(nearEntries[i].clip, 0x3Fu);
    EXPECT_FLOAT_EQ(nearEntries[i].levelOfDetail, 0.75f);
    EXPECT_FLOAT_EQ(list.entries[i].levelOfDetail, 1.0f);
  }
  EXPECT_FLOAT_EQ(g_anMeshLevelOfDetail, 1.0f);
  // Root at 1, A1 one above A, B1 one above B at 2.
  const float nearX[] = {0.0f, 3.0f, 3.0f, 0.0f, 0.0f};
  const float nearZ[] = {11.0f, 12.0f, 13.0f, 13.0f, 14.0f};
  const float farZ[] = {21.0f, 22.0f, 23.0f, 23.0f, 24.0f};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(nearEntries[i].matrix.row3.x, nearX[i]) << i;
    EXPECT_FLOAT_EQ(nearEntries[i].matrix.row3.z, nearZ[i]) << i;
    EXPECT_FLOAT_EQ(list.entries[i].matrix.row3.x, 0.0f) << i;
    EXPECT_FLOAT_EQ(list.entries[i].matrix.row3.z, farZ[i]) << i;
  }
}

// A flattened record keeps the depth of its old place but has no parent: it is placed from the actor.
TEST_F(InstancedCull, AFlattenedRecordIsPlacedFromTheActor) {
  anAnimationActor& actor = *MakeActor(MakeTree());
  anAnimationActorNodeData* a1 = actor.GetNodeData(2);
  actor.FlattenNode(a1);
  ASSERT_EQ(a1->parent, nullptr);
  ASSERT_EQ(a1->depth, 2);
  // Moved in the actor's space after flattening: its old parents no longer carry it.
  a1->transform.SetTranslation(mlVector3D(0.0f, 0.0f, 5.0f));
  Cull(actor);
  ASSERT_EQ(list.entries.size(), 5u);
  EXPECT_FLOAT_EQ(list.entries[2].matrix.row3.z, 15.0f);
  EXPECT_FLOAT_EQ(list.entries[4].matrix.row3.z, 14.0f);
}

TEST_F(InstancedCull, AnActorOutsideTheFrustumQueuesNothing) {
  anAnimationPrototype* prototype = MakeTree();
  prototype->SetBoundingVolumeTree(gxBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 5.0f));
  anAnimationActor& behind = *MakeActor(prototype, -20.0f);
  EXPECT_TRUE(Cull(behind).empty());
  EXPECT_EQ(walk->GetMatrixDepth(), 1);
  anAnimationActor& ahead = *MakeActor(prototype, 20.0f);
  EXPECT_EQ(Cull(ahead).size(), 5u);
}

TEST_F(InstancedCull, ACopiedActorCullsItsCopiesAsATree) {
  anAnimationPrototype* prototype = MakeTree();
  actors.push_back(std::make_unique<anAnimationActor>(prototype, false));
  anAnimationActor& copied = *actors.back();
  copied.SetPosition(0.0f, 0.0f, 10.0f);
  Cull(copied);
  for (const RecordingList::Entry& e : list.entries) {
    for (int i = 0; i < prototype->GetNodeCount(); ++i) EXPECT_NE(e.node, prototype->GetNeutralData(i)->sceneNode);
  }
}

// The shared stack holds skeletons down to depth 18; deeper ones get their own, never writing past it.
TEST_F(InstancedCull, DeepSkeletonsGetAStackOfTheirOwn) {
  struct Case {
    int length;
    int matrices;
  };
  for (const Case& c : {Case{19, 20}, Case{20, 21}, Case{25, 26}}) {
    anAnimationActor& actor = *MakeActor(MakeChain(c.length));
    EXPECT_EQ(actor.GetCullMatrixCount(), c.matrices) << c.length;
    Cull(actor);
    ASSERT_EQ(list.entries.size(), static_cast<std::size_t>(c.length));
    for (int i = 0; i < c.length; ++i) {
      EXPECT_NEAR(list.entries[static_cast<std::size_t>(i)].matrix.row3.z, 10.0f + 0.1f * (i + 1), 1e-4f) << i;
    }
  }
}

// A record whose hierarchy is rebuilt deeper than the actor was built for is resized, not overrun.
TEST_F(InstancedCull, ARebuiltHierarchyResizesTheStack) {
  anAnimationActor& actor = *MakeActor(MakeChain(3));
  EXPECT_EQ(actor.GetCullMatrixCount(), 20);
  anAnimationActor_HierarchyData* data = actor.GetHierarchy();
  data[2].depth = 30;
  actor.RebuildHierarchy(data);
  anAnimationActor::FreeHierarchy(data);
  EXPECT_EQ(actor.GetCullMatrixCount(), 32);
  EXPECT_EQ(Cull(actor).size(), 3u);
}

TEST_F(InstancedCull, AMaterialNodeIsQueuedAsTheRecordsOwnNodeWhoseProxyDrawsThePrototypesMesh) {
  // A mesh whose drawing is counted.
  class CountingMesh : public gxMeshSurface {
   public:
    void Render() override { ++drawn; }
    int drawn = 0;
  };
  auto prototype = std::make_unique<anAnimationPrototype>();
  prototype->SetName("AnimProto_Head");
  auto* mesh = new CountingMesh;
  ts::BuildMesh(*mesh, device, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  mesh->SetName("Head");
  mesh->SetPosition(mlVector3D(0.0f, 0.0f, 1.0f));
  mesh->SetFlags(mesh->GetFlags() | gxSceneNode::kNodeRenderable);
  mesh->SetParent(prototype.get(), gxSceneNode::kLastChild);
  prototype->RebuildNeutralData(false);
  anAnimationActor& actor = *MakeActor(prototype.get());

  anAnimationMaterial channel;
  channel.SetName(qorString("Head"));
  anStreamChannelInstance instance;
  anAnimationActorNodeData* head = actor.GetNodeData(0);
  ASSERT_TRUE(channel.TestAndBuildInstance(instance, head, &actor));
  ASSERT_NE(head->sceneNode, nullptr);
  EXPECT_EQ(Cull(actor), std::vector<std::string>{""});
  EXPECT_EQ(list.entries[0].node, head->sceneNode);

  EXPECT_FLOAT_EQ(list.entries[0].matrix.row3.z, 11.0f);
  // Drawn as a display list draws a node: its render behaviour around its own (empty) drawing.
  gxSceneNodeRenderBehaviour* proxy = head->sceneNode->GetRenderBehaviour();
  ASSERT_NE(dynamic_cast<anAnimationNode_RenderBehaviourProxy*>(proxy), nullptr);
  proxy->PreRender();
  head->sceneNode->Render();
  proxy->PostRender();
  EXPECT_EQ(mesh->drawn, 1);
  channel.DeleteExtraInstanceData(instance);
  actors.clear();
  prototypes.push_back(std::move(prototype));
}

}  // namespace
}  // namespace an_test
