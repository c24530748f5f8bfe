// The class list, resource list 3: the classes with their size, level, notation type, main
// teacher, report-card template and council date; in area 1 the head of establishment creates,
// renames and deletes classes and gives a selection of them a level, a notation type, a main
// teacher, a template or a council date. The form is resident and lends its panels.
#pragma once

#include "KalTextesListes.h"

#include "EcnDonnees.h"
#include "KalClasse.h"
#include "KalColon.h"

#include <QDate>
#include <QPoint>
#include <QString>

#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <vector>

class TFicheListeClasses : public TFicheListeRessource {
 public:
  explicit TFicheListeClasses(QWidget* Parent = nullptr);

  void TrierLesClasses();
  void ChoisirClassesSelectionnees();
  void Retailler() override;
  void SurSelection() override;

 protected:
  void DefinirColonnes() override;
  // Widens the columns to their titles and the widest texts of the rows.
  void AjusterLargeurs() override;
  void RemplirLignes() override;
  void LibererTri() override;
  QString TexteTitre() const override;
  bool AvecSelecteurPeriode() const override { return true; }

 private:
  // The sizes of the classes listed, counted once for a fill and read by the paints while the
  // memberships and the day stay as they were.
  void CompterEffectifs(const std::vector<uint32_t>& Classes);
  uint32_t Effectif(uint32_t Classe);
  std::unordered_map<uint32_t, uint32_t> Effectifs;
  uint64_t VersionEffectifs = 0;
  QDate JourEffectifs;
  std::chrono::steady_clock::time_point ProchainJour;

  void EditerNom(int32_t ARow, int32_t ACol, int32_t& Pas, bool& Continuer);
  void EditerPicker(int32_t Colonne, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer);
};

inline TFicheListeClasses* FicheListeClasses = nullptr;

extern TypeLigneTri* TableTriClasses;
extern QString ColonneTriClasses;
extern TypeClasse ClasseCreation;
// The selected classes in the order they were picked, kept as the teachers' (ActualiserOrdreSelection).
extern std::vector<uint32_t> OrdreSelectionClasses;

// A teacher on the grade statement, the simulations or the report cards by student: the list
// holds only the classes he is main teacher of.
bool ListeClassesDuProfPrincipal();

// Registers resource list 3 (at start-up, once the form exists).
void InstallerListeClasses();

// The students in the class today, or on Jour.
uint32_t NombreElevesDeLaClasse(uint32_t Classe);
uint32_t NombreElevesDeLaClasse(uint32_t Classe, const QDate& Jour);

// What the list does to the classes, on the class table (each answers true when done).
// A new class from ClasseCreation with that name; refused for an empty or used name.
bool CreerClasseListe(const QString& Nom);
bool RenommerClasse(uint32_t Classe, const QString& Nom);
// Refuses, with a message, a class whose graded assignments lie or would land in a closed period.
bool ChangerNotationClasseListe(uint32_t Classe, uint8_t Type);
// Asks, then deletes the unused selected classes; the used ones stay selected.
bool SupprimerClassesSelectionnees();

// The commands of the list (from a cell or the menu); a null anchor takes the list's.
bool AffecterNiveauClasses(const QRect& Ancre);
bool AffecterNotationClasses(const QRect& Ancre);
bool AffecterProfPrincipalClasses(QWidget* Ancre);
bool AffecterBulletinClasses(const QRect& Ancre);
bool AffecterDateConseilClasses(const QPoint& Point);
void SelectionnerToutesClasses();
// Unless the classes are the current resource list, their selection set becomes the classes of
// the selected students of the student list on screen.
void SelectionnerClassesDesEleves();
