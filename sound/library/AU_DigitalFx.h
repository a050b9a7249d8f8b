// The driver's one effects unit (reverb): the effect chosen by name and its return level, delay and
// feedback.
#pragma once
#include "foundation/support/QOR_String.h"

class auAudioDeviceBase;

// Public calls are non-virtual and forward to protected Do operations that a driver class
// overrides. Only the attribute query must be overridden; a setter left alone does nothing, so a
// unit may support part of the controls.
class auDigitalFx {
 public:
  using Attribute = unsigned int;

  // Keeps a reference to the device, not a copy, so the device must outlive any use of GetDevice.
  auDigitalFx(auAudioDeviceBase& device, unsigned int attributes) : m_device(device), m_attributes(attributes) {}
  virtual ~auDigitalFx() = default;
  auDigitalFx(const auDigitalFx&) = delete;
  auDigitalFx& operator=(const auDigitalFx&) = delete;

  bool IsAttributeSupported(Attribute attribute) const { return DoIsAttributeSupported(attribute); }
  void SelectEffect(const qorString& name) { DoSelectEffect(name); }
  // The level goes on as given, with no clamping here; delay and feedback are passed on the same
  // way.
  void SetReturnLevel(float level) { DoSetReturnLevel(level); }
  void SetDelay(float delay) { DoSetDelay(delay); }
  void SetFeedback(float feedback) { DoSetFeedback(feedback); }

 protected:
  virtual bool DoIsAttributeSupported(Attribute attribute) const = 0;
  virtual void DoSelectEffect(const qorString&) {}
  virtual void DoSetReturnLevel(float) {}
  virtual void DoSetDelay(float) {}
  virtual void DoSetFeedback(float) {}

  auAudioDeviceBase& GetDevice() const { return m_device; }
  unsigned int GetAttributes() const { return m_attributes; }

 private:
  auAudioDeviceBase& m_device;
  unsigned int m_attributes;
};
