// The "Elèves" tab of the data area: the student list on the left and, on the right, nothing
// (view 1, the list takes the whole width) or the student record (view 2). Also the empty host
// that stands for a view without a right-hand part.
#pragma once

#include "EcnAffDonneeClasse.h"

class TFicheAffichageDonneeEleve : public TFicheAffichageDonneeEleves {
 public:
  explicit TFicheAffichageDonneeEleve(QWidget* Parent = nullptr);
};
inline TFicheAffichageDonneeEleve* FicheAffichageDonneeEleve = nullptr;
extern TableVuesDonnee VuesDonneeEleve;

class TFicheAffichageEnListe : public QWidget {
 public:
  explicit TFicheAffichageEnListe(QWidget* Parent = nullptr);
  TVekPanel* PanelEnListe;
};
inline TFicheAffichageEnListe* FicheAffichageEnListe = nullptr;
extern bool EnListeAffichee;

// At every base load, once the user is known: view 2 is the full record for the head of
// establishment, the identity page alone for a teacher.
void InitialiserVuesDonneeEleve();

void AfficherDonneeEleve(QWidget* Hote);
void MasquerDonneeEleve();
void RafraichirDonneeEleve();
void RetaillerDonneeEleve();
void PermuterVueDonneeEleve(uint8_t Vue);
void FermerVuesDonneeEleve();

void AfficherEnListe(QWidget* Hote, int32_t Argument);
void MasquerEnListe();
void RafraichirEnListe(uint8_t Argument);
void RetaillerEnListe();
