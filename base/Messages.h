// Message pump called between units of work of long loops.
#pragma once

// Lets the application handle the events waiting in its queue; the three arguments go to
// an optional hook that nothing sets.
void TraiterMessagesEnAttente(void* p = nullptr, int a = 0, int b = 0);
