// The shield, detail-texture and grass material assignments, read from databases as the archives read them:
// which nodes each suits, what the shield does to a mesh's drawing, how a detail rule splits its list, fades and
// marks its elements, the detail-texture manager's entries and their state blocks, the limit of 32, and the
// grass rules' types registered with the ecosystem manager and the ground elements they mark.
#include "game/effects/GM_DetailTextureManager.h"
#include "game/effects/GM_MaterialAssignment_DetailTexture.h"
#include "game/effects/GM_MaterialAssignment_Shield.h"
#include "game/environment/GM_EcosystemManager.h"
#include "game/environment/GM_MaterialAssignment_Grass.h"

#include "files/data/DB_DictionaryManager.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/flow/models/GM_MaterialAssignmentArchive.h"
#include "game/render/scenes/GM_StaticSceneSplatSources.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_DeviceTest.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_VertexSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace materialAssignmentsTest {

// Where the archives look for their databases (the episode's folder), as files below the data root; the
// dictionary lies beside them.
std::string DatabaseFile(const qorString& name) {
  // The first character is dropped, which makes the rest a path below the data root. The name must
  // therefore hold at least one character.
  return std::string(qorStringToUppercase(name).c_str() + 1) + ".TDB";
}
std::string StaticDatabase() {
  return DatabaseFile(gmGetDatabaseFilename_StaticSceneMaterialAssignment());
}
std::string EffectsDatabase() {
  return DatabaseFile(gmGetDatabaseFilename_EffectsMaterialAssignment());
}
// The sample's dictionary, or the village's, whose grass kind has its keys.
void WriteDictionary(const tsTempDataRoot& root, const char* level = "Sample") {
  // Everything up to and including the last slash is the folder. Without a slash, rfind gives
  // npos, npos + 1 wraps to 0 and the dictionary goes straight into the root.
  const std::string file = StaticDatabase();
  root.Write(file.substr(0, file.rfind('/') + 1) + "MATERIALS.TMD",
             ts::SampleDataFile(std::string("Levels/") + level + "/Materials/materials.tmd"));
}

// One object of the kind, its fields given as (label, value as the text form writes it).
std::string Object(const std::string& kind, int id, const std::vector<std::pair<std::string, std::string>>& fields) {
  // Only the values reach the text, each on its own NotDefault line; the labels in the pairs are
  // for the reader of the test. The order of the fields must therefore be the order of the labels
  // handed to Database, or a value lands under the wrong label.
  std::string text = "\t~" + kind + "\n\t{\n\t\tObjectId:       " + std::to_string(id) + "\n";
  for (const auto& field : fields) text += "\t\tNotDefault " + field.second + "\n";
  return text + "\t}\n";
}

// A database of objects of one kind that all give the same labels.
std::string Database(const std::string& kind, const std::vector<std::string>& labels,
                     const std::vector<std::string>& objects) {
  // The file dictionary states the labels once for the kind, and the instances then follow as
  // Object wrote them, with no separator added. Each object must give one value per label. An
  // empty list of objects still gives a well-formed, empty Instances block.
  std::string text = "3507\n~IncludedFiles\n{\n\t\"materials.tmd\"\n}\n~FileDictionary\n{\n\t~" + kind + "\n\t{\n";
  for (const std::string& label : labels) text += "\t\t\"" + label + "\"\n";
  text += "\t}\n}\n~Instances\n{\n";
  for (const std::string& object : objects) text += object;
  return text + "}\n";
}

