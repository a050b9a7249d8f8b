// What the static-scene lists' extra passes read of the managers that own them: the ecosystem (its tree
// shadow and its grass types), the detail textures and this frame's projected-shadow casters. Those managers
// live in libraries above this one or are still to come; each registers its side here while it runs and
// clears it when it stops. A side left unregistered switches its marks and splats off.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/maths/ML_Vector3D.h"

class gxTexture;

class gmStaticSceneSplatSources {
 public:
  // A grass type, as the ecosystem holds it.
  struct GrassType {
    void* renderStateBlock = nullptr;
    float density = 0.0f;
    float densityMax = 0.0f;
    float distanceMin = 0.0f;
    float falloff = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // True: a ground drift, drawn with the drift shader.
    bool animation = false;
  };
  // A detail texture's entry.
  struct DetailTexture {
    float fogNear = 0.0f;
    float fogFar = 0.0f;
    void* renderStateBlock = nullptr;
  };

  class Ecosystem {
   public:
    virtual ~Ecosystem() = default;
    // The game configuration's "enableEcoSystemShadow".
    virtual bool ShadowsEnabled() const = 0;
    // World space, around the camera this frame.
    virtual mlxSphere GetShadowSphere() const = 0;
    virtual const mlMatrix4x4& GetShadowProjection() const = 0;
    // The block for the current buffer arrangement of the ecosystem's render scheme.
    virtual void* GetShadowRenderStateBlock() const = 0;
    // The shadow texture of that arrangement, bound over its block as the shadow splats (an 8-bit view with a
    // palette of its own, like the casters'); null: the block's own.
    virtual const gxTexture* GetShadowTexture() const { return nullptr; }
    virtual int GetGrassTypeCount() const = 0;
    virtual const GrassType& GetGrassType(int index) const = 0;
    // The weather's current ground mist, which drifts take: its "Opacity" and "AnimationSpeed", and the wind
    // velocity times the mist's "Wind Speed Scale".
    virtual float GetGroundMistOpacity() const = 0;
    virtual float GetGroundMistAnimationSpeed() const = 0;
    virtual mlVector3D GetGroundMistTravel() const = 0;
  };

  class DetailTextures {
   public:
    virtual ~DetailTextures() = default;
    virtual float GetDetailDistance() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual int GetDetailCount() const = 0;
    virtual const DetailTexture& GetDetail(int index) const = 0;
  };

  class ShadowCasters {
   public:
    virtual ~ShadowCasters() = default;
    // Casters allocated this frame (the lists keep at most two a node).
    virtual int GetCasterCount() const = 0;
    // Whether caster i's shadow capsule meets the sphere: in camera space, or (for world-space nodes) in world
    // space.
    virtual bool CapsuleMeetsCameraSpaceSphere(int caster, const mlxSphere& sphere) const = 0;
    virtual bool CapsuleMeetsWorldSpaceSphere(int caster, const mlxSphere& sphere) const = 0;
    virtual void* GetRenderStateBlock(int caster) const = 0;
    virtual const mlMatrix4x4& GetProjection1(int caster) const = 0;
    virtual const mlMatrix4x4& GetProjection2(int caster) const = 0;
    virtual float GetIntensity(int caster) const = 0;
    // The caster's shadow texture, bound over its block on both stages as the splat draws (its palette has
    // no place in GS memory that a block compiled at load could keep); null: the block's own.
    virtual const gxTexture* GetTexture(int) const { return nullptr; }
  };

  static Ecosystem* GetEcosystem() { return s_ecosystem; }
  static DetailTextures* GetDetailTextures() { return s_detailTextures; }
  static ShadowCasters* GetShadowCasters() { return s_shadowCasters; }
  static void SetEcosystem(Ecosystem* source) { s_ecosystem = source; }
  static void SetDetailTextures(DetailTextures* source) { s_detailTextures = source; }
  static void SetShadowCasters(ShadowCasters* source) { s_shadowCasters = source; }

 private:
  static Ecosystem* s_ecosystem;
  static DetailTextures* s_detailTextures;
  static ShadowCasters* s_shadowCasters;
};
