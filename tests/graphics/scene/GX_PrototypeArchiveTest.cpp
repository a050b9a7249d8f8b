// Prototypes and instances: sharing by directory and name, deferred loading, culling through an instance,
// bounds, writing, and the prototypes that must stop the program.
#include "graphics/scene/GX_PrototypeArchive.h"

#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNodeInstance.h"
#include "graphics/scene/GX_SceneNodeInstanceCullNotify.h"
#include "graphics/scene/GX_SceneNodePrototype.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_Shader_InstanceGroup.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tests/support/TS_TaskBuffer.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/TL_SceneDescription.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Turns a description into the bytes of a scene file, binary or text. A parse error is reported by
// an EXPECT, which does not end the helper, so it still writes whatever nodes came back.
std::string Scene(const std::string& description, bool binary) {
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(description, error);
  EXPECT_EQ(error, "");
  return tl::SceneWriter(nodes, binary).Write();
}

// Each line gives a class, a name, a parent ("-" for the top node), a position, a heading and one
// more number; an Instance line ends with the prototype it names.
const char* const kCrate = "SceneNode Crate - 0 0 0 0 1\nSceneNode Lid Crate 0 0 1 0 1\n";
// Three instances but two distinct prototype names. The tests pick the instances by child index in
// this order: 0 and 1 are Crate, 2 is Barrel.
const char* const kRoom =
    "Scene Room - 0 0 0 0 1\nInstance I1 Room 1 0 0 0 1 Crate\nInstance I2 Room 2 0 0 0 1 Crate\n"
    "Instance I3 Room 3 0 0 0 1 Barrel\n";

gxSceneNodeInstance* InstanceAt(gxSceneNode& scene, int index) {
  return dynamic_cast<gxSceneNodeInstance*>(scene.GetChild(index));
}

// Scene files under a temporary data root, read in one form, with an archive in use.
class Prototypes : public ::testing::TestWithParam<bool> {
 protected:
  // The test parameter chooses the extension and the contents together, and Load asks for the same
  // form, so the two must change together.
  void Write(const std::string& name, const std::string& description) {
    root.Write(name + (GetParam() ? ".gbin" : ".gtxt"), Scene(description, GetParam()));
  }
  std::unique_ptr<gxSceneNode> Load(const char* name) {
    return std::unique_ptr<gxSceneNode>(
        gxSceneManager::LoadSceneNode(name, GetParam() ? gxSceneFileFormat_Binary : gxSceneFileFormat_Text));
  }

  // Members are destroyed in reverse order, so the library outlives the archive. Scenes loaded
  // into a test's locals are gone before either.
  ts::GraphicsLibrary library;
  tsTempDataRoot root;
  gxPrototypeArchive archive;
};

TEST_P(Prototypes, OneDirectoryAndNameShareOnePrototype) {
  Write("Levels/A/Crate", kCrate);
  // The file holds a node named Crate, yet counts as a prototype of its own: the key is the path
  // of the file, not the name of its root.
  Write("Levels/A/Barrel", kCrate);
  Write("Levels/B/Crate", kCrate);
  Write("Levels/A/Room", kRoom);
  Write("Levels/B/Room", "Scene Room - 0 0 0 0 1\nInstance Only Room 0 0 0 0 1 Crate\n");
  std::unique_ptr<gxSceneNode> a = Load("Levels/A/Room");
  std::unique_ptr<gxSceneNode> b = Load("Levels/B/Room");
  ASSERT_TRUE(a && b);
  gxSceneNodeInstance* first = InstanceAt(*a, 0);
  gxSceneNodeInstance* second = InstanceAt(*a, 1);
  gxSceneNodeInstance* other = InstanceAt(*b, 0);
  ASSERT_TRUE(first && second && other);
  gxSceneNodePrototype* crate = first->GetPrototype();
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(second->GetPrototype(), crate);
  // One reference from the prototype's creation and one for each Crate instance in this room: 1 +
  // 2 = 3. The instance in Levels/B holds a different prototype.
  EXPECT_EQ(crate->GetReferenceCount(), 3);
  EXPECT_EQ(crate->GetName(), "Levels/A/Crate");
  ASSERT_NE(crate->GetRoot(), nullptr);
  EXPECT_STREQ(crate->GetRoot()->GetName(), "Crate");
  EXPECT_EQ(archive.FindPrototype("Levels/A/Crate"), crate);
  EXPECT_NE(other->GetPrototype(), crate);
  EXPECT_EQ(archive.FindPrototype("Levels/B/Crate"), other->GetPrototype());
  // Levels/A/Crate, Levels/A/Barrel and Levels/B/Crate.
  EXPECT_EQ(archive.GetPrototypeCount(), 3);
  // Neither "I1" nor "Crate" can be read back from the loaded instance; the pointer is its link to
  // the prototype.
  EXPECT_STREQ(first->GetName(), "");
  EXPECT_EQ(first->GetPrototypeName(), "");
  EXPECT_TRUE(first->GetFlags() & gxSceneNode::kNodeRenderable);
  // Destroying the room releases its two references, 3 - 2 = 1, and the prototype stays alive on
  // the one from its creation.
  a.reset();
  EXPECT_EQ(crate->GetReferenceCount(), 1);
}

