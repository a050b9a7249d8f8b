/*
 * Runs one options object through Serialise twice, first against a reader over the source text and
 * then against a writer, whose bytes are the result.
 */
#include "tools/camera/TL_CameraOptions.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "game/render/cameras/GM_CameraScriptOptions.h"
#include "tests/support/TS_WritingSerialiser.h"

namespace tl {

std::string ConvertCameraOptions(const std::string& text) {
  gmCameraScriptOptions options;
  if (!text.empty()) {
    pkTextMemoryInputStream stream(text.data(), static_cast<int>(text.size()), false);
    pkSerialiser reader(stream);
    options.Serialise(reader);
  }
  tsWritingSerialiser writer(false);
  options.Serialise(writer);
  return writer.Bytes();
}

}  // namespace tl
