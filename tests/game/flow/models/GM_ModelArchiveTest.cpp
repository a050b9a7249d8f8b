// The model archive: the cache and its matching, sources and clones, releasing, the streamed load through
// Update, prototypes gathered with their counts, actors by kind, and the material archives by node type.
#include "game/flow/models/GM_ModelArchive.h"

#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "game/flow/lod/GM_LODAnimationActor.h"
#include "game/flow/level/GM_LevelStream.h"
#include "game/flow/models/GM_MaterialAssignmentArchive.h"
#include "game/flow/models/GM_PrototypeSet.h"
#include "game/render/textures/GM_TextureGroupUtil.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodePrototype.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_TextScene.h"
#include "tests/support/TS_ZipWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Drives the model archive through small scenes written as text or zip files into a temporary data
// root, and checks what Load returns against the cache entries it leaves. Most cases share a
// fixture that starts the engine's systems and makes a fresh archive; a description's flags choose
// how a model is matched, handed out or streamed. The first load of a model gives the cached
// source and later ones clones while it is in use, unless a flag says otherwise. The last case
// gathers prototypes from a loaded scene without the archive.
std::string ModelText(const char* name = "Model") {
  gxSceneNode root;
  root.SetName(name);
  ts::AddNode(&root, "A");
  ts::AddNode(ts::AddNode(&root, "B"), "C");
  return ts::TextScene(root);
}

// The data root is a member and so outlives TearDown, which destroys the archive: the model files
// are there for as long as the archive is.
class ModelArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    gxSystem::Startup();
    gxSceneManager::Startup();
    gmLevelStream::Startup();
    // The texture counts are static and would carry over from an earlier test, so they go back to
    // zero before anything is loaded.
    gmTextureGroupUtil::ResetCounts();
    m_root.Write("MODELS/MODEL.GTXT", ModelText());
    m_archive = std::make_unique<gmModelArchive>();
  }
  void TearDown() override {
    // The archive goes first, while the level stream and the graphics system it was used with are
    // still up.
    m_archive.reset();
    gmLevelStream::Shutdown();
    gxSystem::Shutdown();
  }

  // Both file types are allowed, so the one helper reaches the text MODEL.GTXT as well as the
  // binary entry in the streamed zip. Tests vary the flags and the name; the rest stays equal, so
  // it cannot cause a cache miss.
  static gmModelDescription Description(int flags, const char* name = "model") {
    return gmModelDescription(name, "Models/", flags, gmManagedNodeType_StaticScene,
                              gmModelDescription::c_fileTypeBinary | gmModelDescription::c_fileTypeText, -1, 30);
  }
  tsTempDataRoot m_root;
  std::unique_ptr<gmModelArchive> m_archive;
};

TEST_F(ModelArchive, TheSourceFirstThenClones) {
  gxSceneNode* first = m_archive->Load(Description(0));
  gxSceneNode* second = m_archive->Load(Description(0));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first, m_archive->GetCache()[0].source);
  EXPECT_NE(second, first);
  // The clone is a whole tree: the root, A, B and C under B make 4.
  EXPECT_EQ(ts::CountNodes(*second), 4);
  EXPECT_EQ(m_archive->GetCache().size(), 1u);
  EXPECT_EQ(m_archive->GetCache()[0].cloneCount, 1);
  // Releasing the clone deletes it; the source stays cached and in use.
  m_archive->ReleaseModel(*second);
  EXPECT_TRUE(m_archive->GetCache()[0].inUse);
  // Released, the source is handed out again without the disk.
  m_archive->ReleaseModel(*first);
  EXPECT_FALSE(m_archive->GetCache()[0].inUse);
  // With the file gone, the next Load can succeed from the cache alone.
  std::remove((m_root.Folder() + "/MODELS/MODEL.GTXT").c_str());
  EXPECT_EQ(m_archive->Load(Description(0)), first);
  // Still 1, from the earlier clone: handing the free source out again makes no new one.
  EXPECT_EQ(m_archive->GetCache()[0].cloneCount, 1);
}

