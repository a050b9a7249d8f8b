// Reading a collision model's "CollModel" block in tests, followed by a block "Next" so that a test sees
// where reading stopped; the block comes hand-written from plain data or written by the model itself.
#pragma once
#include "collision/PL_CollisionModel.h"
#include "tests/support/TS_CollisionData.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <string>

namespace ts {

inline std::string ModelThenNext(bool binary, const CollModelData& data) {
  SerialiserWriter w(binary);
  WriteCollModel(w, data);
  w.BeginBlock("Next").Label("value").Int(42).NewLine().EndBlock();
  return w.Bytes();
}

// The model's own block as it writes it, then the block "Next".
inline std::string ModelThenNext(bool binary, plCollisionModel& model) {
  tsWritingSerialiser s(binary);
  model.Serialise(s);
  std::string bytes = s.Bytes();
  SerialiserWriter next(binary);
  next.BeginBlock("Next").Label("value").Int(42).NewLine().EndBlock();
  // The binary "Next" block follows the model's without a second signature.
  const std::string tail = next.Bytes();
  return bytes + (binary ? tail.substr(pkSerialiserFormat::kMagicSize) : tail);
}

inline void ReadModelThenNext(const std::string& bytes, bool binary, plCollisionModel& model) {
  SerialiserReader s(bytes, binary);
  model.Serialise(*s);
  s->BeginBlock("Next", nullptr);
  int value = 0;
  s->TextLabel("value");
  s->Serialise(value);
  s->TextNewLine();
  s->EndBlock("Next");
  EXPECT_TRUE(s->Good());
  EXPECT_EQ(value, 42);
}

}  // namespace ts
