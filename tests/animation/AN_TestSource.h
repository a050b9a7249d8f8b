// A source class of the tests' own ("anTestSource", a length and nothing else) whose controllers log their
// Apply and Reset calls, and can be built in place from an actor template. Header-only, registered by the
// program that includes it.
#pragma once
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationSource.h"
#include "animation/AN_AnimationSourceFactory.h"
#include "graphics/scene/GX_Serialise.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace an_test {

// What the controllers did, in order: "apply walk", "reset walk", ...
inline std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}

class TestController : public anAnimationController {
 public:
  TestController(anAnimationSource* source, anAnimationActor* actor, int marker = 0)
      : anAnimationController(source, actor), m_marker(marker) {}
  void Apply() override { CallLog().push_back("apply " + std::string(GetName().c_str())); }
  void Reset() override { CallLog().push_back("reset " + std::string(GetName().c_str())); }
  int GetTemplateStateSize() const override { return static_cast<int>(sizeof(TestController)); }
  int GetTemplateDataSize() const override { return static_cast<int>(sizeof(int)); }
  void GetTemplateData(char* data) const override {
    const int marker = m_marker + 1;
    std::memcpy(data, &marker, sizeof marker);
  }
  int GetMarker() const { return m_marker; }

 private:
  int m_marker;
};

class TestSource : public anAnimationSource {
 public:
  static const qorString& TypeName() {
    static const qorString name = "anTestSource";
    return name;
  }
  explicit TestSource(const char* name = "", float length = 1.0f) : m_length(length) { SetName(name); }

  void TransformCoordinates(const mlTransform&) override {}
  float GetLength() const override { return m_length; }
  const qorString& GetSourceType() const override { return TypeName(); }
  anAnimationSource* Clone() const override { return new TestSource(*this); }
  int GetAnimatedNodeNameCount() const override { return 0; }
  qorString GetAnimatedNodeName(int) const override { return qorString(); }
  anAnimationController* GetController(anAnimationActor* actor) override { return new TestController(this, actor); }
  anAnimationController* GetController(anAnimationActor* actor, char* state, const char* data) override {
    int marker = 0;
    std::memcpy(&marker, data, sizeof marker);
    return new (state) TestController(this, actor, marker);
  }
  void SerialiseData(pkSerialiser& s) override { gxSerialise(s, m_length, "length"); }

 private:
  float m_length;
};

}  // namespace an_test
