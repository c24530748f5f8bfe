// The system's font configuration, read on another thread while the start goes on: it is the
// longest step before the first text can be measured, and needs nothing the start builds.
#pragma once

// Starts reading the configuration; called once, first thing at start-up.
void PrechargerPolicesSysteme();
// Waits until the configuration is read, before the first text is measured or drawn; at once
// when it is read or was never asked for.
void AttendrePolicesSysteme();
