// The student record, view 2 of the students, classes and groups data tabs: four pages for the
// head of establishment, the identity page alone for a teacher. Beside the class or group list
// it brings the student pick list.
#pragma once

#include "VekPanel.h"

#include <QLabel>
#include <QTabWidget>
#include <QWidget>

#include <array>
#include <cstdint>

// A page of the record until its form exists: its title line over an empty panel.
class TPageInfosEleve : public QWidget {
 public:
  explicit TPageInfosEleve(const QString& Nom, QWidget* Parent = nullptr);
  QLabel* Titre;
  TVekPanel* Panel;
  void Rafraichir();
};

class TFicheAffichageInfosEleve : public QWidget {
 public:
  explicit TFicheAffichageInfosEleve(QWidget* Parent = nullptr);
  TVekPanel* PanelInfosEleve;
  QTabWidget* OngletInfosEleve;
  // TabIdentite, TabResponsables, TabAbsences, TabAnneePrecedente.
  std::array<TPageInfosEleve*, 4> Pages{};
  bool Affichee = false;

  void AjusterOngletAbsences();
  void OngletInfosEleveChange();
  // The program makes a page active: no running edit stands in the way.
  void ActiverPage(int Page);

 private:
  int FPageAffichee = 0;
  bool FRetour = false;
};

class TFicheAffichageInfosEleveClient : public QWidget {
 public:
  explicit TFicheAffichageInfosEleveClient(QWidget* Parent = nullptr);
  TVekPanel* PanelInfosEleveClient;
  TPageInfosEleve* PageIdentite;
  bool Affichee = false;
};

inline TFicheAffichageInfosEleve* FicheAffichageInfosEleve = nullptr;
inline TFicheAffichageInfosEleveClient* FicheAffichageInfosEleveClient = nullptr;

void AfficherInfosEleve(QWidget* Hote, int32_t Page);
void MasquerInfosEleve();
void RafraichirInfosEleve();
void RetaillerInfosEleve();

void AfficherInfosEleveClient(QWidget* Hote, int32_t Page);
void MasquerInfosEleveClient();
void RafraichirInfosEleveClient();
void RetaillerInfosEleveClient();

// The record page shown last, stored in view 2 of the three data tabs.
void NoterDernierSousOngletInfosEleve(int32_t Page);
// The title of a record page: the text and whether it is a call to choose (red).
void TitreInfosEleve(QString& Texte, bool& Rouge);
