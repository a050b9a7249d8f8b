// The behaviours that drive integer parameters, mostly packed colours (alpha in bits 24 to 31, then red,
// green, blue): alpha runs and per-frame random alpha, runs and interpolations between two colours (by
// channel or through hue, saturation and brightness), a colour scaled by a factor, and switches chosen by
// an integer input.
#pragma once
#include "game/effects/parameters/GM_ParameterBehaviorKinds.h"

// A packed channel (0 to 255) as 0 to 1, and back: the integer part of 255 × value, wrapped into 8 bits
// (values outside 0 to 1 wrap; what is not a number gives 0).
float gmUnpackChannel(int color, int shift);
int gmPackChannel(float value);

class gmIntBehavior_Constant : public gmIntBehavior {
 public:
  explicit gmIntBehavior_Constant(gmParameterBehaviorType* type);
  int GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[1];
};

class gmIntBehavior_LinearAlpha : public gmIntBehavior {
 public:
  explicit gmIntBehavior_LinearAlpha(gmParameterBehaviorType* type);
  int GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[3];
};

class gmIntBehavior_CubicAlpha : public gmIntBehavior {
 public:
  explicit gmIntBehavior_CubicAlpha(gmParameterBehaviorType* type);
  int GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[3];
};

// The colour with an alpha from one draw shared by every object of the class, renewed on simulation frames
// that are a multiple of "Num Frames" (every frame for 0); "Phase" non-zero mirrors it within Min to Max.
class gmIntBehavior_RandomAlphaPerFrame : public gmIntBehavior {
 public:
  explicit gmIntBehavior_RandomAlphaPerFrame(gmParameterBehaviorType* type);
  int GetCurrentValue(float localTime) override;

  // The frame the shared draw was taken on (-1 before the first) and the draw.
  static int s_frame;
  static unsigned s_draw;

 private:
  gmParameterSlot m_values[5];
};

class gmIntBehavior_LinearRGBA : public gmIntBehavior {
 public:
  explicit gmIntBehavior_LinearRGBA(gmParameterBehaviorType* type);
  int GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[2];
};

// Hue, saturation and brightness run straight from the first colour's to the second's (the hue does not
// take the short way round); alpha runs by channel.
class gmIntBehavior_LinearHSBA : public gmIntBehavior {
 public:
  explicit gmIntBehavior_LinearHSBA(gmParameterBehaviorType* type);
  int GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[2];
};

class gmIntBehavior_ColorMultiply : public gmIntBehavior {
 public:
  explicit gmIntBehavior_ColorMultiply(gmParameterBehaviorType* type);
  int GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[2];
};

class gmIntBehavior_LinearInterpolate : public gmIntBehavior {
 public:
  explicit gmIntBehavior_LinearInterpolate(gmParameterBehaviorType* type);
  int GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[3];
};

class gmIntBehavior_EasedInterpolate : public gmIntBehavior {
 public:
  explicit gmIntBehavior_EasedInterpolate(gmParameterBehaviorType* type);
  int GetCurrentValue(float localTime) override;

 private:
  gmParameterSlot m_values[3];
};

// Value[Input] of N integers or colours; an input outside 0 to N-1 takes the nearest end. The values are
// labelled by the names of the actual parameter the input is mapped to, when it has names.
template <int N>
class gmIntBehaviorSwitch : public gmIntBehavior {
 public:
  gmIntBehaviorSwitch(gmParameterBehaviorType* type, const gmParameterDescriptionFormal* formal)
      : gmIntBehavior(m_values, formal, type) {}
  int GetCurrentValue(float) override { return m_values[1 + gmSwitchIndex(m_values[0].i, N)].i; }
  const char* GetFormalParameterDisplayName(int index, const gmParameterDescription* actual) override {
    return gmSwitchDisplayName(*this, index, actual, N);
  }

 private:
  gmParameterSlot m_values[1 + N];
};

class gmIntBehavior_4WayColorSwitch : public gmIntBehaviorSwitch<4> {
 public:
  explicit gmIntBehavior_4WayColorSwitch(gmParameterBehaviorType* type);
};

class gmIntBehavior_6WayColorSwitch : public gmIntBehaviorSwitch<6> {
 public:
  explicit gmIntBehavior_6WayColorSwitch(gmParameterBehaviorType* type);
};

class gmIntBehavior_8WayColorSwitch : public gmIntBehaviorSwitch<8> {
 public:
  explicit gmIntBehavior_8WayColorSwitch(gmParameterBehaviorType* type);
};

class gmIntBehavior_4WaySwitch : public gmIntBehaviorSwitch<4> {
 public:
  explicit gmIntBehavior_4WaySwitch(gmParameterBehaviorType* type);
};

class gmIntBehavior_6WaySwitch : public gmIntBehaviorSwitch<6> {
 public:
  explicit gmIntBehavior_6WaySwitch(gmParameterBehaviorType* type);
};

class gmIntBehavior_8WaySwitch : public gmIntBehaviorSwitch<8> {
 public:
  explicit gmIntBehavior_8WaySwitch(gmParameterBehaviorType* type);
};
