// A material assignment rule: it picks mesh surfaces of a model being prepared and gives them material
// properties (vertex and surface attributes) and special shaders. The kinds are listed by type name in the
// databases of the material assignment archives, whose objects' fields are the rules' parameters.
#pragma once
#include "foundation/support/QOR_String.h"

class dbObject;
class gxMeshElement;
class gxMeshSurface;
class gxSceneNode;
class gxTexture;

class gmMaterialAssignment {
 public:
  gmMaterialAssignment() = default;
  virtual ~gmMaterialAssignment();
  gmMaterialAssignment(const gmMaterialAssignment&) = delete;
  gmMaterialAssignment& operator=(const gmMaterialAssignment&) = delete;

  virtual void GatherParameters(dbObject& object);
  // The base: a mesh surface with an element that SuitsElement.
  virtual bool Suits(const gxSceneNode& node, const qorString& modelName);
  virtual bool AssignedToNode(const gxSceneNode& node);
  virtual void AssignProperties(gxSceneNode& node) = 0;
  virtual void AssignShaders(gxSceneNode& node) = 0;
  virtual unsigned int RequiredVertexAttributes();
  virtual unsigned int RequiredSurfacePropertiesAttributes();
  virtual bool GeneratesDualTextureCoordinates();
  virtual unsigned int ExtraSceneNodeAttributes();
  virtual bool SuitsElement(gxMeshElement& element);
  virtual bool AssignedToElement(gxMeshElement& element);

  // What the rules match by, letter case ignored.
  static bool EqualIgnoringCase(const qorString& a, const qorString& b);
  static bool BeginsWithIgnoringCase(const char* name, const qorString& prefix);
  // The mesh surface the node is, or null.
  static gxMeshSurface* CastToMeshSurface(const gxSceneNode& node);
  // The texture name of an element's first stage ("" without one).
  static qorString ElementTextureName(const gxMeshElement& element);
  // Has the game shader manager load the group and returns the block of that name in it (the
  // default-block marker when the group has none, or without a shader manager).
  static unsigned int LoadShaderBlock(int shaderGroup, const char* name);
  // Sets the block on the geometry set of every element of the mesh that has one.
  static void SetShaderBlockOnElements(gxMeshSurface& mesh, unsigned int block);
  // Fetches a texture as an effect texture (class 1), putting the archive's class back afterwards; null
  // without an archive.
  static gxTexture* GetEffectTexture(const qorString& name);
};

using gmMaterialAssignmentCreationMethod = gmMaterialAssignment* (*)();
