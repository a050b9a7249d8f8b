/*
 * Parses the text into gmAnimLevelData through its static calls, then has the same class write
 * what it holds into a byte string, so the lists travel through shared state rather than a local
 * object.
 */
#include "tools/animation/TL_AnimConfig.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "tests/support/TS_WritingSerialiser.h"

namespace tl {

std::string ConvertAnimConfig(const std::string& text, bool binary) {
  gmAnimLevelData::Startup();
  gmAnimLevelData::Clear();
  pkTextMemoryInputStream stream(text.data(), static_cast<int>(text.size()), false);
  if (!gmAnimLevelData::Serialise(stream)) {
    qorPlatformOutputDebugString("tl::ConvertAnimConfig: the \"AnimConfig\" text does not read\n");
    qorFatalErrorMinimal();
  }
  tsWritingSerialiser writer(binary);
  gmAnimLevelData::SerialiseFile(writer);
  // Comes after SerialiseFile, which still needs the loaded lists.
  gmAnimLevelData::Shutdown();
  return writer.Bytes();
}

}  // namespace tl
