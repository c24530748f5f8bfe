#include "PolicesSysteme.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {

// Joined at the latest when the program ends.
struct Lecture {
  std::thread Fil;
  ~Lecture() { Attendre(); }
  void Attendre() {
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
  if (l.Fil.joinable()) return;
  // The configuration read becomes the process's current one, which Qt's font database then
  // takes as it is.
  l.Fil = std::thread([] { FcInit(); });
}

void AttendrePolicesSysteme() { LectureEnCours().Attendre(); }
