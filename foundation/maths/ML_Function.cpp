#include "foundation/maths/ML_Function.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Stream.h"
#include "foundation/support/QOR_FatalError.h"

namespace {

// The curve's values run from 0 to 255; 1/255 as the float the tables were built with.
constexpr float kFunctionCurveRange = 255.0f;
constexpr float kFunctionInverseRange = 0.00392156886f;

// One big-endian 16-bit word of the curves file; false when the stream ran out.
bool FunctionReadWord(pkStream& stream, std::uint16_t& word) {
  unsigned char bytes[2] = {0, 0};
  stream.Serialise(bytes, 2);
  word = static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
  return stream.Good();
}

}  // namespace

// The points in input order without sorting storage: for each input the output of its first and of its
// last point (the order of points with equal inputs is open; these two are the only ones that shape the
// table).
struct mlFunction::CurveInputs {
  std::uint16_t firstOutput[kMaxInput + 1];
  std::uint16_t lastOutput[kMaxInput + 1];
  std::uint32_t pointCount[kMaxInput + 1];

  void Add(const Point& point) {
    if (point.input > kMaxInput) {
      qorFatalErrorMinimal();
    }
    if (pointCount[point.input] == 0) {
      firstOutput[point.input] = point.output;
    }
    lastOutput[point.input] = point.output;
    ++pointCount[point.input];
  }
};

mlFunction::mlFunction(const qorString& fileName, float xMin, float xMax, float yMin, float yMax)
    : m_origin(xMin), m_scale(kFunctionCurveRange / (xMax - xMin)) {
  pkBinaryFileInputStream stream(fileName);
  CurveInputs inputs = {};
  ReadCurve(stream, inputs);
  BuildTable(inputs, yMin, yMax);
}

mlFunction::mlFunction(pkStream& stream, float xMin, float xMax, float yMin, float yMax)
    : m_origin(xMin), m_scale(kFunctionCurveRange / (xMax - xMin)) {
  CurveInputs inputs = {};
  ReadCurve(stream, inputs);
  BuildTable(inputs, yMin, yMax);
}

mlFunction::mlFunction(const Point* points, int count, float xMin, float xMax, float yMin, float yMax)
    : m_origin(xMin), m_scale(kFunctionCurveRange / (xMax - xMin)) {
  CurveInputs inputs = {};
  for (int i = 0; i < count; ++i) {
    inputs.Add(points[i]);
  }
  BuildTable(inputs, yMin, yMax);
}

void mlFunction::ReadCurve(pkStream& stream, CurveInputs& inputs) {
  std::uint16_t version = 0;
  std::uint16_t curveCount = 0;
  std::uint16_t pointCount = 0;
  if (!stream.Good() || !FunctionReadWord(stream, version) || !FunctionReadWord(stream, curveCount) ||
      !FunctionReadWord(stream, pointCount)) {
    return;
  }
  for (int i = 0; i < pointCount; ++i) {
    Point point;
    if (!FunctionReadWord(stream, point.output) || !FunctionReadWord(stream, point.input)) {
      return;
    }
    if (point.input > kMaxInput) {
      qorFatalBadData(stream.FileName().c_str(), stream.Tell() - 2, "point input beyond the table");
    }
    inputs.Add(point);
  }
}

void mlFunction::BuildTable(const CurveInputs& inputs, float yMin, float yMax) {
  const float yRange = yMax - yMin;
  int previous = -1;
  for (int input = 0; input <= kMaxInput; ++input) {
    if (inputs.pointCount[input] == 0) {
      continue;
    }
    const float first = yMin + static_cast<float>(inputs.firstOutput[input]) * yRange * kFunctionInverseRange;
    const float last = yMin + static_cast<float>(inputs.lastOutput[input]) * yRange * kFunctionInverseRange;
    if (previous < 0) {
      for (int i = 0; i < input; ++i) {
        m_table[i] = first;
      }
    } else if (input > previous + 1) {
      // The ramp from the previous point reaches this point's value one entry early, at input - 1.
      const float step = (m_table[previous] - first) / static_cast<float>(input - previous - 1);
      for (int k = 0; k < input - previous - 1; ++k) {
        m_table[input - 1 - k] = first + static_cast<float>(k) * step;
      }
    }
    m_table[input] = last;
    previous = input;
  }

  if (previous < 0) {
    for (float& entry : m_table) {
      entry = yMin;
    }
    return;
  }
  for (int i = previous + 1; i < kTableSize; ++i) {
    m_table[i] = m_table[previous];
  }
}

float mlFunction::Evaluate(float x) const {
  float t = m_scale * (x - m_origin);
  if (!(t > 0.0f)) {
    t = 0.0f;
  }
  if (t > kFunctionCurveRange) {
    t = kFunctionCurveRange;
  }
  const int i = static_cast<int>(t);
  return m_table[i] + (m_table[i + 1] - m_table[i]) * (t - static_cast<float>(i));
}
