// The vegetation types from the configuration database: the dictionary's defaults for missing or foreign
// objects, the key walk that stops at a missing setting, palettes, the collision scene's name, the
// secondaries' box, the promotion distances file, and one collection at a time.
#include "files/data/DB_Data.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_AlignedBox.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_PromotionAlphaDistance.h"
#include "game/environment/eco/ECO_SecondaryCollection.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_EcoForest.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SmallMesh.h"
#include "tools/eco/TL_EcoCollectionFile.h"
#include "tools/eco/TL_VillageForest.h"
#include "tests/support/TS_DatabaseText.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A dictionary whose defaults differ from the built-in ones, so that taking them shows.
std::string Dictionary(bool withTrunkRadius = true) {
  // Each setting line holds the value's kind, a quoted flag, the key, the default and a closing
  // quoted string. MasterScale is 3 here, while a type that was not visited still holds 1, so the
  // two sources can be told apart.
  std::string text = "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~ecoObjectType\n\t{\n";
  text += "\t\tBool \"False\" \"Enabled\" true \"\"\n";
  text += "\t\tFloat \"False\" \"Frequency\" 0.5 \"\"\n";
  // The first frequency's key has no number and the other nine end in 1 to 9, so "Frequency" fills
  // frequencies[0] and "Frequency7" fills frequencies[7].
  for (int i = 1; i < 10; ++i) text += "\t\tFloat \"False\" \"Frequency" + std::to_string(i) + "\" 0 \"\"\n";
  text += "\t\tFloat \"False\" \"MasterScale\" 3 \"\"\n";
  text += "\t\tString \"False\" \"ColourPaletteFileName\" \"\" \"\"\n";
  text += "\t\tString \"False\" \"PrototypeName\" \"\" \"\"\n";
  text += "\t\tString \"False\" \"MeshFileName\" \"\" \"\"\n";
  text += "\t\tPoint \"False\" \"MeshOffset\" 0 0 1 \"\"\n";
  text += "\t\tFloat \"False\" \"MeshScale\" 1 \"\"\n";
  text += "\t\tBool \"False\" \"MeshUseTransforms\" false \"\"\n";
  text += "\t\tFloat \"False\" \"LODScale\" 1 \"\"\n";
  text += "\t\tFloat \"False\" \"ShadowScale\" 1 \"\"\n";
  text += "\t\tString \"False\" \"SpriteTextureFileName\" \"\" \"\"\n";
  // The tests compare x and y, 0.25 and 0.5. The third number is there because a Point takes three
  // values.
  text += "\t\tPoint \"False\" \"SpriteCentre\" 0.25 0.5 7 \"\"\n";
  text += "\t\tPoint \"False\" \"SpriteScale\" 1 1 0 \"\"\n";
  // Leaving this line out gives the key no value at all, neither in an object nor in the
  // dictionary, and that is what makes Initialise fail.
  if (withTrunkRadius) text += "\t\tFloat \"False\" \"TrunkBaseRadius\" 5 \"\"\n";
  text += "\t\tFloat \"False\" \"BoundingVolumeScaleForSecondaries\" 1 \"\"\n";
  // The second dictionary type has a MasterScale of its own. If a foreign object's defaults were
  // taken by mistake, 9 would show up instead of 3.
  text += "\t}\n\t~Other\n\t{\n\t\tFloat \"False\" \"MasterScale\" 9 \"\"\n\t}\n}\n";
  return text;
}

// Fixture for tests that read a configuration. It runs the dictionary manager around each test and
// keeps the files in a temporary data root. Collections and databases are locals of the test
// bodies, so they are gone before TearDown shuts the manager down.
class EcoTypes : public ::testing::Test {
 protected:
  void SetUp() override { dbDictionaryManager::Startup(true); }
  void TearDown() override { dbDictionaryManager::Shutdown(); }

  // Writes the dictionary and a database that includes it by its bare name, both in Eco/. Objects
  // get their ids from 1 in list order and type n reads id n + 1, so the first entry of the list
  // configures type 0.
  void Write(const std::vector<ts::DatabaseObject>& objects, bool withTrunkRadius = true) {
    root.Write("Eco/ecoTest.tmd", Dictionary(withTrunkRadius));
    root.Write("Eco/EcoSystemConfig.tdb", ts::DatabaseText({"ecoTest.tmd"}, objects));
  }

