// View 2 of the "Classes" results tab: up to four graphs of the selected classes or students
// (histogram, profile, gap, evolution), the buttons that choose them, and the title.
#pragma once

#include "VclGrapheBarre.h"
#include "VclGrapheBloc.h"
#include "VclGrapheSecteur.h"
#include "VekPanel.h"
#include "VekSpeedButton.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

enum GenreGraphe : uint8_t { GenreHistogramme = 1, GenreProfil = 2, GenreEcart = 3, GenreEvolution = 4 };

// The kinds shown, in panel order (0 for a free slot); kept until the program ends.
extern std::array<uint8_t, 4> GraphesAffiches;
extern uint8_t NombreGraphesAffiches;

bool GrapheAffiche(uint8_t Genre);
// The kind alone.
void AfficherGrapheSeul(uint8_t Genre);
// Appended when not shown and a slot is free; false when nothing changed.
bool AjouterGraphe(uint8_t Genre);
// Removed when shown, the later slots moving up; false when nothing changed.
bool RetirerGraphe(uint8_t Genre);

// What decides the kinds allowed.
struct ContexteBoutonsGraphes {
  int Ressources = 0;  // selected in the class (or group) list
  int Eleves = 0;      // selected in the student pick list
  uint32_t Professeur = 0;
  bool ProfPrincipal = false;  // of the first selected class
  uint8_t Notation = 0;        // TypeNotationCourant
};
// The kinds allowed as bits (1 << kind).
uint8_t GraphesPermis(const ContexteBoutonsGraphes& c);
// Brings GraphesAffiches to the kinds allowed; the bits of the enabled kinds.
uint8_t AjusterGraphesAffiches(const ContexteBoutonsGraphes& c);

struct ContexteTitreGraphes {
  int Ressources = 0;
  QString Ressource;  // the first selected class or group
  QString Niveau;     // its level's name
  int Eleves = 0;
  QString Eleve;  // first name and name of the first selected student
};
QString TitreGraphesClasse(const ContexteTitreGraphes& c);

class TFicheAffichageResultatClasseGraphique : public QWidget {
 public:
  explicit TFicheAffichageResultatClasseGraphique(QWidget* Parent = nullptr);

  TVekPanel* PanelAffichageResultatClasseGraphique;
  TVekPanel* PanelTitreMoyenne;
  QLabel* LabelTitre;
  TVekSpeedButton* BtnParam;
  TVekPanel* PanelFondGraphe;
  std::array<TGraphicPanel*, 4> PanelsGraphe;  // PanelGraphe1 to PanelGraphe4
  TVekGrapheBarre* GrapheBarre;
  TVekGrapheSecteur* GrapheSecteur;
  TVekGrapheBloc* GrapheBloc;
  TVekGrapheBarre* GrapheEvolution;
  // By kind - 1: the main, "+" and "-" buttons.
  std::array<TVekSpeedButton*, 4> BtnGraphes, BtnPlus, BtnMoins;

  QWidget* Graphe(uint8_t Genre) const;
  void Disposer();
  void PanelFondGrapheResize();
  void BtnGrapheClick(TVekSpeedButton* Sender);
  void BtnPlusClick(TVekSpeedButton* Sender);
  void BtnMoinsClick(TVekSpeedButton* Sender);
};

extern TFicheAffichageResultatClasseGraphique* FicheAffichageResultatClasseGraphique;

void AfficherVueGraphesClasse(QWidget* Hote, int32_t SousOnglet);
void MasquerVueGraphesClasse();
void RetaillerVueGraphesClasse();
// Recomputes and redraws the graphs when the view is shown.
void RafraichirVueGraphesClasse();
void AjusterBoutonsGraphes();
void RafraichirObjetsGraphes();
void AfficherGraphesClasse();
