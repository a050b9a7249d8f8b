/*
 * Ties an actor named in a cut-scene to the player's creature, the camera or a scene node. An
 * actor comes from source text through LoadSource or from serialised data through Load, and both
 * finish in ResolveType, which derives the type from m_kind. GetSceneNode then picks the node by
 * that type.
 */
#include "game/cutscenes/GM_CutSceneNamedActor.h"

#include "files/PK_Serialiser.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_CutSceneToken.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "graphics/scene/GX_NameRegistry.h"

namespace gmCutSceneNamedActorImpl {

// These codes go into the serialised data, so changing one would make existing data read back with
// another binding.
constexpr int c_codeSingleton = 3;
constexpr int c_codePooled = 4;

gmMorphonCreature* FirstPlayerCreature() {
  gmPlayer* player = gmPlayerManager::IsStarted() ? gmPlayerManager::GetFirstPlayer() : nullptr;
  return player != nullptr ? player->GetCreature() : nullptr;
}

}  // namespace gmCutSceneNamedActorImpl

using namespace gmCutSceneNamedActorImpl;

bool gmCutSceneNamedActor::LoadSource(const std::string& text, std::size_t position) {
  std::string line = text;
  gmCutSceneRoutines::GetLine(line, position);
  std::vector<std::string> words;
  gmCutSceneRoutines::Split(words, line, 3, nullptr);
  // The line needs three words: the token that picks the binding, the name and the kind. On
  // failure the compile error is recorded and the actor's fields stay unchanged.
  if (words.size() < 3 || words[2].empty()) {
    gmCutSceneSystem::AddMessage("Error reading actor: \"" + line + "\"");
    gmCutSceneSystem::SetCompileErrorFound();
    return false;
  }
  m_name = words[1];
  m_kind = words[2];
  // Any other first word gives a plain binding and no error.
  if (words[0] == gmCutSceneToken::c_tokenSingletonActor)
    m_binding = Binding_Singleton;
  else if (words[0] == gmCutSceneToken::c_tokenActorFromPool)
    m_binding = Binding_Pooled;
  else
    m_binding = Binding_Plain;
  ResolveType();
  return true;
}

void gmCutSceneNamedActor::ResolveType() {
  // A type is settled once: reading new data into a resolved actor keeps its first type. An
  // unknown kind stays unresolved, and GetSceneNode gives null for it.
  if (m_type != Type_Unresolved) return;
  if (m_kind == gmCutSceneToken::c_PlayerActorName) {
    m_type = Type_Player;
    // The creature is looked up only here, so it has to exist by the time the actor is resolved.
    m_playerCreature = FirstPlayerCreature();
  } else if (m_kind == gmCutSceneToken::c_CameraActorName) {
    m_type = Type_Camera;
  } else if (m_kind == gmCutSceneToken::c_SceneNodeActorName) {
    m_type = Type_SceneNode;
    gxNameRegistry::RegisterName(gxNameRegistry::kCategorySceneNode, m_name.c_str());
  }
}

void gmCutSceneNamedActor::Serialise(pkSerialiser& serialiser) {
  // Runs for both directions: the code computed here is what gets written, while on input it is
  // replaced and decoded below, with any unknown code read as plain. The type is not stored.
  int code = m_binding == Binding_Singleton ? c_codeSingleton : m_binding == Binding_Pooled ? c_codePooled : 0;
  gmCutSceneRoutines::SerialiseInt(serialiser, code, nullptr);
  if (serialiser.Input()) {
    m_binding = code == c_codeSingleton ? Binding_Singleton : code == c_codePooled ? Binding_Pooled : Binding_Plain;
  }
  gmCutSceneRoutines::SerialiseCharP(serialiser, m_name, "Actor gbin");
  gmCutSceneRoutines::SerialiseCharP(serialiser, m_kind, "Actor name");
}

void gmCutSceneNamedActor::Load(pkSerialiser& serialiser) {
  Serialise(serialiser);
  // Has to follow Serialise, since it reads the kind and name just loaded.
  ResolveType();
}

gxSceneNode* gmCutSceneNamedActor::GetSceneNode() const {
  switch (m_type) {
    case Type_Camera: {
      // Looked up on each call, so the result follows view zero's current camera.
      gmView* view = gmCutSceneRoutines::ViewZero();
      return view != nullptr ? view->GetCamera() : nullptr;
    }
    case Type_Player:
      if (m_playerCreature != nullptr && m_playerCreature->GetActor() != nullptr)
        return m_playerCreature->GetActor()->GetNode();
      return nullptr;
    case Type_SceneNode:
      return m_sceneNode;
    default:
      return nullptr;
  }
}