  tsTempDataRoot root;
};

// Builds an object of the type the collection looks for. Keys that are not listed in the fields
// fall back to the dictionary's defaults.
ts::DatabaseObject Type(std::vector<std::pair<std::string, std::string>> fields) {
  return {"ecoObjectType", std::move(fields)};
}

// With no objects in the database, each type's lookup finds nothing and the values can come from
// the dictionary alone. Initialise must still succeed.
TEST_F(EcoTypes, AnEmptyDatabaseGivesEveryTypeTheDictionarysDefaults) {
  Write({});
  ecoCollection collection;
  ASSERT_TRUE(collection.Initialise("Eco/EcoSystemConfig.tdb", nullptr, false));
  EXPECT_EQ(collection.GetConfigurationDirectory(), "Eco/");
  EXPECT_EQ(collection.GetConfigurationFileName(), "EcoSystemConfig.tdb");
  for (int i = 0; i < ecoCollection::c_typeCount; ++i) {
    SCOPED_TRACE(i);
    const ecoObjectTypeInfo& type = collection.GetType(i);
    EXPECT_TRUE(type.enabled);
    EXPECT_EQ(type.masterScale, 3.0f);
    EXPECT_EQ(type.frequencies[0], 0.5f);
    EXPECT_EQ(type.spriteCentre.x, 0.25f);
    EXPECT_EQ(type.spriteCentre.y, 0.5f);
    EXPECT_EQ(type.meshOffset.z, 1.0f);
    // The model name is set while resources are loaded, since it stays empty when the settings
    // fail. Finding it here shows that this stage ran, although there was no mesh to load.
    EXPECT_EQ(type.modelName, "EcoTree");
    EXPECT_EQ(type.mesh, nullptr) << "no mesh file";
    EXPECT_EQ(type.collisionModel, nullptr) << "so no collision scene either";
  }
}

