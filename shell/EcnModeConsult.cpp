#include "EcnModeConsult.h"

TypeDroitsConsultation DroitsConsultation = {1, 1, 1, 1, 1, 1, {1, 1, 1}};
