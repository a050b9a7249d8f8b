// A source whose motion game code supplies each frame: its controller holds one translation and one rotation
// and applies them to the node the source names, replacing or adding in the node's, the actor's or the
// world's frame, after the keyframe streams.
#pragma once
#include "animation/AN_AnimationSource.h"
#include "animation/AN_NodeName.h"

class anAnimationProcedural : public anAnimationSource {
 public:
  // The data's own version, written from source version 4 on.
  static constexpr int kVersion = 3;

  // How the translation and the rotation are applied.
  enum Mode : int {
    kModeNone = 1,
    kModeAddLocal = 2,
    kModeSetLocal = 4,
    kModeAddActor = 8,
    kModeSetActor = 16,
    kModeAddWorld = 32,
    kModeSetWorld = 64,
    kModeReferenceTurn = 128,  // rotation only
  };

  static const qorString& TypeName();
  // Links the factory into programs that start the library.
  static void Startup();

  anAnimationProcedural() = default;
  // Moves the named node; both modes 1 until game code sets them.
  explicit anAnimationProcedural(const qorString& nodeName);

  void TransformCoordinates(const mlTransform&) override {}
  float GetLength() const override { return 0.0f; }
  const qorString& GetSourceType() const override { return TypeName(); }
  anMemoryCost GetMemorySize() const override;
  anAnimationSource* Clone() const override;
  int GetAnimatedNodeNameCount() const override { return 1; }
  qorString GetAnimatedNodeName(int) const override { return GetName(); }
  // Stopped, priority 1.0.
  anAnimationController* GetController(anAnimationActor* actor) override;
  void SerialiseData(pkSerialiser& s) override;
  // The two record indices of the template data instead of a name search.
  anAnimationController* GetController(anAnimationActor* actor, char* state, const char* data) override;

  int translationMode = kModeNone;
  int rotationMode = kModeNone;
  anNodeName referenceNode;
};
