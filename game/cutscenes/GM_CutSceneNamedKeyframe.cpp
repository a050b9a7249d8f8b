/*
 * Turns one keyframe line of a script, or one ".cst" record, into a pose, with the text parsed by
 * the shared cut-scene routines and failures reported to the cut-scene system.
 */
#include "game/cutscenes/GM_CutSceneNamedKeyframe.h"

#include "files/PK_Serialiser.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneSystem.h"

#include <vector>

namespace gmCutSceneNamedKeyframeImpl {
// The keyword, a name, three position numbers, four orientation numbers and the field of view: 1 +
// 1 + 3 + 4 + 1 = 10.
constexpr int c_keyframeWords = 10;
}  // namespace gmCutSceneNamedKeyframeImpl

using namespace gmCutSceneNamedKeyframeImpl;

bool gmCutSceneNamedKeyframe::LoadSource(const std::string& text, std::size_t position) {
  std::string line = text;
  gmCutSceneRoutines::GetLine(line, position);
  // Brackets go before white space is simplified: "( 1" leaves a double space, which Split would
  // otherwise turn into an empty word, shifting the numbers after it.
  gmCutSceneRoutines::RemoveCharacter(line, '(');
  gmCutSceneRoutines::RemoveCharacter(line, ')');
  gmCutSceneRoutines::SimplifyWhiteSpace(line);
  std::vector<std::string> words;
  gmCutSceneRoutines::Split(words, line, c_keyframeWords, nullptr);
  if (static_cast<int>(words.size()) < c_keyframeWords || words[c_keyframeWords - 1].empty()) {
    gmCutSceneSystem::AddMessage("Error reading keyframe on this line:");
    gmCutSceneSystem::AddMessage("\"" + line + "\"");
    gmCutSceneSystem::SetCompileErrorFound();
    return false;
  }
  m_name = words[1];
  m_hasName = true;
  gmCutSceneRoutines::SetVector(words[2], words[3], words[4], m_position);
  gmCutSceneRoutines::SetQuaternion(words[5], words[6], words[7], words[8], m_orientation);
  gmCutSceneRoutines::SetFloat(words[9], m_fov);
  return true;
}

void gmCutSceneNamedKeyframe::Serialise(pkSerialiser& serialiser) {
  gmCutSceneRoutines::SerialiseCharP(serialiser, m_name, "Keyframe name");
  // A name read from a record can be looked up again; writing leaves the flag as it was.
  if (serialiser.Input()) m_hasName = true;
  gmCutSceneRoutines::SerialiseVector(serialiser, m_position, "Keyframe position", false);
  gmCutSceneRoutines::SerialiseQuaternion(serialiser, m_orientation, "Keyframe orientation", false);
  gmCutSceneRoutines::SerialiseFloat(serialiser, m_fov, "Keyframe fov");
}
