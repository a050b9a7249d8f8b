// The console's listener: keeps its place, motion and orientation for the device, which works out each
// 3-D voice's loudness, pan, Doppler factor and surround coefficients against it.
#pragma once
#include "sound/library/AU_Microphone3D.h"

class auMicrophone3D_PlayStation2 : public auMicrophone3D {
 public:
  auMicrophone3D_PlayStation2(auAudioDeviceBase& device, unsigned int attributes);

  const mlVector3D& GetPosition() const { return m_position; }
  const mlVector3D& GetVelocity() const { return m_velocity; }
  const mlVector3D& GetForward() const { return m_forward; }
  const mlVector3D& GetUp() const { return m_up; }
  float GetMinDistanceCoefficient() const { return m_minDistanceCoefficient; }

  // The Doppler factor, 0.25..4.0, of a voice at `perceived` moving at `voiceVelocity`.
  float CalculatePitchCoefficient(const mlVector3D& perceived, const mlVector3D& voiceVelocity,
                                  float inverseDistance) const;
  // Pro Logic II matrix coefficients of unit length; a source behind the listener gets a negative one.
  void CalculateSurroundCoefficients(const mlVector3D& perceived, float& left, float& right) const;

 protected:
  bool DoIsAttributeSupported(Attribute attribute) const override { return (GetAttributes() & attribute) != 0; }
  void DoSetPosition(const mlVector3D& position) override;
  void DoSetVelocity(const mlVector3D& velocity) override;
  void DoSetOrientation(const mlVector3D& forward, const mlVector3D& up) override;
  void DoSetMinDistanceCoefficient(float coefficient) override;

 private:
  int m_id;
  mlVector3D m_position;
  mlVector3D m_velocity;
  mlVector3D m_forward;
  mlVector3D m_up;
  float m_minDistanceCoefficient;
  bool m_positionChanged;
  bool m_orientationChanged;
  bool m_coefficientChanged;
};
