#include "PolicesSysteme.h"

#include <fontconfig/fontconfig.h>

#include <pthread.h>
#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct Lecture {
  std::thread Fil;
  std::mutex Verrou;
  std::condition_variable Signal;
  bool Lue = false;     // the configuration is read
  bool Close = false;   // no more work will come
  std::function<void()> Travail;

  ~Lecture() { Terminer(); }

  void Terminer() {
    {
      const std::lock_guard garde(Verrou);
      Close = true;
    }
    Signal.notify_all();
    if (Fil.joinable()) Fil.join();
  }
};

Lecture& LectureEnCours() {
  static Lecture lecture;
  return lecture;
}

// Keeps the thread off the processor the start runs on: a scheduler that places a new thread
// beside its parent would otherwise share that processor between both.
void EcarterDuFilPrincipal(std::thread& Fil) {
  cpu_set_t permis;
  if (sched_getaffinity(0, sizeof permis, &permis) != 0) return;
  const int courant = sched_getcpu();
  if (courant < 0 || !CPU_ISSET(courant, &permis) || CPU_COUNT(&permis) < 2) return;
  CPU_CLR(courant, &permis);
  pthread_setaffinity_np(Fil.native_handle(), sizeof permis, &permis);
}

}  // namespace

void PrechargerPolicesSysteme() {
  Lecture& l = LectureEnCours();
  if (l.Fil.joinable() || l.Close) return;
  l.Fil = std::thread([&l] {
    // The configuration read becomes the process's current one, which Qt's font database then
    // takes as it is.
    FcInit();
    std::function<void()> travail;
    {
      std::unique_lock garde(l.Verrou);
      l.Lue = true;
      l.Signal.notify_all();
      l.Signal.wait(garde, [&l] { return l.Travail || l.Close; });
      travail = std::move(l.Travail);
    }
    if (travail) travail();
  });
  EcarterDuFilPrincipal(l.Fil);
}

void AttendrePolicesSysteme() {
  Lecture& l = LectureEnCours();
  std::unique_lock garde(l.Verrou);
  l.Signal.wait(garde, [&l] { return l.Lue || !l.Fil.joinable(); });
}

void PreparerEnArrierePlan(std::function<void()> Travail) {
  Lecture& l = LectureEnCours();
  {
    const std::lock_guard garde(l.Verrou);
    if (!l.Fil.joinable() || l.Close) return;
    l.Travail = std::move(Travail);
  }
  l.Signal.notify_all();
}

void TerminerArrierePlan() { LectureEnCours().Terminer(); }
