// The grade statement of one student: every service he follows with his grades of the selected
// period, each with its date, and the period's statement comment, in two memory tables; the
// cell texts; the comment's edits, checked against the user's rights and the closed period.
#pragma once

#include "KalCalcul.h"

#include "Dates.h"

#include <QString>
#include <QStringList>

#include <cstdint>

#pragma pack(push, 1)
struct TypeLigneReleve {
  uint32_t CleGroupe;  // rank of the main row the row hangs from (0: none)
  uint32_t Rang;       // position in the service list's display order
  uint32_t NombreNotes;
  uint8_t AutreProfesseur;
};

struct TypeNoteReleve {
  uint32_t LigneReleve;  // position of its row in the row index
  uint8_t Optionnel;
  TypeDate Date;
  ValeurNote Note;
  uint16_t Coefficient;
};
#pragma pack(pop)
static_assert(sizeof(TypeLigneReleve) == 13);
static_assert(sizeof(TypeNoteReleve) == 17);

struct ContexteReleve {
  int32_t NombreDevoirsMax = 0;  // the number of grade columns
  uint8_t ColonneSousServices = 0;
  QStringList LignesAppreciation;
  TypeLigneReleve* Lignes = nullptr;
  TypeNoteReleve* Notes = nullptr;
};

// Set while a statement is shown or printed.
extern ContexteReleve* ContexteReleveCourant;

// Points ContexteReleveCourant at a context for its lifetime and puts the previous one back.
class GardeContexteReleve {
 public:
  explicit GardeContexteReleve(ContexteReleve* Contexte);
  ~GardeContexteReleve();
  GardeContexteReleve(const GardeContexteReleve&) = delete;
  GardeContexteReleve& operator=(const GardeContexteReleve&) = delete;

 private:
  ContexteReleve* Precedent;
};

void CreerTablesReleve();
void ViderReleve();
// The statement of the current student in the selected period, on the current service list
// (ListeServicesCourante). AvecTitres keeps the main rows that head sub-services or attached services.
void CalculerReleve(bool AvecTitres);
// The period's comment cut into lines as wide as Largeur pixels in the comment font.
void ChargerAppreciationReleve(int32_t Largeur);
uint32_t NombreLignesReleve();
// The statement row at Position (1-based, row index order) made current with its service row.
bool AllerLigneReleve(uint32_t Position);

// Texts of the current statement row and service row.
QString TexteMatiereReleve();
QString TexteProfesseurReleve();
QString TexteSousMatiereReleve();
QString TexteAutreProfesseurReleve();
QString TexteDateNoteReleve(uint32_t n);  // 1-based
QString TexteNoteReleve(uint32_t n);
// Whether the row has an n-th grade.
bool NoteReleveExiste(uint32_t n);

// ---- The statement comment of the current period ----

enum ResultatAppreciationReleve : uint8_t {
  AppreciationEnregistree,
  AppreciationInchangee,
  AppreciationRefuseeDroits,     // neither the head nor the main teacher of the student's class allowed by the preference
  AppreciationRefuseePeriode,    // the current period is closed
  AppreciationSansPeriode,       // no current period
  AppreciationEchec,             // the table refused it
};

// Whether the current user may change the comments of the student's statement: the head of
// establishment, or the main teacher of the student's class while the preference allows it.
bool AppreciationReleveAutorisee(uint32_t Eleve);
// The checks before an edit: rights, then a current and open period.
ResultatAppreciationReleve ControlerAppreciationReleve(uint32_t Eleve);
// The student's comment text for the current period (empty when none).
QString TexteAppreciationReleve(uint32_t Eleve);
// A non-empty text replaces or adds the comment, an empty one deletes it; the base is marked modified.
ResultatAppreciationReleve EnregistrerAppreciationReleve(uint32_t Eleve, const QString& Texte);
ResultatAppreciationReleve SupprimerAppreciationReleve(uint32_t Eleve);
