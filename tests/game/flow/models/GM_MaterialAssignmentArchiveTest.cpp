// Material assignment archives: their databases read in order with unknown kinds skipped, the attributes
// every mesh gets and those rules ask for, rules that suit one node assigning in database order, shaders
// parents first, and how each kind picks its nodes.
#include "game/flow/models/GM_MaterialAssignmentArchive.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "game/effects/GM_MaterialAssignment_DetailTexture.h"
#include "game/effects/GM_MaterialAssignment_Shield.h"
#include "game/environment/GM_MaterialAssignment_Grass.h"
#include "game/flow/models/GM_PrototypeSet.h"
#include "game/render/shaders/GM_MaterialAssignment_Alpha.h"
#include "game/render/shaders/GM_MaterialAssignment_Chrome.h"
#include "game/render/shaders/GM_MaterialAssignment_Crystal.h"
#include "game/render/shaders/GM_MaterialAssignment_FlowingWater.h"
#include "game/render/shaders/GM_MaterialAssignment_Glass.h"
#include "game/render/shaders/GM_MaterialAssignment_HeatHaze.h"
#include "game/render/shaders/GM_MaterialAssignment_OceanWater.h"
#include "game/render/shaders/GM_MaterialAssignment_ReflectionPass1.h"
#include "game/render/shaders/GM_MaterialAssignment_WarpGate.h"
#include "game/render/shaders/GM_MonochromeHighlightAssignment.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_SampleScene.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_VertexSet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes small rule databases as text into a temporary data root, has an archive read them, and
// runs the rules over scenes of named nodes and one-triangle meshes. The order of calls is checked
// with a recording rule, registered as "Recording", that appends what it is asked to do to
// g_record. The game's own kinds come from the archive's three setup functions, for the static
// scene, creatures and effects, which read files at fixed places. MaterialDevice makes the meshes'
// vertex sets, and the fixture starts the dictionary manager before a database is read.
class MaterialDevice : public gxRenderDeviceBase {
 public:
  gxVertexSet* CreateVertexSet(int count, unsigned int attributes) override {
    return tsMakeVertexSet(count, attributes, *this);
  }
  void DeleteVertexSet(gxVertexSet* set) override {
    // Gives up one reference and frees the set when none is left, so a set with another holder
    // stays alive. Null is ignored.
    if (set != nullptr && set->RemoveReference() == 0) delete set;
  }
};

// What the recording rules did, in order: "properties <name>", "shaders <name>".
std::vector<std::string> g_record;

// A rule that suits the nodes whose name begins with its "NodePrefix" and records what it is asked to do.
class RecordingRule : public gmMaterialAssignment {
 public:
  // Register takes this function, and the archive calls it for database objects of the registered
  // kind. The tests do not free the rules it makes.
  static gmMaterialAssignment* CreationMethod() { return new RecordingRule; }
  void GatherParameters(dbObject& object) override {
    // Names and types have to agree with kRecordingDictionary: a string, two integers and a bool.
    // The integers are converted to unsigned because they serve as bit masks.
    m_prefix = dbUtil::Get(&object, "NodePrefix", qorString());
    m_vertex = static_cast<unsigned int>(dbUtil::Get(&object, "Vertex", 0));
    m_surface = static_cast<unsigned int>(dbUtil::Get(&object, "Surface", 0));
    m_dual = dbUtil::Get(&object, "Dual", false);
  }
  bool Suits(const gxSceneNode& node, const qorString&) override {
    // The model name plays no part. An empty prefix begins any name, so a rule made with one suits
    // all nodes; the prototype set test relies on that.
    return BeginsWithIgnoringCase(node.GetName(), m_prefix);
  }
  void AssignProperties(gxSceneNode& node) override {
    // The entry holds the prefix as well as the node, so two rules acting on one node can be told
    // apart. An empty prefix leaves two spaces in a row, as in "properties  First".
    g_record.push_back(std::string("properties ") + m_prefix.c_str() + " " + node.GetName());
  }
  void AssignShaders(gxSceneNode& node) override {
    g_record.push_back(std::string("shaders ") + m_prefix.c_str() + " " + node.GetName());
  }
  // For a rule that suits a mesh, the archive sets these bits on the mesh's vertex set, the
  // surface bits on the surface properties of its elements, and bit 0x80 on the elements
  // themselves when the dual answer is true.
  unsigned int RequiredVertexAttributes() override { return m_vertex; }
  unsigned int RequiredSurfacePropertiesAttributes() override { return m_surface; }
  bool GeneratesDualTextureCoordinates() override { return m_dual; }