// A recording device that also hands out real vertex sets and state blocks that can be told apart,
// so that meshes can be built on it and the blocks traced back to their entries.
class MeshDevice : public tsRecordingDevice {
 public:
  gxVertexSet* CreateVertexSet(int count, unsigned int attributes) override {
    return tsMakeVertexSet(count, attributes, *this);
  }
  void DeleteVertexSet(gxVertexSet* set) override {
    // Null is accepted, and the set is destroyed only when the reference given up here was the
    // last one.
    if (set != nullptr && set->RemoveReference() == 0) delete set;
  }
  // Distinct blocks, so that each entry's shows.
  void* CreateStateBlock() override {
    // The base call is kept for its record: the state block test expects "CreateStateBlock()"
    // among the calls. Its result is ignored in favour of an address inside this device.
    tsRecordingDevice::CreateStateBlock();
    // The nth call returns the nth slot, so the tests can name the block an entry must have. After
    // eight blocks the addresses repeat, so a test that tells more of them apart needs a larger
    // array.
    return &blocks[made++ % 8];
  }
  int blocks[8] = {};
  int made = 0;
};

// Gives each test its own data root, a started dictionary manager and a mesh builder. Neither a
// detail-texture manager nor an ecosystem manager is made here: each test creates the one it needs
// before reading a database, because the rules look for it while they are read.
class MaterialAssignments : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteDictionary(m_root);
    dbDictionaryManager::Startup(true);
  }
  void TearDown() override {
    // The meshes go before the dictionary manager stops, so pointers returned by Mesh are valid
    // only until here.
    m_meshes.clear();
    dbDictionaryManager::Shutdown();
  }
  // The static scene's rules from a database of detail-texture objects.
  void ReadDetails(gmMaterialAssignmentArchive& archive, const std::vector<std::string>& objects,
                   bool withFadeEnd = true) {
    // The order matches the fields that Detail writes. Leaving AlphaFadeEnd out of the dictionary
    // is how a test gets the default fade, and its objects must then leave that value out too.
    std::vector<std::string> labels = {"MatchingTextures", "DetailTexture"};
    if (withFadeEnd) labels.push_back("AlphaFadeEnd");
    m_root.Write(StaticDatabase(), Database("DetailTexture", labels, objects));
    gmInitialiseMaterialAssignmentArchiveForStaticScene(archive);
  }
  static std::string Detail(int id, const std::string& matching, const std::string& detail, float fadeEnd) {
    // Texts need their own quotation marks inside the value, while the number is written bare:
    // 12.0f becomes 12.000000.
    return Object("DetailTexture", id,
                  {{"MatchingTextures", "\"" + matching + "\""}, {"DetailTexture", "\"" + detail + "\""},
                   {"AlphaFadeEnd", std::to_string(fadeEnd)}});
  }
  // A mesh named `name` with one element per texture name ("" none), each element's user type given.
  gxMeshSurface* Mesh(const char* name, const std::vector<const char*>& textures,
                      const std::vector<int>& userTypes = {}) {
    // One triangle is enough, since the rules look at names, textures and attributes and not at
    // the shape.
    const unsigned short indices[3] = {0, 1, 2};
    auto* mesh = new gxMeshSurface(m_device.CreateVertexSet(3, gxVertexSet::kPosition),
                                   new gxFaceSet(gxFaceSet::kTriangleList, indices, 3));
    // A new mesh already has element 0, so the loop starts at 1 and appends copies of it: four
    // names append three elements. The copying is done before any texture is set, so each copy
    // starts without one.
    for (std::size_t i = 1; i < textures.size(); ++i) mesh->AppendElement(mesh->GetElement(0));
    for (std::size_t i = 0; i < textures.size(); ++i) {
      gxMeshElement& element = mesh->GetElement(static_cast<int>(i));
      if (textures[i][0] != '\0') {
        // The surface properties are given a bare pointer, so the fixture keeps the texture alive
        // in m_textures. The name is passed on exactly as written, which lets the tests try lower
        // case.
        m_textures.push_back(std::make_unique<gxTexture>(textures[i], ""));
        element.GetSurfaceProperties()->SetTexture(0, m_textures.back().get());
      }
      // A list shorter than the textures leaves the user types of the remaining elements as they
      // were.
      if (i < userTypes.size()) element.SetUserType(userTypes[i]);
    }
    mesh->SetName(name);
    // The fixture takes ownership; the caller gets a plain pointer and must not delete it.
    m_meshes.emplace_back(mesh);
    return mesh;
  }
  // The user type is the top byte of the attribute word, so 0x30000000 gives 0x30. The detail mark
  // 0x400000 lies below that byte and doesn't disturb it.
  static int UserType(const gxMeshElement& element) { return static_cast<int>(element.GetAttributes() >> 24); }

  // Members are destroyed in reverse order, so the meshes go before the textures they point to and
  // before the device that made their vertex sets. Keep the meshes last.
  tsTempDataRoot m_root;
  MeshDevice m_device;
  std::vector<std::unique_ptr<gxTexture>> m_textures;
  std::vector<std::unique_ptr<gxMeshSurface>> m_meshes;
};

