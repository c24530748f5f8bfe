// The resident teacher list (resource list 2), which lends its panels to the areas: the
// extracted teachers in name order, created, renamed, given a civility and deleted by the head
// of establishment, read-only elsewhere.
#pragma once

#include "KalTextesListes.h"

#include "KalProfesseur.h"
#include "Longset.h"
#include "EcnOnglets.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class TFicheListeProfesseurs : public QWidget {
 public:
  explicit TFicheListeProfesseurs(QWidget* Parent = nullptr);

  std::unique_ptr<TZoneEcran> ZoneListe;

  TVekPanel* PanelTitreProfesseurs;
  TVekPanel* TitreSelectionListeProfesseurs;
  TVekPanel* TitreListeProfesseurs;
  QLabel* LabelProfesseurs;
  TVekPanel* PanelPeriode;
  TVekPanel* PanelFenetreProfesseurs;
  TVekPanel* PanelListeProfesseurs;
  TVekSortedStringList* ListeProfesseurs;
  QPushButton* BtnExtraire;
  QLabel* TexteExtraire;  // the button's caption, set on as many lines as its width needs
  bool SelecteurPeriodeAffiche = false;

  // Columns for the current area and user.
  void DefinirColonnes();
  // "Professeurs : rows / teachers" and the count of selected rows.
  void MettreAJourTitres();
};

inline TFicheListeProfesseurs* FicheListeProfesseurs = nullptr;

// The creation row's record: a copy of the current teacher after each selection change.
extern TypeProfesseur ProfesseurCreation;
// The selected teachers in the order they were picked; 0 in the place of one deselected since.
extern TypeTableauIndices OrdreSelectionProfesseurs;

// Registers the list (kind 2) with the dispatcher for as long as its form lives.
void InstallerListeProfesseurs();

void ActiverListeProfesseurs(TVekPanel* Hote, uint8_t Argument);
void DesactiverListeProfesseurs();
void RafraichirListeProfesseursAffichee();
void SauverSelectionProfesseurs(TypeTableauIndices& Ensemble);
void RestaurerSelectionProfesseurs(const TypeTableauIndices& Ensemble);
void ChoisirProfesseursSelectionnes();
void SelectionnerTousProfesseurs();
void SupprimerProfesseursSelectionnes();
void RetaillerListeProfesseurs();
// The civility picker anchored on a control; true when applied (also with no row chosen).
bool AffecterCiviliteProfesseurs(QWidget* Ancre);

// The ordered selection after a change: with two or more selected, the newly selected are
// appended; a pass that appended none puts 0 in the places of the deselected. With one or none
// selected the order holds only that one.
void ActualiserOrdreSelection(TypeTableauIndices& Ordre, const TypeTableauIndices& Selectionnes);

// What the entries of the name and first-name cells do. The current teacher of the table is
// the row's teacher; on the creation row only the first name's entry adds the teacher (from
// ProfesseurCreation). Both are trimmed; a name of blanks only, or a duplicate, is refused with
// its beep and message; true when stored.
bool EnregistrerNomProfesseur(bool Creation, const QString& Nom);
bool EnregistrerPrenomProfesseur(bool Creation, const QString& Prenom);
// Gives that civility record to every selected teacher; marks the base modified.
void AppliquerCiviliteProfesseurs(uint32_t Civilite);

// The pick list for the civilities (rows of labels, the first "Aucune"; answers whether it was
// validated and the chosen row from 1, 0 for none): the label-list dialog, which a test replaces.
using TChoixCivilite = bool (*)(QWidget* Ancre, const QString& Titre, const QString& Fermer, const QStringList& Lignes,
                                int32_t& Ligne);
extern TChoixCivilite ChoisirCiviliteProfesseurs;