 private:
  qorString m_prefix;
  unsigned int m_vertex = 0;
  unsigned int m_surface = 0;
  bool m_dual = false;
};

// Declares the four fields a recording rule can have, with their types and defaults.
// RecordingDatabase includes it by file name, so the fixture has to write it into the folder of
// the rule database.
const char kRecordingDictionary[] = R"dict(3523
~IncludedFiles
{
}
~Dictionary
{
	~Recording
	{
		String "False" "NodePrefix" "" ""
		Integer "False" "Vertex" 0 ""
		Integer "False" "Surface" 0 ""
		Bool "False" "Dual" false ""
	}
}
)dict";

// Writes one instance. Its values carry no names, so their order has to be that of the field list
// in RecordingDatabase. Numbers come out in decimal: Rule(2, "WallTop", 0x10000, 0x24, true)
// writes "WallTop", 65536, 36 and true.
std::string Rule(int id, const std::string& prefix, int vertex = 0, int surface = 0, bool dual = false) {
  return "\t~Recording\n\t{\n\t\tObjectId:       " + std::to_string(id) + "\n\t\tNotDefault \"" + prefix +
         "\"\n\t\tNotDefault " + std::to_string(vertex) + "\n\t\tNotDefault " + std::to_string(surface) +
         "\n\t\tNotDefault " + (dual ? "true" : "false") + "\n\t}\n";
}

// Puts the include, the field list and the given instances together into a whole database. The
// instances keep the order in which the caller joined them, and the order test depends on that.
std::string RecordingDatabase(const std::string& rules) {
  return "3507\n~IncludedFiles\n{\n\t\"recording.tmd\"\n}\n~FileDictionary\n{\n\t~Recording\n\t{\n\t\t\"NodePrefix\"\n"
         "\t\t\"Vertex\"\n\t\t\"Surface\"\n\t\t\"Dual\"\n\t}\n}\n~Instances\n{\n" +
         rules + "}\n";
}

class MaterialAssignment : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record is global and outlives a test, so old entries would otherwise stand at the head
    // of the next comparison.
    g_record.clear();
    // A database's dictionaries lie beside it.
    m_root.Write("MATERIALS/RECORDING.TMD", kRecordingDictionary);
    // The static scene and effects databases lie in the sample level's folder and the creature
    // database in the episode's. Each of them includes "materials.tmd", so both folders need a
    // copy.
    for (const char* folder : {"LEVELS/SAMPLE/MATERIALS/", "LEVELS/EPISODES/01_AMAZON_1/MATERIALS/"})
      m_root.Write(std::string(folder) + "MATERIALS.TMD", ts::SampleDataFile("Levels/Sample/Materials/materials.tmd"));
    dbDictionaryManager::Startup(true);
  }
  void TearDown() override { dbDictionaryManager::Shutdown(); }

  // A mesh of one triangle with two elements, named `name`, below `parent`.
  gxMeshSurface* Mesh(gxSceneNode* parent, const char* name) {
    const unsigned short indices[3] = {0, 1, 2};
    auto* mesh = new gxMeshSurface(m_device.CreateVertexSet(3, gxVertexSet::kPosition),
                                   new gxFaceSet(gxFaceSet::kTriangleList, indices, 3));
    // With a second element the tests can see that a rule's attributes reach more than the first
    // one.
    mesh->AppendElement(mesh->GetElement(0));
    mesh->SetName(name);
    // Adding at the end keeps siblings in the order they were made, which the expected call lists
    // follow. Without a parent the mesh belongs to the caller, who has to free it.
    if (parent != nullptr) mesh->SetParent(parent, gxSceneNode::kLastChild);
    return mesh;
  }

  tsTempDataRoot m_root;
  MaterialDevice m_device;
};

