/*
 * Keeps the damage total of a knock-down: Start overwrites it, AddDamage raises it, and their
 * notes drop the fraction (12.7 reads 12).
 */
#include "game/ai/commands/GM_KnockDownCommand.h"

#include <string>
#include "game/actors/GM_DamageDetails.h"

void gmKnockDownCommand::Start(const gmDamageDetails& details) {
  m_damage = details.amount;
  Started("Start " + std::to_string(static_cast<int>(details.amount)));
}

void gmKnockDownCommand::AddDamage(const gmDamageDetails& details) {
  m_damage += details.amount;
  Note("AddDamage " + std::to_string(static_cast<int>(details.amount)));
}
