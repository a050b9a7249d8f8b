// What the guerrilla's spring reads for each leap it can make: by the leap's animation, the stretch of that
// animation's play fraction over which the body travels (start and end fraction) and whether its turn follows
// the square root of the travel parameter (turning ahead of moving) or the travel itself; and the voice at the
// leap's start (0 none).
#pragma once
#include <map>

struct gmGuerrillaSpringStaticData {
  struct TranslationPair {
    float startFraction = 0.0f;
    float endFraction = 1.0f;
    bool squareRootRotation = false;
  };
  std::map<int, TranslationPair> translationPairs;
  int voice = 0;
};
