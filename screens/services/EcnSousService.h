// The sub-service dialog of the services screen: sub-services for every selected service at
// once, the sub-subjects they need created or renamed, and the existing sub-services of the
// selection with their coefficients.
#pragma once

#include "ChaineCourte.h"
#include "Longset.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QDialog>
#include <QPushButton>
#include <QStringList>

#include <cstdint>

#pragma pack(push, 1)
struct TypeSousMatiereSelection {
  ChaineCourte<20> Nom;  // index 1, unique, case-insensitive
  uint8_t Commune;       // every selected service's subject has a sub-subject of exactly this name
};
#pragma pack(pop)
static_assert(sizeof(TypeSousMatiereSelection) == 22);

// The names met under the subjects of the services (record numbers); nil when not filled.
extern TypeSousMatiereSelection* SousMatieresSelection;
void RemplirSousMatieresSelection(const TypeTableauIndices& Services);
void MarquerSousMatieresCommunes(const TypeTableauIndices& Services);
void DetruireSousMatieresSelection();
uint32_t NombreSousMatieresSelection();
// The entry at position n (from 1) in name order; false outside.
bool AllerSousMatiereSelection(uint32_t Position);
// Position of a name in the table, 0 when absent.
uint32_t PositionSousMatiereSelection(const QString& Nom);

// A sub-subject created under each subject of the services, or renamed (Ancien) under each;
// "Ce nom est déjà dans la liste" and false when the name is taken. The table is refilled.
bool EnregistrerSousMatiereSelection(bool Creation, const QString& Ancien, const QString& Nom,
                                     const TypeTableauIndices& Services);
// The sub-services of those names under every service, with the questions about existing
// assignments; false when refused ("Création impossible !!").
bool CreerSousServicesSelection(const QStringList& Noms, const TypeTableauIndices& Services);
// Positions in index 7 of the services table of the services' sub-services, per-class parts left out.
void SousServicesExistants(const TypeTableauIndices& Services, TypeTableauIndices& Positions);
// The coefficient of a sub-service and of its per-class parts; false when it is locked.
bool ChangerCoefficientSousService(uint32_t SousService, int16_t Coefficient);

class TFicheSousService : public QDialog {
 public:
  // Services: record numbers of the selected rows of the services screen.
  explicit TFicheSousService(const TypeTableauIndices& Services, QWidget* Parent = nullptr);
  ~TFicheSousService() override;

  TVekPanel* PanelMatierePrincipale;
  TVekSortedStringList* ListeSousMatiere;
  QPushButton* BtnCreer;
  TVekSortedStringList* ListeSousService;
  QPushButton* BtnFermer;

  void FormShow();
  void BtnCreerClick();
  void MettreAJourBoutonCreerSousService();
  void RafraichirSousServicesExistants();
  // The selected entries' names.
  QStringList NomsSelectionnes() const;
  const TypeTableauIndices& Services() const { return FServices; }
  const TypeTableauIndices& SousServices() const { return FSousServices; }
  // The end of an entry of ListeSousMatiere (creation when Creation): the change and the refills.
  bool EnregistrerNom(bool Creation, const QString& Ancien, const QString& Nom);
  void ChangerCoefficientLigne(int32_t ARow, int16_t Coefficient);

  void reject() override;

 private:
  void EditerNom(TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer);
  void EditerCoefficient(TVekStringList* L, int32_t ACol, int32_t ARow, bool& Continuer);
  TypeTableauIndices FServices;
  TypeTableauIndices FSousServices;
  bool FSaisie = false;
};

extern TFicheSousService* FicheSousService;
// The dialog on the selected rows of the services screen, modal; the caller refreshes.
void AfficherCreationSousServices(const TypeTableauIndices& Services);
