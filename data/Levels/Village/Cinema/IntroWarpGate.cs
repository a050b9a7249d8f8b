// HQ's introduction of the warp gates, heard once: the first time the robot comes near a warp gate
// ("HQ_IntroWarpGate" calls straight through, without ringing) the bars come in with the message's brief, go
// out, and HQ asks for a confirmation.
thread Message HQ_IntroWarpGate
{
specialEffect cropIn 1
specialEffect hqMessage 3 HQ_SAMPLE_CALL
specialEffect cropOut 1
command HQRequestConfirmation
}

thread CleanUp
{
specialEffect hqMessageOff
}