// With 0x4 the second Load returns the same pointer although the source has not been released,
// where flags of 0 would give a clone.
TEST_F(ModelArchive, HandingOutTheSourceNeverClones) {
  gxSceneNode* first = m_archive->Load(Description(0x4));
  EXPECT_EQ(m_archive->Load(Description(0x4)), first);
  EXPECT_EQ(m_archive->GetCache()[0].cloneCount, 0);
}

// With 0x8 each load still adds an entry, but one marked as not cacheable, which matching passes
// over. The third load, with flags of 0, therefore reads the model again and becomes entry 2
// instead of cloning entry 0.
TEST_F(ModelArchive, AModelNotKeptIsNeverFoundAgain) {
  gxSceneNode* first = m_archive->Load(Description(0x8));
  gxSceneNode* second = m_archive->Load(Description(0x8));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  ASSERT_EQ(m_archive->GetCache().size(), 2u);
  EXPECT_FALSE(m_archive->GetCache()[0].cacheable);
  EXPECT_EQ(m_archive->GetCache()[0].cloneCount, 0);
  // Nor by a description without the flag.
  gxSceneNode* third = m_archive->Load(Description(0));
  EXPECT_EQ(m_archive->GetCache().size(), 3u);
  EXPECT_EQ(third, m_archive->GetCache()[2].source);
}

// Each case loads the same model under two sets of flags; one entry means they matched, two that a
// differing bit kept them apart. For example, 0x10 and 0x90 differ in 0x80, which is ignored, and
// give 1; 0x10 and 0x30 differ in 0x20, which counts, and give 2.
TEST_F(ModelArchive, WhatTakesPartInMatching) {
  const struct {
    int first, second;
    std::size_t entries;
  } cases[] = {
      {0, 0x80, 1},    {0x80, 0, 1},    {0, 0x10, 2},  {0, 0x20, 2},
      {0x10, 0x30, 2}, {0x10, 0x90, 1}, {0, 0x200, 1}, {0, 0x1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.first << " then " << c.second);
    // A new archive for each case, so the entry count starts from zero and no earlier case can
    // supply a match.
    gmModelArchive archive;
    gxSceneNode* first = archive.Load(Description(c.first));
    gxSceneNode* second = archive.Load(Description(c.second));
    EXPECT_EQ(archive.GetCache().size(), c.entries);
    // A clone is the caller's to give back.
    if (second != first && archive.GetCache().size() == 1) archive.ReleaseModel(*second);
  }
  gmModelDescription other = Description(0);
  other.displayList = 31;
  m_archive->Load(Description(0));
  m_archive->Load(other);
  EXPECT_EQ(m_archive->GetCache().size(), 2u) << "the display list takes part";
}

// With 0x2 a model comes from the cache or not at all: null while the cache is empty, a clone once
// the source is loaded and in use. Neither failed load may leave an entry behind.
TEST_F(ModelArchive, CacheOnlyAndMissingFilesGiveNull) {
  EXPECT_EQ(m_archive->Load(Description(0x2)), nullptr);
  EXPECT_EQ(m_archive->Load(Description(0, "missing")), nullptr);
  EXPECT_TRUE(m_archive->GetCache().empty());
  gxSceneNode* source = m_archive->Load(Description(0));
  gxSceneNode* clone = m_archive->Load(Description(0x2));
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, source);
  m_archive->ReleaseModel(*clone);
}

TEST_F(ModelArchive, AZipIsTriedBeforeTheDirectory) {
  // The zipped root has its own name, so the name of the loaded scene tells which of the two files
  // it came from.
  const std::string zipped = ModelText("Zipped");
  m_root.Write("MODELS/MODEL.ZIP", ts::ZipWriter().Add("model.gtxt", zipped).Build());
  gxSceneNode* fromZip = m_archive->Load(Description(0));
  ASSERT_NE(fromZip, nullptr);
  EXPECT_STREQ(fromZip->GetName(), "Zipped");
  // 0x1 takes part in matching (see the {0, 0x1} case above), so the entry made from the zip
  // cannot answer this load and the model is read again.
  gxSceneNode* fromDirectory = m_archive->Load(Description(0x1000 | 0x1));
  ASSERT_NE(fromDirectory, nullptr);
  EXPECT_STREQ(fromDirectory->GetName(), "Model");
}

