// The serialised form (".cst") of a cut-scene script, made from its source (".cs") by the script's own
// compiler and written through its own Serialise; the tests, the fuzz seeds and the disc share it.
#pragma once
#include <string>

namespace tl {

// The ".cst" bytes of the source text: the text form, or the binary form ("PAKL").
std::string CutSceneScriptSerialised(const std::string& name, const std::string& source, bool binary);

}  // namespace tl
