// The forest's file blocks: what the writer puts down and the readers take back, the version rules of each
// block, the checks made at load, the ground plane's codes and the sprite colours as read.
#include "files/PK_Serialiser.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_GroundPlane.h"
#include "game/environment/eco/ECO_SpriteGroup.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "tests/support/TS_EcoForest.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "tools/eco/TL_EcoCollectionFile.h"
#include "tools/eco/TL_VillageForest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives the quadtree's block alone, without the collection around it, and in text form so that
// Replace can alter single values by their labels.
std::string ForestText(const std::vector<tl::EcoTree>& trees, const tl::EcoForestLayout& layout = {}) {
  const tl::EcoForestWriter forest(trees, layout);
  ts::SerialiserWriter w(false);
  forest.WriteQuadtree(w);
  return w.Bytes();
}

// Reads a quadtree block given as text into a fresh quadtree; its result.
bool ReadQuadtree(ecoQuadtree& quadtree, const std::string& text) {
  // Depth 0 has no thresholds, so this array is a placeholder; C++ has no arrays of length zero.
  const float none[1] = {0.0f};
  // Resets the quadtree to a bare root before each read. What a test finds afterwards then comes
  // from the text, even when one quadtree is used for several reads, and a refused block leaves no
  // descendants.
  quadtree.Setup(mlVector2D(0, 0), 1.0f, 0, none);
  const tsEcoReadingDevice device;
  ts::SerialiserReader s(text, false);
  return quadtree.Serialise(*s);
}

// The text with the value that follows the first `label` after `after` replaced by `to`.
std::string Replace(std::string text, const std::string& after, const std::string& label, const std::string& to) {
  // The search for the label starts where `after` is found, and an empty `after` means the start
  // of the text. If `after` is missing, the inner search gives npos, the outer one does too, and
  // the check below reports it.
  const std::size_t at = text.find(label, text.find(after));
  EXPECT_NE(at, std::string::npos) << label;
  if (at == std::string::npos) return text;
  // The value runs from the first character that is not blank to the next blank or line end. For
  // "Version: 2" with the label "Version:" that is the 2, and the rest of the line stays.
  const std::size_t value = text.find_first_not_of(" \t", at + label.size());
  text.replace(value, text.find_first_of(" \t\n", value) - value, to);
  return text;
}

// The whole scene file read into a collection (the binary form the disc holds): the quadtree comes back as the
// collection's last and only child, never stored as an ordinary one; a newer version or another type count is
// fatal.
TEST(EcoFormat, TheCollectionsBlockCarriesItsQuadtreeAndTheNodesOwnData) {
  const bool factory = gxSceneNodeFactory::IsStarted();
  if (!factory) gxSceneNodeFactory::Startup();
  ecoSystem_Startup();
  // One tree stands in the north-east and two of type 3 in the north-west. Two types in two
  // quadrants give two sprite groups besides the reserved one.
  const tl::EcoForestWriter forest({tsEcoTree({10, 10, 0}, 0), tsEcoTree({-20, 30, 0}, 3), tsEcoTree({-21, 30, 0}, 3)}, {});
  {
    // One flag for the writer and the reader, because the two have to agree on the form.
    const bool binary = true;
    const tsEcoReadingDevice device;
    ecoCollection collection;
    ts::SerialiserReader s(tl::EcoCollectionFile(forest, binary), binary);
    collection.Serialise(*s);
    EXPECT_TRUE(s->Good());
    ecoQuadtree* quadtree = collection.GetQuadtree();
    ASSERT_NE(quadtree, nullptr);
    // The constructor already made a quadtree as a child. Reading must fill that one; a count of 2
    // would mean that the file's had been added beside it.
    EXPECT_EQ(collection.GetChildCount(), 1);
    EXPECT_EQ(collection.GetChild(0), quadtree);
    EXPECT_EQ(quadtree->GetWorldRadius(), 128.0f) << "the file's, not the constructor's 4000";
    ASSERT_EQ(quadtree->GetSpriteGroupCount(), 3);
    EXPECT_EQ(quadtree->GetSpriteGroup(1)->GetObjectType(), 3) << "the north-west's group first, by quadrant";
    EXPECT_EQ(quadtree->GetSpriteGroup(1)->GetSpriteCount(), 2);
    EXPECT_EQ(quadtree->GetSpriteGroup(2)->GetObjectType(), 0);
  }
  // The text form is needed from here on, as Replace finds values by their labels.
  const std::string text = tl::EcoCollectionFile(forest, false);
  ecoCollection collection;
  // Each exit happens in a child process, so the collection here stays unread and can serve both
  // checks.
  EXPECT_EXIT(
      {
        ts::SerialiserReader s(Replace(text, "~ecoCollection", "Version", "4"), false);
        collection.Serialise(*s);
      },
      ::testing::ExitedWithCode(1), "version 4");
  EXPECT_EXIT(
      {
        ts::SerialiserReader s(Replace(text, "", "ObjectTypeMax", "9"), false);
        collection.Serialise(*s);
      },
      ::testing::ExitedWithCode(1), "\"ObjectTypeMax\" 9");
  ecoSystem_Shutdown();
  if (!factory) gxSceneNodeFactory::Shutdown();
}

