// The body of every creature the AI drives (soldiers, drones, turrets, vehicles, bosses): the actor base
// with a list of commands and one active command, an animated model made from its type's static data, a
// ground helper, a render-effect switcher, a shadow spot, and the points the AI, weapons and cameras ask
// for each frame (model centre and velocity, target, fire and sensor positions), worked out once a frame.
#pragma once
#include "game/actors/actors/GM_ActorBase.h"
#include "game/effects/decals/GM_ActorProjectedSpriteSet.h"

#include <string>
#include <vector>

class anAnimationActor;
class anAnimationActorNodeData;
class gmActorSimpleStaticData;
class gmAnimationMixer;
class gmCommandBase;
class gmCreatureEffectSwitcher;
class gmSceneNodeHeightMapHelper;

class gmActorEvenSimpler : public gmActorBase {
 public:
  // The AI creature types whose static fire offset turns with the direction to the opponent.
  static constexpr std::uint64_t c_aiCreatureTypes = 0x79D0FFC00ull;
  static constexpr float c_gravity = 9.8f;
  static constexpr int c_effectDisplayList = 4;
  static constexpr int c_stealthShadowIntensity = 80;
  static constexpr int c_shadowIntensity = 255;
  // The animation manager's creation flags for an actor made by prototype name: instanced.
  static constexpr unsigned int c_createInstanced = 1;

  explicit gmActorEvenSimpler(const gmActorSimpleStaticData* staticData);
  ~gmActorEvenSimpler() override;

  void Startup() override;
  void Update(float dt) override;
  void TakeDamage(const gmDamageDetails& damage) override;
  void TeleportCollisionModel() override;
  bool ValidTarget() const override;
  int GetTargetPositionCount() const override { return 1; }
  bool GetTargetPosition(int index, mlVector3D& out) const override;
  mlVector3D GetModelCentre() const override { return m_modelCentre; }
  mlQuaternion GetModelOrientation() const override { return m_modelOrientation; }
  mlVector3D GetModelCentreVelocity() const override { return m_modelCentreVelocity; }
  mlVector3D GetFirePosition() const override { return m_firePosition; }
  mlVector3D GetSensorPosition() const override { return m_sensorPosition; }
  mlQuaternion GetSensorOrientation() const override { return m_sensorOrientation; }
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  void CalculatePositionInfo(float dt) override;

  virtual void SetGlobalSpeedScale(float scale) { m_globalSpeedScale = scale; }
  virtual float GetGlobalSpeedScale() const { return m_globalSpeedScale; }
  virtual gmSceneNodeHeightMapHelper* GetHeightMapHelper() const { return m_heightMapHelper; }
  virtual float GetMoveAnimWeight() = 0;
  virtual int GetAnim(int index) = 0;
  virtual void StartAnim(int index, float blend, bool loop) = 0;
  virtual void StopAnim(int index) = 0;
  // Keeps the node on the ground as the ground mode says; true when it moved the node.
  virtual bool CorrectPositionAboveGround();
  virtual bool DisableCollisionNodeOnDeath() const { return true; }

  // Initialises the command, then lists it unless it is listed already; the actor owns it from then on.
  void AddCommand(gmCommandBase* command);
  void SetActiveCommand(gmCommandBase* command) { m_activeCommand = command; }
  gmCommandBase* GetActiveCommand() const { return m_activeCommand; }
  bool AnyCommandActiveOtherThan(const gmCommandBase* command) const;
  void StopAllCommands();
  // Deletes every command (the active command is left as it was).
  void DeleteAllCommands();
  const std::vector<gmCommandBase*>& GetCommands() const { return m_commands; }
  // Stops the program: a command the actor's type does not implement.
  [[noreturn]] static void MissingCommandFatalError(const char* name);

  // The type's animated model: cloned from the static data's template, or made by prototype name with the
  // source set applied (the static data takes the model's hit-location layout the first time).
  static anAnimationActor* CreateAnimActor(gmActorSimpleStaticData* staticData, bool compileStateBlocks);
  // The fire point in the actor's own frame at the first frame of the named animation.
  static mlVector3D UseStaticFireNodeOffset(anAnimationActor* animationActor, const char* controllerName, int nodeIndex,
                                            const mlVector3D& offset);

  const gmActorSimpleStaticData* GetStaticData() const { return m_staticData; }
  gmCreatureEffectSwitcher* GetEffectSwitcher() const { return m_effectSwitcher; }
  gmAnimationMixer* GetMixer() const { return m_mixer; }
  int GetGroundMode() const { return m_groundMode; }
  void SetGroundMode(int mode) { m_groundMode = mode; }
  float GetGroundCorrection() const { return m_groundCorrection; }
  gmActorProjectedSpriteSet& GetShadowSprites() { return m_shadowSprites; }
  anAnimationActorNodeData* GetCentreNodeData() const { return m_centreNodeData; }

 protected:
  // Used by the derived class's Startup, which builds the mixer; this class destroys it.
  void SetMixer(gmAnimationMixer* mixer) { m_mixer = mixer; }
  // Pushes a rickety bridge under the actor.
  void HandleDynamicGround();
  // The model Startup builds the actor on: by default the type's, as CreateAnimActor makes it.
  virtual anAnimationActor* MakeAnimationActor();

 private:
  anAnimationActorNodeData* m_targetNodeData = nullptr;
  anAnimationActorNodeData* m_centreNodeData = nullptr;
  anAnimationActorNodeData* m_fireNodeData = nullptr;
  anAnimationActorNodeData* m_sensorNodeData = nullptr;
  gmAnimationMixer* m_mixer = nullptr;
  const gmActorSimpleStaticData* m_staticData;
  float m_globalSpeedScale = 0.0f;
  gmSceneNodeHeightMapHelper* m_heightMapHelper = nullptr;
  std::vector<gmCommandBase*> m_commands;
  gmCommandBase* m_activeCommand = nullptr;
  gmCreatureEffectSwitcher* m_effectSwitcher = nullptr;
  // Set when the model keeps no switchers (a bare node): the switcher is then the actor's own.
  bool m_ownsEffectSwitcher = false;
  int m_groundMode = 1;
  float m_groundCorrection = 0.0f;
  gmActorProjectedSpriteSet m_shadowSprites;
  mlVector3D m_targetPosition = mlVector3DZero;
  mlVector3D m_modelCentre = mlVector3DZero;
  mlQuaternion m_modelOrientation = mlQuaternionIdentity;
  mlVector3D m_modelCentreVelocity = mlVector3DZero;
  mlVector3D m_firePosition = mlVector3DZero;
  mlVector3D m_sensorPosition = mlVector3DZero;
  mlQuaternion m_sensorOrientation = mlQuaternionIdentity;
};
