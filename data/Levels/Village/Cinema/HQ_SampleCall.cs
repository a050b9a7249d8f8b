// The village square's sample HQ call. The trigger on the square's north side fires "HQ_SampleCall": the call
// rings (every three seconds, missed after nine); answering it (the prompt's button) plays the message: the
// letterbox bars come in, the message's brief shows, the bars go out, then HQ asks for a confirmation, which
// the prompt's confirm button gives (its other button hears the message again). Missed, it is the pause menu's
// last HQ message.
thread Message HQ_SampleCall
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