TEST_F(MaterialAssignment, AMissingDatabaseLeavesOnlyTheAlwaysAttribute) {
  gmMaterialAssignmentArchive archive;
  archive.Register("Recording", &RecordingRule::CreationMethod);
  // A database that is not there is no error: the archive is left with no rules and can still be
  // used.
  archive.ReadDatabase("/Materials/Missing");
  EXPECT_EQ(archive.GetRuleCount(), 0);
  gxSceneNode root;
  gxMeshSurface* mesh = Mesh(&root, "Surface");
  // Set beforehand so that the last check can see it go. Assigning properties does work even
  // without rules: it adds 0x20000 to the mesh's vertex set and takes away 0x10000, which no rule
  // asked for.
  mesh->GetVertexSet()->SetAttribute(0x10000, true);
  archive.AssignMaterialProperties(root, "Model");
  EXPECT_TRUE(mesh->GetVertexSet()->GetAttributes() & 0x20000);
  EXPECT_FALSE(mesh->GetVertexSet()->GetAttributes() & 0x10000);
}

TEST_F(MaterialAssignment, RulesThatSuitOneNodeAssignInDatabaseOrder) {
  m_root.Write("MATERIALS/RULES.TDB",
               RecordingDatabase(Rule(1, "Wall") + Rule(2, "WallTop", 0x10000, 0x24, true) + Rule(3, "Floor")));
  gmMaterialAssignmentArchive archive;
  archive.Register("Recording", &RecordingRule::CreationMethod);
  archive.ReadDatabase("/Materials/Rules");
  ASSERT_EQ(archive.GetRuleCount(), 3);
  gxSceneNode root;
  root.SetName("Root");
  gxMeshSurface* wall = Mesh(&root, "WallTopLeft");
  gxMeshSurface* floor = Mesh(&root, "Floor");
  gxMeshSurface* inner = Mesh(floor, "WallInner");
  // "WallTopLeft" begins with both "Wall" and "WallTop", so rules 1 and 2 both act on it, in that
  // order. "Floor" suits rule 3 alone, "WallInner" suits rule 1 alone, and "Root" suits none and
  // leaves no entry.
  archive.AssignMaterialProperties(root, "Model");
  const std::vector<std::string> properties = {"properties Wall WallTopLeft", "properties WallTop WallTopLeft",
                                               "properties Floor Floor", "properties Wall WallInner"};
  EXPECT_EQ(g_record, properties);
  EXPECT_TRUE(wall->GetVertexSet()->GetAttributes() & 0x10000) << "a suiting rule asked for it";
  EXPECT_FALSE(floor->GetVertexSet()->GetAttributes() & 0x10000);
  for (int i = 0; i < 2; ++i) {
    // The mask holds two bits, so the result is compared with the whole mask; a plain truth test
    // would pass with just one of them set.
    EXPECT_EQ(wall->GetElement(i).GetSurfaceProperties()->GetAttributes() & 0x24, 0x24u) << i;
    EXPECT_EQ(floor->GetElement(i).GetSurfaceProperties()->GetAttributes() & 0x24, 0u) << i;
    // Bit 0x80 comes from the Dual value of rule 2. "WallInner" is suited by rule 1, whose Dual is
    // false, and so goes without it.
    EXPECT_TRUE(wall->GetElement(i).GetAttributes() & 0x80) << i;
    EXPECT_FALSE(inner->GetElement(i).GetAttributes() & 0x80) << i;
  }
  // Emptied so that the second comparison sees the shader calls alone.
  g_record.clear();
  archive.ApplyMaterialShaders(root, "Model");
  const std::vector<std::string> shaders = {"shaders Wall WallTopLeft", "shaders WallTop WallTopLeft",
                                            "shaders Floor Floor", "shaders Wall WallInner"};
  EXPECT_EQ(g_record, shaders) << "parents before children, rules in order";
}

