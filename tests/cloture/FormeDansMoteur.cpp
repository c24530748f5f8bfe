// Must not compile: a print engine sees no form header.
#include "EcnAffBulletin.h"
