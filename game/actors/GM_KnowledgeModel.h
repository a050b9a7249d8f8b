// What an AI creature knows of its opponent. Least form: the attention level, the opponent's position and
// the enemy-interest countdown (seconds) that a hit restarts.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmKnowledgeModel {
 public:
  // Attention level 2 or more.
  bool MindfulOfTarget() const { return m_attentionLevel >= 2; }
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