TEST_P(Prototypes, DeferredPrototypesAreMappedOnceAfterTheSortedPass) {
  Write("Levels/A/Crate", kCrate);
  Write("Levels/A/Barrel", "SceneNode Barrel - 0 0 0 0 1\n");
  Write("Levels/A/Room", kRoom);
  // The mode must be set before the room is loaded: its instances then get prototypes without a
  // root, whose files are read later.
  archive.SetLoadingMode(kPrototypeLoadDeferred);
  std::unique_ptr<gxSceneNode> room = Load("Levels/A/Room");
  ASSERT_NE(room, nullptr);
  gxSceneNodePrototype* crate = InstanceAt(*room, 0)->GetPrototype();
  EXPECT_EQ(crate->GetRoot(), nullptr);
  // Counted by prototype, not by instance: the two Crate instances share one entry.
  EXPECT_EQ(archive.GetDeferredCount(), 2);
  archive.LoadDeferredPrototypes();
  EXPECT_FALSE(archive.HasDeferredList());
  EXPECT_EQ(archive.GetLoadingMode(), kPrototypeLoadDeferred);
  EXPECT_EQ(archive.GetPrototypeCount(), 2);
  // The prototype is filled in place, so the pointers the instances took before the pass stay
  // valid.
  EXPECT_EQ(archive.FindPrototype("Levels/A/Crate"), crate);
  ASSERT_NE(crate->GetRoot(), nullptr);
  EXPECT_STREQ(crate->GetRoot()->GetName(), "Crate");
  EXPECT_EQ(crate->GetRoot()->GetChildCount(), 1);
  EXPECT_STREQ(InstanceAt(*room, 2)->GetPrototype()->GetRoot()->GetName(), "Barrel");
  // Nothing left to do the second time.
  archive.LoadDeferredPrototypes();
  EXPECT_EQ(archive.GetPrototypeCount(), 2);
}

TEST_P(Prototypes, AWrittenInstanceStoresAnEmptyPrototypeName) {
  Write("Crate", kCrate);
  Write("Room", "Scene Room - 0 0 0 0 1\nInstance I Room 0 0 0 0 1 Crate\n");
  std::unique_ptr<gxSceneNode> room = Load("Room");
  ASSERT_NE(room, nullptr);
  const std::string bytes = ts::WriteNode(*InstanceAt(*room, 0), GetParam());
  if (GetParam()) {
    // The class tag is written but the prototype's name is not, so these bytes do not tell which
    // prototype the instance used.
    EXPECT_NE(bytes.find("~Instance"), std::string::npos);
    EXPECT_EQ(bytes.find("Crate"), std::string::npos);
  } else {
    EXPECT_NE(bytes.find("Prototype\t\"\""), std::string::npos) << bytes;
  }
}

