// A Lorechip read ("CS_DataDiscovery"): the bars come in and go. A skip ends it through "CleanUp".
thread Data CS_DataDiscovery
{
specialEffect cropIn 1
specialEffect cropOut 1
}

thread CleanUp
{
specialEffect cropOut 0
}
