// A pause ("\\") of acedCommandS that read a pointer event: the event is put back as no answer, but
// a pick (or the right button's Enter) the point input takes from it is the pause's one answer.
#pragma once

// The pause the last event was read for is answered: it is no longer queued (its acedCommandC
// callback runs at the next input, as after a typed answer).
void tvx_events_pause_answered();