TEST_F(MaterialAssignments, TheMatchingListSplitsAtCommasOnlyAndIsTurnedToUpperCase) {
  // Spaces and semicolons stay inside an entry, so "a b;c" is a single name. Empty pieces between
  // commas vanish and the set folds repeats together, which leaves one entry of ",,mud,,mud,".
  const struct {
    const char* list;
    std::set<qorString> expected;
  } cases[] = {
      {"rock01,Grass", {"ROCK01", "GRASS"}},
      {"a b;c", {"A B;C"}},
      {",,mud,,mud,", {"MUD"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    // Declared before the archive so that it is there when the rules are read and outlives them at
    // the end of the pass.
    gmDetailTextureManager manager;
    gmMaterialAssignmentArchive archive;
    ReadDetails(archive, {Detail(1, c.list, "", 12.0f)});
    ASSERT_EQ(archive.GetRuleCount(), 1);
    auto* rule = dynamic_cast<gmMaterialAssignment_DetailTexture*>(archive.GetRule(0));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetMatchingTextures(), c.expected);
  }
}

TEST_F(MaterialAssignments, AnElementMatchesOnlyWhenItsTextureNameEqualsAnEntryExactly) {
  gmDetailTextureManager manager;
  gmMaterialAssignmentArchive archive;
  ReadDetails(archive, {Detail(1, "rock01,Grass", "", 12.0f)});
  gmMaterialAssignment* rule = archive.GetRule(0);
  // One fitting element is enough for the whole mesh, as SAND with GRASS shows. The list was
  // turned to upper case but the element's name is compared as it stands, so "rock01" fails. A
  // longer or shorter name fails too, and so does an element without a texture.
  const struct {
    std::vector<const char*> textures;
    bool suits;
  } cases[] = {{{"ROCK01"}, true},        {{"SAND", "GRASS"}, true}, {{"rock01"}, false},
               {{"ROCK01X", "GRAS"}, false}, {{""}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.textures[0]);
    EXPECT_EQ(rule->Suits(*Mesh("Ground", c.textures), "Level"), c.suits);
  }
  // The node bears a name from the list, which shows that the node's own name doesn't count, only
  // the textures of a mesh.
  gxSceneNode plain;
  plain.SetName("ROCK01");
  EXPECT_FALSE(rule->Suits(plain, "Level")) << "not a mesh surface";
}

TEST_F(MaterialAssignments, TheDetailFadesFromAThirdOfItsEndTo150WhenNoEndIsGiven) {
  gmDetailTextureManager manager;
  // Constructing the manager is enough to make it the splat sources' provider. With no entries yet
  // its detail distance is 0.
  EXPECT_EQ(gmStaticSceneSplatSources::GetDetailTextures(), &manager);
  EXPECT_TRUE(manager.IsEnabled());
  EXPECT_EQ(manager.GetDetailDistance(), 0.0f);
  gmMaterialAssignmentArchive archive;
  ReadDetails(archive,
              {Object("DetailTexture", 1, {{"MatchingTextures", "\"A\""}, {"DetailTexture", "\"x\""}})}, false);
  gmMaterialAssignmentArchive second;
  // This overwrites the file the first archive has already read. Both archives register with the
  // same manager, so its entries add up to 1 + 2 = 3, the first archive's entry keeping index 0.
  m_root.Write(StaticDatabase(), Database("DetailTexture", {"MatchingTextures", "DetailTexture", "AlphaFadeEnd"},
                                         {Detail(1, "B", "y", 12.0f), Detail(2, "C", "z", 400.0f)}));
  gmInitialiseMaterialAssignmentArchiveForStaticScene(second);
  ASSERT_EQ(manager.GetDetailCount(), 3);
  // The start is the end divided by three: 150 / 3 = 50 for the rule without an end, 12 / 3 = 4,
  // and 400 / 3, about 133.33.
  const struct {
    float start, end;
  } expected[] = {{50.0f, 150.0f}, {4.0f, 12.0f}, {400.0f / 3.0f, 400.0f}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(manager.GetDetail(i).GetFadeStart(), expected[i].start);
    EXPECT_FLOAT_EQ(manager.GetDetail(i).GetFadeEnd(), expected[i].end);
    EXPECT_EQ(manager.GetDetail(i).renderStateBlock, nullptr) << "not compiled yet";
  }
  // The distance is the maximum over all entries, here of 150, 12 and 400, and not the end of the
  // entry added last by itself.
  EXPECT_EQ(manager.GetDetailDistance(), 400.0f) << "the largest fade end";
}

TEST_F(MaterialAssignments, EachRuleMarksItsElementsWithItsIndexKeepingTheirLowBits) {
  gmDetailTextureManager manager;
  gmMaterialAssignmentArchive archive;
  ReadDetails(archive, {Detail(1, "ROCK", "", 12.0f), Detail(2, "GRASS", "", 12.0f), Detail(3, "MUD", "", 12.0f)});
  ASSERT_EQ(archive.GetRuleCount(), 3);
  // The index is the entry's place in the manager, which equals the rule's place here because a
  // single archive filled an empty manager.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(static_cast<gmMaterialAssignment_DetailTexture*>(archive.GetRule(i))->GetDetailIndex(), i);
  // GRASS belongs to rule 1. Its index goes in above the low three bits of the user type: (old &
  // 7) | (1 << 3). So 0 becomes 8, 7 becomes 15, and 0xFF loses its high bits and becomes 15 as
  // well. The highest of 32 indices, 31, gives at most 31 * 8 + 7 = 255, which just fills the
  // byte.
  gxMeshSurface* mesh = Mesh("Ground", {"GRASS", "SAND", "GRASS", "GRASS"}, {0, 5, 7, 0xFF});
  archive.AssignMaterialProperties(*mesh, "Level");
  EXPECT_EQ(mesh->GetFlags() & 0x400000u, 0x400000u);
  // SAND is in no list, so its element keeps 5 and gets no detail bit, although the mesh around it
  // is marked.
  const struct {
    int userType;
    bool detail;
  } expected[] = {{8, true}, {5, false}, {15, true}, {15, true}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const gxMeshElement& element = mesh->GetElement(i);
    EXPECT_EQ(UserType(element), expected[i].userType);
    EXPECT_EQ((element.GetAttributes() & 0x400000u) != 0, expected[i].detail);
  }
  gxMeshSurface* other = Mesh("Wall", {"SAND"});
  archive.AssignMaterialProperties(*other, "Level");
  EXPECT_EQ(other->GetFlags() & 0x400000u, 0u) << "no rule suits it";
}

TEST_F(MaterialAssignments, ADetailTextureComesFromTheEpisodesFolderAndGetsAStateBlock) {
  // The texture archive has to exist before the rules are read, since the entry's texture is
  // already checked before any state block is compiled.
  gmTextureArchive textures;
  gmDetailTextureManager manager;
  gmMaterialAssignmentArchive archive;
  ReadDetails(archive, {Detail(1, "A", "Textures/patchgrain", 12.0f), Detail(2, "B", "", 30.0f)});
  ASSERT_EQ(manager.GetDetailCount(), 2);
  gxTexture* texture = manager.GetDetail(0).texture;
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetName(), "PATCHGRAIN");
  gxTextureGroup group;
  gxTextureGroupRegion region;
  // Drops what reading the rules and making the objects recorded, so that only the compiling is
  // left in the list.
  m_device.ClearCalls();
  manager.CompileStateBlocks(&group, &region);
  const std::string bound = "SetTexture(0, " + tsRecordingDevice::Pointer(texture) + ")";
  // From the first entry's binding on (the region's own set-up comes before it).
  std::vector<std::string> calls = m_device.Calls();
  // If the binding was never made, find returns the end, the whole list is erased and the size
  // check below stops the test before the first six calls are copied.
  calls.erase(calls.begin(), std::find(calls.begin(), calls.end(), bound));
  // The order is part of the check: the texture and the three render states come before the block
  // is created and fetched. The pointer texts use addresses from this run, so they can't be
  // written as constants.
  const std::vector<std::string> expected = {bound,
                                             "SetRenderState(8, 2)",
                                             "SetRenderState(4, 0)",
                                             "SetRenderState(6, 0)",
                                             "CreateStateBlock()",
                                             "GetStateBlock(" + tsRecordingDevice::Pointer(&m_device.blocks[0]) + ")"};
  ASSERT_GE(calls.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 6), expected);
  EXPECT_EQ(manager.GetDetail(0).renderStateBlock, &m_device.blocks[0]);
  // An entry without a texture gets a block too. That it is the second slot shows that the first
  // entry used exactly one.
  EXPECT_EQ(manager.GetDetail(1).renderStateBlock, &m_device.blocks[1]);
}

