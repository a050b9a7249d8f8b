/*
 * Points view 0 at the cutscene's reference object with an orbiting camera, as one statement of a
 * script. LoadSource fills the fields from the words of a line, Update applies them once, and
 * SaveSource writes a line that LoadSource can read. The target is not stored here but read from
 * g_cutsceneReferencePos during Update, so a command that sets the reference has to run earlier.
 */
#include "game/cutscenes/statements/GM_StatementCameraPunctuation.h"

#include "files/PK_Serialiser.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneToken.h"
#include "game/player/GM_WarpgateStartInfo.h"
#include "game/render/cameras/GM_PunctuationCamOrbiting.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"

namespace gmStatementCameraPunctuationImpl {
constexpr const char* c_orbit = "Orbit";
}  // namespace gmStatementCameraPunctuationImpl

using namespace gmStatementCameraPunctuationImpl;

float gmStatementCameraPunctuation::Update(float timeStep) {
  if (m_finished) return timeStep;
  if (m_cameraKind == c_orbit) {
    gmView* view = gmCutSceneRoutines::ViewZero();
    if (view != nullptr) {
      view->SetCameraScriptType(gmCutSceneRoutines::c_cutSceneSlot, gmView::PunctuationOrbiting, -1.0f, false);
      // The script is fetched after the switch, and the cast gives null if it is of another type;
      // the settings are then left out.
      if (auto* orbiting = dynamic_cast<gmPunctuationCamOrbiting*>(view->GetScript(gmView::PunctuationOrbiting))) {
        orbiting->SetTarget(g_cutsceneReferencePos);
        orbiting->SetDuration(m_time);
        orbiting->SetOrbitOffset(m_orbit);
        orbiting->SetOffsetFromTarget(m_offset);
      }
    }
  }
  // Set even if no view was found, so the switch is tried only once.
  m_finished = true;
  return timeStep;
}

void gmStatementCameraPunctuation::Serialise(pkSerialiser& serialiser) {
  gmCutSceneRoutines::SerialiseCharP(serialiser, m_cameraKind, nullptr);
  gmCutSceneRoutines::SerialiseFloat(serialiser, m_time, nullptr);
}

// Word 0 is the keyword itself. An orbit line has five words, such as the keyword, Orbit, 2.5,
// Vector3D(0,1,0) and Vector3D(0,0,5); other kinds need three. If the vectors are lacking, the
// kind and time are already stored when the load is refused.
bool gmStatementCameraPunctuation::LoadSource(const std::vector<std::string>& words) {
  if (words.size() < 3) return TooFewWords(words);
  m_cameraKind = words[1];
  gmCutSceneRoutines::SetFloat(words[2], m_time);
  if (m_cameraKind == c_orbit) {
    if (words.size() < 5) return TooFewWords(words);
    m_orbit = gmCutSceneParameter(words[3]).GetVector3D();
    m_parameter = std::make_unique<gmCutSceneParameter>(words[4]);
    m_offset = m_parameter->GetVector3D();
  }
  return true;
}

void gmStatementCameraPunctuation::SaveSource(pkSerialiser& serialiser) {
  SaveWord(serialiser, gmCutSceneToken::c_tokenCameraPunctuation);
  SaveWord(serialiser, m_cameraKind);
  SaveWord(serialiser, std::to_string(m_time));
  // The orbit's two vectors, so that the line compiles again.
  if (m_cameraKind == c_orbit) {
    // Rebuilt in the form LoadSource parses, with six decimals: an orbit of 0, 1.5, -4 becomes
    // Vector3D(0.000000,1.500000,-4.000000).
    gmCutSceneParameter orbit("Vector3D(" + std::to_string(m_orbit.x) + "," + std::to_string(m_orbit.y) + "," +
                              std::to_string(m_orbit.z) + ")");
    gmCutSceneParameter offset("Vector3D(" + std::to_string(m_offset.x) + "," + std::to_string(m_offset.y) + "," +
                               std::to_string(m_offset.z) + ")");
    SaveWord(serialiser, orbit.GetAsOutputString());
    SaveWord(serialiser, offset.GetAsOutputString());
  }
  serialiser.TextNewLine();
}
