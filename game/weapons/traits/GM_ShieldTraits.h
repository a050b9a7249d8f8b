// A creature's shield traits: the record holds nothing; a creature that points at it carries a shield.
#pragma once

class gmShieldTraits {};

extern const gmShieldTraits c_shieldTraitsMediumGrunt;