TEST_F(MaterialAssignments, WithoutAManagerADetailRuleMarksNothing) {
  // Guards the premise: a manager left alive by another test would make the rule register and mark
  // after all.
  ASSERT_EQ(gmDetailTextureManager::s_instance, nullptr);
  gmMaterialAssignmentArchive archive;
  ReadDetails(archive, {Detail(1, "ROCK", "", 12.0f)});
  // Starts with user type 3 so that a mark would show: index 0 sets the element's detail bit and
  // the mesh flag but would keep the 3.
  gxMeshSurface* mesh = Mesh("Ground", {"ROCK"}, {3});
  archive.AssignMaterialProperties(*mesh, "Level");
  EXPECT_EQ(mesh->GetFlags() & 0x400000u, 0u);
  EXPECT_EQ(UserType(mesh->GetElement(0)), 3);
}

TEST_F(MaterialAssignments, A33rdDetailRuleStopsTheProgramNamingItsDatabase) {
  std::vector<std::string> objects;
  for (int i = 1; i <= 32; ++i) objects.push_back(Detail(i, "T" + std::to_string(i), "", 12.0f));
  {
    // The inner scope ends this manager and archive before the 33rd rule is tried with new ones.
    gmDetailTextureManager manager;
    gmMaterialAssignmentArchive archive;
    ReadDetails(archive, objects);
    EXPECT_EQ(manager.GetDetailCount(), 32) << "32 fit";
  }
  objects.push_back(Detail(33, "T33", "", 12.0f));
  // The block runs in a child process, so the exit doesn't end the test run and the manager made
  // there doesn't touch this process. The last argument is a pattern searched for in the child's
  // error output, so the dots in the file name match any character.
  EXPECT_EXIT(
      {
        gmDetailTextureManager manager;
        gmMaterialAssignmentArchive archive;
        ReadDetails(archive, objects);
      },
      ::testing::ExitedWithCode(1),
      std::string(gmGetDatabaseFilename_StaticSceneMaterialAssignment().c_str()) + ": more than 32 detail");
}

