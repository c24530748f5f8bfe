// Message pump called between units of work of long loops: one pass over the waiting events,
// never a wait. The only place that calls processEvents.
#pragma once

// Lets the application handle the events waiting in its queue; the three arguments go to
// an optional hook that nothing sets.
void TraiterMessagesEnAttente(void* p = nullptr, int a = 0, int b = 0);
// The same without the user's input, which waits: a progress window painted during its work.
void TraiterMessagesHorsSaisie();