TEST_F(EcoTypes, AnObjectOfAnotherTypeLeavesItsTypeTheDefaults) {
  std::vector<ts::DatabaseObject> objects;
  // Four objects fill types 0 to 3. Both fields differ from the dictionary's 3 and true.
  for (int i = 0; i < 4; ++i) objects.push_back(Type({{"MasterScale", "2"}, {"Enabled", "false"}}));
  objects.push_back({"Other", {{"MasterScale", "8"}}});  // id 5: type 4
  objects.push_back(Type({{"MasterScale", "4"}}));       // id 6: type 5
  Write(objects);
  ecoCollection collection;
  ASSERT_TRUE(collection.Initialise("Eco/EcoSystemConfig.tdb", nullptr, false));
  struct Case {
    int type;
    float masterScale;
    bool enabled;
  };
  // Type 4 meets the foreign object and must get 3, neither that object's 8 nor the 9 of the Other
  // dictionary. Type 5 shows that the walk goes on to the next id afterwards, and type 6 has no
  // object at all.
  const Case cases[] = {{0, 2.0f, false}, {3, 2.0f, false}, {4, 3.0f, true}, {5, 4.0f, true}, {6, 3.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(collection.GetType(c.type).masterScale, c.masterScale);
    EXPECT_EQ(collection.GetType(c.type).enabled, c.enabled);
  }
}

TEST_F(EcoTypes, ASettingWithoutAValueFailsAndKeepsWhatWasRead) {
  // The false drops TrunkBaseRadius from the dictionary, and the object does not supply it either,
  // so the first type's key walk has to stop there.
  Write({Type({{"MasterScale", "2"}})}, false);
  ecoCollection collection;
  EXPECT_FALSE(collection.Initialise("Eco/EcoSystemConfig.tdb", nullptr, false));
  const ecoObjectTypeInfo& first = collection.GetType(0);
  EXPECT_EQ(first.masterScale, 2.0f) << "read before the missing key";
  // The object does not give a sprite centre, so 0.25 shows that dictionary defaults were also
  // taken before the walk stopped.
  EXPECT_EQ(first.spriteCentre.x, 0.25f);
  EXPECT_EQ(first.boundingVolumeScaleForSecondaries, 1.0f);
  EXPECT_EQ(first.modelName, "") << "no resources loaded";
  // 1 is the value a type is built with. Had the loop gone on to type 1, the dictionary's 3 would
  // be here.
  EXPECT_EQ(collection.GetType(1).masterScale, 1.0f) << "later types not visited";
  // A database that is not there is reported by the same false result, not by ending the program.
  ecoCollection missing;
  EXPECT_FALSE(missing.Initialise("Eco/NoSuchConfig.tdb", nullptr, false));
}

TEST_F(EcoTypes, TheKeysAreWrittenBackAsTheyWereRead) {
  // One number, one point and one of the numbered frequencies are set away from their defaults, so
  // that values from the object can be followed through the write and the second read.
  Write({Type({{"MasterScale", "2"}, {"SpriteScale", "3 4 5"}, {"Frequency7", "0.75"}})});
  ecoCollection collection;
  ASSERT_TRUE(collection.Initialise("Eco/EcoSystemConfig.tdb", nullptr, false));
  // The dictionary lives while a database that includes it does.
  dbDatabase database;
  ASSERT_TRUE(database.Open("Eco/EcoSystemConfig.tdb", true));
  dbObject* defaults = dbDictionaryManager::GetObject("ecoObjectType");
  ASSERT_NE(defaults, nullptr);
  // The write goes to a clone, which keeps the dictionary's own defaults unchanged. The clone
  // begins with those defaults, so a MasterScale of 2 read from it later can only have come from
  // the write.
  std::unique_ptr<dbObject> copy(defaults->Clone(0));
  ecoObjectTypeInfo& source = collection.GetType(0);
  // These two are changed after loading. Neither 7.5 nor the mesh name stands in the database or
  // the dictionary, so they reach the second type only through the copy.
  source.trunkBaseRadius = 7.5f;
  source.meshFileName = "Trees/Ash";
  // One method does both directions, chosen by the flag, so the same keys are used for writing and
  // for reading.
  ASSERT_TRUE(source.ReadOrWriteBrindleObject(*copy, kWriteToObject));
  ecoObjectTypeInfo back;
  ASSERT_TRUE(back.ReadOrWriteBrindleObject(*copy, kReadFromObject));
  EXPECT_EQ(back.masterScale, 2.0f);
  EXPECT_EQ(back.frequencies[7], 0.75f);
  EXPECT_EQ(back.spriteScale.x, 3.0f);
  EXPECT_EQ(back.spriteScale.y, 4.0f);
  // The database gave "3 4 5", but the type keeps just x and y of the scale. The 5 is lost on
  // reading and the write puts 0 in its place.
  EXPECT_EQ(copy->GetData("SpriteScale")->GetDataVector().z, 0.0f) << "z written as 0";
  EXPECT_EQ(back.trunkBaseRadius, 7.5f);
  EXPECT_EQ(back.meshFileName, "Trees/Ash");
}

TEST_F(EcoTypes, PalettesAreReadWholeOrNotAtAll) {
  // A palette file is 256 entries of three bytes, 768 in total. Entry n starts at byte 3n, so
  // bytes 0 to 2 are entry 0 and byte 765 is the first byte of entry 255.
  std::string full(768, '\0');
  full[0] = 10;
  full[1] = 20;
  full[2] = 30;
  full[765] = static_cast<char>(0xFE);
  root.Write("Eco/full.pal", full);
  // One byte short of a palette. The filler is neither 0 nor 0xFF, so a partly copied palette
  // would be noticed.
  root.Write("Eco/short.pal", std::string(767, '\x40'));
  // The quotes belong to the value as the database text needs it. The names have no folder,
  // although the files are written to Eco/, so they are looked up in the configuration's
  // directory.
  Write({Type({{"ColourPaletteFileName", "\"short.pal\""}}), Type({{"ColourPaletteFileName", "\"full.pal\""}}),
         Type({{"ColourPaletteFileName", "\"missing.pal\""}})});
  ecoCollection collection;
  ASSERT_TRUE(collection.Initialise("Eco/EcoSystemConfig.tdb", nullptr, false));
  // Type 0 names the short file, type 2 a file that does not exist, and type 3 has no object. Each
  // keeps opaque white in all its entries, and Initialise succeeds regardless.
  for (const int type : {0, 2, 3}) {
    SCOPED_TRACE(type);
    for (std::uint32_t entry : collection.GetType(type).colourPalette) ASSERT_EQ(entry, 0xFFFFFFFFu);
  }
  // The three bytes go in as red, green and blue below a full alpha: 10, 20, 30 are 0x0A, 0x14,
  // 0x1E, giving 0xFF0A141E.
  EXPECT_EQ(collection.GetType(1).colourPalette[0], 0xFF0A141Eu);
  // Three zero bytes make opaque black, which also sets an entry that was read apart from the
  // white of one that was not.
  EXPECT_EQ(collection.GetType(1).colourPalette[1], 0xFF000000u);
  EXPECT_EQ(collection.GetType(1).colourPalette[255], 0xFFFE0000u);
}

TEST(EcoTypeResources, TheCollisionSceneLiesBesideTheMesh) {
  // Everything after the last slash is replaced, so "a/b/Fir" keeps "a/b/". A name without a slash
  // gives the bare scene name.
  const std::pair<const char*, const char*> cases[] = {
      {"Trees/Oak", "Trees/collisionScene"}, {"Oak", "collisionScene"}, {"a/b/Fir", "a/b/collisionScene"}, {"", "collisionScene"}};
  for (const auto& [mesh, collision] : cases) EXPECT_EQ(ecoCollisionSceneName(mesh), collision) << mesh;
}

TEST(EcoTypeResources, TheSecondariesBoxScalesXAndYAboutTheirCentre) {
  ecoObjectTypeInfo type;
  // The scale has to be set before SetMeshBox, which works out the secondaries' box from it.
  type.boundingVolumeScaleForSecondaries = 2.0f;
  // In x the box runs from 0 to 4, centre 2 and half width 2; doubled, that is 2 - 4 = -2 to 2 + 4
  // = 6. In y it runs from 1 to 2, centre 1.5, and becomes 0.5 to 2.5. The height, 2 to 9, is not
  // scaled.
  type.SetMeshBox(mlxAlignedBox(mlVector3D(0, 1, 2), mlVector3D(4, 2, 9)));
  EXPECT_EQ(type.secondaryBox.GetLower().x, -2.0f);
  EXPECT_EQ(type.secondaryBox.GetUpper().x, 6.0f);
  EXPECT_EQ(type.secondaryBox.GetLower().y, 0.5f);
  EXPECT_EQ(type.secondaryBox.GetUpper().y, 2.5f);
  EXPECT_EQ(type.secondaryBox.GetLower().z, 2.0f);
  EXPECT_EQ(type.secondaryBox.GetUpper().z, 9.0f);
  EXPECT_EQ(type.meshBox.GetUpper().x, 4.0f) << "the box as loaded is kept";
}

TEST(EcoCollectionNode, TheNewestCollectionIsTheInstanceAndCarriesTheNextNumber) {
  auto first = std::make_unique<ecoCollection>();
  auto second = std::make_unique<ecoCollection>();
  EXPECT_EQ(ecoCollection::s_instance, second.get());
  // The counter runs on across the program, so the numbers themselves depend on which collections
  // were made before. Only their difference can be checked.
  int a = 0, b = 0;
  ASSERT_EQ(std::sscanf(first->GetName(), "EcoCollection node #%d", &a), 1);
  ASSERT_EQ(std::sscanf(second->GetName(), "EcoCollection node #%d", &b), 1);
  EXPECT_EQ(b, a + 1);
  ASSERT_NE(second->GetQuadtree(), nullptr);
  EXPECT_EQ(second->GetQuadtree()->GetParent(), second.get()) << "the quadtree is the collection's child";
  // The radius and depth come from the constructor, as nothing has been initialised or read yet.
  // Reading a file replaces them.
  EXPECT_EQ(second->GetQuadtree()->GetWorldRadius(), 4000.0f);
  EXPECT_EQ(second->GetQuadtree()->GetDepth(), 5);
  EXPECT_EQ(ecoQuadtree::s_instance, second->GetQuadtree());
  // The first collection is still alive here, yet the instance pointer becomes null and does not
  // fall back to it. The quadtree goes with its parent, which clears its own instance pointer too.
  second.reset();
  EXPECT_EQ(ecoCollection::s_instance, nullptr);
  EXPECT_EQ(ecoQuadtree::s_instance, nullptr);
}

// The whole collection file: a collection initialised with its secondary objects reads them before the
// quadtree and allocates their render lists; a file of version 2 carries none and switches them off for the run.
TEST_F(EcoTypes, TheCollectionReadsItsSecondariesAndAnOlderFileTurnsThemOff) {
  // The factory may already be running when this test begins. It is started, and its node types
  // registered, only if it was not, and the end of the test shuts it down under the same
  // condition.
  const bool factory = gxSceneNodeFactory::IsStarted();
  if (!factory) {
    gxSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
  }
  ecoSystem_Startup();
  Write({});
  const tl::EcoForestWriter forest({tsEcoTree({10, 10, 0}, 0)}, {});
  const tl::EcoSecondaries secondaries = tl::VillageSecondaries();
  {
    // The device is declared before the collection, so it is destroyed after it and is there for
    // the whole of the collection's life.
    const tsEcoReadingDevice device;
    ecoCollection collection;
    ASSERT_TRUE(collection.Initialise("Eco/EcoSystemConfig.tdb", nullptr, false));
    ts::SerialiserReader s(tl::EcoCollectionFile(forest, true, &secondaries), true);
    collection.Serialise(*s);
    EXPECT_TRUE(s->Good());
    ASSERT_NE(collection.GetSecondaryCollection(), nullptr);
    EXPECT_EQ(collection.GetSecondaryCollection()->GetObjectTypes().size(), 2u);
    // One tree makes one sprite group, and index 0 is reserved, hence 2. A wrong length read for
    // the secondaries would leave the reader out of step before the quadtree.
    EXPECT_EQ(collection.GetQuadtree()->GetSpriteGroupCount(), 2) << "the quadtree still read after them";
    EXPECT_TRUE(g_ecoSecondariesEnabled);
  }
  // Even when the file holds secondaries, a version 2 collection carries none.
  const std::string old = tl::EcoCollectionFile(forest, true, &secondaries, 2);
  {
    const tsEcoReadingDevice device;
    ecoCollection collection;
    ASSERT_TRUE(collection.Initialise("Eco/EcoSystemConfig.tdb", nullptr, false));
    ts::SerialiserReader s(old, true);
    collection.Serialise(*s);
    EXPECT_TRUE(s->Good());
    // The secondary collection exists because Initialise made it. With a version 2 file it simply
    // stays empty.
    EXPECT_TRUE(collection.GetSecondaryCollection()->GetObjectTypes().empty());
    EXPECT_FALSE(g_ecoSecondariesEnabled) << "off for the rest of the run";
  }
  // The flag is global and reading the old file cleared it, so it is set again for the tests that
  // run later in this process.
  g_ecoSecondariesEnabled = true;
  ecoSystem_Shutdown();
  if (!factory) gxSceneNodeFactory::Shutdown();
}

// Adds the promotion distances file to the fixture. Initialise stores what it reads from that file
// in a global.
class EcoAlphaDistances : public EcoTypes {
 protected:
  // Puts the built-in distances back, since they would otherwise carry over into the next test,
  // then lets the base class shut the dictionary manager down.
  void TearDown() override {
    g_promotionAlphaDistance = ecoPromotionAlphaDistance();
    EcoTypes::TearDown();
  }
  static std::string File(int version, bool withZoom) {
    std::string text = "~ecoPromotionAlphaDistance\n{\n\tVersion\t" + std::to_string(version) + "\n";
    const char* keys[] = {"instanceNear0", "instanceNear1", "instanceFar1", "instanceFar0", "sprite0", "sprite1", "scale"};
    // The keys receive 0.1, 0.2 and so on up to 0.7 in the order of the list, where instanceFar1
    // comes before instanceFar0: so instanceFar0 is 0.4, sprite0 is 0.5 and scale is 0.7. The sums
    // and the decimal text are not exact, which is why they are compared with a tolerance.
    float value = 0.1f;
    for (const char* key : keys) {
      text += "\t" + std::string(key) + " " + std::to_string(value) + "\n";
      value += 0.1f;
    }
    if (withZoom) text += "\tzoomFactorPower 0.25\n";
    return text + "}\n";
  }
};

TEST_F(EcoAlphaDistances, TheFileReplacesTheBuiltInDistances) {
  Write({});
  // The file lies in the configuration's directory under a fixed name. No setting in the database
  // refers to it.
  root.Write("Eco/EcoAlphaDistances.txt", File(2, true));
  ecoCollection collection;
  ASSERT_TRUE(collection.Initialise("Eco/EcoSystemConfig.tdb", nullptr, false));
  EXPECT_NEAR(g_promotionAlphaDistance.instanceNear0, 0.1f, 1e-6f);
  EXPECT_NEAR(g_promotionAlphaDistance.instanceFar0, 0.4f, 1e-6f);
  EXPECT_NEAR(g_promotionAlphaDistance.scale, 0.7f, 1e-6f);
  EXPECT_EQ(g_promotionAlphaDistance.zoomFactorPower, 0.25f);
}

TEST_F(EcoAlphaDistances, VersionOneHasNoZoomAndNoFileKeepsTheBuiltInOnes) {
  Write({});
  // The distances file has not been written yet, so this first collection has to leave the global
  // as it was.
  ecoCollection without;
  ASSERT_TRUE(without.Initialise("Eco/EcoSystemConfig.tdb", nullptr, false));
  EXPECT_EQ(g_promotionAlphaDistance.instanceNear0, -0.05f);
  EXPECT_EQ(g_promotionAlphaDistance.sprite1, 0.8f);
  root.Write("Eco/EcoAlphaDistances.txt", File(1, false));
  ecoCollection old;
  ASSERT_TRUE(old.Initialise("Eco/EcoSystemConfig.tdb", nullptr, false));
  EXPECT_NEAR(g_promotionAlphaDistance.sprite0, 0.5f, 1e-6f);
  // A version 1 file has no such key, and the power stays at 0.5 while the other values are
  // replaced.
  EXPECT_EQ(g_promotionAlphaDistance.zoomFactorPower, 0.5f);
}

TEST_F(EcoAlphaDistances, ANewerVersionIsFatal) {
  Write({});
  root.Write("Eco/EcoAlphaDistances.txt", File(3, true));
  // The block runs in a child process, so the exit and the changes made to globals do not reach
  // this one. The pattern is matched against what the child prints to its error stream.
  EXPECT_EXIT(
      {
        ecoCollection collection;
        collection.Initialise("Eco/EcoSystemConfig.tdb", nullptr, false);
      },
      ::testing::ExitedWithCode(1), "version 3");
}

// A tree of a group holding a small mesh and, one level down, another placed 10 along x: one detached mesh
// surface with both meshes' vertices where they stood and both elements, the tree's box, a volume of its own; the
// tree itself is not taken. A tree without a mesh surface merges into nothing, its box still set.
TEST(EcoMerge, EveryMeshOfTheTreeBecomesOneSurfaceWithItsPlacementFlattened) {
  tsRecordingMeshDevice device;
  // The factory that clones the first mesh.
  const tsEcoReadingDevice factory;
  auto root = std::make_unique<gxSceneNode>();
  // Nodes made with a bare new are not deleted here: once attached, they belong to their parent
  // and go when the root does.
  auto* first = new gxMeshSurface;
  ts::BuildMesh(*first, device, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  first->SetParent(root.get(), gxSceneNode::kLastChild);
  auto* group = new gxSceneNode;
  // The second mesh reaches 1 in both x and z. Moved by its group's (10, 0, 2), its farthest
  // corner comes to x = 11 and z = 3, the numbers checked below.
  group->SetPosition(10.0f, 0.0f, 2.0f);
  group->SetParent(root.get(), gxSceneNode::kLastChild);
  auto* second = new gxMeshSurface;
  ts::BuildMesh(*second, device, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {{0, 1, 2, 0, 2, 3}});
  second->SetParent(group, gxSceneNode::kLastChild);

  mlxAlignedBox box;
  std::unique_ptr<gxSceneNode> merged(MergeTreeIntoSingleMesh(root.get(), box));
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetParent(), nullptr);
  EXPECT_EQ(merged->GetChildCount(), 0);
  gxMeshSurface* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(merged.get());
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetElementCount(), 2);
  ASSERT_NE(mesh->GetVertexSet(), nullptr);
  const int count = mesh->GetVertexSet()->GetVertexCount();
  // Three vertices of the triangle and four of the quad. None are merged, although each mesh has
  // one at its own origin.
  ASSERT_EQ(count, 7);
  // The iterator group opens the vertex set for reading, and the Unlock after the loop ends that
  // access.
  gxVertexIteratorGroup vertices(*mesh->GetVertexSet(), gxVertexSet::kAccessRead);
  float farthest = 0.0f, highest = 0.0f;
  for (int i = 0; i < count; ++i) {
    farthest = std::max(farthest, vertices.position[i].x);
    highest = std::max(highest, vertices.position[i].z);
  }
  mesh->GetVertexSet()->Unlock();
  EXPECT_EQ(farthest, 11.0f) << "the second mesh moved by its group's placement";
  EXPECT_EQ(highest, 3.0f);
  EXPECT_EQ(box.GetLower().x, 0.0f);
  EXPECT_EQ(box.GetUpper().x, 11.0f);
  EXPECT_EQ(box.GetUpper().z, 3.0f);
  EXPECT_TRUE(merged->GetBoundingVolume().IsSphere());
  // The merged box is 11 long in x, so a sphere around it needs a radius of at least 5.5. Either
  // mesh alone would fit in a far smaller one.
  EXPECT_GT(merged->GetBoundingVolume().GetSphereRadius(), 5.0f) << "around both meshes";
  EXPECT_EQ(root->GetChildCount(), 2) << "the tree keeps its nodes";

  gxSceneNode empty;
  (new gxSceneNode)->SetParent(&empty, gxSceneNode::kLastChild);
  mlxAlignedBox none(mlVector3D(1, 1, 1), mlVector3D(2, 2, 2));
  // Null is the answer both for a tree whose nodes hold no mesh surface and for no tree at all, so
  // callers have to check the result.
  EXPECT_EQ(MergeTreeIntoSingleMesh(&empty, none), nullptr);
  EXPECT_EQ(MergeTreeIntoSingleMesh(nullptr, none), nullptr);
}

