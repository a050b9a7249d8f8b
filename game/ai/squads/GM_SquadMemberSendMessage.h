// Sends each member a message from a sender, delayed by a time drawn between the shortest and the longest.
#pragma once
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/squads/GM_SquadMemberVisitor.h"

class gmCreatureBase;

class gmSquadMemberSendMessage : public gmSquadMemberVisitor {
 public:
  // With `report`, each message sent is written as a debug line.
  gmSquadMemberSendMessage(gmCreatureMessage::Type type, gmCreatureBase* sender, float shortest, float longest,
                           bool report = false)
      : m_type(type), m_sender(sender), m_shortest(shortest), m_longest(longest), m_report(report) {}
  void Visit(gmCreatureAI* member, int index) const override;

 private:
  gmCreatureMessage::Type m_type;
  gmCreatureBase* m_sender;
  float m_shortest;
  float m_longest;
  bool m_report;
};
