/*
 * Checks that values, a transform and a bounding box come back from a stream as they were written.
 * Each test fills a block through ts::SerialiserWriter, puts a SerialiserOver on the bytes and
 * reads the block with utSerialise in the order of writing. The test parameter chooses the binary
 * or the text form, and the same choice must go to both the writer and the reader. Good is checked
 * at the end, after the block has been closed.
 */
#include "foundation/util/UT_Serialise.h"

#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_BoundingBox.h"
#include "tests/support/TS_SerialiserWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A serialiser over the writer's bytes in the form the writer made.
class SerialiserOver {
 public:
  // The bytes are copied first because the stream gets a pointer into m_bytes, not into the
  // writer. The serialiser comes last, as it is built on the finished stream.
  explicit SerialiserOver(const ts::SerialiserWriter& writer, bool binary) : m_bytes(writer.Bytes()) {
    if (binary) {
      m_stream = std::make_unique<pkBinaryMemoryInputStream>(m_bytes.data(), static_cast<int>(m_bytes.size()));
    } else {
      m_stream = std::make_unique<pkTextMemoryInputStream>(m_bytes.data(), static_cast<int>(m_bytes.size()), false);
    }
    m_serialiser = std::make_unique<pkSerialiser>(*m_stream);
  }
  pkSerialiser& operator*() { return *m_serialiser; }

 private:
  // The order of these members matters: they are destroyed from the last to the first, so the
  // serialiser goes before its stream and the stream before the bytes.
  std::string m_bytes;
  std::unique_ptr<pkStream> m_stream;
  std::unique_ptr<pkSerialiser> m_serialiser;
};

class SerialiseTest : public ::testing::TestWithParam<bool> {};

TEST_P(SerialiseTest, LabelledValues) {
  const bool binary = GetParam();
  ts::SerialiserWriter writer(binary);
  writer.BeginBlock("Values");
  writer.Label("Count").Int(-12).NewLine();
  writer.Label("Speed").Float(2.5f).NewLine();
  writer.Label("Name").String("Gate 7").NewLine();
  writer.Int(99).NewLine();  // no label
  writer.EndBlock();
  SerialiserOver s(writer, binary);
  (*s).BeginBlock("Values", nullptr);
  int count = 0;
  float speed = 0.0f;
  qorString name;
  int unlabelled = 0;
  utSerialise(*s, count, "Count");
  utSerialise(*s, speed, "Speed");
  utSerialise(*s, name, "Name");
  // A null label reads a bare value, to match the line written without one.
  utSerialise(*s, unlabelled, nullptr);
  // True here means that the four reads used up the whole block.
  EXPECT_TRUE((*s).BlockEnded());
  (*s).EndBlock("Values");
  EXPECT_TRUE((*s).Good());
  EXPECT_EQ(count, -12);
  EXPECT_EQ(speed, 2.5f);
  EXPECT_EQ(name, qorString("Gate 7"));
  EXPECT_EQ(unlabelled, 99);
}

TEST_P(SerialiseTest, TransformRotationIsStoredXyzw) {
  const bool binary = GetParam();
  ts::SerialiserWriter writer(binary);
  writer.BeginBlock("Transform");
  writer.Label("Translation").Text("( ").Float(1.0f).Float(-2.0f).Float(3.5f).Text(")").NewLine();
  // Distinct components, so that any mix-up of the order shows.
  writer.Label("Rotation").Text("( ").Float(0.1f).Float(0.2f).Float(0.3f).Float(0.9f).Text(")").NewLine();
  writer.Label("Scale").Float(2.0f).NewLine();
  writer.EndBlock();
  SerialiserOver s(writer, binary);
  (*s).BeginBlock("Transform", nullptr);
  mlTransform transform;
  // The transform reads its three labelled lines itself and takes no label of its own.
  utSerialise(*s, transform);
  EXPECT_TRUE((*s).BlockEnded());
  (*s).EndBlock("Transform");
  EXPECT_TRUE((*s).Good());
  EXPECT_EQ(transform.GetTranslation().x, 1.0f);
  EXPECT_EQ(transform.GetTranslation().y, -2.0f);
  EXPECT_EQ(transform.GetTranslation().z, 3.5f);
  const mlQuaternion& rotation = transform.GetRotation();
  // The comparison is exact, so the text form too has to bring back the very same float for 0.1f.
  EXPECT_EQ(rotation.x, 0.1f);
  EXPECT_EQ(rotation.y, 0.2f);
  EXPECT_EQ(rotation.z, 0.3f);
  EXPECT_EQ(rotation.w, 0.9f);
  EXPECT_EQ(transform.GetScale(), 2.0f);
}

// The corners lie directly in the surrounding block, with no block of their own. Reading Count
// afterwards shows that the box took its two lines and nothing more.
TEST_P(SerialiseTest, BoundingBoxCornersAreReadInPlace) {
  const bool binary = GetParam();
  ts::SerialiserWriter writer(binary);
  writer.BeginBlock("Model");
  writer.Label("BoundingBoxMin").Text("( ").Float(-1.0f).Float(-2.0f).Float(-3.0f).Text(")").NewLine();
  writer.Label("BoundingBoxMax").Text("( ").Float(4.0f).Float(5.0f).Float(6.5f).Text(")").NewLine();
  writer.Label("Count").Int(3).NewLine();
  writer.EndBlock();
  SerialiserOver s(writer, binary);
  (*s).BeginBlock("Model", nullptr);
  // Zeroed first, so the corners checked below can only come from the stream.
  gxBoundingBox box{};
  utSerialise(*s, box);
  int count = 0;
  utSerialise(*s, count, "Count");
  (*s).EndBlock("Model");
  EXPECT_TRUE((*s).Good());
  EXPECT_EQ(box.lower.x, -1.0f);
  EXPECT_EQ(box.lower.y, -2.0f);
  EXPECT_EQ(box.lower.z, -3.0f);
  EXPECT_EQ(box.upper.x, 4.0f);
  EXPECT_EQ(box.upper.y, 5.0f);
  EXPECT_EQ(box.upper.z, 6.5f);
  EXPECT_EQ(count, 3);
}

// Bool gives false and then true, and the lambda turns them into the name endings Text and Binary.
INSTANTIATE_TEST_SUITE_P(BothForms, SerialiseTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

}  // namespace
