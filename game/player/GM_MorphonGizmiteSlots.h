// The player robot's four companion slots (indexed as the meta game's slots 0-3): one buffer per slot, made
// once with room for the largest ability, in which the slot's ability is built and ended without allocating;
// kept in step with the companions the meta game attaches.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

class gmGizmiteAbility;
class gmMorphonActor;
struct gmMorphonData;

class gmMorphonGizmiteSlots {
 public:
  static constexpr int c_slotCount = 4;
  // Companions that carry a prop: the glide pack (prop 0) and the jet pack (prop 1).
  static constexpr std::uint64_t c_glideId = 0x1000000;
  static constexpr std::uint64_t c_jetPackId = 0x2000000;
  // The weapons (bits 0-23 and 47) and, of them, those that aim by themselves (bits 2, 3, 12, 14, 22).
  static constexpr std::uint64_t c_weaponIds = 0x0000800000FFFFFFull;
  static constexpr std::uint64_t c_selfAimingIds = 0x40500C;
  // The buttons of slots 0 to 3.
  static constexpr int c_buttonCommands[c_slotCount] = {58, 59, 60, 57};

  // The buffers: the factory's largest ability size (at least one byte), aligned for any object.
  explicit gmMorphonGizmiteSlots(gmMorphonActor* actor);
  ~gmMorphonGizmiteSlots();
  gmMorphonGizmiteSlots(const gmMorphonGizmiteSlots&) = delete;
  gmMorphonGizmiteSlots& operator=(const gmMorphonGizmiteSlots&) = delete;

  // Empties every slot, then builds the ability of each slot's attached companion (`attached`, 0 for none) and
  // initialises them in slot order.
  void Initialise(const std::array<std::uint64_t, c_slotCount>& attached);
  // Rebuilds only the slots whose companion changed; true when an ability was built (the tones reload then).
  bool Synchronise(const std::array<std::uint64_t, c_slotCount>& attached);
  // Uninitialises and destroys a slot's ability; the glide and jet-pack props come off the actor. (A slot's
  // companion has its props hung on the actor before its ability is built.)
  void Remove(int slot);
  void RemoveAll();
  void SuspendAll();
  void ResumeAll();
  // The frame's companion steps: the buttons and updates before the states, the post-updates after.
  void Update(gmMorphonData& data, const std::array<bool, c_slotCount>& buttons, float dt);
  void PostUpdate(gmMorphonData& data, float dt);

  gmGizmiteAbility* Get(int slot) const;
  // The slot holding that companion, −1 when none does.
  int FindSlot(std::uint64_t id) const;
  unsigned int GetBufferSize() const { return m_bufferSize; }
  const void* GetBuffer(int slot) const { return m_buffers[static_cast<std::size_t>(slot)]; }
  // Props taken off by a removal: 0 glide pack, 1 jet pack. The actor hides them.
  bool PropDetached(int prop) const { return m_propDetached[static_cast<std::size_t>(prop)]; }
  void ClearPropDetached() { m_propDetached = {false, false}; }

 private:
  bool Create(int slot, std::uint64_t id);

  gmMorphonActor* m_actor;
  unsigned int m_bufferSize;
  std::array<void*, c_slotCount> m_buffers{};
  std::array<gmGizmiteAbility*, c_slotCount> m_abilities{};
  std::array<bool, 2> m_propDetached{false, false};
};