TEST_P(Prototypes, NamesDoNotReachAboveTheDataRoot) {
  // A file beside the data root, where "../" from the root would find it.
  const std::filesystem::path outside = root.Folder() + "-outside";
  std::filesystem::create_directories(outside);
  {
    // The inner scope closes the stream, so the whole file is on disk before the archive looks for
    // it.
    std::ofstream file(outside / (GetParam() ? "Crate.gbin" : "Crate.gtxt"), std::ios::binary);
    file << Scene(kCrate, GetParam());
  }
  const std::string climb = "../" + outside.filename().string() + "/Crate";
  EXPECT_EQ(archive.LoadPrototype(climb.c_str()), nullptr);
  // The folder lies outside the temporary root, so it is removed here. The check above is an
  // EXPECT, so this runs even when that check fails.
  std::filesystem::remove_all(outside);
  // The same contents load from inside the root, which shows that the null above came from the
  // path and not from the file.
  Write("Inside/Crate", kCrate);
  EXPECT_NE(archive.LoadPrototype("Inside/Crate"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Forms, Prototypes, ::testing::Values(false, true));

// An in-memory prototype "Crate" (a renderable root and child) and an instance read from memory naming it.
class InstanceCulling : public ::testing::Test {
 protected:
  InstanceCulling() {
    crateRoot = new gxSceneNode;
    // CreatePrototype is given no separate name, so the root must be named before the call for the
    // instance's "Crate" to find it.
    crateRoot->SetName("Crate");
    crateRoot->SetFlags(crateRoot->GetFlags() | gxSceneNode::kNodeRenderable);
    crateChild = new gxSceneNode;
    crateChild->SetFlags(crateChild->GetFlags() | gxSceneNode::kNodeRenderable);
    crateChild->SetParent(crateRoot, gxSceneNode::kLastChild);
    crate = archive.CreatePrototype(crateRoot);
    instance.reset(ReadInstance("Crate"));
  }
  // The archive is not passed in: reading the instance finds the one in use by itself, so the
  // prototype must exist before this is called.
  static gxSceneNodeInstance* ReadInstance(const char* prototype) {
    std::unique_ptr<gxSceneNode> node =
        ts::ReadNode(Scene(std::string("Instance I - 0 0 0 0 1 ") + prototype + "\n", false), false);
    return dynamic_cast<gxSceneNodeInstance*>(node.release());
  }

  ts::GraphicsLibrary library;
  tsRecordingDevice device;
  gxPrototypeArchive archive;
  gxSceneNode* crateRoot;
  gxSceneNode* crateChild;
  gxSceneNodePrototype* crate;
  // Declared last so that it is destroyed first and releases its reference while the archive still
  // exists.
  std::unique_ptr<gxSceneNodeInstance> instance;
};

TEST_F(InstanceCulling, AVisibleInstanceQueuesThePrototypeUnderItsTransform) {
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->GetPrototype(), crate);
  EXPECT_EQ(crate->GetReferenceCount(), 2);
  struct Notify : gxSceneNodeInstanceCullNotify {
    std::string calls;
    void CullStart(gxSceneNodeInstance*) override { calls += "start "; }
    void CullEnd(gxSceneNodeInstance*) override { calls += "end"; }
  } notify;
  g_gxSceneNodeInstanceCullNotify = &notify;
  ts::CullWalk walk(device);
  instance->SetPosition(0, 0, 50);
  instance->Cull();
  // The hook is a global pointer to a local object, so it is cleared before that object goes out
  // of scope.
  g_gxSceneNodeInstanceCullNotify = nullptr;
  EXPECT_EQ(walk.Queued(), (std::vector<const gxSceneNode*>{crateRoot, crateChild}));
  // The prototype's root sits at the origin, so the 50 comes from the instance alone.
  EXPECT_EQ(walk.list0.GetEntry(0).transform.row3.z, 50.0f);
  EXPECT_EQ(notify.calls, "start end");
  // The instance's transform was taken off the stack again after its prototype was walked.
  EXPECT_EQ(walk.walk->GetMatrixDepth(), 1);

  // The entries of the first cull would otherwise still be in the list and hide the result of the
  // second.
  walk.list0.Clear();
  instance->SetBoundingVolumeTree(gxBoundingVolume(mlVector3D(0, 0, -600), 1.0f));
  instance->Cull();
  EXPECT_TRUE(walk.Queued().empty());
}

TEST_F(InstanceCulling, ACloneSharesThePrototype) {
  std::unique_ptr<gxSceneNode> copy(instance->Clone());
  auto* clone = dynamic_cast<gxSceneNodeInstance*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetPrototype(), crate);
  // Creation, the fixture's instance and the clone: 1 + 1 + 1 = 3.
  EXPECT_EQ(crate->GetReferenceCount(), 3);
  ts::CullWalk walk(device);
  clone->SetPosition(0, 0, 30);
  clone->Cull();
  EXPECT_EQ(walk.Queued().size(), 2u);
}