// The village's whole forest file as the disc holds it (binary), read, written as text by the classes' own
// Serialise, read back from that text and written in binary again: the disc's bytes, sprite meshes, ground
// planes, secondary objects (their textures' names among them) and all. tl_make_eco's own text of it gives the
// same bytes. Sprites keep the tints the file stores (the drawn tints are adjusted from them).
TEST(EcoFormat, TheVillagesForestGoesFromBinaryToTextAndBackByteForByte) {
  // The device and the undergrowth textures are declared before the collections and stay in place
  // for each of the reads and writes below.
  const tsEcoReadingDevice device;
  const tsEcoUndergrowthTextures textures;
  ecoSystem_Startup();
  const tl::EcoForestWriter forest(tl::VillageForest(), tl::VillageForestLayout());
  const tl::EcoSecondaries secondaries = tl::VillageSecondaries();
  const std::string disc = tl::EcoCollectionFile(forest, true, &secondaries);
  // The collections here are not initialised from a database, so the secondary collection is
  // created by hand. It has to exist before Serialise for the undergrowth to be read.
  auto read = [](const std::string& bytes, bool binary, ecoCollection& collection) {
    collection.CreateSecondaryCollection();
    ts::SerialiserReader s(bytes, binary);
    collection.Serialise(*s);
    EXPECT_TRUE(s->Good());
  };
  ecoCollection fromDisc;
  read(disc, true, fromDisc);
  ASSERT_EQ(fromDisc.GetQuadtree()->GetSpriteGroupCount(), 3);
  const ecoSpriteGroup& group = *fromDisc.GetQuadtree()->GetSpriteGroup(1);
  EXPECT_EQ(group.GetSpriteVertexCount(), group.GetSpriteCount());
  // Each sprite holds two colours: the one from the file and the one adjusted for drawing. Writing
  // must use the stored one, since an adjusted colour, once written, would be adjusted again at
  // the next read and the bytes would differ.
  EXPECT_GT(group.GetSprite(0).stored.g, 0.85f) << "near white as stored";
  EXPECT_EQ(group.GetSprite(0).colour.r, ecoSpriteGroup::AdjustColour(group.GetSprite(0).stored).r);
  tsWritingSerialiser text(false);
  fromDisc.Serialise(text);
  ecoCollection fromText;
  read(text.Bytes(), false, fromText);
  tsWritingSerialiser binary(true);
  fromText.Serialise(binary);
  // Two conversions lie between these strings, so a field lost or rounded by the text form would
  // show up as a difference.
  EXPECT_EQ(binary.Bytes(), disc);
  ecoCollection fromToolText;
  // This text comes from the tool's writer and not from the classes. Reaching the same bytes shows
  // that both agree on the format.
  read(tl::EcoCollectionFile(forest, false, &secondaries), false, fromToolText);
  tsWritingSerialiser again(true);
  fromToolText.Serialise(again);
  EXPECT_EQ(again.Bytes(), disc);
  ecoSystem_Shutdown();
}

