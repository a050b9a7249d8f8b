// The four kinds of behaviour by the value they give (int, float, 2-D and 3-D vector), each with its type
// class and the type template that makes one behaviour class.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_ParameterBehavior.h"

class gmIntBehavior : public gmParameterBehavior {
 public:
  using gmParameterBehavior::gmParameterBehavior;
  virtual int GetCurrentValue(float localTime) = 0;
  void Evaluate(float localTime, gmParameterSlot& slot, float*) override { slot.i = GetCurrentValue(localTime); }
};

class gmFloatBehavior : public gmParameterBehavior {
 public:
  using gmParameterBehavior::gmParameterBehavior;
  virtual float GetCurrentValue(float localTime) = 0;
  void Evaluate(float localTime, gmParameterSlot& slot, float*) override { slot.f = GetCurrentValue(localTime); }
};

class gmVector2DBehavior : public gmParameterBehavior {
 public:
  using gmParameterBehavior::gmParameterBehavior;
  virtual void GetCurrentValue(float localTime, mlVector2D& value) = 0;
  void Evaluate(float localTime, gmParameterSlot&, float* store) override {
    mlVector2D value(store[0], store[1]);
    GetCurrentValue(localTime, value);
    store[0] = value.x;
    store[1] = value.y;
  }
};

class gmVector3DBehavior : public gmParameterBehavior {
 public:
  using gmParameterBehavior::gmParameterBehavior;
  virtual void GetCurrentValue(float localTime, mlVector3D& value) = 0;
  void Evaluate(float localTime, gmParameterSlot&, float* store) override {
    mlVector3D value(store[0], store[1], store[2]);
    GetCurrentValue(localTime, value);
    store[0] = value.x;
    store[1] = value.y;
    store[2] = value.z;
  }
};

// The switches' shared parts: the value index of an input, kept within 0 to ways - 1, and the display name of
// formal parameter `index` (0 the input, 1 to `ways` the values): the value's name from the enumeration of
// the actual parameter that the input is mapped to ("Unused" past its end), else the formal name.
int gmSwitchIndex(int input, int ways);
const char* gmSwitchDisplayName(gmParameterReceiver& receiver, int index, const gmParameterDescription* actual,
                                int ways);

class gmIntBehaviorType : public gmParameterBehaviorType {
 public:
  using gmParameterBehaviorType::gmParameterBehaviorType;
};
class gmFloatBehaviorType : public gmParameterBehaviorType {
 public:
  using gmParameterBehaviorType::gmParameterBehaviorType;
};
class gmVector2DBehaviorType : public gmParameterBehaviorType {
 public:
  using gmParameterBehaviorType::gmParameterBehaviorType;
};
class gmVector3DBehaviorType : public gmParameterBehaviorType {
 public:
  using gmParameterBehaviorType::gmParameterBehaviorType;
};

// One type object per behaviour class T, whose constructor takes the type.
template <typename T>
class gmIntBehaviorTypeT : public gmIntBehaviorType {
 public:
  using gmIntBehaviorType::gmIntBehaviorType;
  gmParameterBehavior* CreateBehavior() override { return new T(this); }
};
template <typename T>
class gmFloatBehaviorTypeT : public gmFloatBehaviorType {
 public:
  using gmFloatBehaviorType::gmFloatBehaviorType;
  gmParameterBehavior* CreateBehavior() override { return new T(this); }
};
template <typename T>
class gmVector2DBehaviorTypeT : public gmVector2DBehaviorType {
 public:
  using gmVector2DBehaviorType::gmVector2DBehaviorType;
  gmParameterBehavior* CreateBehavior() override { return new T(this); }
};
template <typename T>
class gmVector3DBehaviorTypeT : public gmVector3DBehaviorType {
 public:
  using gmVector3DBehaviorType::gmVector3DBehaviorType;
  gmParameterBehavior* CreateBehavior() override { return new T(this); }
};