TEST_F(InstanceCulling, TreeBoundsComeFromThePrototype) {
  crateRoot->SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 2.0f));
  crateRoot->SetPosition(0, 0, 3);
  crateChild->SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 0.5f));
  instance->SetPosition(10, 0, 0);
  gxSceneOptimiser::Optimise(instance.get(), gxOptimise_TreeBounds | gxOptimise_FlattenTransform, nullptr);
  const gxBoundingVolume& volume = instance->GetBoundingVolume();
  ASSERT_TRUE(volume.IsSphere());
  // The root's own offset of 3 is included, while the instance's x of 10 is not: the volume is in
  // the instance's space.
  EXPECT_FLOAT_EQ(volume.GetSphereCentre().z, 3.0f);
  // The child's sphere of 0.5 lies inside the root's sphere of 2, so it adds nothing; the result
  // is 2 with a margin of one percent, 2.02.
  EXPECT_FLOAT_EQ(volume.GetSphereRadius(), 2.0f * 1.01f);
  // The instance's own transform was not flattened into the shared prototype.
  ASSERT_NE(instance->GetLocalToParentTransform(), nullptr);
  EXPECT_EQ(instance->GetLocalToParentTransform()->GetTranslation().x, 10.0f);

  // An instance without a prototype can be optimised too, and ends with a radius of 1.
  gxSceneNodeInstance bare;
  gxSceneOptimiser::Optimise(&bare, gxOptimise_TreeBounds, nullptr);
  EXPECT_EQ(bare.GetBoundingVolume().GetSphereRadius(), 1.0f);
}

TEST_F(InstanceCulling, UnloadingDestroysEveryPrototypeWhateverItsReferences) {
  // Unloading ignores reference counts, so the instance goes first and is not left pointing at a
  // destroyed prototype.
  instance.reset();
  crate->AddReference();
  archive.CreatePrototype(new gxSceneNode);
  EXPECT_EQ(archive.GetPrototypeCount(), 2);
  archive.UnloadPrototypes();
  EXPECT_EQ(archive.GetPrototypeCount(), 0);
}

// Outside deferred mode a prototype's file is read while the scene loads, so the loop is met
// during LoadSceneNode. EXPECT_EXIT runs the block in a child process and checks its exit code and
// error output.
TEST(PrototypesDeathTest, APrototypeThatInstancesItselfIsFatal) {
  EXPECT_EXIT(
      {
        ts::GraphicsLibrary library;
        tsTempDataRoot root;
        gxPrototypeArchive archive;
        root.Write("Loop.gtxt", Scene("SceneNode Loop - 0 0 0 0 1\nInstance Again Loop 0 0 0 0 1 Loop\n", false));
        root.Write("Room.gtxt", Scene("Scene Room - 0 0 0 0 1\nInstance I Room 0 0 0 0 1 Loop\n", false));
        gxSceneManager::LoadSceneNode("Room", gxSceneFileFormat_Text);
      },
      ::testing::ExitedWithCode(1), "prototype \"Loop\" instances itself");
}

