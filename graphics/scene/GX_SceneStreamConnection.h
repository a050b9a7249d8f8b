// Reads a tree of scene nodes from a serialiser a few nodes at a time, within a time, byte and node budget
// per update, so that a level can stream its geometry over several frames.
#pragma once
#include "graphics/scene/GX_SceneManager.h"

class pkSerialiser;
class pkStream;
class qorProfiler;
class gxSceneNode;

class gxSceneStreamConnection {
 public:
  struct Limits {
    float maxTime;  // seconds of profiler time
    int maxBytes;
    int maxNodes;
  };
  enum Status : int {
    kStatusReading = 0,
    kStatusFinished = 1,
    kStatusFailed = 2,
  };
  enum Counter : int {
    kCounterNodesRead = 1,
    kCounterBytesRead = 2,
    kCounterBytesPerSecond = 4,
    kCounterTotalBytes = 5,
  };
  static constexpr Limits kDefaultLimits = {3.4028235e37f, 1073741824, 1073741824};

  // Reads from a serialiser the caller keeps; the root's header and data are read at once.
  explicit gxSceneStreamConnection(pkSerialiser* serialiser);
  // Opens name + the format's extension; status 2 when it does not open.
  gxSceneStreamConnection(const char* name, gxSceneFileFormat format);
  // Deletes what the connection made itself, never the nodes.
  ~gxSceneStreamConnection();
  gxSceneStreamConnection(const gxSceneStreamConnection&) = delete;
  gxSceneStreamConnection& operator=(const gxSceneStreamConnection&) = delete;

  // Reads on until the budget is spent or the root's block ends; at least one step.
  void Update();
  // One step: a node created (true), or a block end or a skipped block (false).
  bool SerialiseNextNode();
  bool IsFinished() const;
  int GetStatus() const;
  // The root with everything read so far below it; the caller's from now on.
  gxSceneNode* GetSceneNode() const;
  int GetCounter(Counter counter) const;
  void SetLimits(const Limits& limits);

 private:
  struct State;
  void ReadRoot();
  State* m_state;
};

// The profiler of scene streaming: task 0 construction, 1 reading, 2 node creation, 3 idle.
class gxSceneStreamPerformance {
 public:
  static qorProfiler s_profiler;
};
