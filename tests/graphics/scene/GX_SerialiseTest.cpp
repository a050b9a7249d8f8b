/*
 * Checks that values laid down by hand in their stored form come back through the gxSerialise
 * functions, in both the text and the binary form. Each test builds its bytes with a
 * SerialiserWriter, opens a SerialiserReader on them, and reads inside a block in the same order
 * as the values were written. The suite's parameter picks the form, true for binary. Versions that
 * a mode refuses end the process, so those cases run as death tests apart from the parameterised
 * suite.
 */
#include "graphics/scene/GX_Serialise.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Color.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GxSerialiseTest : public ::testing::TestWithParam<bool> {};

TEST_P(GxSerialiseTest, LabelledValuesAndVectorsReadBackInTheirStoredOrder) {
  const bool binary = GetParam();
  ts::SerialiserWriter w(binary);
  w.BeginBlock("Values");
  w.Label("count").Int(-7).NewLine();
  w.Label("speed").Float(2.5f).NewLine();
  w.Label("on").Bool(true).NewLine();
  w.Label("name").String("Gate").NewLine();
  // 0xF0000001 is 4026531841, above the largest 32-bit signed int, so a read that squeezed the
  // value into the signed range would show up here.
  w.Label("mask").UInt(0xF0000001u).NewLine();
  w.Label("where").Text("( ").Float(1.0f).Float(-2.0f).Float(3.5f).Text(" )").NewLine().NewLine();
  // Quaternions and colours are stored x, y, z, w and r, g, b, a.
  w.Label("turn").Text("( ").Float(0.1f).Float(0.2f).Float(0.3f).Float(0.9f).Text(" )").NewLine();
  w.Label("tint").Text("( ").Float(0.25f).Float(0.5f).Float(0.75f).Float(1.0f).Text(" )").NewLine();
  // These two vectors carry no label because the overloads that read them back take no name; a
  // label here would put the text form out of step.
  w.Text("( ").Float(4.0f).Float(5.0f).Float(6.0f).Float(7.0f).Text(" )").NewLine();
  w.Text("( ").Float(8.0f).Float(9.0f).Text(" )").NewLine();
  w.Label("scale").Float(0.5f).NewLine();
  w.Label("offset").Text("( ").Float(-1.0f).Float(-2.0f).Float(-3.0f).Text(" )").NewLine();
  w.EndBlock();

  ts::SerialiserReader s(w.Bytes(), binary);
  s->BeginBlock("Values", nullptr);
  int count = 0;
  float speed = 0.0f;
  bool on = false;
  qorString name;
  unsigned mask = 0;
  mlVector3D where(0.0f, 0.0f, 0.0f);
  mlQuaternion turn(0.0f, 0.0f, 0.0f, 0.0f);
  gxColor tint;
  mlVector4D four(0.0f, 0.0f, 0.0f, 0.0f);
  mlVector2D two(0.0f, 0.0f);
  float scale = 0.0f;
  mlVector3D offset(0.0f, 0.0f, 0.0f);
  gxSerialise(*s, count, "count");
  gxSerialise(*s, speed, "speed");
  gxSerialise(*s, on, "on");
  gxSerialise(*s, name, "name");
  gxSerialiseUnsignedInt(*s, mask, "mask");
  gxSerialise(*s, where, "where");
  gxSerialise(*s, turn, "turn");
  gxSerialise(*s, tint, "tint");
  gxSerialise(*s, four);
  gxSerialise(*s, two);
  gxSerialiseNamedType(*s, "scale", scale);
  gxSerialiseNamedType(*s, "offset", offset);
  // The block must be used up exactly: a value read short or skipped would leave data behind and
  // fail here.
  EXPECT_TRUE(s->BlockEnded());
  s->EndBlock("Values");
  ASSERT_TRUE(s->Good());

  EXPECT_EQ(count, -7);
  EXPECT_EQ(speed, 2.5f);
  EXPECT_TRUE(on);
  EXPECT_EQ(name, qorString("Gate"));
  EXPECT_EQ(mask, 0xF0000001u);
  EXPECT_EQ(where.x, 1.0f);
  EXPECT_EQ(where.y, -2.0f);
  EXPECT_EQ(where.z, 3.5f);
  EXPECT_EQ(turn.w, 0.9f);
  EXPECT_EQ(turn.x, 0.1f);
  EXPECT_EQ(turn.y, 0.2f);
  EXPECT_EQ(turn.z, 0.3f);
  EXPECT_EQ(tint.r, 0.25f);
  EXPECT_EQ(tint.g, 0.5f);
  EXPECT_EQ(tint.b, 0.75f);
  EXPECT_EQ(tint.a, 1.0f);
  EXPECT_EQ(four.x, 4.0f);
  EXPECT_EQ(four.w, 7.0f);
  EXPECT_EQ(two.x, 8.0f);
  EXPECT_EQ(two.y, 9.0f);
  EXPECT_EQ(scale, 0.5f);
  EXPECT_EQ(offset.z, -3.0f);
}

TEST_P(GxSerialiseTest, VersionsTheModeAccepts) {
  const bool binary = GetParam();
  struct Case {
    int stored;
    int current;
    gxVersionCompatibility mode;
  };
  // With "at most 4", both an older 2 and 4 itself are accepted, and the result is the stored
  // version (2, not 4), so a caller can branch on what the file holds.
  const Case cases[] = {{3, 3, kVersionExact}, {2, 4, kVersionAtMost}, {4, 4, kVersionAtMost}};
  for (const Case& c : cases) {
    ts::SerialiserWriter w(binary);
    w.BeginBlock("Thing").Text("Version\t").Int(c.stored).NewLine().Label("after").Int(11).NewLine().EndBlock();
    ts::SerialiserReader s(w.Bytes(), binary);
    s->BeginBlock("Thing", nullptr);
    EXPECT_EQ(gxSerialiseVersion(*s, c.current, c.mode), c.stored);
    // Reading the value behind the version shows that the version and nothing more was consumed.
    int after = 0;
    gxSerialise(*s, after, "after");
    EXPECT_EQ(after, 11) << "stored " << c.stored;
    EXPECT_TRUE(s->Good());
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, GxSerialiseTest, ::testing::Bool());

TEST(GxSerialiseDeathTest, VersionsTheModeRefusesAreFatal) {
  ts::SerialiserWriter newer(false);
  newer.BeginBlock("Thing").Text("Version\t").Int(5).NewLine().EndBlock();
  EXPECT_EXIT(
      {
        ts::SerialiserReader s(newer.Bytes(), false);
        s->BeginBlock("Thing", nullptr);
        gxSerialiseVersion(*s, 4, kVersionAtMost);
      },
      ::testing::ExitedWithCode(1), "gxSerialiseVersion: .* version 5 where at most 4 is read");
  // The binary form stores the bare number without the Version text. The exact mode refuses older
  // versions as well: 2 is not 3.
  ts::SerialiserWriter older(true);
  older.BeginBlock("Thing").Int(2).EndBlock();
  EXPECT_EXIT(
      {
        ts::SerialiserReader s(older.Bytes(), true);
        s->BeginBlock("Thing", nullptr);
        gxSerialiseVersion(*s, 3, kVersionExact);
      },
      ::testing::ExitedWithCode(1), "version 2 where exactly 3 is read");
}

}  // namespace
