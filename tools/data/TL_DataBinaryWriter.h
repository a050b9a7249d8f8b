// The binary forms of the data-object files: a dictionary (".tmd" -> ".bmd") and a database (".tdb" ->
// ".bdb"), written from what the engine's own loaders read of the text form, so that the binary file loads
// to the same types and objects. The one writer of these forms for the disc builder, the tests and the fuzz
// seeds.
//
// The text file is read through the file layer (its name as the engine opens it, from the data root) and
// the dictionary manager, which the caller starts. In the binary form every included dictionary is named
// by its binary file (".tmd" -> ".bmd"): a binary database goes with the binary forms of its dictionaries.
// Types are written with their bases first; a database's file dictionary lists every field of each type
// its objects use, and its objects follow in id order.
#pragma once
#include <string>

namespace tlDataBinary {

// The binary form of the text dictionary `textName`; false (with `error` set) when it does not load.
bool WriteDictionary(const std::string& textName, std::string& binary, std::string* error = nullptr);
// The binary form of the text database `textName`; false (with `error` set) when it does not load.
bool WriteDatabase(const std::string& textName, std::string& binary, std::string* error = nullptr);
// The binary file name of a text one: ".tmd" -> ".bmd", ".tdb" -> ".bdb"; others unchanged.
std::string BinaryName(const std::string& textName);

}  // namespace tlDataBinary
