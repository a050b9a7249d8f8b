// The checks a scene validation runs, passed through to every node's Validate.
#pragma once

class gxSceneValidationInfo {
 public:
  explicit gxSceneValidationInfo(unsigned int checkBits) : checks(checkBits) {}

  unsigned int checks;
};