TEST_F(MaterialAssignments, AShieldSuitsNodesByPrefixInAnyCaseAndDrawsThemWithTheMembrane) {
  // The prefix must stand at the very start, which rules out MyShield, and be there in full, which
  // rules out Shiel. An empty prefix suits nothing, rather than everything as a plain prefix
  // comparison would have it.
  const struct {
    const char* prefix;
    const char* node;
    bool suits;
  } cases[] = {{"Shield", "SHIELD_dome", true}, {"Shield", "shield", true}, {"Shield", "Shiel", false},
               {"Shield", "MyShield", false},    {"", "Shield", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prefix << " " << c.node);
    m_root.Write(EffectsDatabase(),
                 Database("Shield", {"NodePrefix"}, {Object("Shield", 1, {{"NodePrefix", std::string("\"") + c.prefix + "\""}})}));
    gmMaterialAssignmentArchive archive;
    gmInitialiseMaterialAssignmentArchiveForEffects(archive);
    ASSERT_EQ(archive.GetRuleCount(), 1);
    gxSceneNode node;
    node.SetName(c.node);
    EXPECT_EQ(archive.GetRule(0)->Suits(node, "AnyModel"), c.suits);
  }
  gmMaterialAssignment_Shield shield;
  EXPECT_EQ(shield.RequiredVertexAttributes(), 0x20044u);
}

