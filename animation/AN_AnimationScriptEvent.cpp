/*
 * Stores one timed event, whose two float values take their meaning from its type, and serialises
 * it as nested blocks. The type is handled before the values because it decides which of them the
 * block contains.
 */
#include "animation/AN_AnimationScriptEvent.h"

#include "animation/AN_DataBlock.h"
#include "files/PK_Serialiser.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace {

// Formatting text, the value, a line end.
void anScriptEvent_Float(pkSerialiser& s, const char* text, float& value) {
  s.TextFormatting(text);
  s.Serialise(value);
  s.TextNewLine();
}

}  // namespace

// An integer 2 stored as raw bits is a tiny positive denormal and gives 2 from its low byte. An
// ordinary 2.7 is truncated to 2, and zero gives 0. Negative numbers, NaN and anything from 256 up
// give 0xFF.
int anAnimationScriptEvent::GetPlaybackTypeValue() const {
  if (firstValue > 0.0f && firstValue < std::numeric_limits<float>::min()) {
    return static_cast<int>(std::bit_cast<std::uint32_t>(firstValue) & 0xFFu);
  }
  // Past the playback types' range the value is left to the controller as any other unknown type.
  if (!(firstValue >= 0.0f && firstValue < 256.0f)) return 0xFF;
  return static_cast<int>(firstValue);
}

void anAnimationScriptEvent::SerialiseData(pkSerialiser& s) {
  s.BeginBlock("scriptEvent", nullptr);
  s.TextFormatting("scriptEventType:\t");
  s.TextLabel("QuillonScriptEventType");
  s.Serialise(type);
  s.TextNewLine();
  s.BeginBlock("eventArray", nullptr);
  s.TextFormatting("ControllerName:\t");
  s.Word(controllerName);
  s.TextNewLine();
  anScriptEvent_Float(s, "EventStartTime:\t", startTime);
  anScriptEvent_Float(s, "EventEndTime:\t", endTime);
  // A playback type event has one value and an unknown type has none; when reading, values not in
  // the block keep what they held.
  switch (type) {
    case kTypePlayRange:
      anScriptEvent_Float(s, "PlayEntryPoint\t", firstValue);
      anScriptEvent_Float(s, "PlayExitPoint\t", secondValue);
      break;
    case kTypeWeightRamp:
      anScriptEvent_Float(s, "StartWeight\t", firstValue);
      anScriptEvent_Float(s, "EndWeight\t", secondValue);
      break;
    case kTypePlaybackType:
      anScriptEvent_Float(s, "PlaybackType\t", firstValue);
      break;
    default:
      break;
  }
  anEndBlockBeforeValues(s, "eventArray");
  s.EndBlock("scriptEvent");
}
