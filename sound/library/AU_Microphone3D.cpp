/*
 * Forwards listener changes to the driver's Do operations. A setter first calls RequiresFraming
 * with its own name and only then passes the values on, unchanged. Nothing is stored in this
 * class, so a driver class that needs the position, velocity or orientation later must keep it in
 * its override.
 */
#include "sound/library/AU_Microphone3D.h"

#include "sound/library/AU_AudioDeviceBase.h"

void auMicrophone3D::SetPosition(const mlVector3D& position) {
  auAudioDeviceBase::RequiresFraming("auMicrophone3D::SetPosition");
  DoSetPosition(position);
}

void auMicrophone3D::SetVelocity(const mlVector3D& velocity) {
  auAudioDeviceBase::RequiresFraming("auMicrophone3D::SetVelocity");
  DoSetVelocity(velocity);
}

// Both vectors pass through as given: they are neither normalised nor made perpendicular here.
void auMicrophone3D::SetOrientation(const mlVector3D& forward, const mlVector3D& up) {
  auAudioDeviceBase::RequiresFraming("auMicrophone3D::SetOrientation");
  DoSetOrientation(forward, up);
}

void auMicrophone3D::SetMinDistanceCoefficient(float coefficient) {
  auAudioDeviceBase::RequiresFraming("auMicrophone3D::SetMinDistanceCoefficient");
  DoSetMinDistanceCoefficient(coefficient);
}
