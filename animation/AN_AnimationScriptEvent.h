// One event of a script's timeline: between its start and end times it scrubs a named animation of the
// actor through part of its length, ramps that animation's weight, or sets its playback type.
#pragma once
#include "foundation/support/QOR_String.h"

class pkSerialiser;

class anAnimationScriptEvent {
 public:
  enum Type : int {
    kTypeNone = 0,
    kTypePlayRange = 1,     // first value: entry point, second: exit point (fractions of the target's length)
    kTypeWeightRamp = 2,    // first value: start weight, second: end weight
    kTypePlaybackType = 3,  // first value: the playback type
  };

  // The event's "scriptEvent" block.
  void SerialiseData(pkSerialiser& s);
  // The playback type a type-3 event sets. Files hold it as a number; a value stored as the bit pattern of
  // the integer (a denormal) gives that integer's low byte.
  int GetPlaybackTypeValue() const;

  int type = kTypeNone;
  qorString controllerName;
  float startTime = -1.0f;
  float endTime = 0.0f;
  float firstValue = 0.0f;
  float secondValue = 0.0f;
};
