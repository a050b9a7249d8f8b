/*
 * Checks vertex sets through their whole life: creation by the device, locked access to their
 * arrays, saving and loading, transforming, merging and release. Tests fill a set through an
 * iterator group while it is locked, unlock it, then pass it to the code under test and lock the
 * result to look at it. Sets are reference counted, so a test releases those it made or loaded.
 * Most loading checks run in both the text and the binary form, and a vertex count out of range
 * ends the process.
 */
#include "graphics/scene/GX_VertexSet.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"
#include "graphics/scene/GX_VertexSetUtility.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The five arrays a set can carry. The direct-normals flag is left out, and so is the texture
// stage field, which means one stage unless a test adds to it.
constexpr unsigned int kAll = gxVertexSet::kPosition | gxVertexSet::kNormal | gxVertexSet::kColor |
                              gxVertexSet::kTextureCoords | gxVertexSet::kIntensity;

class VertexSetTest : public ::testing::Test {
 protected:
  // The cast relies on the recording device making tsVertexSet objects, which is what gives tests
  // access to lockCount. The caller holds the one reference and has to release it.
  tsVertexSet* Make(int count, unsigned int attributes) {
    return static_cast<tsVertexSet*>(device.CreateVertexSet(count, attributes));
  }
  // Saving goes through the same function as loading, which takes the address of a pointer; here
  // that is the local parameter. The set itself can change, since saving may drop an attribute
  // flag.
  std::string Written(gxVertexSet* set, bool binary) {
    tsWritingSerialiser w(binary);
    gxVertexSetSerialise(&set, w);
    return w.Bytes();
  }
  // Starts from null and returns what the loader made, with one reference that the caller must
  // release. The stream has to be good afterwards, or the calling test fails.
  tsVertexSet* Read(const std::string& bytes, bool binary) {
    ts::SerialiserReader s(bytes, binary);
    gxVertexSet* set = nullptr;
    gxVertexSetSerialise(&set, *s);
    EXPECT_TRUE(s->Good());
    return static_cast<tsVertexSet*>(set);
  }

  tsRecordingMeshDevice device;
};

class VertexSetForms : public VertexSetTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VertexSetForms, ArraysReadBackWithNormalsOfUnitLengthAndZeroNormalsKept) {
  // The stage field holds the number of stages less one, so 1 here asks for two sets of texture
  // coordinates.
  tsVertexSet* set = Make(3, kAll | (1u << gxVertexSet::kTextureStageShift));
  {
    gxVertexIteratorGroup g(*set, gxVertexSet::kAccessWrite);
    gxVertexIterator<float> intensity;
    // Intensity is not part of the iterator group and needs a lock of its own. The range 0 to 2
    // includes its last vertex, and the single Unlock below ends the access to all arrays.
    set->LockIntensity(gxVertexSet::kAccessWrite, 0, 2, intensity);
    for (int i = 0; i < 3; ++i) {
      g.position[i] = mlVector3D(1.0f + i, 2.0f, 3.0f);
      g.color[i] = gxColor(0.25f, 0.5f, 0.75f, 0.125f * i);
      g.textureCoords[i][0].Set(0.5f, i);
      g.textureCoords[i][1].Set(-1.0f, 2.0f * i);
      intensity[i] = 0.5f * i;
    }
    // The normals are chosen for their lengths: 0, 5 and 2. After the round trip the second must
    // be (0, 0.6, 0.8) and the third (1, 0, 0), while the first stays zero because it has no
    // direction to scale.
    g.normal[0] = mlVector3D(0.0f, 0.0f, 0.0f);
    g.normal[1] = mlVector3D(0.0f, 3.0f, 4.0f);
    g.normal[2] = mlVector3D(2.0f, 0.0f, 0.0f);
    set->Unlock();
  }
  tsVertexSet* loaded = Read(Written(set, GetParam()), GetParam());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetReferenceCount(), 1);
  EXPECT_EQ(loaded->GetAttributes(), set->GetAttributes());
  gxVertexIteratorGroup g(*loaded, gxVertexSet::kAccessRead);
  gxVertexIterator<float> intensity;
  loaded->LockIntensity(gxVertexSet::kAccessRead, 0, 2, intensity);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(g.position[i].x, 1.0f + i);
    EXPECT_EQ(g.color[i], gxColor(0.25f, 0.5f, 0.75f, 0.125f * i));
    EXPECT_FLOAT_EQ(g.textureCoords[i][1].y, 2.0f * i);
    EXPECT_FLOAT_EQ(intensity[i], 0.5f * i);
  }
  EXPECT_EQ(g.normal[0].MagnitudeSquared(), 0.0f);
  EXPECT_FLOAT_EQ(g.normal[1].y, 0.6f);
  EXPECT_FLOAT_EQ(g.normal[1].z, 0.8f);
  EXPECT_FLOAT_EQ(g.normal[2].x, 1.0f);
  loaded->Unlock();
  loaded->Release();
  set->Release();
}

