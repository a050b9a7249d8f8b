// A listener: the place, motion and orientation from which the 3-D voices are heard.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class auAudioDeviceBase;

class auMicrophone3D {
 public:
  using Attribute = unsigned int;

  auMicrophone3D(auAudioDeviceBase& device, unsigned int attributes) : m_device(device), m_attributes(attributes) {}
  virtual ~auMicrophone3D() = default;
  auMicrophone3D(const auMicrophone3D&) = delete;
  auMicrophone3D& operator=(const auMicrophone3D&) = delete;

  // Called by the device at each frame's beginning.
  virtual void Update() {}

  bool IsAttributeSupported(Attribute attribute) const { return DoIsAttributeSupported(attribute); }
  void SetPosition(const mlVector3D& position);
  void SetVelocity(const mlVector3D& velocity);
  // Forward is where the listener faces; forward cross up points to its right.
  void SetOrientation(const mlVector3D& forward, const mlVector3D& up);
  // Scales the minimum distance of every voice heard by this listener.
  void SetMinDistanceCoefficient(float coefficient);

 protected:
  virtual bool DoIsAttributeSupported(Attribute attribute) const = 0;
  virtual void DoSetPosition(const mlVector3D&) {}
  virtual void DoSetVelocity(const mlVector3D&) {}
  virtual void DoSetOrientation(const mlVector3D&, const mlVector3D&) {}
  virtual void DoSetMinDistanceCoefficient(float) {}

  auAudioDeviceBase& GetDevice() const { return m_device; }
  unsigned int GetAttributes() const { return m_attributes; }

 private:
  auAudioDeviceBase& m_device;
  unsigned int m_attributes;
};
