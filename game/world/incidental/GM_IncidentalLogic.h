// The shared, stateless logics of plain incidental records: a cull logic draws a record, an update logic
// moves it each frame, reaction logics answer a collision, a combustion or a message. A record keeps only the
// index of each in the scene's logic set, so one logic serves every record that names it.
#pragma once
#include <string>

class gmIncidentalObject;
class gmIncidentalScene;
class plCollisionEvent;

class gmIncidentalLogic {
 public:
  explicit gmIncidentalLogic(std::string name) : m_name(std::move(name)) {}
  virtual ~gmIncidentalLogic() = default;
  gmIncidentalLogic(const gmIncidentalLogic&) = delete;
  gmIncidentalLogic& operator=(const gmIncidentalLogic&) = delete;

  const std::string& GetName() const { return m_name; }
  // Run when a record switches to the logic (with attaching) and away from it.
  virtual void AttachTo(gmIncidentalObject&, gmIncidentalScene&) const {}
  virtual void DetachFrom(gmIncidentalObject&, gmIncidentalScene&) const {}

 private:
  std::string m_name;
};

class gmIncidentalCullLogic : public gmIncidentalLogic {
 public:
  using gmIncidentalLogic::gmIncidentalLogic;
  virtual void Execute(gmIncidentalObject& record, gmIncidentalScene& scene, float farClip) const = 0;
  // Once per cull of the scene, before any record.
  virtual void BeginFrame() const {}
};

class gmIncidentalUpdateLogic : public gmIncidentalLogic {
 public:
  using gmIncidentalLogic::gmIncidentalLogic;
  virtual void Execute(gmIncidentalObject& record, gmIncidentalScene& scene) const = 0;
};

class gmIncidentalReactionLogic : public gmIncidentalLogic {
 public:
  using gmIncidentalLogic::gmIncidentalLogic;
};

class gmIncidentalCollisionLogic : public gmIncidentalReactionLogic {
 public:
  using gmIncidentalReactionLogic::gmIncidentalReactionLogic;
  virtual void Execute(gmIncidentalObject& record, gmIncidentalScene& scene, const plCollisionEvent& event) const = 0;
};

class gmIncidentalCombustionLogic : public gmIncidentalReactionLogic {
 public:
  using gmIncidentalReactionLogic::gmIncidentalReactionLogic;
  virtual void Execute(gmIncidentalObject& record, gmIncidentalScene& scene) const = 0;
};

class gmIncidentalMessageHandlerLogic : public gmIncidentalReactionLogic {
 public:
  using gmIncidentalReactionLogic::gmIncidentalReactionLogic;
  virtual void Execute(gmIncidentalObject& record, gmIncidentalScene& scene, const char* message,
                       const char* parameter) const = 0;
};
