// The discovery of a Gizmite's disk on its panel ("CS_GizmiteDiscovery", fired as the robot opens the panel):
// the bars come in and the picture holds on the robot while the disk rises, then the bars go; the end of the
// scene opens the menu that puts the new Gizmite on a slot. The glide pack's panel by the village road has its
// own scene ("CS_GizmiteDiscoveryGlide"): the camera cuts to a view across the road onto the panel and holds it.
// A skip (command 2 or 7) ends either through "CleanUp", which takes the bars away at once.
actor Camera1 Camera

// Name, position x y z, orientation w x y z, field of view.
keyframeDef GlideView (-84 -8 4) (0.8949 0 0 0.4462) 55

thread Disk CS_GizmiteDiscovery
{
specialEffect cropIn 1
specialEffect cropOut 1
}

thread Glide CS_GizmiteDiscoveryGlide
{
specialEffect cropIn 1
keyframe Camera1 GlideView
keyframe Camera1 GlideView timeToTake 4
specialEffect cropOut 1
}

thread CleanUp
{
specialEffect cropOut 0
}
