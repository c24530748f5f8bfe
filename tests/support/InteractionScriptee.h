// A message box and wait windows for tests: messages and their kinds are noted, answers
// are taken in order from Reponses (then ReponseParDefaut), operations run directly.
#pragma once

#include "Interaction.h"

#include <QString>

#include <deque>
#include <vector>

class InteractionScriptee : public TInteraction {
 public:
  std::vector<QString> Messages;
  std::vector<uint8_t> Genres;
  std::deque<int32_t> Reponses;
  int32_t ReponseParDefaut = mrOk;

  int32_t AfficherMessage(bool, const QString& Message, const QString&, uint8_t Genre, EnsembleBoutons,
                          int32_t) override {
    Messages.push_back(Message);
    Genres.push_back(Genre);
    if (Reponses.empty()) return ReponseParDefaut;
    int32_t r = Reponses.front();
    Reponses.pop_front();
    return r;
  }
  void Patienter(const QString&, const std::function<void()>& Operation) override { Operation(); }
  void Patienter2(const QString&, const std::function<void()>& Operation) override { Operation(); }
};