// Each texture once: both of a type's mesh elements' textures, a texture shared by two types' meshes, a type's
// sprite texture and a secondary object's mesh texture; types without meshes or sprites give none.
TEST(EcoTextures, TheTypesMeshesSpritesAndUndergrowthJoinTheGroupOnce) {
  tsRecordingMeshDevice device;
  const tsEcoReadingDevice factory;
  tsTexture bark("Bark"), needles("Needles"), sprite("Sprite"), rock("Rock");
  // Builds a mesh with one element per texture, all elements using the same triangle and vertex
  // set. There must be as many face sets as textures, because Initialise takes both arrays with a
  // single count.
  auto textured = [&device](std::vector<const gxTexture*> textures) {
    auto* mesh = new gxMeshSurface;
    gxVertexSet* set = device.CreateVertexSet(3, ts::kSmallMeshAttributes);
    std::vector<const gxFaceSet*> faces;
    const unsigned short triangle[3] = {0, 1, 2};
    for (std::size_t i = 0; i < textures.size(); ++i) faces.push_back(new gxFaceSet(gxFaceSet::kTriangleList, triangle, 3));
    mesh->Initialise(set, faces.data(), nullptr, textures.data(), static_cast<int>(faces.size()));
    return mesh;
  };
  // The collection is not initialised from a database; the test fills in just the members that
  // CaptureTextures looks at. The textures are declared earlier and so outlive it.
  ecoCollection collection;
  collection.GetType(0).mesh.reset(textured({&bark, &needles}));
  collection.GetType(3).mesh.reset(textured({&needles}));
  collection.GetType(5).spriteTexture = &sprite;
  collection.CreateSecondaryCollection();
  std::vector<ecoSecondaryObjectType>& undergrowth = collection.GetSecondaryCollection()->GetObjectTypes();
  // The first of the two secondary types is left without a mesh, which the capture has to pass
  // over.
  undergrowth.resize(2);
  undergrowth[1].mesh.reset(textured({&rock}));
  gxTextureGroup group;
  collection.CaptureTextures(&group);
  std::vector<std::string> names;
  for (int i = 0; i < group.GetTextureCount(); ++i) names.push_back(group.GetTexture(i)->GetName().c_str());
  // The order in which textures join the group is not part of what is tested, so the names are
  // sorted. Five uses of a texture were set up and Needles accounts for two of them, leaving four
  // names.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Bark", "Needles", "Rock", "Sprite"}));
  // Capturing into no group has to be harmless; reaching the end of the test is the check.
  collection.CaptureTextures(nullptr);
}

}  // namespace
