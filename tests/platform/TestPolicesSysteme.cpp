#include "PolicesSysteme.h"

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The configuration is read on another thread, the work handed over runs there after it, once,
// and the end waits for it; once the thread has ended, work handed over is dropped.
TEST(PolicesSysteme, LeTravailSuitLaLectureSurUnAutreFil) {
  PrechargerPolicesSysteme();
  AttendrePolicesSysteme();
  EXPECT_NE(FcConfigGetCurrent(), nullptr);

  std::thread::id fil;
  int travaux = 0;
  PreparerEnArrierePlan([&] {
    fil = std::this_thread::get_id();
    ++travaux;
  });
  TerminerArrierePlan();
  EXPECT_EQ(travaux, 1);
  EXPECT_NE(fil, std::this_thread::get_id());

  PreparerEnArrierePlan([&] { ++travaux; });
  TerminerArrierePlan();
  AttendrePolicesSysteme();
  EXPECT_EQ(travaux, 1);
}

}  // namespace
