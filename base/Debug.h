// Trace procedures: the program keeps no log, so they do nothing.
#pragma once

#include <string_view>

inline void Tracer(std::string_view, int) {}
inline void TracerEntree(std::string_view, int) {}
inline void TracerSortie(std::string_view, int) {}
