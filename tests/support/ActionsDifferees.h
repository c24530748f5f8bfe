// The pending deferred action run as the idle pass runs it, for the screen tests. Every action
// clears itself when it runs: one still queued afterwards would run again at every idle pass
// (a message box shown over and over), so the check fails the test and clears it.
#pragma once

#include "EcnInactivite.h"

#include <gtest/gtest.h>

[[nodiscard]] inline ::testing::AssertionResult ExecuterActionDiffereeUneFois() {
  if (!ActionDifferee.Methode) return ::testing::AssertionFailure() << "aucune action différée en attente";
  ExecuterActionDifferee();
  if (ActionDifferee.Methode) {
    EffacerActionDifferee();
    return ::testing::AssertionFailure()
           << "l'action différée est encore en attente après son passage : elle reviendrait à chaque passage";
  }
  return ::testing::AssertionSuccess();
}
