#include "PolicesSysteme.h"

#include <fontconfig/fontconfig.h>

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
