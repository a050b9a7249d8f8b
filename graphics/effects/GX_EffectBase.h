// An effect: a small self-drawing object (a particle emitter or a sprite) that lives in an effect group,
// sits at a position in the group's space and draws with one texture and one pixel blend. Concrete effects
// override Render and, as they need, the update, bounds, cloning and their data block.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "graphics/device/GX_Color.h"
#include "graphics/effects/GX_SortableEffect.h"
#include "graphics/scene/GX_BoundingVolume.h"

class gxTexture;
class gxxEffectGroup;
class mlMatrix3x4;
class mlTransform;
class pkSerialiser;

class gxxEffectBase : public gxxSortableEffect {
 public:
  gxxEffectBase();
  // Leaves the group's list (when in a group).
  ~gxxEffectBase() override;

  // `camera`: rows viewing direction, side axis, up axis and position, in the space the effect draws in.
  // Binds the texture to stage 0 and sets the pixel blend, then Render.
  virtual void RenderFromDisplayList(const mlMatrix3x4& camera);
  virtual void Reset();
  // The position through the transform; the radius times its scale.
  virtual void TransformCoordinates(const mlTransform& transform);
  // The name the effect's block and factory carry.
  virtual const qorString& GetEffectType() const;
  // Position, radius, colour, pixel blend, texture and the hidden flag; the target's group becomes null.
  virtual void CloneData(gxxEffectBase& target) const;
  // The base block: version, position, radius, colour, pixel blend, texture name. Each derived class
  // serialises the base's part first, then its own version line (SerialiseClassVersion) and fields.
  virtual void SerialiseData(pkSerialiser& s);
  // Written on every class level's version line, and what every level must read back.
  virtual int GetCodeVersion() const;
  virtual void Render(const mlMatrix3x4& camera) = 0;
  // Advances the effect by s_timeStep; s_isRootLevel says whether its drawing space is world space.
  virtual void Update();
  virtual void Cull();
  // True for an effect that keeps its geometry in world space rather than in its group's space.
  virtual bool RenderInWorldSpace() const;
  // A sphere at the position with twice the radius.
  virtual gxBoundingVolume GetBoundingVolume() const;

  // The group's local-to-world transform when the group is in a scene, else the identity. The result is
  // shared scratch, valid until the next call.
  const mlTransform& GetLocalToWorld() const;
  // How the current scene display's camera moved since its previous frame, in the effect's drawing space.
  // Shared scratch, valid until the next call.
  const mlVector3D& GetCameraDeltaLinear() const;
  const mlVector3D& GetCameraDeltaAngular() const;

  const mlVector3D& GetPosition() const { return m_position; }
  void SetPosition(const mlVector3D& position) { m_position = position; }
  float GetRadius() const { return m_radius; }
  void SetRadius(float radius) { m_radius = radius; }
  const gxColor& GetColor() const { return m_color; }
  void SetColor(const gxColor& color) { m_color = color; }
  int GetPixelBlend() const { return m_pixelBlend; }
  void SetPixelBlend(int pixelBlend) { m_pixelBlend = pixelBlend; }
  const gxTexture* GetTexture() const { return m_texture; }
  void SetTexture(const gxTexture* texture) { m_texture = texture; }
  bool IsHidden() const { return m_hidden; }
  void SetHidden(bool hidden) { m_hidden = hidden; }
  gxxEffectGroup* GetGroup() const { return m_group; }
  // Only the group that holds the effect in its list sets this.
  void SetGroup(gxxEffectGroup* group) { m_group = group; }

  // The time step of every effect update, seconds.
  static float s_timeStep;
  // Before an update: whether the effect's drawing space needs no conversion to world space. During a
  // group's render: the group's IsRootLevel.
  static bool s_isRootLevel;
  static const qorString baseName;

  static constexpr int kCodeVersion = 1;

 protected:
  // One class level's version line: "Version\t", GetCodeVersion(), a line end. Reading, it returns false
  // when the level must read nothing more: the block has already ended (an earlier level skipped to its end),
  // or the stored version differs, which prints one debug line naming the block, the class level and both
  // versions and skips to the block end. The level's fields then keep their values.
  bool SerialiseClassVersion(pkSerialiser& s, const char* classLevel);

  mlVector3D m_position = mlVector3D(0.0f, 0.0f, 0.0f);
  float m_radius = 1.0f;
  gxColor m_color;
  int m_pixelBlend = 0;
  const gxTexture* m_texture = nullptr;
  bool m_hidden = false;
  gxxEffectGroup* m_group = nullptr;
};
