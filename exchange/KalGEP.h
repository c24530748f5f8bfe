// The GEP export as a graph of data kinds and files: which kinds can be imported from the
// files of a folder and the user's choice, and the import walk that reads each needed file in
// an order that puts what is referred to before what refers to it.
#pragma once

#include "ChaineCourte.h"
#include "DBase.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#pragma pack(push, 1)
struct TypeNoeudGEP {
  uint8_t EstFichier;
  uint8_t Drapeau;  // a file: present in the folder; a kind: selected for import
  ChaineCourte<30> Nom;
  ChaineCourte<30> Description;
  RappelDBase Rappel;
  ChaineCourte<30> NomTrouve;  // a present file's name as the folder spells it
};
struct TypeLienGEP {
  uint8_t Obligatoire;
  uint32_t De;
  uint32_t Vers;
};
struct TypeFichierManquant {
  ChaineCourte<100> Nom;
};
#pragma pack(pop)

extern TypeNoeudGEP* TableNoeudsGEP;
extern TypeLienGEP* TableLiensGEP;
extern TPile PileNoeudsGEP;
extern TPile PileLiensGEP;
extern TypeFichierManquant* TableFichiersManquants;

// 7 build a new base, 2 import absences into the open base, 4 import students into it.
enum : uint8_t { ImportGEPBase = 7, ImportGEPEleves = 4, ImportGEPAbsences = 2 };
extern uint8_t ModeImportGEP;
extern int32_t FichiersGEPPresents;
// The folder of the last examination.
extern QString RepertoireGEP;

// Examines the folder and rebuilds the graph for ModeImportGEP; false only in mode 2 when
// none of the four absence files exists (the graph then stays empty).
bool ConstruireGrapheGEP(const QString& Repertoire);
void DetruireGrapheGEP();
uint32_t NombreNoeudsGEP();

// On the current node.
bool EstManquant();
bool EstDisponible();

// No file of the graph is absent.
bool GrapheGEPComplet();
// Selects or deselects a data kind for the import.
void BasculerSelectionGenreGEP(uint32_t Noeud);

// A link's target as the dialogs show it.
struct CibleGEP {
  QString Nom;
  QString Description;
  bool Obligatoire = false;
  bool EstFichier = false;
  bool Present = false;  // a file found in the folder
  bool Manquant = false;
  bool Disponible = false;
};
std::vector<CibleGEP> CiblesGEP(uint32_t Noeud);

// Calls Rappel for every link from the current node, in creation order, with the node table
// on the link's target and the link table on the link; both positions restored afterwards.
bool ParcourirLiensDe(FonctionRappel Rappel, void* Donnees);

// How the walk reads a file: its path and its record callback (null for the files that no
// import takes yet). The default opens it with LireFichierDBase.
using LectureFichierGEP = std::function<void(const QString& Chemin, RappelDBase Rappel)>;
// The import walk. An error ends it and reaches the caller as EDBError naming the file; into
// the open base (absences, students) the base is then put back as it was, while a base being
// built keeps what was read. Absences alone from a folder without F_ELE.DBF change nothing and
// say why (MessageAbsencesSansElevesGEP).
void ImporterDonneesGEP(const LectureFichierGEP& Lecture = {});

// The path of the export's students file F_ELE.DBF in the folder, spelt as the folder spells
// it; empty when the folder has none.
QString CheminElevesGEP(const QString& Repertoire);
// What the absences' import says when the folder has no F_ELE.DBF: it imports nothing, since
// only the export's students tell whose each GEP number is now.
QString MessageAbsencesSansElevesGEP();

// The folder examined for the students' import (mode 4, as below): true when the
// kind "Elèves" can be imported; the files it requires that are absent fill the missing-file
// table.
bool ExaminerElevesGEP(const QString& Repertoire);
// Students into the open base: examines the folder in mode 4 (every kind selected but the
// services, assignments and grades, which the base already has) and runs the walk under the
// wait window. Errors reach the caller, the base as it was.
void ImporterElevesGEP(const QString& Repertoire);

// The absences of the base set aside while an import replaces them; null otherwise.
struct TypeAbsence;
extern TypeAbsence* AbsencesMisesDeCoteGEP;

void AjouterFichierManquant(const QString& Nom);
void CreerTableFichiersManquants();
void DetruireTableFichiersManquants();
uint32_t NombreFichiersManquants();
