/*
 * Keeps the single set of camera options and fills it from a text file. Startup creates the
 * instance with its defaults, then runs Serialise over the file if it opens; Shutdown deletes it,
 * and Startup may then be called again.
 */
#include "game/render/cameras/GM_CameraScriptOptions.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"

#include <cmath>

namespace gmCameraScriptOptionsImpl {

// The components go in the order x, y, z on one labelled line, which is the layout the file must
// have.
void SerialiseVector(pkSerialiser& s, const char* label, mlVector3D& v) {
  s.TextLabel(label);
  s.Serialise(v.x);
  s.Serialise(v.y);
  s.Serialise(v.z);
  s.TextNewLine();
}

void SerialiseFloat(pkSerialiser& s, const char* label, float& value) {
  s.TextLabel(label);
  s.Serialise(value);
  s.TextNewLine();
}

}  // namespace gmCameraScriptOptionsImpl

gmCameraScriptOptions* gmCameraScriptOptions::s_instance = nullptr;

void gmCameraScriptOptions::Startup() {
  if (s_instance != nullptr) {
    qorPlatformOutputDebugString("gmCameraScriptOptions::Startup: started already\n");
    qorFatalErrorMinimal();
  }
  // The instance exists before the file is opened, so the early return below leaves it in place
  // with its defaults.
  s_instance = new gmCameraScriptOptions;
  pkTextFileInputStream stream(s_instance->m_fileName.c_str());
  if (!stream.Good()) {
    stream.Close();
    return;
  }
  pkSerialiser serialiser(stream);
  s_instance->Serialise(serialiser);
}

void gmCameraScriptOptions::Shutdown() {
  if (s_instance == nullptr) {
    qorPlatformOutputDebugString("gmCameraScriptOptions::Shutdown: not started\n");
    qorFatalErrorMinimal();
  }
  delete s_instance;
  s_instance = nullptr;
}

float gmCameraScriptOptions::GetClippingCylinderRadius() {
  // The temporary set takes its radius from the member initialiser, so the default is written in
  // one place only.
  return s_instance != nullptr ? s_instance->m_sets[0].clippingCylinderRadius : OptionSet().clippingCylinderRadius;
}

void gmCameraScriptOptions::Serialise(pkSerialiser& s) {
  using namespace gmCameraScriptOptionsImpl;
  // The blocks share one name and are told apart by order: the first fills set 0, the second set
  // 1.
  for (OptionSet& set : m_sets) {
    s.BeginBlock(c_blockName, nullptr);
    // Kept so that a bad radius is reported at the start of its block's values, not where reading
    // stopped.
    const long start = s.Tell();
    SerialiseVector(s, "OffsetFromHead:", set.offsetFromHead);
    SerialiseVector(s, "FocusOffset:", set.focusOffset);
    SerialiseFloat(s, "MaxDistance:", set.maxDistance);
    SerialiseFloat(s, "MinDistance:", set.minDistance);
    SerialiseFloat(s, "TranslationSpeed:", set.translationSpeed);
    SerialiseFloat(s, "RotationSpeed:", set.rotationSpeed);
    SerialiseFloat(s, "ClippingCylinderRadius:", set.clippingCylinderRadius);
    SerialiseFloat(s, "FieldOfView:", set.fieldOfView);
    // A sphere of negative or undefined size sweeps nothing sensible.
    if (!(set.clippingCylinderRadius >= 0.0f) || !std::isfinite(set.clippingCylinderRadius)) {
      // The copy keeps the text behind c_str() alive during the call. A stream without a name is
      // reported under the options' own file name.
      const qorString name = s.FileName();
      qorFatalBadData(name.empty() ? m_fileName.c_str() : name.c_str(), start,
                      "\"ClippingCylinderRadius:\" negative or not a number");
    }
    s.EndBlock(pkSerialiser::c_defaultComment);
  }
}
