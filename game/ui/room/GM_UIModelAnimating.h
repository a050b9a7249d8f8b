// A room model that moves: the heroes and the companion robots. Its tree holds the animation prototype
// "AnimProto_" + base name; an animation actor made on it is what is shown, playing the source set
// "AnimSourceSet_" + base name.
#pragma once
#include "game/ui/room/GM_UIModel.h"

class anAnimationActor;
class anAnimationSourceSet;

class gmUIModelAnimating : public gmUIModel {
 public:
  static constexpr int c_sourceSetFlags = 0x10;
  static constexpr unsigned int c_optimiseFlags = 0x183;
  static constexpr char c_prototypePrefix[] = "AnimProto_";
  static constexpr char c_sourceSetPrefix[] = "AnimSourceSet_";
  // A hero's set must hold this animation; the heroes' base names.
  static constexpr char c_requiredAnimation[] = "UIIdle01";
  static constexpr const char* c_characterNames[] = {"Brisko", "Medrix", "Valcor"};

  gmUIModelAnimating() = default;
  // Deletes the actor, then gives both trees back.
  ~gmUIModelAnimating() override;

  void Initialise(dbObject* object) override;
  void SetVisible(bool visible) override;
  void PlayAnim(const std::string& name, bool loop) override;
  void ApplyTextureToMeshSurface(gxTexture* texture, const std::string& nodeName) override;
  anAnimationController* GetModelAnimController(const std::string& name) override;
  gxSceneNode* GetDisplayModel() const override;

  anAnimationActor* GetActor() const { return m_actor; }
  gxSceneNode* GetSourceSetModel() const { return m_sourceSetModel; }
  anAnimationSourceSet* GetSourceSet() const { return m_sourceSet; }

  // The set a model of base name `baseName` plays: "AnimSourceSet_" + base name, or for a hero whose set
  // lacks "UIIdle01" the last set of that name that has it. Null when there is none of that name.
  static anAnimationSourceSet* ChooseSourceSet(const std::string& baseName);

 private:
  gxSceneNode* m_sourceSetModel = nullptr;
  anAnimationActor* m_actor = nullptr;
  anAnimationSourceSet* m_sourceSet = nullptr;
};
