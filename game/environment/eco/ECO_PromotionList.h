// Trees near the camera drawn as meshes. While the quadtree culls, each near leaf offers its sprites; the list
// keeps one instance per offered sprite (keyed by its group and vertex), hides the sprite under it from the
// instance's second frame, lets the mesh sway, blends it into a sprite of its own as the distance grows, fades
// it out while the camera stands close, and draws the instances far to near. An instance not offered in a
// frame is removed and its sprite restored.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/environment/eco/ECO_GroundPlane.h"
#include "graphics/device/GX_Color.h"

#include <cstdint>
#include <map>
#include <utility>

class ecoSpriteGroup;
class gxSceneNode;
class mlxFrustum;

// One promotion candidate: a sprite as it was when offered.
struct ecoPromotionSourceInfo {
  float position[3];
  // alpha << 24 | red << 16 | green << 8 | blue, each int(255 x value) & 0xFF.
  std::uint32_t colour;
  float spriteScale;
  float spare;
  ecoSpriteGroup* geometrySet;
  int vertexIndex;
  int objectType;
  const void* renderStateBlock;
  ecoGroundPlane groundPlane;
};

struct ecoInstanceMotion {
  mlVector3D swayOffset{1.0f, 0.0f, 0.0f};
  mlVector3D swayVelocity{0.0f, 1.0f, 0.0f};
  mlTransform world;
};

// Fatal: more nodes asked of the promotion pool than it holds.
[[noreturn]] void ecoPromotionPoolExhausted();

// The fixed pool the instance map's nodes come from, made at its first use: promotion allocates nothing from
// the heap while playing. Exhausting it is a fault of the caller (the map never holds more than 400).
template <class T>
class ecoPromotionPoolAllocator {
 public:
  using value_type = T;
  static constexpr int c_nodes = 800;
  ecoPromotionPoolAllocator() = default;
  template <class U>
  ecoPromotionPoolAllocator(const ecoPromotionPoolAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (s_pool == nullptr) {
      // Made once, at the first promotion, and kept for the program's life.
      s_pool = new Slot[c_nodes];
      for (int i = 0; i < c_nodes; ++i) s_pool[i].next = i + 1 < c_nodes ? &s_pool[i + 1] : nullptr;
      s_free = s_pool;
    }
    if (n != 1 || s_free == nullptr) ecoPromotionPoolExhausted();
    Slot* slot = s_free;
    s_free = slot->next;
    return reinterpret_cast<T*>(slot->storage);
  }
  void deallocate(T* p, std::size_t) {
    Slot* slot = reinterpret_cast<Slot*>(p);
    slot->next = s_free;
    s_free = slot;
  }
  template <class U>
  bool operator==(const ecoPromotionPoolAllocator<U>&) const { return true; }

 private:
  union Slot {
    Slot* next;
    alignas(T) unsigned char storage[sizeof(T)];
  };
  static inline Slot* s_free = nullptr;
  static inline Slot* s_pool = nullptr;
};

class ecoPromotionList {
 public:
  static constexpr int c_maximumInstances = 400;
  enum Flags : std::uint8_t {
    kVisible = 0x1,
    kClipped = 0x2,
    kWanted = 0x4,
    kFadingIn = 0x8,
    kFadingOut = 0x10,
  };

  struct InstanceInfo {
    mlTransform transform;
    ecoPromotionSourceInfo source;
    ecoInstanceMotion motion;
    int age = 0;
    std::uint8_t flags = 0;
    std::uint8_t fadeCounter = 0;
  };
  using Key = std::pair<const ecoSpriteGroup*, int>;
  using Map = std::map<Key, InstanceInfo, std::less<Key>, ecoPromotionPoolAllocator<std::pair<const Key, InstanceInfo>>>;

  void Startup(gxSceneNode* owner, int);
  void Shutdown();
  // Ignored while 400 instances are held.
  void CreateInstance(const ecoPromotionSourceInfo& source);
  // Marks an existing instance wanted this frame; false when the sprite has none.
  bool Want(const ecoSpriteGroup* group, int vertexIndex);
  // Ages the wanted instances (the sprite under one shrinks at age 2) and removes the others, their sprites
  // restored.
  void DeleteAllInstances();
  // Draws the instances far to near, each as mesh and, while it blends, as a sprite of its own.
  void Render();

  int GetInstanceCount() const { return static_cast<int>(m_instances.size()); }
  const InstanceInfo* Find(const ecoSpriteGroup* group, int vertexIndex) const;
  int GetRenderedCount() const { return m_rendered; }
  int GetClippedCount() const { return m_clipped; }

  // The far and sprite alphas at normalised distance u (1 the promotion range): the mesh fades out from
  // instanceFar1 to instanceFar0, the sprite in from sprite0 to sprite1.
  static float FarAlpha(float u);
  static float SpriteAlpha(float u);
  // One frame of the near fade at squared horizontal distance h2 from the camera; the near alpha after it.
  static float StepNearFade(InstanceInfo& instance, float h2);
  // One sway step of dt seconds.
  static void StepSway(ecoInstanceMotion& motion, float dt);

 private:
  gxSceneNode* m_owner = nullptr;
  Map m_instances;
  int m_rendered = 0;
  int m_clipped = 0;
};

// The packed colour of a vertex colour: alpha << 24 | red << 16 | green << 8 | blue.
std::uint32_t ecoPackColour(const gxColor& colour);

// The squared horizontal distances from the camera at which a promoted tree fades out and back in (49 and
// 81 unless the player robot, every frame, pulls them in to keep the plants between it and the camera clear).
extern float g_ecoFadeOutTriggerDistanceSquared;
extern float g_ecoFadeInTriggerDistanceSquared;
extern gxColor instanceColorFactor;
extern int g_deferSpriteDeletionAge;
extern int g_ecoFadeFrames;
extern bool g_ecoFadePromotedSprites;
extern bool enableInstanceScaling;
extern bool enableTreeClipStatus;
extern bool g_ecoMotionEnabled;
extern float g_motionSpringStiffness;
extern float g_motionScale;
extern float g_motionDamping;
extern bool g_renderInstances;
extern bool g_ecoHack_fogFixEnabled;
extern int g_ecoHack_fogDisplayListIndex;
extern float g_ecoQuadtreeNode_hackBoundingBoxScale;
extern float g_motionFramePeriod;
extern float g_ecoHack_lastGameTime;