TEST(EcoFormat, AnEmptyForestKeepsOnlyTheReservedGroup) {
  const std::string text = ForestText({});
  EXPECT_NE(text.find("SpriteGroupCount:"), std::string::npos);
  ecoQuadtree quadtree;
  ASSERT_TRUE(ReadQuadtree(quadtree, text));
  // Index 0 is reserved and holds no group, so the count is one more than the number of real
  // groups and valid group indices begin at 1.
  EXPECT_EQ(quadtree.GetSpriteGroupCount(), 1);
  EXPECT_EQ(quadtree.GetSpriteGroup(0), nullptr);
  EXPECT_EQ(quadtree.GetRoot()->CountDescendents(), 0);
}

TEST(EcoFormat, ALeafWritesFourAbsentQuadrantsAndDepthZeroAnEmptyThresholdList) {
  tl::EcoForestLayout flat;
  // At depth 0 the root is the whole tree, so it has to carry the sprite groups and the leaf's
  // sprite lookup at once.
  flat.depth = 0;
  const std::string text = ForestText({tsEcoTree({1, 2, 3}, 0)}, flat);
  EXPECT_NE(text.find("Thresholds: [ ]\n"), std::string::npos) << text;
  for (const char* label : {"Quadrant_SW", "Quadrant_SE", "Quadrant_NW", "Quadrant_NE"}) {
    const std::size_t at = text.find(label);
    ASSERT_NE(at, std::string::npos) << label;
    // Skips the blanks after the label and compares the next five characters, the length of
    // "false".
    EXPECT_EQ(text.substr(text.find_first_not_of(' ', at + std::string(label).size()), 5), "false") << label;
  }
  ecoQuadtree quadtree;
  ASSERT_TRUE(ReadQuadtree(quadtree, text));
  EXPECT_EQ(quadtree.GetDepth(), 0);
  EXPECT_TRUE(quadtree.GetThresholds().empty());
  EXPECT_TRUE(quadtree.GetRoot()->HasSpriteGroups());
  EXPECT_TRUE(quadtree.GetRoot()->HasSpriteLookup()) << "the root is group node and leaf";
}

TEST(EcoFormat, TheQuadtreesSettingsComeBack) {
  tl::EcoForestLayout layout;
  layout.centre[0] = -100.0f;
  layout.centre[1] = 50.0f;
  layout.radius = 256.0f;
  layout.depth = 4;
  layout.overlap = 2.5f;
  ecoQuadtree quadtree;
  ASSERT_TRUE(ReadQuadtree(quadtree, ForestText({tsEcoTree({-90, 60, 0}, 3)}, layout)));
  EXPECT_EQ(quadtree.GetCentre().x, -100.0f);
  EXPECT_EQ(quadtree.GetCentre().y, 50.0f);
  EXPECT_EQ(quadtree.GetWorldRadius(), 256.0f);
  EXPECT_EQ(quadtree.GetBoundingBoxOverlap(), 2.5f);
  // One threshold for each level below the root, so a depth of 4 gives four.
  ASSERT_EQ(quadtree.GetThresholds().size(), 4u);
  // The centre's -100 less the radius of 256. The overlap of 2.5 is not part of the world box.
  EXPECT_EQ(quadtree.GetWorldBox().GetLower().x, -356.0f);
  EXPECT_EQ(quadtree.GetRoot()->CountDescendents(), 4) << "one node a level below the root";
  ASSERT_EQ(quadtree.GetSpriteGroupCount(), 2);
  EXPECT_EQ(quadtree.GetSpriteGroup(1)->GetObjectType(), 3);
}

