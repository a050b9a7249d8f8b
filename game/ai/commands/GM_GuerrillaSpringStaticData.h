// What the guerrilla's spring reads for each leap it can make: by the leap's animation, the stretch of that
// animation's play fraction over which the body travels (start and end fraction) and whether its turn eases
// in (the square root of the travel parameter) or follows the travel evenly.
#pragma once
#include <map>

struct gmGuerrillaSpringStaticData {
  struct Translation {
    float startFraction = 0.0f;
    float endFraction = 1.0f;
    bool ease = false;
  };
  std::map<int, Translation> translations;
  int trailing = 0;
};
