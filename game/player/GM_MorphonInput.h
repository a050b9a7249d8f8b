// Where the player robot's commands come from. While disabled every query answers false or 0.
#pragma once

class gmMorphonCreature;

// The base class only stores the disabled flag and does not filter anything, so each derived
// source must test m_disabled in its own queries.
class gmMorphonInput {
 public:
  explicit gmMorphonInput(gmMorphonCreature* creature) : m_creature(creature) {}
  virtual ~gmMorphonInput() = default;
  gmMorphonInput(const gmMorphonInput&) = delete;
  gmMorphonInput& operator=(const gmMorphonInput&) = delete;

  // Does nothing by default, so a source without per-frame work can leave it out.
  virtual void Update(float) {}
  virtual bool WasPressed(int command) const = 0;
  virtual bool WasReleased(int command) const = 0;
  virtual bool IsDown(int command) const = 0;
  virtual float GetAxis(int command) const = 0;

  bool IsDisabled() const { return m_disabled; }
  void SetDisabled(bool disabled) { m_disabled = disabled; }
  gmMorphonCreature* GetCreature() const { return m_creature; }

 protected:
  bool m_disabled = false;
  // Not owned: the destructor leaves it alone.
  gmMorphonCreature* m_creature;
};