TEST_P(VertexSetForms, EmptySetWritesEmptyArraysAndReadsThemWithoutLocking) {
  tsVertexSet* set = Make(0, kAll);
  // Counting starts after creation, so only locks taken by the save are seen. With no vertices
  // there is nothing to lock in either direction.
  set->lockCount = 0;
  const std::string bytes = Written(set, GetParam());
  EXPECT_EQ(set->lockCount, 0);
  tsVertexSet* loaded = Read(bytes, GetParam());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetVertexCount(), 0);
  EXPECT_EQ(loaded->lockCount, 0);
  loaded->Release();
  set->Release();
}

TEST_P(VertexSetForms, DirectNormalsWithoutNormalsAreDroppedOnSaveAndAddedOnLoad) {
  tsVertexSet* bare = Make(1, gxVertexSet::kPosition | gxVertexSet::kDirectNormals);
  Written(bare, GetParam());
  // The flag makes no sense without a normal array, and saving removes it from the live set and
  // not just from the written word.
  EXPECT_EQ(bare->GetAttributes(), gxVertexSet::kPosition);
  bare->Release();

  tsVertexSet* normals = Make(1, gxVertexSet::kPosition | gxVertexSet::kNormal);
  const std::string bytes = Written(normals, GetParam());
  // The global is raised only while loading. The set was saved without the flag, so finding it on
  // the loaded set proves that the loader added it.
  g_gxVertexSetUseDirectNormals = true;
  tsVertexSet* loaded = Read(bytes, GetParam());
  g_gxVertexSetUseDirectNormals = false;
  EXPECT_EQ(loaded->GetAttributes(), gxVertexSet::kPosition | gxVertexSet::kNormal | gxVertexSet::kDirectNormals);
  loaded->Release();
  normals->Release();
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, VertexSetForms, ::testing::Values(false, true));

TEST_F(VertexSetTest, TextAttributeListNamesEachArrayOfTheWord) {
  tsVertexSet* set = Make(1, gxVertexSet::kPosition | gxVertexSet::kNormal | gxVertexSet::kColor);
  const std::string text = Written(set, false);
  EXPECT_NE(text.find("(\"Position\" \"Normal\" \"Color\" )"), std::string::npos) << text;
  set->Release();

  // A file with three names for three arrays reads; the names themselves are not checked.
  ts::SerialiserWriter w(false);
  // This is the text layout by hand: count, attribute word, one name per array, version, then one
  // block per array in the order position, normal, colour.
  w.BeginBlock("VertexSet");
  w.Label("VertexCount").Int(1).NewLine();
  w.Label("attributes").UInt(gxVertexSet::kPosition | gxVertexSet::kNormal | gxVertexSet::kColor).NewLine();
  w.Text("(").String("a").String("b").String("c").Text(")").NewLine();
  w.Text("Version\t").Int(1).NewLine().NewLine();
  w.BeginBlock("PositionArray").Float(1).Float(2).Float(3).NewLine().EndBlock();
  // The normal of length 2 must come back as length 1, so hand-written files are normalised as
  // well.
  w.BeginBlock("NormalArray").Float(0).Float(0).Float(2).NewLine().EndBlock();
  w.BeginBlock("ColorArray").Float(1).Float(0).Float(0).Float(1).NewLine().EndBlock();
  w.EndBlock();
  tsVertexSet* loaded = Read(w.Bytes(), false);
  ASSERT_NE(loaded, nullptr);
  gxVertexIteratorGroup g(*loaded, gxVertexSet::kAccessRead);
  EXPECT_FLOAT_EQ(g.position[0].z, 3.0f);
  EXPECT_FLOAT_EQ(g.normal[0].z, 1.0f);
  EXPECT_EQ(g.color[0], gxColor(1.0f, 0.0f, 0.0f, 1.0f));
  loaded->Unlock();
  loaded->Release();
}

