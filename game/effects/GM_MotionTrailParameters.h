// The parameters of a motion-trail effect instance (sword and slap trails). Least form: none yet.
#pragma once

struct gmMotionTrailParameters {};
