// The behaviours that drive float parameters: constants and products, straight and squared runs over the
// behaviour's length, random values (new at every evaluation or once per simulation frame), a sawtooth,
// clamped and mapped linear functions of an input, switches chosen by an integer input, and a cross fade
// between two runs.
#pragma once
#include "game/effects/parameters/GM_ParameterBehaviorKinds.h"

class gmFloatBehavior_Constant : public gmFloatBehavior {
 public:
  explicit gmFloatBehavior_Constant(gmParameterBehaviorType* type);
  float GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[1];
};

class gmFloatBehavior_Multiply : public gmFloatBehavior {
 public:
  explicit gmFloatBehavior_Multiply(gmParameterBehaviorType* type);
  float GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[2];
};

class gmFloatBehavior_Linear : public gmFloatBehavior {
 public:
  explicit gmFloatBehavior_Linear(gmParameterBehaviorType* type);
  float GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[2];
};

class gmFloatBehavior_Quadratic : public gmFloatBehavior {
 public:
  explicit gmFloatBehavior_Quadratic(gmParameterBehaviorType* type);
  float GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[2];
};

// A new draw at every evaluation.
class gmFloatBehavior_Random : public gmFloatBehavior {
 public:
  explicit gmFloatBehavior_Random(gmParameterBehaviorType* type);
  float GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[2];
};

// One draw shared by every object of the class, renewed on simulation frames that are a multiple of
// "NumFrames" (every frame for 0); "Phase" non-zero mirrors the value within Min to Max.
class gmFloatBehavior_RandomPerFrame : public gmFloatBehavior {
 public:
  explicit gmFloatBehavior_RandomPerFrame(gmParameterBehaviorType* type);
  float GetCurrentValue(float localTime) override;

  // The frame the shared draw was taken on (-1 before the first) and the draw.
  static int s_frame;
  static unsigned s_draw;

 private:
  gmParameterSlot m_values[5];
};

// A sawtooth from Min to Max once per "Period"; a period of 0 stays at Min.
class gmFloatBehavior_Ramp : public gmFloatBehavior {
 public:
  explicit gmFloatBehavior_Ramp(gmParameterBehaviorType* type);
  float GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[3];
};

class gmFloatBehavior_LinearClamped : public gmFloatBehavior {
 public:
  explicit gmFloatBehavior_LinearClamped(gmParameterBehaviorType* type);
  float GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[5];
};

// The input clamped to MinInput..MaxInput and mapped onto MinOutput..MaxOutput; an empty input range gives
// MinOutput.
class gmFloatBehavior_LinearFunction : public gmFloatBehavior {
 public:
  explicit gmFloatBehavior_LinearFunction(gmParameterBehaviorType* type);
  float GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[5];
};

// Value[Input] of N values; an input outside 0 to N-1 takes the nearest end. The values are labelled by
// the names of the actual parameter the input is mapped to, when it has names.
template <int N>
class gmFloatBehaviorSwitch : public gmFloatBehavior {
 public:
  gmFloatBehaviorSwitch(gmParameterBehaviorType* type, const gmParameterDescriptionFormal* formal)
      : gmFloatBehavior(m_values, formal, type) {}
  float GetCurrentValue(float) override { return m_values[1 + gmSwitchIndex(m_values[0].i, N)].f; }
  const char* GetFormalParameterDisplayName(int index, const gmParameterDescription* actual) override {
    return gmSwitchDisplayName(*this, index, actual, N);
  }

 private:
  gmParameterSlot m_values[1 + N];
};

class gmFloatBehavior_4WaySwitch : public gmFloatBehaviorSwitch<4> {
 public:
  explicit gmFloatBehavior_4WaySwitch(gmParameterBehaviorType* type);
};

class gmFloatBehavior_6WaySwitch : public gmFloatBehaviorSwitch<6> {
 public:
  explicit gmFloatBehavior_6WaySwitch(gmParameterBehaviorType* type);
};

class gmFloatBehavior_8WaySwitch : public gmFloatBehaviorSwitch<8> {
 public:
  explicit gmFloatBehavior_8WaySwitch(gmParameterBehaviorType* type);
};

class gmFloatBehavior_LinearCrossFade : public gmFloatBehavior {
 public:
  explicit gmFloatBehavior_LinearCrossFade(gmParameterBehaviorType* type);
  float GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[5];
};