TEST_F(ModelArchive, ReleasingAndRemovingDropsTheEntry) {
  gxSceneNode* source = m_archive->Load(Description(0));
  // One call both gives the source back and drops its entry, so the next Load has to build a new
  // one.
  m_archive->ReleaseAndRemoveFromCache(*source);
  EXPECT_TRUE(m_archive->GetCache().empty());
  gxSceneNode* again = m_archive->Load(Description(0));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(m_archive->GetCache().size(), 1u);
}

TEST_F(ModelArchive, AStreamedModelArrivesOnceThroughUpdate) {
  gxSceneNode tree;
  tree.SetName("Streamed");
  ts::AddNode(&tree, "X");
  m_root.Write("MODELS/STREAMED.ZIP", ts::ZipWriter().Add("streamed.gbin", ts::WriteNode(tree, true)).Build());
  // A streamed load returns null at once, even though the file exists; the scene comes later
  // through Update.
  EXPECT_EQ(m_archive->Load(Description(0x800, "streamed")), nullptr);
  EXPECT_EQ(m_archive->GetStreamedScene(), nullptr);
  EXPECT_EQ(m_archive->Load(Description(0x800, "streamed")), nullptr) << "one background load at a time";
  gxSceneNode* streamed = nullptr;
  // Asks straight after each Update and stops at the first scene, because it is handed over once:
  // the five frames after it all give null. The limit of 20 frames makes a load that never arrives
  // fail instead of hanging.
  for (int frame = 0; frame < 20 && streamed == nullptr; ++frame) {
    m_archive->Update(1.0f / 30.0f);
    streamed = m_archive->GetStreamedScene();
  }
  ASSERT_NE(streamed, nullptr);
  EXPECT_STREQ(streamed->GetName(), "Streamed");
  EXPECT_EQ(streamed, m_archive->GetCache().back().source) << "the new entry's source itself";
  for (int frame = 0; frame < 5; ++frame) {
    m_archive->Update(1.0f / 30.0f);
    EXPECT_EQ(m_archive->GetStreamedScene(), nullptr);
  }
}

TEST_F(ModelArchive, ManagedClientModelsAddTheirTexturesOnce) {
  // 0x4 makes both loads return the same source, which is why two loads add the textures once.
  gxSceneNode* source = m_archive->Load(Description(0x200 | 0x4));
  m_archive->Load(Description(0x200 | 0x4));
  EXPECT_TRUE(m_archive->IsManaged(source));
  EXPECT_EQ(gmTextureGroupUtil::GetAddCount(), 1);
  ASSERT_EQ(m_archive->GetManagedNodeTypes().size(), 1u);
  m_archive->CompileManagedStateBlocks(gmManagedNodeType_StaticScene);
  // No creature model is managed, so this call compiles nothing and the count stays at 1.
  m_archive->CompileManagedStateBlocks(gmManagedNodeType_Creature);
  EXPECT_EQ(gmTextureGroupUtil::GetCompileCount(), 1);
  // One release ends the management, although the source was handed out twice.
  m_archive->ReleaseModel(*source);
  EXPECT_FALSE(m_archive->IsManaged(source));
}

TEST_F(ModelArchive, MaterialArchivesByNodeType) {
  // Runs past both ends of the types that have an archive, so negative and high values must give
  // null too.
  for (int type = -2; type <= 18; ++type) {
    gmMaterialAssignmentArchive* archive = m_archive->GetMaterialAssignmentArchive(type);
    const bool expected = type == 0 || type == 6 || type == 10 || type == 14;
    EXPECT_EQ(archive != nullptr, expected) << type;
  }
  // Types 6 and 10 share one archive object, so a material registered for one is registered for
  // the other.
  EXPECT_EQ(m_archive->GetMaterialAssignmentArchive(6), m_archive->GetMaterialAssignmentArchive(10));
  EXPECT_TRUE(m_archive->GetMaterialAssignmentArchive(0)->IsRegistered("Glass"));
  EXPECT_FALSE(m_archive->GetMaterialAssignmentArchive(14)->IsRegistered("Glass"));
  EXPECT_TRUE(m_archive->GetMaterialAssignmentArchive(14)->IsRegistered("Shield"));
}

