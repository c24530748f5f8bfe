// The services screen of area 2: the grading services of all, or of the selected teachers,
// classes, groups or students, with their creation row, value edits and deletion.
#pragma once

#include "KalAffService.h"
#include "Longset.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class TFicheAffichageService : public QWidget {
 public:
  // Hote: the panel the screen is made in, docked there from the start (the form by default).
  explicit TFicheAffichageService(QWidget* Parent = nullptr, QWidget* Hote = nullptr);

  TVekPanel* PanelService;
  TVekPanel* PanelFenetreService;
  TVekPanel* PanelTitreService;
  TVekPanel* PanelListeService;
  TVekSortedStringList* ListeService;
  QPushButton* BtnCreer;
  QPushButton* BtnDetail;

  // The data row (1-based, in display order) of a grid row, 0 for the fixed rows.
  int32_t LigneDonnee(int32_t ARow) const;
  void PanelServicePreResize();
  void PanelFenetreServicePreResize();

 private:
  void DefinirColonnes();
};

extern TFicheAffichageService* FicheAffichageService;
extern bool AffichageServicesOuvert;
// The single selected row, all zero when none or several are selected.
extern TypeLigneService LigneServiceChoisie;
extern uint32_t DernierServiceAvantCreation;

// The values chosen in the creation row (record numbers), 0 when not chosen.
struct CreationService {
  uint32_t Matiere = 0, Classe = 0, Groupe = 0, Professeur = 0;
};
extern CreationService ServiceEnCreation;

void AfficherAffichageServices(TVekPanel* Hote);
void MasquerAffichageServices();
void RafraichirAffichageServices();
void RetaillerAffichageServices();
// Sorts by the cursors' columns (remembered per kind) and reselects the services given, or the
// selected ones when null.
void TrierAffichageServices(const TypeTableauIndices* Services);

// Record numbers of the services of the selected rows; unchanged when the screen is not shown.
void ServicesSelectionnes(TypeTableauIndices& Ensemble);
// The title of a view: the kind (0 all, 2 teachers ... 5 students), the number of selected
// elements, the name of the only one, and the number of main rows.
QString TitreAffichageServices(uint8_t Genre, uint32_t NombreSelection, const QString& Nom, uint32_t Nombre);

// Creates the services of the creation row for the current view and selection; false and the
// message when all exist, false and nothing when the subject or teacher is missing.
bool CreerServiceNouveau();
// The selection handler: buttons, LigneServiceChoisie and the selected rows.
void MettreAJourBoutonsServices();
bool SelectionPermetSousService();

// The list's deletion request and deletion of the current row.
bool RequeteSuppressionServices();
void SupprimerServiceCourant();
// The menu command: the services of every selected row, with their questions.
void SupprimerServicesSelectionnesEcran();

// The value edits of an existing data row (1-based) by column name; they run the pick lists
// and the coefficient field and refuse with their messages.
void EditerMatiereService(int32_t Ligne);
void EditerProfesseurService(int32_t Ligne);
void EditerFacultatifService(int32_t Ligne);
// Coefficient edits with the value already entered.
void AppliquerCoefficientService(int32_t Ligne, int16_t Coefficient);
void AppliquerCoefficientGeneralService(int32_t Ligne, int16_t Coefficient);
// Whether the coefficient cells of a row may be edited by the current user.
bool CoefficientServiceModifiable(const TypeLigneService& Ligne);
bool CoefficientGeneralServiceModifiable(const TypeLigneService& Ligne);
// The menu command: the subject group chosen in its editor set on every selected service.
void AffecterSurMatiereServices();
// The sub-subject picker of a sub-service: the sub-subjects of the subject (record), a new one
// typed in its creation row; true with the chosen one.
bool SelectionnerSousMatiere(uint32_t Matiere, uint32_t& SousMatiere);
