/*
 * Loads the source into a script object, has it serialise itself into an in-memory writer, and
 * returns the bytes gathered there.
 */
#include "tools/cutscenes/TL_CutSceneScripts.h"

#include "game/cutscenes/GM_CutSceneScript.h"
#include "tests/support/TS_WritingSerialiser.h"

namespace tl {

std::string CutSceneScriptSerialised(const std::string& name, const std::string& source, bool binary) {
  gmCutSceneScript script;
  script.LoadSourceText(name, source);
  tsWritingSerialiser writer(binary);
  script.Serialise(writer);
  return writer.Bytes();
}

}  // namespace tl
