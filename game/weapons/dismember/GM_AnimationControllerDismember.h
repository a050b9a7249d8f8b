// Blows an actor apart: the limbs its dismemberment description names leave their skeleton as free bodies
// that the blast throws from the body's centre, that tumble, bounce, come to rest and vanish; a group of
// pooled metal fragments is thrown out with them, and the blast has its effect, sound and camera shake. Made
// by the actor's "EXPLODE" source. The owner asks CanSetPlaying, calls Initialise, starts it, may give limbs
// their own velocities, polls HaveGibsComeToRest while its time is below 10 s and then calls
// ExplodeRemainingLimbs.
#pragma once
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/dismember/GM_LimbEffectParameters.h"
#include "graphics/scene/GX_BoundingVolume.h"

#include <memory>
#include <vector>

class LimbNode;
class gmAnimationSourceDismember_Template;
class gmDamageGib;
class gmDamageGibPoolInfo;
class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gxSceneNode;
struct anAnimationActor_HierarchyData;

class gmAnimationControllerDismember : public anAnimationController {
 public:
  static constexpr float c_priority = 10.0f;
  static constexpr float c_playVolumeRadius = 1000.0f;
  static constexpr const char* c_damageModelFile = "/explosions/damage.zip";
  static constexpr int c_fragmentGroups = 5;
  // Fragments a controller launches and updates.
  static constexpr int c_maxFragments = 250;
  static constexpr float c_blastPower = 75000.0f;
  // The owner gives up the limbs still flying after this long.
  static constexpr float c_explosionCap = 10.0f;
  // The blast's direction turns by up to this about X and about Y.
  static constexpr float c_blastSpread = 0.52359879f;
  static constexpr float c_gravity = -29.4f;
  // A limb slower than 1 unit a second has come to rest.
  static constexpr float c_restSpeedSquared = 1.0f;
  // The camera shake: full within 10 units, none beyond 200.
  static constexpr float c_shakeNear = 10.0f;
  static constexpr float c_shakeFar = 200.0f;
  static constexpr int c_firstSoundPriority = 4;
  static constexpr int c_secondSoundPriority = 5;

  enum Phase : int { Phase_Idle = 0, Phase_Pending = 1, Phase_Flying = 2 };

  gmAnimationControllerDismember(anAnimationActor* actor, anAnimationSource* source,
                                 const gmAnimationSourceDismember_Template* description,
                                 const gmDataDrivenEffectHandle* explosionEffect,
                                 const gmDataDrivenEffectHandle* limbEffect);
  ~gmAnimationControllerDismember() override;

  // Starts or stops the explosion, then the base; the state it is in already only reaches the base.
  void SetPlaying(bool play) override;
  // The blast at the first update after starting; afterwards gravity and the limbs' physics, limbs at rest
  // released where they lie; the fragments fly. The controller's time advances by `dt`.
  void Update(float dt) override;
  // The limbs' bodies written back into the skeleton (in actor space) and into their effects.
  void Apply() override;
  // Captures the pose: each limb's node flattened and its transform taken.
  virtual void Initialise();

  // Enough free spheres, paths and bodies in the dismember pool for every limb; never for a description
  // without limbs.
  bool CanSetPlaying() const;
  // Meaningful once playing; a limb out of range or without a body takes nothing.
  void SetLimbVelocity(int limb, const mlVector3D& v);
  void SetLimbAngularVelocity(int limb, const mlVector3D& w);
  // Every limb that has a collision model moves slower than 1 unit a second.
  bool HaveGibsComeToRest() const;
  // The limbs still flying give their physics back; then every limb shows again.
  void ExplodeRemainingLimbs();

  int GetLimbCount() const { return static_cast<int>(m_limbList.size()); }
  LimbNode* GetLimb(int i) const { return m_limbList[static_cast<std::size_t>(i)]; }
  int GetPhase() const { return m_phase; }
  int GetPreviousPhase() const { return m_previousPhase; }
  bool IsInitialised() const { return m_initialised; }
  const mlVector3D& GetExplosionPoint() const { return m_explosionPoint; }
  const mlVector3D& GetCentre() const { return m_centre; }
  gmDamageGibPoolInfo* GetGibGroup() const { return m_gibGroup; }
  gmDataDrivenEffectInstance* GetExplosionEffect() const { return m_explosionEffect; }

  // The idle fragment groups (also lent to other blasts): the head taken off, or null when none is idle; a
  // group pushed back (null ignored).
  static gmDamageGibPoolInfo* GetFromPool();
  static void AddToPool(gmDamageGibPoolInfo* group);
  static int GetReferenceCount() { return s_referenceCount; }
  static int GetDamageBitCount() { return s_damageBits != nullptr ? static_cast<int>(s_damageBits->size()) : 0; }

 private:
  // Slow and touched the level since it was thrown.
  static bool AtRest(const LimbNode& limb);
  // The statics, with the first controller.
  static void BuildStatics();
  static void FreeStatics();
  void StartExplosion();
  void StopExplosion();
  void ApplyBlast();
  void ReturnGibGroup();

  std::vector<LimbNode*> m_limbList;
  std::unique_ptr<LimbNode[]> m_limbArray;
  anAnimationActor_HierarchyData* m_hierarchy;
  mlVector3D m_explosionPoint = mlVector3DZero;
  mlVector3D m_centre = mlVector3DZero;
  int m_phase = Phase_Idle;
  int m_previousPhase = -1;
  gxBoundingVolume m_playVolume;
  gxBoundingVolume m_savedVolume;
  gxBoundingVolume m_savedTreeVolume;
  bool m_initialised = false;
  gmDismemberEffectParameters m_effectParameters;
  gmDataDrivenEffectInstance* m_explosionEffect = nullptr;
  gmDamageGibPoolInfo* m_gibGroup = nullptr;
  std::vector<gmDamageGib*>* m_gibList = nullptr;

  static int s_referenceCount;
  static gxSceneNode* s_damageModel;
  static std::vector<gxSceneNode*>* s_damageBits;
  static gmDamageGibPoolInfo* s_poolHead;

  friend class gmAnimationControllerDismember_Testing;
};
