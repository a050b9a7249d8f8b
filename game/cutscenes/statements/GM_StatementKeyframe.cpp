/*
 * Moves a cut scene's camera or player to a stored keyframe and holds the statement for a set
 * time. The first Update calls Start, which finds the actor, works out the world-space target and
 * either hands the camera its move or teleports the player. Later updates only count time until
 * the last one, which puts the camera on its target and releases the view's cut-scene slot.
 * Loading ties the statement to a keyframe owned by the script, so the parent script must be set
 * first.
 */
#include "game/cutscenes/statements/GM_StatementKeyframe.h"

#include "files/PK_Serialiser.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/actors/GM_Positionable.h"
#include "game/cutscenes/GM_CutSceneNamedActor.h"
#include "game/cutscenes/GM_CutSceneNamedKeyframe.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneScript.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_CutSceneToken.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_WarpgateStartInfo.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_PunctuationCamCutScene.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"

namespace gmStatementKeyframeImpl {


// Gives null both for a missing view and for a script of another class in that slot; callers then
// skip the camera work, while the statement's time still runs.
gmPunctuationCamCutScene* CutSceneCamera(gmView* view) {
  return view != nullptr ? dynamic_cast<gmPunctuationCamCutScene*>(view->GetScript(gmView::PunctuationCutScene))
                         : nullptr;
}

}  // namespace gmStatementKeyframeImpl

using namespace gmStatementKeyframeImpl;

void gmStatementKeyframe::Start() {
  const gmCutSceneNamedActor* actor =
      m_parentScript != nullptr ? m_parentScript->GetNamedActor(m_actorName.c_str()) : nullptr;
  // m_mode doubles as the started flag, so c_notStarted must differ from the value of each actor
  // type, or Start would run again on the next update.
  m_mode = actor != nullptr ? actor->GetType() : gmCutSceneNamedActor::Type_Unresolved;
  m_targetPosition = m_keyframe->GetPosition();
  m_targetOrientation = m_keyframe->GetOrientation();
  m_targetFov = m_keyframe->GetFov();
  // Conversion needs both a reference object and a script whose data is not already in world
  // space; otherwise the keyframe's values are used as they are.
  const bool local = g_cutsceneReferencePos != nullptr && m_parentScript != nullptr &&
                     !m_parentScript->IsDataInWorldSpace();
  mlVector3D position = m_targetPosition;
  mlQuaternion orientation = m_targetOrientation;
  if (local) {
    const mlQuaternion reference = g_cutsceneReferencePos->GetOrientation();
    // The keyframe's offset is turned by the reference's orientation before its position is added.
    // With an unturned reference at (10, 0, 0), a keyframe at (1, 0, 2) ends up at (11, 0, 2).
    position = g_cutsceneReferencePos->GetPosition() + reference.TransformVector(m_targetPosition);
    orientation = reference * m_targetOrientation;
  }
  if (m_mode == gmCutSceneNamedActor::Type_Camera) {
    // The converted target is stored because the final Update sends it to the camera again without
    // converting it.
    m_targetPosition = position;
    m_targetOrientation = orientation;
    gmView* view = gmCutSceneRoutines::ViewZero();
    if (gmPunctuationCamCutScene* camera = CutSceneCamera(view)) {
      camera->UpdateKeyframeData(m_targetPosition, m_targetOrientation, m_targetFov, m_time);
      view->SetCameraScriptType(gmCutSceneRoutines::c_cutSceneSlot, gmView::PunctuationCutScene, -1.0f, false);
      // A move of no time also teleports the view's camera and gives the cut-scene camera full
      // weight at once, so that nothing is left to blend.
      if (m_time == 0.0f) {
        if (view->GetCamera() != nullptr) view->GetCamera()->Teleport();
        camera->SetActive(true);
        camera->SetWeight(1.0f);
      }
    }
  } else if (m_mode == gmCutSceneNamedActor::Type_Player) {
    // A missing actor gives Type_Unresolved, so this branch relies on the actor having been found.
    // The jump happens here, but the statement still lasts m_time.
    if (gmMorphonCreature* creature = actor->GetPlayerCreature()) {
      if (creature->GetRobot() != nullptr) creature->GetRobot()->SetState(0);
      creature->Teleport(position, orientation);
    }
  }
}

