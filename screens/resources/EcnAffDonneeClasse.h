// The class and group data views beside the class and group lists: the students of the
// selected classes or groups as a list (view 1) or as student sheets (view 2), switched by the
// "Liste" and "Fiche" buttons. The two views are twins that differ by their form and tables.
#pragma once

#include "VCLGraphique.h"
#include "VekPanel.h"
#include "VekSpeedButton.h"

#include <QWidget>

#include <array>
#include <cstdint>

// One view of a data view's table: its colour, its last sub-tab and its four operations.
struct VueDonnee {
  TCouleur Couleur = 0;
  int32_t DernierSousOnglet = 0;
  void (*Afficher)(QWidget* Hote, int32_t Argument) = nullptr;
  void (*Masquer)() = nullptr;
  void (*Rafraichir)(uint8_t Argument) = nullptr;
  void (*Retailler)() = nullptr;
};
// Views 0 (nothing), 1 (list) and 2 (sheets), and the current one.
struct TableVuesDonnee {
  std::array<VueDonnee, 3> Vues{};
  uint8_t Courante = 0;
};

class TFicheAffichageDonneeEleves : public QWidget {
 public:
  TFicheAffichageDonneeEleves(const QString& Nom, TableVuesDonnee& Vues, void (*RetaillerListe)(), QWidget* Parent);

  TVekPanel* PanelDonnee;
  TVekPanel* PanelBoutons;
  TVekSpeedButton* BtnAfficherListe;
  TVekSpeedButton* BtnAfficherInfosEleves;
  bool Affichee = false;
  // Shown again, view 2 opens on its first page instead of the page shown last.
  bool PremierePageAuRetour = false;
  TableVuesDonnee& Vues;

  void Afficher(QWidget* Hote);
  void Masquer();
  void Retailler();
  void PermuterVue(uint8_t Vue);
  void ChangerVue(uint8_t Vue, int32_t Argument);
  // Both buttons: an edit in progress is cancelled and the view kept.
  void BtnAfficherClick(TVekSpeedButton* Bouton);

 private:
  void (*FRetaillerListe)();
};

class TFicheAffichageDonneeClasse : public TFicheAffichageDonneeEleves {
 public:
  explicit TFicheAffichageDonneeClasse(QWidget* Parent = nullptr);
};
class TFicheAffichageDonneeGroupe : public TFicheAffichageDonneeEleves {
 public:
  explicit TFicheAffichageDonneeGroupe(QWidget* Parent = nullptr);
};

inline TFicheAffichageDonneeClasse* FicheAffichageDonneeClasse = nullptr;
inline TFicheAffichageDonneeGroupe* FicheAffichageDonneeGroupe = nullptr;
extern TableVuesDonnee VuesDonneeClasse;
extern TableVuesDonnee VuesDonneeGroupe;

// At every base load: the view tables filled, no view current.
void InitialiserVuesDonneeClasse();
void InitialiserVuesDonneeGroupe();

void AfficherDonneeClasse(QWidget* Hote);
void MasquerDonneeClasse();
void RafraichirDonneeClasse(uint8_t Argument);
void RetaillerDonneeClasse();
void PermuterVueDonneeClasse(uint8_t Vue);
void FermerVuesDonneeClasse();

void AfficherDonneeGroupe(QWidget* Hote);
void MasquerDonneeGroupe();
void RafraichirDonneeGroupe(uint8_t Argument);
void RetaillerDonneeGroupe();
void PermuterVueDonneeGroupe(uint8_t Vue);
void FermerVuesDonneeGroupe();
