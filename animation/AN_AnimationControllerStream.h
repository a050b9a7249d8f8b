// Plays a keyframe stream on one actor: binds every channel to its node once, when it is made (or by index
// from template data), then applies the bound channels at its time and weight each frame and undoes them
// before the next apply. Channels below the actor's level of detail are skipped.
#pragma once
#include "animation/AN_AnimationController.h"
#include "animation/AN_StreamChannelInstance.h"

class anAnimationStream;

class anAnimationControllerStream : public anAnimationController {
 public:
  // Binds by name search.
  anAnimationControllerStream(anAnimationActor* actor, anAnimationStream* stream);
  // Binds by the node and channel indices of template data; the instances live at the start of `state`.
  anAnimationControllerStream(anAnimationActor* actor, anAnimationStream* stream, char* state, const char* data);
  ~anAnimationControllerStream() override;

  anMemoryCost GetMemorySize() const override;
  int GetTemplateStateSize() const override;
  int GetTemplateDataSize() const override;
  // The instance count, then each instance's node index (-1 for none), then each one's channel index.
  void GetTemplateData(char* out) const override;
  // Advances only while enabled and playing.
  void Update(float dt) override;
  void Apply() override;
  // Undoes exactly what the last Apply applied; a disabled controller undoes nothing.
  void Reset() override;
  // The source is going: the channels' binding data goes with it.
  void DetachSource() override;

  int GetInstanceCount() const { return m_instanceCount; }
  anStreamChannelInstance* GetInstance(int index) const { return &m_instances[index]; }
  float GetAppliedLevelOfDetail() const { return m_appliedLevelOfDetail; }

 protected:
  void ResetInstances();

 private:
  void ReleaseInstances();

  float m_appliedLevelOfDetail = -1.0f;
  int m_instanceCount = 0;
  anStreamChannelInstance* m_instances = nullptr;
  bool m_instancesInTemplateState = false;
};
