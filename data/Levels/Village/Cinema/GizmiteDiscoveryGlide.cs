// The glide pack's discovery by the village road ("CS_GizmiteDiscoveryGlide", fired as the robot opens its
// panel): the bars come in, the camera cuts to a view across the road onto the panel and holds it while the
// disk rises, and the bars go; the end of the scene opens the menu that puts the glide pack on a slot. A skip
// (command 2 or 7) ends it through "CleanUp", which takes the bars away at once.
actor Camera1 Camera

// Name, position x y z, orientation w x y z, field of view.
keyframeDef GlideView (-84 -8 4) (0.8949 0 0 0.4462) 55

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
