// The memory-resident archives of the loading screens: borrows the render device's idle display-list memory,
// loads "gmd2.zip" into it and gives it back afterwards.
// Stand-in: borrows nothing and loads no archive yet; it only starts and stops.
#pragma once

class uberZipCommonManager {
 public:
  static void Startup();
  static void Shutdown();
  static uberZipCommonManager* GetInstance() { return s_instance; }

 private:
  uberZipCommonManager() = default;
  static uberZipCommonManager* s_instance;
};