TEST_F(MaterialAssignment, KindsTheArchiveDoesNotKnowAreSkipped) {
  // The same sample database is stored under both names because each setup function reads its own
  // file. What differs between the two archives is then the set of kinds they have registered, not
  // the data.
  m_root.Write("LEVELS/SAMPLE/MATERIALS/EFFECTSMATERIALASSIGNMENT.TDB",
               ts::SampleDataFile("Levels/Sample/Materials/StaticSceneMaterialAssignment.tdb"));
  m_root.Write("LEVELS/SAMPLE/MATERIALS/STATICSCENEMATERIALASSIGNMENT.TDB",
               ts::SampleDataFile("Levels/Sample/Materials/StaticSceneMaterialAssignment.tdb"));
  gmMaterialAssignmentArchive effects;
  gmInitialiseMaterialAssignmentArchiveForEffects(effects);
  EXPECT_EQ(effects.GetRuleCount(), 0)
      << "\"Glass\", \"FlowingWater\", \"Crystal\" and \"DetailTexture\" are static-scene kinds";
  gmMaterialAssignmentArchive staticScene;
  gmInitialiseMaterialAssignmentArchiveForStaticScene(staticScene);
  // Asserted because the lines below fetch rules by index, 0 to 3, in the order of the database.
  ASSERT_EQ(staticScene.GetRuleCount(), 4);
  // The cast checks that the kind's name in the database led to the right class; a rule of another
  // class would give null.
  auto* glass = dynamic_cast<gmMaterialAssignment_Glass*>(staticScene.GetRule(0));
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(glass->GetNodePrefix(), "Crate");
  auto* pool = dynamic_cast<gmMaterialAssignment_FlowingWater*>(staticScene.GetRule(1));
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->GetNodePrefix(), "Pool");
  // The direction is worked out from an angle, hence a tolerance in place of an exact match.
  EXPECT_NEAR(pool->GetFlowDirection().x, 0.5f, 1e-3f) << "90 degrees at 0.5";
  auto* crystal = dynamic_cast<gmMaterialAssignment_Crystal*>(staticScene.GetRule(2));
  ASSERT_NE(crystal, nullptr);
  EXPECT_EQ(crystal->GetNodePrefix(), "Crystal");
  auto* detail = dynamic_cast<gmMaterialAssignment_DetailTexture*>(staticScene.GetRule(3));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->GetMatchingTextures(), (std::set<qorString>{"DETAILPATCH"}));
  // The name comes back without an extension and in mixed case, while the file written above is in
  // upper case and ends in .TDB.
  EXPECT_EQ(gmGetDatabaseFilename_StaticSceneMaterialAssignment(),
            "/Levels/Sample/Materials/StaticSceneMaterialAssignment");
}

TEST_F(MaterialAssignment, ThePrototypeSetFormsReachEveryPrototypeScene) {
  // The empty prefix suits all nodes, so the record shows the full walk over both scenes.
  m_root.Write("MATERIALS/RULES.TDB", RecordingDatabase(Rule(1, "")));
  gmMaterialAssignmentArchive archive;
  archive.Register("Recording", &RecordingRule::CreationMethod);
  archive.ReadDatabase("/Materials/Rules");
  // Declared before the set and so destroyed after it: the archive that made the prototypes
  // outlasts the set they are added to.
  gxPrototypeArchive prototypes;
  gmPrototypeSet set;
  for (const char* name : {"First", "Second"}) {
    auto* root = new gxSceneNode;
    root->SetName(name);
    Mesh(root, (std::string(name) + "Mesh").c_str());
    set.Add(prototypes.CreatePrototype(root));
  }
  // The set form finishes one prototype's scene before it starts the next. Shaders are a separate
  // call, so their entries come after the properties of both scenes.
  archive.AssignMaterialProperties(set, "Model");
  archive.ApplyMaterialShaders(set, "Model");
  const std::vector<std::string> expected = {"properties  First", "properties  FirstMesh", "properties  Second",
                                             "properties  SecondMesh", "shaders  First", "shaders  FirstMesh",
                                             "shaders  Second", "shaders  SecondMesh"};
  EXPECT_EQ(g_record, expected) << "properties and shaders to every node that suits, parents first";
}

