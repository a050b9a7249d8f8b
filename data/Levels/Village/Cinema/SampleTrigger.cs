// The village square's sample cut scene. When the robot walks into the square's trigger ("CS_SampleTrigger"),
// the cut scene starts (the HUD goes) and the letterbox bars come in while the camera cuts to a view across the
// square and holds it; the picture fades to black and the episode's introduction movie ("FMV_Intro", with its
// sound) plays over the paused game; the movie fades back in on the square's far side, where the camera pans
// back across it while a sound plays; the bars go out and the camera returns behind the robot.
// A skip (command 2 or 7) ends it through "CleanUp", which takes the bars and the fade away at once.
actor Camera1 Camera
actor Hero Player

// Name, position x y z, orientation w x y z, field of view.
keyframeDef Across  (8 -14 6)    (0.4772 0 0 0.8788) 60
keyframeDef FarSide (20 10 5)    (0 0 0 1) 55
keyframeDef PanEnd  (20 -10 5)   (0 0 0 1) 55

thread Square CS_SampleTrigger
{
specialEffect cropIn 1
keyframe Camera1 Across
keyframe Camera1 Across timeToTake 2
specialEffect fadeToColor 1 Color(0,0,0,1)
triggerEvent FMV_Intro
keyframe Camera1 FarSide
keyframe Camera1 PanEnd timeToTake 3
playSound Boom
specialEffect cropOut 1
}

thread CleanUp
{
specialEffect cropOut 0
specialEffect fadeFromColor 0 Color(0,0,0,1)
command EnableCreatures
}