// On the console device with the game's shader groups: the shield's mesh goes to display list 23 and every
// element with a geometry set takes the effects group's membrane block; a node that is no mesh is left alone.
class ShieldShaders : public tsDeviceTest<> {
 protected:
  void SetUp() override {
    tsDeviceTest<>::SetUp();
    // The shader manager starts once the device is set up and is shut down before the device goes;
    // TearDown mirrors the order.
    gmShaderManager::Startup(false);
  }
  void TearDown() override {
    gmShaderManager::Shutdown();
    tsDeviceTest<>::TearDown();
  }
};

TEST_F(ShieldShaders, TheShieldPutsItsMeshInList23WithTheEffectsGroupsMembraneBlock) {
  tsTempDataRoot root;
  WriteDictionary(root);
  root.Write(EffectsDatabase(), Database("Shield", {"NodePrefix"}, {Object("Shield", 1, {{"NodePrefix", "\"Shield\""}})}));
  dbDictionaryManager::Startup(true);
  gmMaterialAssignmentArchive archive;
  gmInitialiseMaterialAssignmentArchiveForEffects(archive);
  // The dictionary is needed only for reading. The rule keeps its prefix and shader name, as the
  // steps after this show.
  dbDictionaryManager::Shutdown();
  auto* shield = dynamic_cast<gmMaterialAssignment_Shield*>(archive.GetRule(0));
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->GetShaderName(), "gmShader_Membrane") << "the default shader";
  const unsigned int membrane = gmShaderManager::GetInstance()->GetShaderBlock(gmShaderGroup_Effects, "gmShader_Membrane");
  // Without this check the comparison at the end would also pass for a shader that was not found
  // and fell back to the default block.
  ASSERT_NE(membrane, gmDefaultShaderBlock);
  const unsigned short indices[3] = {0, 1, 2};
  // The mesh starts with one element and two are appended, but only the first two get a geometry
  // set. The third is there to show that a missing set is passed over.
  gxMeshSurface mesh(nullptr, new gxFaceSet(gxFaceSet::kTriangleList, indices, 3));
  mesh.AppendElement(mesh.GetElement(0));
  mesh.AppendElement(mesh.GetElement(0));
  mesh.SetName("SHIELD_dome");
  for (int i = 0; i < 2; ++i) mesh.GetElement(i).SetGeometrySet(new tsGeometrySet);
  gxSceneNode plain;
  // The name has the prefix, so the rule suits this node. What keeps it out of list 23 is only
  // that it is no mesh surface.
  plain.SetName("Shield_node");
  archive.ApplyMaterialShaders(mesh, "AnyModel");
  archive.ApplyMaterialShaders(plain, "AnyModel");
  EXPECT_EQ(mesh.GetDisplayListIndex(), 23);
  EXPECT_NE(plain.GetDisplayListIndex(), 23) << "only mesh surfaces";
  for (int i = 0; i < 2; ++i) EXPECT_EQ(mesh.GetElement(i).GetGeometrySet()->GetShaderBlock(), membrane) << i;
  EXPECT_EQ(mesh.GetElement(2).GetGeometrySet(), nullptr) << "an element without a set is skipped";
}