float gmStatementKeyframe::Update(float timeStep) {
  if (m_finished) return timeStep;
  // A ".cst" record whose keyframe the script does not hold has nothing to move.
  if (m_keyframe == nullptr) {
    m_finished = true;
    return timeStep;
  }
  if (m_mode == c_notStarted) Start();
  // Progress comes from the time before this step is added, and a time of 0 counts as complete
  // without dividing. With m_time 1.0 and steps of 0.5, three updates see 0, 0.5 and 1.0, and the
  // third finishes.
  float progress = m_time > 0.0f ? m_elapsed / m_time : 1.0f;
  // The early-out flag makes this the last update, so the camera goes straight to its target
  // below.
  if (gmCutSceneScript::m_hqCommEarlyOut) progress = 1.0f;
  m_elapsed += timeStep;
  if (progress < 1.0f) return timeStep;
  m_finished = true;
  if (m_mode == gmCutSceneNamedActor::Type_Camera) {
    gmView* view = gmCutSceneRoutines::ViewZero();
    if (gmPunctuationCamCutScene* camera = CutSceneCamera(view)) {
      // A duration of 0 places the camera exactly on the target, whatever part of the move the
      // frame steps or an early out left undone.
      camera->UpdateKeyframeData(m_targetPosition, m_targetOrientation, m_targetFov, 0.0f);
      view->DisableViewController(gmCutSceneRoutines::c_cutSceneSlot);
    }
  }
  return timeStep;
}

void gmStatementKeyframe::Reset() {
  m_finished = false;
  // Going back to c_notStarted makes the next Update run Start again, which looks up the actor and
  // rebuilds the target; names, keyframe and time are kept.
  m_mode = c_notStarted;
  m_elapsed = 0.0f;
}

void gmStatementKeyframe::Serialise(pkSerialiser& serialiser) {
  gmCutSceneRoutines::SerialiseCharP(serialiser, m_actorName, "Param actor name");
  gmCutSceneRoutines::SerialiseCharP(serialiser, m_keyframeName, "Param keyframe name");
  if (serialiser.Input())
    m_keyframe = m_parentScript != nullptr ? m_parentScript->GetNamedKeyframe(m_keyframeName.c_str()) : nullptr;
  gmCutSceneRoutines::SerialiseFloat(serialiser, m_time, "Param time");
}

bool gmStatementKeyframe::LoadSource(const std::vector<std::string>& words) {
  if (words.size() < 3) return TooFewWords(words);
  m_actorName = words[1];
  m_keyframeName = words[2];
  if (m_parentScript == nullptr || m_parentScript->GetNamedActor(m_actorName.c_str()) == nullptr) {
    gmCutSceneSystem::AddMessage("Unknown actor in keyframe statement \"" + m_actorName + "\"");
    gmCutSceneSystem::SetCompileErrorFound();
    return false;
  }
  m_keyframe = m_parentScript->GetNamedKeyframe(m_keyframeName.c_str());
  if (m_keyframe == nullptr) {
    gmCutSceneSystem::AddMessage("Unknown keyframe in keyframe statement \"" + m_keyframeName + "\"");
    gmCutSceneSystem::SetCompileErrorFound();
    return false;
  }
  // The seconds are the fifth word, after the time keyword. A shorter line leaves m_time
  // unchanged, which is 0 in a new statement.
  if (words.size() >= 5) gmCutSceneRoutines::SetFloat(words[4], m_time);
  return true;
}

void gmStatementKeyframe::SaveSource(pkSerialiser& serialiser) {
  SaveWord(serialiser, gmCutSceneToken::c_tokenKeyframe);
  SaveWord(serialiser, m_actorName);
  SaveWord(serialiser, m_keyframeName);
  // A time of 0 is left out together with its keyword, since a line without them loads as 0.
  if (m_time > 0.0f) {
    SaveWord(serialiser, gmCutSceneToken::c_tokenTimeToTake);
    SaveWord(serialiser, std::to_string(m_time));
  }
  serialiser.TextNewLine();
}
