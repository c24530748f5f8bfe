// The sub-subjects view beside the subject list: the sub-subjects of the selected subjects in
// one merged list of names, created and renamed under every selected subject at once.
#pragma once

#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class TFicheAffichageDonneeMatiere : public QWidget {
 public:
  explicit TFicheAffichageDonneeMatiere(QWidget* Parent = nullptr);

  // Before a resize: the sizes of the width class, then the window in the upper half, centred;
  // inside it the title, then the list as wide as its column and a scroll bar.
  void PanelDonneeMatierePreResize();
  void PanelFenetreDonneeMatierePreResize();

  TVekPanel* PanelDonneeMatiere;
  TVekPanel* PanelFenetreDonneeMatiere;
  TVekPanel* PanelTitreDonneeMatiere;
  TVekPanel* PanelListeDonneeMatiere;
  TVekSortedStringList* ListeDonneeMatiere;
  bool Affichee = false;
};
inline TFicheAffichageDonneeMatiere* FicheAffichageDonneeMatiere = nullptr;

// One row per distinct name, in name order.
struct LigneNomSousMatiere {
  QString Nom;
  uint32_t Enregistrement = 0;  // the first sub-subject found with that name
  uint8_t NomUnique = 1;        // found under one selected subject only
};
extern std::vector<LigneNomSousMatiere> TableNomsSousMatieres;

void AfficherSousMatieres(QWidget* Hote);
void MasquerSousMatieres();
void RafraichirSousMatieres();
void RetaillerSousMatieres();
// The names under the selected subjects (the work table rebuilt), and the title.
void RemplirNomsSousMatieres();
QString TitreSousMatieres();

// The name entry's store: creation (Ancien empty) or renaming under the selected subjects;
// a refusal says "Ce nom est déjà dans la liste". True when stored.
bool EnregistrerNomSousMatiere(bool Creation, const QString& Ancien, const QString& Nom);
// The list's selection: the sub-subject carrying the first selected name under each selected
// subject in turn becomes current (the last one found stays current).
void ChoisirSousMatiereSelectionnee();
// The sub-subjects of the selected rows' names under the selected subjects, asked and deleted.
bool SupprimerSousMatieresSelectionnees();
