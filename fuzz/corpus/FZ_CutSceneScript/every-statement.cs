actor Cam Camera
singletonActor Hero Player
pooledActor Node SceneNode
event Done
keyframeDef K1 (1 2 3) (1 0 0 0) 60
keyframeDef K2 4 5 6 0.5 0.5 0.5 0.5 45
thread Main Go
{
waitTime 0.5
doAction a playSound Lava 0.25
keyframe Cam K1
keyframe Hero K2 timeToTake 1
keyframe Node K2 timeToTake 0.5
playSound "HQ_IntroSidekick" 0.25
triggerEvent Done Vector3D(1,2,3)
command SetHeliantState 4
command IntroduceEpisode CS_Empty
command SetReferencePosition Heliant
command Anything 0.5
specialEffect fadeToColor 0.5 Color(0,0,0,1)
specialEffect cameraShake 0.5 0.2 Vector3D(1,0,0) 0.1
specialEffect lensFilterOn 0.5 Color(1,0,0,0.5) 0.25
specialEffect hqMessage 0.5 HQ_KEY 1 2 3 4
specialEffect hudOff
cameraPunctuation Orbit 1 Vector3D(-10,0,2) Vector3D(0,0,1)
cameraPunctuation Still 1
}
thread AutoPlay
{
waitTime 0.1
}
thread CleanUp
{
command WalkHeliant 0.25
}