// Sprite groups of each version, as a writer of that version put them down.
std::string GroupBlock(int version, int type, int count) {
  // Fields were added version by version: the object type with 2, the sprite count with 3 and the
  // ground planes with 4. The mesh flag and the mesh belong to each version.
  ts::SerialiserWriter w(false);
  w.BeginBlock("ecoSpriteGroup");
  w.Label("Version:").Int(version).NewLine();
  if (version >= 2) w.Label("objectType:").Int(type).NewLine();
  if (version >= 3) w.Label("spriteCount:").Int(count).NewLine();
  w.Label("HasMesh:").Bool(count > 0).NewLine();
  if (count > 0) {
    std::vector<tl::EcoTree> trees;
    for (int i = 0; i < count; ++i) trees.push_back(tsEcoTree({static_cast<float>(i), 0, 0}, type));
    tl::WriteEcoSpriteMesh(w, trees);
  }
  if (version >= 4) {
    w.BeginBlock("GroundPlaneArray");
    // The top four bits are all set, which is layout 15, and the low bits hold the sprite's index
    // so that the entries differ.
    for (int i = 0; i < count; ++i) w.Indent().UShort(static_cast<std::uint16_t>(0xF000 | i)).NewLine();
    w.EndBlock();
  }
  w.EndBlock();
  return w.Bytes();
}

