// The print request of what the screens show, filled where a print command starts.
#pragma once

#include "DemandeImpression.h"

// The screens as they are: the area and resource list shown, the resource lists' selections, the
// lists' rows and selected rows, the student and service pick lists, the views, and the settings
// dialogs' scope, copies and services option.
TDemandeImpression DemandeImpressionEcrans();