TEST_F(ModelArchive, ActorsByKind) {
  anAnimationManager::Startup(4, 4, 4);
  EXPECT_EQ(m_archive->CreateActor("Nobody", 0, false, gmManagedNodeType_Creature), nullptr);
  EXPECT_EQ(m_archive->CreateActor("Nobody", 1, false, gmManagedNodeType_Creature), nullptr);
  anAnimationActor* actor = m_archive->CreateActor("Nobody", 2, false, gmManagedNodeType_Creature);
  EXPECT_EQ(actor, nullptr);
  anAnimationPrototype walker;
  walker.SetName("Walker");
  anAnimationManager::AddPrototype(&walker);
  // Kind 2 gives null even for a prototype that is registered, so the null for "Nobody" above was
  // not just the missing name.
  EXPECT_EQ(m_archive->CreateActor("Walker", 2, false, gmManagedNodeType_Creature), nullptr);
  EXPECT_EQ(m_archive->CreateActor("walker", 1, false, gmManagedNodeType_Creature), nullptr) << "names match exactly";
  for (const unsigned int kind : {0u, 1u}) {
    actor = m_archive->CreateActor("Walker", kind, false, gmManagedNodeType_Creature);
    EXPECT_NE(dynamic_cast<gmLODAnimationActor*>(actor), nullptr) << kind;
    // DestroyActor takes the pointer by reference and sets it to null.
    m_archive->DestroyActor(actor);
    EXPECT_EQ(actor, nullptr);
  }
  // walker lives on the stack, so the manager must let go of it before the function ends.
  anAnimationManager::RemovePrototype(&walker);
  anAnimationManager::Shutdown();
}

// A prototype instanced twice counts 2; a prototype used inside one is gathered once.
TEST(PrototypeSet, CountsInstancesAndGathersNestedPrototypes) {
  gxSystem::Startup();
  {
    // Declared first in the block, so it is destroyed after the scene that instances its
    // prototypes, and all of it before Shutdown.
    gxPrototypeArchive prototypes;
    auto* inner = new gxSceneNode;
    inner->SetName("Inner");
    gxSceneNodePrototype* innerPrototype = prototypes.CreatePrototype(inner);
    gxSceneNode outerTree;
    outerTree.SetName("Outer");
    ts::AddNode(&outerTree, "UsesInner");
    // The pairs give a node's name and the prototype it instances. Inner was created above, before
    // this text is loaded, so the reference can be resolved.
    const std::string outerText = ts::TextScene(outerTree, {{"UsesInner", "Inner"}});
    ts::SerialiserReader outerReader(outerText, false);
    gxSceneNode* outer = gxSceneManager::LoadSceneNode(&*outerReader);
    ASSERT_NE(outer, nullptr);
    gxSceneNodePrototype* outerPrototype = prototypes.CreatePrototype(outer);
    gxSceneNode tree;
    tree.SetName("Scene");
    ts::AddNode(&tree, "One");
    ts::AddNode(ts::AddNode(&tree, "G"), "Two");
    const std::string sceneText = ts::TextScene(tree, {{"One", "Outer"}, {"Two", "Outer"}});
    ts::SerialiserReader reader(sceneText, false);
    std::unique_ptr<gxSceneNode> scene(gxSceneManager::LoadSceneNode(&*reader));
    ASSERT_NE(scene, nullptr);
    gmPrototypeSet set;
    // One and Two both instance Outer, giving it 2. Inner stands once inside Outer's own tree,
    // which is gathered a single time, so it gets 1 and not 2.
    set.Gather(*scene);
    ASSERT_EQ(set.GetCount(), 2);
    EXPECT_EQ(set.Get(0).prototype, outerPrototype);
    EXPECT_EQ(set.CountOf(outerPrototype), 2);
    EXPECT_EQ(set.CountOf(innerPrototype), 1);
    // Adding a prototype already in the set raises its count from 1 to 2 and makes no new entry.
    set.Add(innerPrototype);
    EXPECT_EQ(set.CountOf(innerPrototype), 2);
    EXPECT_EQ(set.GetCount(), 2);
  }
  gxSystem::Shutdown();
}

}  // namespace