TEST(EcoFormat, OlderSpriteGroupsReadTheFieldsTheyHaveAndNewerOnesAreSkipped) {
  struct Case {
    int version;
    bool read;
    int type;
    int count;
    int vertices;
    bool groundPlanes;
  };
  // Version 1 stores no type, which leaves -1. Versions 1 and 2 store no sprite count, so it stays
  // 0 although the mesh brings two vertices. Version 5 is newer than the reader knows, and nothing
  // of it is kept.
  const Case cases[] = {{1, true, -1, 0, 2, false}, {2, true, 6, 0, 2, false}, {3, true, 6, 2, 2, false},
                        {4, true, 6, 2, 2, true},   {5, false, -1, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // The group, then a group of the current version that must still be read.
    const tsEcoReadingDevice device;
    // The second block follows directly on the first. It reads properly only if the reader stops
    // exactly at the end of the first, whether that was read or skipped.
    ts::SerialiserReader s(GroupBlock(c.version, 6, 2) + GroupBlock(4, 7, 1), false);
    ecoSpriteGroup group;
    EXPECT_EQ(group.Serialise(*s, 1), c.read);
    EXPECT_EQ(group.GetObjectType(), c.type);
    EXPECT_EQ(group.GetSpriteCount(), c.count);
    EXPECT_EQ(group.GetSpriteVertexCount(), c.vertices);
    EXPECT_EQ(group.HasGroundPlanes(), c.groundPlanes);
    // The planes were written as 0xF000 | i, so index 1 must give layout 15.
    if (c.groundPlanes) EXPECT_EQ(group.GetGroundPlane(1).GetLayoutIndex(), 15);
    ecoSpriteGroup next;
    EXPECT_TRUE(next.Serialise(*s, 2));
    EXPECT_EQ(next.GetObjectType(), 7);
    EXPECT_EQ(next.GetSpriteCount(), 1);
  }
}

TEST(EcoFormat, NewerQuadtreeAndNodeBlocksAreSkippedAndOlderOnesAreFatal) {
  const std::string text = ForestText({tsEcoTree({1, 2, 3}, 0)});
  ecoQuadtree quadtree;
  // "~ecoQuadtree" is also the start of "~ecoQuadtreeNode", but the quadtree's own header comes
  // first in the text, so it is the quadtree's version that changes. A newer block gives false and
  // does not end the program.
  EXPECT_FALSE(ReadQuadtree(quadtree, Replace(text, "~ecoQuadtree", "Version:", "3")));
  EXPECT_EQ(quadtree.GetRoot()->CountDescendents(), 0);
  // The first node block in the text is the root's. With it skipped, no children are built and the
  // whole read counts as failed.
  EXPECT_FALSE(ReadQuadtree(quadtree, Replace(text, "~ecoQuadtreeNode", "Version:", "4")));
  EXPECT_EQ(quadtree.GetRoot()->CountDescendents(), 0) << "the root's block skipped";
  // Versions below the supported ones are treated more strictly than newer ones: the program exits
  // and the message names the block.
  EXPECT_EXIT(ReadQuadtree(quadtree, Replace(text, "~ecoQuadtree", "Version:", "1")),
              ::testing::ExitedWithCode(1), "quadtree version below 2");
  EXPECT_EXIT(ReadQuadtree(quadtree, Replace(text, "~ecoQuadtreeNode", "Version:", "2")),
              ::testing::ExitedWithCode(1), "node root: node version below 3");
}

TEST(EcoFormat, ALoadRefusesPointersPastWhatTheFileHolds) {
  // Two neighbouring trees of one type give one real group with two sprites, the numbers that the
  // altered values below go beyond.
  const std::string text = ForestText({tsEcoTree({10, 10, 0}, 0), tsEcoTree({11, 10, 0}, 0)});
  ecoQuadtree quadtree;
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  // The group array has two entries, so index 2 is the first one past it, and a range of 3 exceeds
  // the group's two sprites. 513 exceeds them as well, yet the query message is expected, so that
  // check has to come first. The messages are regular expressions, which is why their brackets are
  // escaped.
  const Case cases[] = {
      {"group index", Replace(text, "", "SpriteGroupIndexArray:", "2"), "node root/NE: sprite group index past the array"},
      {"lookup range", Replace(text, "\tSpriteLookupArray", "SpriteLookupArray", "3"), "node root/NE/SW/SW: sprite range past its group"},
      {"query buffer", Replace(text, "\tSpriteLookupArray", "SpriteLookupArray", "513"), "more sprites of one type than a query"},
      {"vertices", Replace(text, "", "spriteCount:", "3"), "sprite group 1: sprite vertices unlike the sprite count \\(2\\)"},
      {"negative count", Replace(text, "", "spriteCount:", "-2"), "sprite count \\(-2\\)"},
      {"no vertices", Replace(text, "", "HasMesh:", "false"), "sprites without a sprite mesh"},
      {"group count", Replace(text, "", "SpriteGroupCount:", "-5"), "sprite group count"},
      {"depth", Replace(text, "", "Depth:", "1000000000"), "depth"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(ReadQuadtree(quadtree, c.text), ::testing::ExitedWithCode(1), c.message);
  }
  // The unaltered text is read last to show that each refusal above came from its one changed
  // value.
  EXPECT_TRUE(ReadQuadtree(quadtree, text)) << "the file itself reads";
}

TEST(EcoFormat, ACutBinaryFileFailsWithoutReadingPastItsEnd) {
  const tl::EcoForestWriter forest({tsEcoTree({10, 10, 0}, 0), tsEcoTree({11, 10, 0}, 1)}, {});
  ts::SerialiserWriter w(true);
  forest.WriteQuadtree(w);
  const std::string bytes = w.Bytes();
  // The cuts fall at a quarter, at half and three bytes before the end. The last is the hardest to
  // notice, since nearly everything has been read by then.
  for (std::size_t cut : {bytes.size() / 4, bytes.size() / 2, bytes.size() - 3}) {
    SCOPED_TRACE(cut);
    ecoQuadtree quadtree;
    const float none[1] = {0.0f};
    // The same reset as in ReadQuadtree, which cannot be used here because it reads text.
    quadtree.Setup(mlVector2D(0, 0), 1.0f, 0, none);
    const tsEcoReadingDevice device;
    ts::SerialiserReader s(bytes.substr(0, cut), true);
    // A file that ends early gives a false result, unlike the contradictory values above, which
    // end the program.
    EXPECT_FALSE(quadtree.Serialise(*s));
  }
}

TEST(EcoGroundPlane, CodesGiveSlopesAndTheTopBitsTheLayout) {
  // Half a step of the six-bit code. A component is (31.5 - code) / 31, so code 31 gives 0.5 / 31,
  // code 32 gives the same below zero, and codes 0 and 63 give 31.5 / 31 and its negative,
  // slightly beyond 1.
  const float half = 0.5f / 31.0f;
  struct Case {
    std::uint16_t value;
    float nx, ny;
    int layout;
  };
  // The x code is in bits 0 to 5, the y code in bits 6 to 11 and the layout in the top four. The
  // shifts bind tighter than the |, so 63 | 31 << 6 | 3 << 12 is x 63, y 31, layout 3.
  const Case cases[] = {{31 | 31 << 6, half, half, 0},
                        {32 | 32 << 6, -half, -half, 0},
                        {0xF000, 31.5f / 31.0f, 31.5f / 31.0f, 15},
                        {static_cast<std::uint16_t>(63 | 31 << 6 | 3 << 12), -31.5f / 31.0f, half, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const ecoGroundPlane plane(c.value);
    const mlVector3D n = plane.GetNormal();
    EXPECT_NEAR(n.x, c.nx, 1e-6f);
    EXPECT_NEAR(n.y, c.ny, 1e-6f);
    EXPECT_EQ(plane.GetLayoutIndex(), c.layout);
  }
  // The rise goes against the normal's lean, hence the minus sign. The normal's z is so close to 1
  // here that dividing by it changes the value by less than the tolerance.
  const mlVector2D g = ecoGroundPlane(31 | 31 << 6).GetGradients();
  EXPECT_NEAR(g.x, -half, 1e-4f);
  EXPECT_NEAR(g.y, -half, 1e-4f);
  // Zero lies between codes 31 and 32, so neither component can be 0 and the normal always leans a
  // little.
  EXPECT_NE(ecoGroundPlane(31 | 31 << 6).GetNormal().z, 1.0f) << "no code is level";
  // Code 0 puts both components above 1, which leaves nothing for an upward part. The gradient is
  // then given as 0 in place of a division by zero.
  EXPECT_EQ(ecoGroundPlane(0).GetGradients().x, 0.0f) << "a normal flat in the ground has no finite rise";
}

TEST(EcoSpriteColour, ChannelsStretchAboutGreyAndAlphaTurnsOpaque) {
  struct Case {
    gxColor stored;
    gxColor read;
  };
  // The expected values follow 1.9 * c - 0.9, limited to 0 at the bottom: 0.5 gives 0.05, 0.75
  // gives 0.525 and 0.6 gives 0.24, while 0.25 would be -0.425 and becomes 0. A channel at 1 stays
  // at 1. The stored alpha of 0.2 is dropped in favour of 1.
  const Case cases[] = {{gxColor(0.5f, 1.0f, 0.0f, 0.2f), gxColor(0.05f, 1.0f, 0.0f, 1.0f)},
                        {gxColor(0.75f, 0.25f, 0.6f, 1.0f), gxColor(0.525f, 0.0f, 0.24f, 1.0f)}};
  for (const Case& c : cases) {
    const gxColor read = ecoSpriteGroup::AdjustColour(c.stored);
    EXPECT_NEAR(read.r, c.read.r, 1e-6f);
    EXPECT_NEAR(read.g, c.read.g, 1e-6f);
    EXPECT_NEAR(read.b, c.read.b, 1e-6f);
    EXPECT_EQ(read.a, 1.0f);
  }
}

}  // namespace
