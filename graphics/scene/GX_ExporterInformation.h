// The names the authoring tool's exporter writes: the information node it adds to every scene it exports and
// the keys of that node's dictionaries. The program reads the dictionaries as a whole; nothing looks these
// keys up.
#pragma once

class gxExporterInformation {
 public:
  static constexpr const char* ExporterInfo_NodeName = "ExporterInfo";

  static constexpr const char* ExporterName = "ExporterName";
  static constexpr const char* ExporterVersionString = "ExporterVersionString";
  static constexpr const char* ExporterVersionNumber = "ExporterVersionNumber";
  static constexpr const char* ExporterIgnoreWindingOrder = "ExporterIgnoreWindingOrder";
  static constexpr const char* GlintorVersionString = "GlintorVersionString";
  static constexpr const char* GlintorVersionNumber = "GlintorVersionNumber";
  static constexpr const char* DocumentFilename = "DocumentFilename";
  static constexpr const char* DocumentComments = "DocumentComments";
  static constexpr const char* DocumentAuthor = "DocumentAuthor";
  static constexpr const char* DocumentStatus = "DocumentStatus";
  static constexpr const char* DocumentVersion = "DocumentVersion";
  static constexpr const char* DocumentCreationDate = "DocumentCreationDate";
  static constexpr const char* DocumentModificationDate = "DocumentModificationDate";
  static constexpr const char* ExportDuration = "ExportDuration";
  static constexpr const char* CoordinateSystemString = "CoordinateSystemString";
  static constexpr const char* CoordinateSystemInteger = "CoordinateSystemInteger";
  static constexpr const char* CoordinateSystemUpAxis = "CoordinateSystemUpAxis";
  static constexpr const char* CoordinateSystemIsNative = "CoordinateSystemIsNative";
};
