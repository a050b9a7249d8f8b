// The first Lorechip read in the game ("CS_DataDiscoveryWithIntro"): the bars come in, stay, and go. A skip
// ends it through "CleanUp".
thread Data CS_DataDiscoveryWithIntro
{
specialEffect cropIn 2
specialEffect cropOut 2
}

thread CleanUp
{
specialEffect cropOut 0
}
