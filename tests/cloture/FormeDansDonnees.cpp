// Must not compile: a data half sees no form header.
#include "EcnAffNote.h"