// Grass rules from the village's dictionary: matching list, sprite and density per rule.
class GrassAssignments : public MaterialAssignments {
 protected:
  void SetUp() override {
    MaterialAssignments::SetUp();
    // Replaces the sample's dictionary, which the base class has just written to the same path. It
    // must happen before ReadGrass, as the database names the dictionary it goes with.
    WriteDictionary(m_root, "Village");
  }
  void ReadGrass(gmMaterialAssignmentArchive& archive, const std::vector<std::string>& objects) {
    // The labels stand in the order in which Grass writes its values.
    m_root.Write(StaticDatabase(), Database("Grass", {"MatchingTextures", "SpriteTexture", "Density"}, objects));
    gmInitialiseMaterialAssignmentArchiveForStaticScene(archive);
  }
  static std::string Grass(int id, const std::string& matching, const std::string& sprite, float density) {
    return Object("Grass", id,
                  {{"MatchingTextures", "\"" + matching + "\""}, {"SpriteTexture", "\"" + sprite + "\""},
                   {"Density", std::to_string(density)}});
  }
  // A ground mesh with the grass attribute whose elements are all grass cover.
  gxMeshSurface* Ground(const std::vector<const char*>& textures, const std::vector<int>& userTypes = {}) {
    gxMeshSurface* mesh = Mesh("Ground", textures, userTypes);
    // Two marks are needed and both are set here: the attribute on the node lets a rule suit the
    // mesh, and the one on each element lets that element be marked.
    mesh->SetFlags(mesh->GetFlags() | gmMaterialAssignment_Grass::c_grassAttribute);
    for (int i = 0; i < mesh->GetElementCount(); ++i)
      mesh->GetElement(i).SetAttribute(gmMaterialAssignment_Grass::c_grassCoverElementAttribute, true);
    return mesh;
  }
};

TEST_F(GrassAssignments, ARuleMarksOnlyGrassCoverTexturedWithOneOfItsNamesAsStoredInUpperCase) {
  gmEcosystemManager manager;
  gmMaterialAssignmentArchive archive;
  ReadGrass(archive, {Grass(1, "Meadow,rock", "GRASS", 1.0f)});
  ASSERT_EQ(archive.GetRuleCount(), 1);
  auto* rule = dynamic_cast<gmMaterialAssignment_Grass*>(archive.GetRule(0));
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->GetMatchingTextures(), (std::set<qorString>{"MEADOW", "ROCK"}));
  ASSERT_EQ(manager.GetGrassTypeCount(), 1);
  EXPECT_EQ(rule->GetGrassType(), 0);
  // The type's defaults beside the density the rule gives.
  const gmGrassParameters& type = manager.GetGrassType(0);
  EXPECT_EQ(type.density, 1.0f);
  EXPECT_FLOAT_EQ(type.densityMax, 0.028f);
  EXPECT_EQ(type.distanceMin, 10.0f);
  EXPECT_EQ(type.falloff, 8.0f);
  EXPECT_EQ(type.renderStateBlock, nullptr);
  EXPECT_EQ(type.texture, nullptr) << "no texture archive";
  // The fourth name differs from the stored MEADOW only in case, and the last element has no
  // texture. The rule has type 0, so a marked element also keeps its 0x30.
  gxMeshSurface* ground = Ground({"MEADOW", "ROCK", "SAND", "meadow", ""}, {0x30, 0x30, 0x30, 0x30, 0x30});
  EXPECT_TRUE(rule->Suits(*ground, "Level"));
  archive.AssignMaterialProperties(*ground, "Level");
  const int expected[] = {0x30, 0x30, 0x30, 0x30, 0x30};
  for (int i = 0; i < ground->GetElementCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(UserType(ground->GetElement(i)), expected[i]) << "type 0: no bits added";
  }
  // Not grass cover: left alone whatever its texture.
  gxMeshSurface* wall = Mesh("Wall", {"MEADOW"}, {0x30});
  // Only the node gets its attribute here; the element isn't set as grass cover, so its matching
  // texture is not enough.
  wall->SetFlags(wall->GetFlags() | gmMaterialAssignment_Grass::c_grassAttribute);
  archive.AssignMaterialProperties(*wall, "Level");
  EXPECT_EQ(UserType(wall->GetElement(0)), 0x30);
  // No grass attribute on the node: not suited.
  EXPECT_FALSE(rule->Suits(*Mesh("Plain", {"MEADOW"}), "Level"));
}