// A rule that suits nodes other than mesh surfaces gives them its properties too; the vertex and surface
// attributes stay the mesh surfaces' own.
TEST_F(MaterialAssignment, PropertiesReachEverySuitingNodeNotOnlyMeshes) {
  // The rule asks for vertex, surface and dual attributes together, so one pass can show that they
  // land on the suiting mesh and not on its neighbour.
  m_root.Write("MATERIALS/RULES.TDB", RecordingDatabase(Rule(1, "Haze", 0x10000, 0x24, true)));
  gmMaterialAssignmentArchive archive;
  archive.Register("Recording", &RecordingRule::CreationMethod);
  archive.ReadDatabase("/Materials/Rules");
  gxSceneNode root;
  root.SetName("HazeRoot");
  auto* group = new gxSceneNode;
  group->SetName("HazeGroup");
  group->SetParent(&root, gxSceneNode::kLastChild);
  gxMeshSurface* mesh = Mesh(group, "HazeMesh");
  gxMeshSurface* other = Mesh(group, "Rock");
  // The walk includes the root it is given: "HazeRoot", "HazeGroup" and "HazeMesh" are recorded in
  // turn. "Rock" hangs below a suiting group but is judged by its own name, so it is left out and
  // gets no attributes.
  archive.AssignMaterialProperties(root, "Model");
  const std::vector<std::string> expected = {"properties Haze HazeRoot", "properties Haze HazeGroup",
                                             "properties Haze HazeMesh"};
  EXPECT_EQ(g_record, expected);
  EXPECT_TRUE(mesh->GetVertexSet()->GetAttributes() & 0x10000);
  EXPECT_FALSE(other->GetVertexSet()->GetAttributes() & 0x10000);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(mesh->GetElement(i).GetSurfaceProperties()->GetAttributes() & 0x24, 0x24u) << i;
    EXPECT_TRUE(mesh->GetElement(i).GetAttributes() & 0x80) << i;
    EXPECT_FALSE(other->GetElement(i).GetAttributes() & 0x80) << i;
  }
}

// The effect kinds that suit a whole model mark every node of it, groups as well as meshes, and only that model.
TEST_F(MaterialAssignment, AHeatHazeOrWarpGateMarksEveryNodeOfItsModel) {
  for (const char* kind : {"HeatHaze", "WarpGate"}) {
    SCOPED_TRACE(kind);
    // Both kinds use the same file name, so the second pass writes its database over the first and
    // reads it with a new archive. The kind's name goes in twice, as the field list's heading and
    // as the instance's.
    m_root.Write("LEVELS/SAMPLE/MATERIALS/EFFECTSMATERIALASSIGNMENT.TDB",
                 std::string("3507\n~IncludedFiles\n{\n\t\"materials.tmd\"\n}\n~FileDictionary\n{\n\t~") + kind +
                     "\n\t{\n\t\t\"ModelName\"\n\t}\n}\n~Instances\n{\n\t~" + kind +
                     "\n\t{\n\t\tObjectId:       1\n\t\tNotDefault \"Shimmer\"\n\t}\n}\n");
    gmMaterialAssignmentArchive archive;
    gmInitialiseMaterialAssignmentArchiveForEffects(archive);
    ASSERT_EQ(archive.GetRuleCount(), 1);
    for (const bool ofTheModel : {true, false}) {
      // A new scene for each pass, since flags set for the matching model would still be there
      // when the other one is checked.
      gxSceneNode root;
      root.SetName("Root");
      auto* group = new gxSceneNode;
      group->SetName("Group");
      group->SetParent(&root, gxSceneNode::kLastChild);
      gxMeshSurface* mesh = Mesh(group, "Surface");
      // "shimmer" differs from the rule's "Shimmer" in case alone and still matches.
      archive.AssignMaterialProperties(root, ofTheModel ? "shimmer" : "Other");
      // This 0x20000 is a bit of the node's own flags, not the vertex set attribute of the same
      // value in the missing database test.
      for (const gxSceneNode* node : {&root, group, static_cast<gxSceneNode*>(mesh)})
        EXPECT_EQ((node->GetFlags() & 0x20000) != 0, ofTheModel) << node->GetName();
    }
  }
}

