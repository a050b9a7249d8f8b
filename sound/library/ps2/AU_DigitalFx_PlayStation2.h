// The console's effects unit: every change is one frame-packet record (the driver has one unit, so the
// records carry no handle); destruction tells the driver by RPC.
#pragma once
#include "sound/library/AU_DigitalFx.h"

class auAudioDevice_PlayStation2;

class auDigitalFx_PlayStation2 : public auDigitalFx {
 public:
  auDigitalFx_PlayStation2(auAudioDevice_PlayStation2& device, unsigned int attributes);
  ~auDigitalFx_PlayStation2() override;

 protected:
  bool DoIsAttributeSupported(Attribute attribute) const override { return (GetAttributes() & attribute) != 0; }
  void DoSelectEffect(const qorString& name) override;
  void DoSetReturnLevel(float level) override;
  void DoSetDelay(float delay) override;
  void DoSetFeedback(float feedback) override;

 private:
  auAudioDevice_PlayStation2& Device() const;
  void EnqueueFloatRecord(int tag, float value);
};
