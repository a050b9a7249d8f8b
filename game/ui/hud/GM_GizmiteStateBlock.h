// The device state block the companion icons and charge gauges draw with: alpha blending, modulate, the
// given texture clamp, no depth test and no texture, compiled within the scene tree's texture region for
// its texture group 0. Owns the block.
#pragma once

class gmGizmiteStateBlock {
 public:
  gmGizmiteStateBlock() = default;
  ~gmGizmiteStateBlock();
  gmGizmiteStateBlock(const gmGizmiteStateBlock&) = delete;
  gmGizmiteStateBlock& operator=(const gmGizmiteStateBlock&) = delete;

  // Builds the block once (nothing without a device).
  void Build(int textureClamp);
  // Makes it current; false without one.
  bool Apply() const;
  void* Get() const { return m_block; }

 private:
  void* m_block = nullptr;
};