// Each kind's choice of nodes, by model name and node name, from a database of one rule read by its archive.
TEST_F(MaterialAssignment, EachKindPicksItsNodes) {
  // The values serve as indices into `files` below, so the two have to stay in the same order.
  enum Archive { kStatic, kCreatures, kEffects };
  struct Case {
    Archive archive;
    const char* kind;
    const char* modelName;   // the rule's "ModelName", or null when the kind has none
    const char* nodePrefix;  // the rule's "NodePrefix", or null when the kind has none
    const char* model;
    const char* node;
    // Whether the node is built as a mesh surface or as a plain scene node, which some kinds take
    // into account.
    bool mesh;
    bool suits;
  };
  // Model names are compared whole and prefixes from the start, both ignoring case: "Gate" takes
  // "gate" but not "Gates", while "Bubble" takes "bubble01". A fitting name is not enough for
  // OceanWater, which takes the mesh "SeaSurface" and refuses the plain node "SeaNode". What an
  // empty value means depends on the kind: FlowingWater with an empty prefix takes "Any", Glass
  // with one refuses "CrateA", and MonochromeSpecular with an empty model name takes "Other".
  const Case cases[] = {
      {kStatic, "OceanWater", nullptr, "sea", "Level", "SeaSurface", true, true},
      {kStatic, "OceanWater", nullptr, "sea", "Level", "Lake", true, false},
      {kStatic, "OceanWater", nullptr, "sea", "Level", "SeaNode", false, false},
      {kStatic, "FlowingWater", nullptr, "", "Level", "Any", true, true},
      {kStatic, "Glass", nullptr, "crate", "Level", "CrateA", false, true},
      {kStatic, "Glass", nullptr, "crate", "Level", "BoxA", false, false},
      {kStatic, "Glass", nullptr, "", "Level", "CrateA", true, false},
      {kStatic, "Crystal", nullptr, "Gem", "Level", "gem1", false, true},
      // Chrome also asks for an element marked chrome by its specular colour, which these meshes lack.
      {kCreatures, "Chrome", "Robot", "Arm", "robot", "ArmLeft", true, false},
      {kCreatures, "Chrome", "Robot", "Arm", "Robot", "Leg", true, false},
      {kCreatures, "Chrome", "Robot", "Arm", "Other", "ArmLeft", true, false},
      {kCreatures, "Chrome", "Robot", "Arm", "Robot", "ArmNode", false, false},
      {kCreatures, "Alpha", "Robot", "", "ROBOT", "Anything", false, true},
      {kCreatures, "Alpha", "Robot", "Eye", "Robot", "Mouth", false, false},
      {kCreatures, "MonochromeSpecular", "Robot", nullptr, "Robot", "Body", false, true},
      {kCreatures, "MonochromeSpecular", "Robot", nullptr, "robot", "Body", false, true},
      {kCreatures, "MonochromeSpecular", "Robot", nullptr, "Other", "Body", false, false},
      {kCreatures, "MonochromeSpecular", "", nullptr, "Other", "Body", false, true},
      // The reflection pass checks the specular colour: these meshes have none.
      {kCreatures, "FirstPassReflection", "Robot", nullptr, "Robot", "Body", true, false},
      {kCreatures, "FirstPassReflection", "Robot", nullptr, "Robot", "Body", false, false},
      {kEffects, "WarpGate", "Gate", "", "gate", "Anything", false, true},
      {kEffects, "WarpGate", "Gate", "", "Gates", "Anything", false, false},
      {kEffects, "HeatHaze", "Haze", "", "HAZE", "Anything", false, true},
      {kEffects, "Shield", nullptr, "Bubble", "AnyModel", "bubble01", false, true},
      {kEffects, "Shield", nullptr, "Bubble", "AnyModel", "Shell", false, false},
  };
  const char* files[] = {"LEVELS/SAMPLE/MATERIALS/STATICSCENEMATERIALASSIGNMENT.TDB",
                         "LEVELS/EPISODES/01_AMAZON_1/MATERIALS/CREATUREMATERIALASSIGNMENT.TDB",
                         "LEVELS/SAMPLE/MATERIALS/EFFECTSMATERIALASSIGNMENT.TDB"};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.model << " " << c.node);
    std::string fields, values;
    for (const auto& [label, value] : {std::pair{"ModelName", c.modelName}, std::pair{"NodePrefix", c.nodePrefix}}) {
      // Null leaves the field out of both the field list and the values, which keeps the two in
      // step. An empty string is different: the field is written with an empty value, as in the
      // Glass case with no prefix text.
      if (value == nullptr) continue;
      fields += std::string("\t\t\"") + label + "\"\n";
      values += std::string("\t\tNotDefault \"") + value + "\"\n";
    }
    m_root.Write(files[c.archive],
                 std::string("3507\n~IncludedFiles\n{\n\t\"materials.tmd\"\n}\n~FileDictionary\n{\n\t~") + c.kind +
                     "\n\t{\n" + fields + "\t}\n}\n~Instances\n{\n\t~" + c.kind + "\n\t{\n\t\tObjectId:       1\n" +
                     values + "\t}\n}\n");
    gmMaterialAssignmentArchive archive;
    if (c.archive == kStatic) gmInitialiseMaterialAssignmentArchiveForStaticScene(archive);
    if (c.archive == kCreatures) gmInitialiseMaterialAssignmentArchiveForCreatures(archive);
    if (c.archive == kEffects) gmInitialiseMaterialAssignmentArchiveForEffects(archive);
    // Shows that the archive knows the kind; an unknown one would be skipped, and there would be
    // no rule 0 to ask.
    ASSERT_EQ(archive.GetRuleCount(), 1);
    // The node has no parent, so the pointer owns it and frees it at the end of the case.
    std::unique_ptr<gxSceneNode> node(c.mesh ? Mesh(nullptr, c.node) : new gxSceneNode);
    node->SetName(c.node);
    // The rule is asked directly, without a walk over a scene, so a case checks the choice of node
    // and nothing that follows from it.
    EXPECT_EQ(archive.GetRule(0)->Suits(*node, c.model), c.suits);
    // Removes this case's database so that the next case starts without it.
    std::remove((m_root.Folder() + "/" + files[c.archive]).c_str());
  }
}

// Grass goes by the node's grass attribute; a shield without a prefix suits nothing; the warp gate's words
// start set.
TEST(MaterialAssignmentKinds, GrassShieldAndWarpGate) {
  // These rules are built directly and read no database, so the test needs neither the fixture nor
  // the dictionary manager.
  gmMaterialAssignment_Grass grass;
  gxSceneNode node;
  node.SetName("Tuft");
  EXPECT_FALSE(grass.Suits(node, "Level"));
  // The bit is added to the flags already there and the name stays the same, so the attribute
  // alone turns the answer from false to true.
  node.SetFlags(node.GetFlags() | 0x80000);
  EXPECT_TRUE(grass.Suits(node, "Level"));
  gmMaterialAssignment_Shield shield;
  // The shield has gathered no parameters, so its prefix is still empty. Here that means no node
  // at all, the opposite of what RecordingRule makes of an empty prefix.
  EXPECT_FALSE(shield.Suits(node, "Level")) << "an empty prefix suits nothing";
  gmMaterialAssignment_WarpGate gate;
  // Read straight after construction, so null has to come from the rule's own starting values.
  EXPECT_EQ(gate.GetReflectionTexture(), nullptr);
}

}  // namespace
