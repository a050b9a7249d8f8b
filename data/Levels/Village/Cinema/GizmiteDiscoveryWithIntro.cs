// The first Gizmite found in the game ("CS_GizmiteDiscoveryWithIntro"): the bars come in and stay a while
// longer than for later finds, then go; the end of the scene opens the menu that puts the Gizmite on a slot.
// A skip (command 2 or 7) ends it through "CleanUp".
thread Intro CS_GizmiteDiscoveryWithIntro
{
specialEffect cropIn 2
specialEffect cropOut 2
}

thread CleanUp
{
specialEffect cropOut 0
}
