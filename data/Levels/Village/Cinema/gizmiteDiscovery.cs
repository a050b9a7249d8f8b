// The discovery of a Gizmite's disk on its panel ("CS_GizmiteDiscovery", fired as the robot opens the panel):
// the bars come in and go; the end of the scene opens the menu that puts the new Gizmite on a slot. A skip
// (command 2 or 7) ends it through "CleanUp", which takes the bars away at once.
thread Disk CS_GizmiteDiscovery
{
specialEffect cropIn 1
specialEffect cropOut 1
}

thread CleanUp
{
specialEffect cropOut 0
}
