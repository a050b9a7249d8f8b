// The village square's sample cut scene. When the robot walks into the square's trigger ("CS_SampleTrigger"),
// the cut scene starts (the HUD goes), the camera cuts to a view across the square and holds it, cuts to the
// square's far side and pans back across it while a sound plays; then the camera returns behind the robot.
// A skip (command 2 or 7) ends it through "CleanUp".
actor Camera1 Camera
actor Hero Player

// Name, position x y z, orientation w x y z, field of view.
keyframeDef Across  (8 -14 6)    (0.4772 0 0 0.8788) 60
keyframeDef FarSide (20 10 5)    (0 0 0 1) 55
keyframeDef PanEnd  (20 -10 5)   (0 0 0 1) 55

thread Square CS_SampleTrigger
{
keyframe Camera1 Across
keyframe Camera1 Across timeToTake 2
keyframe Camera1 FarSide
keyframe Camera1 PanEnd timeToTake 3
playSound Boom
}

thread CleanUp
{
command EnableCreatures
}
