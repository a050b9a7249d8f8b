// The effect file converter's work, shared by the tool, the tests and the fuzz seeds: an effect's text form
// (".fxt") read through the game's own effect classes and written again in the binary form the game reads
// (".fxb"). The component and behaviour types are those registered with the data-driven effect system that
// runs while converting (the game's own, registered at its start-up).
//
// The text form's effect-level parameters ("ParameterCount" and its block) name the actual parameters the
// effect's instances carry; the records that map a formal parameter to an actual one are read against that
// list. The game does not keep the list, so the binary form states none.
#pragma once
#include <memory>
#include <string>

class gxMicroManager;

namespace tlEffectFiles {

// The VU1 particle pipelines that the "PP-" component types are built from, for as long as the object
// lives: a VU1 micro manager of its own when no device runs one, the systems' pipelines and a pipeline
// manager. Make it before the effect system starts.
class ParticlePipelines {
 public:
  ParticlePipelines();
  ~ParticlePipelines();
  ParticlePipelines(const ParticlePipelines&) = delete;
  ParticlePipelines& operator=(const ParticlePipelines&) = delete;

 private:
  std::unique_ptr<gxMicroManager> m_micro;
};

// The binary form of the text form; false with `error` set when the text does not read or would lose
// something on the way: a component or behaviour type that is not registered (for the parameter it drives),
// a parameter that its component or behaviour does not have, a mapping to an actual parameter that the
// effect's list does not hold with that type, or a texture, model or mesh constant whose name the conversion
// cannot keep (textures are kept through the texture archive, one made for the conversion when none runs;
// models and meshes by their names, which the game resolves in "/FXModels/" and the placed node's meshes). The effect system must be running.
bool ConvertTextToBinary(const std::string& text, std::string& binary, std::string& error);

// The binary form of a world-placed effect file's text form (".wpt" to ".wpb"): the version, the bound, the
// node records and a parameter count of 0; false with `error` set when it does not read.
bool ConvertWorldPlacedTextToBinary(const std::string& text, std::string& binary, std::string& error);

// The text form of an effect of one configuration holding one component of the registered type `typeName`,
// named "pp", spanning 0 to 1 with its own defaults, and one actual parameter "Position"; "" when the type is
// not registered.
std::string SingleComponentEffectText(const std::string& typeName);

// The file the game reads an effect from, below the disc's root: "effects/" + the source's name without its
// extension and without spaces + ".fxb" ("Player Ripple.fxt" and "PlayerRipple.fxt" both give
// "effects/PlayerRipple.fxb").
std::string BinaryPathFor(const std::string& sourceName);

}  // namespace tlEffectFiles
