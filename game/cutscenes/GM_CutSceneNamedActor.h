// A thing a cut-scene script moves, bound by its script name: the game's camera, the player's robot or a
// scene node (whose node this system never fills).
#pragma once
#include <string>

class gmMorphonCreature;
class gxSceneNode;
class pkSerialiser;

class gmCutSceneNamedActor {
 public:
  enum Type { Type_Player = 1, Type_Camera = 2, Type_SceneNode = 3, Type_Unresolved = 4 };
  enum Binding { Binding_Plain = 0, Binding_Pooled = 1, Binding_Singleton = 2 };

  // Compiles the declaration line that starts at `position`: the keyword, the name and the kind. Fewer than
  // three words is a compile message; the script then drops the actor.
  bool LoadSource(const std::string& text, std::size_t position);
  // The ".cst" record: binding code (3 singleton, 4 pooled, else plain), name and kind.
  void Serialise(pkSerialiser& serialiser);
  // Serialise, then the type from the kind.
  void Load(pkSerialiser& serialiser);

  const std::string& GetName() const { return m_name; }
  const std::string& GetKind() const { return m_kind; }
  int GetType() const { return m_type; }
  int GetBinding() const { return m_binding; }
  gmMorphonCreature* GetPlayerCreature() const { return m_type == Type_Player ? m_playerCreature : nullptr; }
  // View 0's camera, the player's body, or the scene node; null otherwise.
  gxSceneNode* GetSceneNode() const;
  void Pause(bool paused) { m_paused = paused; }
  bool IsPaused() const { return m_paused; }
  void Update(float) {}

 private:
  void ResolveType();

  std::string m_name;
  std::string m_kind;
  int m_type = Type_Unresolved;
  int m_binding = Binding_Plain;
  gmMorphonCreature* m_playerCreature = nullptr;
  bool m_paused = false;
  gxSceneNode* m_sceneNode = nullptr;
};
