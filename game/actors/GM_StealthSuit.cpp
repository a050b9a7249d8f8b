/*
 * Keeps a plain pointer to the owner, which the suit never deletes.
 */
#include "game/actors/GM_StealthSuit.h"

gmStealthSuit::gmStealthSuit(gmCreatureBase* owner) : m_owner(owner) {}

gmStealthSuit::~gmStealthSuit() = default;
