// The subject list, resource list 1: the subjects with their code, label and equivalence; in
// area 1 the head of establishment creates, renames and deletes subjects and gives a selection
// of them an equivalence or a colour. The form is resident and lends its panels.
#pragma once

#include "EcnDonnees.h"
#include "KalColon.h"
#include "KalMatiere.h"

#include <QPoint>
#include <QString>

#include <cstdint>

class TFicheListeMatieres : public TFicheListeRessource {
 public:
  explicit TFicheListeMatieres(QWidget* Parent = nullptr);

  void TrierLesMatieres();
  void SurSelection() override;
  void Retailler() override;

 protected:
  void DefinirColonnes() override;
  void RemplirLignes() override;
  void LibererTri() override;
  QString TexteTitre() const override;

 private:
  // Column widths, font and row height of the width and height classes.
  void AppliquerTailles();
  // The subject of an edited row (0 on the creation row) read into m; false, the walk ended, when
  // the row's subject is gone.
  bool LireMatiereEditee(int32_t ARow, uint32_t& Matiere, TypeMatiere& m, bool& Continuer);
  void EditerLibelle(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer);
  void EditerCode(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer);
  void EditerEquivalence(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer);
  // The list rebuilt when sorted on the edited column and the walk ends there, else repainted.
  void ApresEdition(const QString& Colonne, int32_t ARow, bool Continuer);
};

inline TFicheListeMatieres* FicheListeMatieres = nullptr;

extern TypeLigneTri* TableTriMatieres;
// The column under the sort cursor, kept in the display side file.
extern ChaineCourte<30>& ColonneTriMatieres;
// The creation row's subject: a copy of the first selected one after each selection change.
extern TypeMatiere MatiereCreation;
// The last mouse-down point in the list.
extern QPoint PointSouris;
// The equivalence cell asks for a colour for the rest of the walk.
extern bool CouleurChoisie;

// Registers resource list 1 (at start-up, once the form exists).
void InstallerListeMatieres();

void SelectionnerToutesMatieres();
// Asks, then deletes the unused selected subjects; the refused ones stay selected.
bool SupprimerMatieresSelectionnees();
// The pick list of the equivalences, then the chosen one given to the selected subjects.
bool AffecterEquivalenceMatieres(QWidget* Ancre);
// The colour dialog on the first selected subject's colour, then stored in the equivalences.
bool AffecterCouleurMatieres();

// The label and code entries' stores: the creation row keeps the text, the code entry there
// creates the subject; a refused pair beeps and says "Ce nom est déjà dans la liste.".
bool EnregistrerLibelleMatiere(uint32_t Matiere, const QString& Libelle);
bool EnregistrerCodeMatiere(uint32_t Matiere, const QString& Code);

// The dialogs, which tests replace: the equivalence chosen (record number, 0 for none) and the
// colour chosen (false when cancelled).
using TChoixMetaMatiere = uint32_t (*)(QWidget* Ancre);
extern TChoixMetaMatiere ChoisirMetaMatiereMatieres;
using TChoixCouleur = bool (*)(uint32_t& Couleur);
extern TChoixCouleur ChoisirCouleurMatieres;
