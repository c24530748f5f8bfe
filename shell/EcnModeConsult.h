// Consultation modes: the record of allowed features that the screens test, and the two modes
// (password and rights) that each base stores with its header.
#pragma once

#include "KalFichier.h"

// The features the screens allow; every byte 1 from the start of the program on.
extern TypeDroitsConsultation DroitsConsultation;
