// What an AI creature knows of its surroundings: how closely it attends to its target, where its
// opponent is and the enemy-interest countdown (seconds) that a hit restarts.
// Stand-in: the values are set by whoever drives the creature (a test's fixture or a hit); nothing updates them.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmKnowledgeModel {
 public:
  static constexpr int c_mindfulAttention = 2;

  // Attention level 2 or more: the opponent position is valid.
  bool MindfulOfTarget() const { return m_attentionLevel >= c_mindfulAttention; }
  int GetAttentionLevel() const { return m_attentionLevel; }
  void SetAttentionLevel(int level) { m_attentionLevel = level; }
  const mlVector3D& GetOpponentPosition() const { return m_opponentPosition; }
  void SetOpponentPosition(const mlVector3D& position) { m_opponentPosition = position; }
  float GetEnemyInterestCountdown() const { return m_enemyInterestCountdown; }
  void SetEnemyInterestCountdown(float seconds) { m_enemyInterestCountdown = seconds; }

 private:
  int m_attentionLevel = 0;
  mlVector3D m_opponentPosition = mlVector3DZero;
  float m_enemyInterestCountdown = 0.0f;
};
