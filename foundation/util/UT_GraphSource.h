// A source of values for an on-screen performance graph; the performance counter manager owns them.
#pragma once

class utGraphSource {
 public:
  virtual ~utGraphSource() = default;
};
