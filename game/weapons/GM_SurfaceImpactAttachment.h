// The impact marks left on dirt, rock and metal: a footprint decal set of 32 marks that live 10 seconds,
// drawn with its own render-state block on its class's effect texture.
#pragma once
#include "game/effects/GM_FootstepAttachment.h"
#include "game/effects/GM_ScheduledObjectArchive.h"

class gmGenericInterfaceReduced_RenderStateBlock;

class gmSurfaceImpactAttachment : public gmFootstepAttachment {
 public:
  static constexpr int c_capacity = 32;
  static constexpr float c_lifeTime = 10.0f;

  // The left and the right half of a texture, in corner order.
  static const gmPrimitiveDevicePS2_QuadStream::UV c_leftHalfUVArray[4];
  static const gmPrimitiveDevicePS2_QuadStream::UV c_rightHalfUVArray[4];

  // `texture` is looked up among the effect textures (class 1).
  gmSurfaceImpactAttachment(CreationMethod method, const char* name, const char* texture);
  ~gmSurfaceImpactAttachment() override;

  const char* GetTextureName() const { return m_textureName; }

 private:
  const char* m_textureName;
  gmGenericInterfaceReduced_RenderStateBlock* m_block;
};

// The first object of T's class in the scheduled-object archive, begun if it was not running; null when the
// archive holds none.
template <typename T>
T* gmScheduledObjectArchive_GetSingletonObject() {
  gmScheduledObjectArchive* archive = gmScheduledObjectArchive::GetInstance();
  if (archive == nullptr) return nullptr;
  gmScheduledObject* object = archive->FindFirstObject(&T::CreationMethod);
  if (object == nullptr) return nullptr;
  if (object->GetState() != gmScheduledObject::c_stateBegun) object->Begin();
  return static_cast<T*>(object);
}