// Deferred loading reads A and B without following one into the other, so both load. The circle A,
// B, A is only met when the cull walks through the instances.
TEST(PrototypesDeathTest, PrototypesInstancingEachOtherStopTheCull) {
  EXPECT_EXIT(
      {
        ts::GraphicsLibrary library;
        tsRecordingDevice device;
        tsTempDataRoot root;
        gxPrototypeArchive archive;
        root.Write("A.gtxt", Scene("SceneNode A - 0 0 0 0 1\nInstance ToB A 0 0 0 0 1 B\n", false));
        root.Write("B.gtxt", Scene("SceneNode B - 0 0 0 0 1\nInstance ToA B 0 0 0 0 1 A\n", false));
        root.Write("Room.gtxt", Scene("Scene Room - 0 0 0 0 1\nInstance I Room 0 0 0 0 1 A\n", false));
        archive.SetLoadingMode(kPrototypeLoadDeferred);
        gxSceneNode* room = gxSceneManager::LoadSceneNode("Room", gxSceneFileFormat_Text);
        archive.LoadDeferredPrototypes();
        ts::CullWalk walk(device);
        room->GetFirstChild()->Cull();
      },
      ::testing::ExitedWithCode(1), "prototype \"A\" instances itself");
}

// In deferred mode loading the room only notes the name, so the missing file stops the program in
// LoadDeferredPrototypes.
TEST(PrototypesDeathTest, ADeferredPrototypeWithoutItsFileIsFatal) {
  EXPECT_EXIT(
      {
        ts::GraphicsLibrary library;
        tsTempDataRoot root;
        gxPrototypeArchive archive;
        root.Write("Room.gtxt", Scene("Scene Room - 0 0 0 0 1\nInstance I Room 0 0 0 0 1 Missing\n", false));
        archive.SetLoadingMode(kPrototypeLoadDeferred);
        gxSceneManager::LoadSceneNode("Room", gxSceneFileFormat_Text);
        archive.LoadDeferredPrototypes();
      },
      ::testing::ExitedWithCode(1), "deferred prototype \"Missing\" did not load");
}

TEST(InstanceGroupShader, UploadsTheCachedEntriesToItsSlot) {
  using namespace gxShader_InstanceGroup_Internal;
  gxShader_InstanceGroup shader;
  EXPECT_EQ(shader.GetType(), 30);
  ASSERT_EQ(shader.GetContextSourceCount(), 1);
  EXPECT_EQ(shader.GetContextSource(0), &g_contextSource);
  EXPECT_EQ(g_contextCache.count, 0u);
  shader.SetContextSlot(12);
  const struct {
    std::uint32_t count;
    int copied;
  } cases[] = {{2, 2}, {25, 20}};
  // The second case asks for more than the list holds: of 25 entries, 20 are copied.
  for (const auto& c : cases) {
    g_contextCache.count = c.count;
    // Each entry is filled with its own value, 0x40 for the first up to 0x53 for the last, so a
    // misplaced copy shows.
    for (int e = 0; e < 20; ++e) std::memset(g_contextCache.entries[e], 0x40 + e, 16);
    ts::TaskBuffer buffer;
    shader.LoadContext();
    // The size does not follow the count. Entries start at byte 96, so the data is 96 + 20 x 16 =
    // 416 bytes, or 26 blocks of 16, after one block that ends where the data starts at word 4.
    EXPECT_EQ(buffer.Used(), 1 + 26);
    EXPECT_EQ(buffer.words[3] & 0x3FF, 12u);
    const auto* data = reinterpret_cast<const std::uint8_t*>(buffer.words + 4);
    std::uint32_t count = 0;
    std::memcpy(&count, data, sizeof count);
    // The count is sent as it stands, 25 included, although no more than 20 entries go with it.
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(data[96], 0x40);
    // The last entry copied: byte 112 holds 0x41 for a count of 2, byte 400 holds 0x53 for 25.
    EXPECT_EQ(data[96 + 16 * (c.copied - 1)], 0x40 + c.copied - 1);
    // Past the entries sent the list is as it was.
    if (c.copied < 20) {
      EXPECT_EQ(data[96 + 16 * c.copied], 0x0D);
    }
  }
  // The cache is global, and this test itself expects a count of 0 at its start, so it is put
  // back.
  g_contextCache.count = 0;
}

}  // namespace
