// The system's font configuration, read on another thread while the start goes on: it is the
// longest step before the first text can be measured, and needs nothing the start builds.
// The same thread can then draw pictures the first windows show.
#pragma once

#include <functional>

// Starts reading the configuration; called once, first thing at start-up.
void PrechargerPolicesSysteme();
// Waits until the configuration is read, before the first text is measured or drawn; at once
// when it is read or was never asked for.
void AttendrePolicesSysteme();
// Work for the reading thread once the configuration is read (drawings made on images, which
// a thread may draw); dropped when no reading was started.
void PreparerEnArrierePlan(std::function<void()> Travail);
// Waits until the thread has ended, its work done; at exit at the latest.
void TerminerArrierePlan();