TEST_F(GrassAssignments, RulesGetTypesInTheOrderGatheredAndMarkTheLowBitsKeepingTheHighFour) {
  gmEcosystemManager manager;
  gmMaterialAssignmentArchive archive;
  // The second rule lists two names, which share its type 1. The third has density 0: it takes no
  // type and its list stays empty, so D is never matched.
  ReadGrass(archive, {Grass(1, "A", "GRASS", 1.0f), Grass(2, "B,C", "GRASS", 0.5f), Grass(3, "D", "GRASS", 0.0f)});
  ASSERT_EQ(archive.GetRuleCount(), 3);
  ASSERT_EQ(manager.GetGrassTypeCount(), 2) << "density 0 registers nothing";
  EXPECT_EQ(static_cast<gmMaterialAssignment_Grass*>(archive.GetRule(0))->GetGrassType(), 0);
  EXPECT_EQ(static_cast<gmMaterialAssignment_Grass*>(archive.GetRule(1))->GetGrassType(), 1);
  EXPECT_TRUE(static_cast<gmMaterialAssignment_Grass*>(archive.GetRule(2))->GetMatchingTextures().empty());
  EXPECT_EQ(manager.GetGrassType(1).density, 0.5f);
  gxMeshSurface* ground = Ground({"A", "B", "C", "D", "E"}, {0x30, 0x3F, 0xA2, 0x30, 0x30});
  archive.AssignMaterialProperties(*ground, "Level");
  // The low four bits are replaced by the type and not combined with it: 0x3F becomes 0x30 | 1 =
  // 0x31 and 0xA2 becomes 0xA0 | 1 = 0xA1. A gets type 0 and stays 0x30, while D and E are left
  // alone.
  const int expected[] = {0x30, 0x31, 0xA1, 0x30, 0x30};
  for (int i = 0; i < ground->GetElementCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(UserType(ground->GetElement(i)), expected[i]);
  }
}

TEST_F(GrassAssignments, WithoutAnEcosystemManagerARuleRegistersAndMarksNothing) {
  ASSERT_EQ(gmEcosystemManager::s_instance, nullptr);
  gmMaterialAssignmentArchive archive;
  ReadGrass(archive, {Grass(1, "A", "GRASS", 1.0f)});
  auto* rule = static_cast<gmMaterialAssignment_Grass*>(archive.GetRule(0));
  // The rule is still created and stays in the archive; -1 says that it has no type, and the
  // marking then leaves the element as it was.
  EXPECT_EQ(rule->GetGrassType(), -1);
  gxMeshSurface* ground = Ground({"A"}, {0x30});
  archive.AssignMaterialProperties(*ground, "Level");
  EXPECT_EQ(UserType(ground->GetElement(0)), 0x30);
}

}  // namespace materialAssignmentsTest