TEST_F(VertexSetTest, AnotherBlockLeavesTheSetNullAndTheStreamWhereItWas) {
  ts::SerialiserWriter w(true);
  w.BeginBlock("MeshFaceSet").EndBlock();
  ts::SerialiserReader s(w.Bytes(), true);
  // A pointer that is not null and is never followed. Starting from null would not show that the
  // function clears it when the block is of another type.
  gxVertexSet* set = reinterpret_cast<gxVertexSet*>(0x1);
  const int before = s->Tell();
  gxVertexSetSerialise(&set, *s);
  EXPECT_EQ(set, nullptr);
  EXPECT_EQ(s->Tell(), before);
  EXPECT_EQ(s->PeekBlockType(), "MeshFaceSet");
}

TEST_F(VertexSetTest, DeviceWithoutVertexSetsSkipsTheBlock) {
  tsVertexSet* set = Make(2, kAll);
  tsWritingSerialiser w(true);
  gxVertexSet* written = set;
  gxVertexSetSerialise(&written, w);
  // A second block behind the set shows where the stream stands after the skip: the whole vertex
  // block must be passed over, or Next would not be the type seen.
  w.BeginBlock("Next", nullptr);
  w.EndBlock(pkSerialiser::c_defaultComment);
  // Switched off only now, because the set to be saved had to be created by the same device.
  device.vertexSetsEnabled = false;
  ts::SerialiserReader s(w.Bytes(), true);
  gxVertexSet* loaded = nullptr;
  gxVertexSetSerialise(&loaded, *s);
  EXPECT_EQ(loaded, nullptr);
  EXPECT_EQ(s->PeekBlockType(), "Next");
  set->Release();
}

TEST_F(VertexSetTest, ReleaseEndsTheSetThroughTheDeviceWhenOneHolderIsLeft) {
  tsVertexSet* set = Make(1, gxVertexSet::kPosition);
  set->AddReference();
  set->AddReference();
  // The count starts at 1 and the two added references make it 3. The first Release leaves 2 and
  // deletes nothing; the second leaves 1, and that is when the device is told to delete the set.
  device.ClearCalls();
  set->Release();
  EXPECT_EQ(set->GetReferenceCount(), 2);
  EXPECT_TRUE(device.CallsNamed("DeleteVertexSet").empty());
  set->Release();
  EXPECT_EQ(device.CallsNamed("DeleteVertexSet"),
            std::vector<std::string>{"DeleteVertexSet(" + tsRecordingDevice::Pointer(set) + ")"});
}

TEST_F(VertexSetTest, TransformMovesPositionsAndTurnsNormalsButLeavesZeroNormals) {
  tsVertexSet* set = Make(2, gxVertexSet::kPosition | gxVertexSet::kNormal);
  {
    gxVertexIteratorGroup g(*set, gxVertexSet::kAccessWrite);
    g.position[0] = mlVector3D(1.0f, 0.0f, 0.0f);
    g.normal[0] = mlVector3D(1.0f, 0.0f, 0.0f);
    g.normal[1] = mlVector3D(0.0f, 0.0f, 0.0f);
    set->Unlock();
  }
  mlTransform turn;
  turn.SetTranslation(mlVector3D(0.0f, 0.0f, 5.0f));
  turn.SetRotation(mlQuaternion(mlVectorZ, 3.14159265f / 2.0f));
  turn.SetScale(2.0f);
  // The point (1, 0, 0) is scaled to (2, 0, 0), turned a quarter about Z to (0, 2, 0) and moved to
  // (0, 2, 5). The normal is only turned, to (0, 1, 0): scale and translation must not reach it.
  set->Transform(turn);
  gxVertexIteratorGroup g(*set, gxVertexSet::kAccessRead);
  // The maths library's fast sine and cosine.
  EXPECT_NEAR(g.position[0].x, 0.0f, 1e-3f);
  EXPECT_NEAR(g.position[0].y, 2.0f, 1e-3f);
  EXPECT_NEAR(g.position[0].z, 5.0f, 1e-5f);
  EXPECT_NEAR(g.normal[0].y, 1.0f, 1e-5f);
  EXPECT_NEAR(g.normal[0].MagnitudeSquared(), 1.0f, 1e-5f);
  EXPECT_EQ(g.normal[1].MagnitudeSquared(), 0.0f);
  set->Unlock();
  set->Release();
}

TEST_F(VertexSetTest, MergeTakesTheLargerStageCountAndFillsMissingStagesWithZero) {
  // Two stages and three: OR-ing the fields (1 | 2) would claim four.
  tsVertexSet* two = Make(1, gxVertexSet::kPosition | gxVertexSet::kTextureCoords | (1u << 18));
  // A field of 2 means three stages. This set also has colours, which the other one lacks, so the
  // merge has to fill gaps in both stages and colours.
  tsVertexSet* three = Make(2, gxVertexSet::kPosition | gxVertexSet::kTextureCoords | gxVertexSet::kColor | (2u << 18));
  {
    gxVertexIteratorGroup g(*two, gxVertexSet::kAccessWrite);
    g.position[0] = mlVector3D(7.0f, 0.0f, 0.0f);
    g.textureCoords[0][0].Set(1.0f, 1.0f);
    g.textureCoords[0][1].Set(2.0f, 2.0f);
    two->Unlock();
  }
  gxVertexSet* merged = gxVertexSetUtility::MergeVertexSets(two, three);
  ASSERT_NE(merged, nullptr);
  // One vertex and two make three, with those of the first argument in front, so index 0 below is
  // the vertex filled in above.
  EXPECT_EQ(merged->GetVertexCount(), 3);
  EXPECT_EQ(merged->GetTextureStageCount(), 3);
  EXPECT_TRUE(merged->GetAttributes() & gxVertexSet::kColor);
  gxVertexIteratorGroup g(*merged, gxVertexSet::kAccessRead);
  EXPECT_FLOAT_EQ(g.position[0].x, 7.0f);
  EXPECT_FLOAT_EQ(g.textureCoords[0][1].x, 2.0f);
  EXPECT_FLOAT_EQ(g.textureCoords[0][2].x, 0.0f);
  // The colourless set's vertices come out white.
  EXPECT_EQ(g.color[0], gxColorWhite);
  merged->Unlock();
  // The merged set is separate from its two sources, which still belong to the test, so all three
  // are released.
  merged->Release();
  two->Release();
  three->Release();
}

}  // namespace

namespace {

TEST(VertexSetDeathTest, VertexCountOutsideWhatIndicesReachIsFatal) {
  // These are the nearest values outside the allowed range. 65536 vertices have indices 0 to
  // 65535, as many as 16 bits can tell apart.
  for (const int count : {-1, 65537}) {
    ts::SerialiserWriter w(true);
    // No arrays follow the attribute word, because the count must be refused before any are read.
    w.BeginBlock("VertexSet").Int(count).UInt(gxVertexSet::kPosition).EndBlock();
    // The device, reader and load are all inside the statement because it runs in a process of its
    // own, which the refusal ends with code 1.
    EXPECT_EXIT(
        {
          tsRecordingMeshDevice device;
          ts::SerialiserReader s(w.Bytes(), true);
          gxVertexSet* set = nullptr;
          gxVertexSetSerialise(&set, *s);
        },
        ::testing::ExitedWithCode(1), "VertexCount " + std::to_string(count) + " outside 0..65536");
  }
}

}  // namespace
