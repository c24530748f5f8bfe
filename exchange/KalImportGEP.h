// The record callbacks of the GEP files that describe the school's structure: subjects,
// teachers, classes, courses of study (MEF) and their classes, groups and their classes,
// schools, nomenclatures and guardian situations. Each reads its fields as texts, adds the
// record through the model and keeps in the working tables what later files need; each
// returns false so that every record of the file is read.
#pragma once

#include "DBase.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

bool ImporterF_TMT(TypeFichierDBase& Fichier);
bool ImporterF_IND(TypeFichierDBase& Fichier);
bool ImporterF_DIV(TypeFichierDBase& Fichier);
bool ImporterF_MEF(TypeFichierDBase& Fichier);
bool ImporterF_DAF(TypeFichierDBase& Fichier);
bool ImporterF_GRO(TypeFichierDBase& Fichier);
bool ImporterF_GPD(TypeFichierDBase& Fichier);
bool ImporterF_ETO(TypeFichierDBase& Fichier);
bool ImporterF_TABN(TypeFichierDBase& Fichier);
bool ImporterF_SIT(TypeFichierDBase& Fichier);

// The teacher civility of an AICIVI code ("M." 2, "ML" 3, "MM" 4, case-sensitive), 0 for none.
uint32_t CiviliteGEP(std::string_view AICIVI);
// The enumeration kind of a TABNAT nature (CS 0, AR 1, RG 2, SE 3), -1 for another nature.
int32_t GenreNomenclatureGEP(std::string_view TABNAT);
// The town of a school: ETOCPL and ETOBDS joined by a blank, or ETOBDS alone.
std::string LieuEtablissementGEP(std::string_view ETOCPL, std::string_view ETOBDS);

// Guardians, students and their groups.
bool ImporterF_ERE(TypeFichierDBase& Fichier);
bool ImporterF_ELE(TypeFichierDBase& Fichier);
bool ImporterF_EAG(TypeFichierDBase& Fichier);
// Services, grading services, assignments and grades.
bool ImporterF_MEN(TypeFichierDBase& Fichier);
bool ImporterF_ENMEN(TypeFichierDBase& Fichier);
bool ImporterF_ENCT(TypeFichierDBase& Fichier);
bool ImporterF_ENCN(TypeFichierDBase& Fichier);
// Time slots, first day of the year, calendar days and absences.
bool ImporterF_NOMA(TypeFichierDBase& Fichier);
bool ImporterF_CAL(TypeFichierDBase& Fichier);
bool ImporterF_CALEND(TypeFichierDBase& Fichier);
bool ImporterF_EABS(TypeFichierDBase& Fichier);

// The civility of a guardian's GEP relationship code: 0 "M. et Mme" (5), 1, 3, 4, 7 "M." (2),
// 2 "Mme" (4), any other none (0).
uint32_t CiviliteResponsableGEP(int32_t Code);
// Makes current the base subject of a GEP subject code; a code absent from the export and
// ending in "O" is tried again without it.
bool TrouverMatiereGEP(std::string_view Code);
// Whether the current student is concerned by an assignment read for (ENCTNO, ENPPNO); the
// assignment's working row stays current.
bool EleveConcerneParDevoirGEP(std::string_view ENCTNO, std::string_view ENPPNO);
// The notation type (1 trimesters, 2 semesters, 3 year) and the period index of an ENPPNO;
// false for "T" or "S" without a digit from 1.
bool PeriodeDeENPPNO(std::string_view ENPPNO, uint8_t& Type, uint8_t& Index);
// A grade text of F_ENCN.DBF ("." as the decimal point, special grades by their initials);
// NoteGEPHorsLimites for a number outside 0 to 20. Raises EConvertError for no number.
constexpr int16_t NoteGEPHorsLimites = INT16_MIN;
int16_t NoteGEP(const std::string& Texte);
// A coefficient text with "." as the decimal point; -1 when the value is negative or above
// Maximum (in hundredths). Raises EConvertError for no number.
int32_t CoefficientGEP(const std::string& Texte, int32_t Maximum);

// What the callbacks refused without ending the import, counted during one walk.
struct RefusImportGEP {
  uint32_t Notes = 0;         // numbers outside 0 to 20
  uint32_t Coefficients = 0;  // out of what their 16-bit value holds
  uint32_t Periodes = 0;      // assignments whose ENPPNO names no period
  uint32_t Dates = 0;         // calendar days that make no date
  bool PremiereLecture = true;  // a file read again in the same walk counts nothing more
  // Students already in the base by their GEP number whose name, first name or birth date
  // the export gives otherwise: who, then each field that differs with the base's value and
  // the export's.
  QStringList ElevesDifferents = {};
  // Students of the export not taken: the base holds a student of the same name, first name
  // and birth date under another number (or none).
  QStringList NumerosChanges = {};
  // Students of the export not taken: their number is that of another student read before in
  // the same export.
  QStringList NumerosDoubles = {};
  // Students of the export that the base refused for another reason.
  QStringList ElevesRefuses = {};
  // Absences not imported, by the GEP number that names no student of the base.
  std::map<uint32_t, uint32_t> AbsencesSansEleve = {};
  // Absences not imported, by the GEP number that does not name one and the same student in
  // the export and in the base: how many, and why.
  struct AbsencesNonPrises {
    uint32_t Nombre = 0;
    QString Raison;
  };
  std::map<uint32_t, AbsencesNonPrises> AbsencesEleveIncertain = {};
  // Students of the export added under a GEP number that the base gave to another person (name,
  // first name and birth date all different): the number went to the newcomer, the other
  // student keeps his record without it.
  QStringList NumerosTransferes = {};
  // F_ELE.DBF was read in this walk: NumerosLus and NumerosEnDouble hold the export's students.
  bool ElevesDeLExportLus = false;

  // The first student read under each GEP number in this walk, and the numbers read for two
  // students (their group memberships are given to nobody).
  struct EleveLu {
    std::string Nom, Prenom;
    double Naissance = 0;
    QString Texte;
  };
  QHash<uint32_t, EleveLu> NumerosLus = {};
  QSet<uint32_t> NumerosEnDouble = {};

  void Compter(uint32_t RefusImportGEP::*Genre) {
    if (PremiereLecture) ++(this->*Genre);
  }
  void Noter(QStringList RefusImportGEP::*Liste, const QString& Ligne) {
    if (PremiereLecture) (this->*Liste) << Ligne;
  }
  void NoterEleveDifferent(const QString& Eleve) { Noter(&RefusImportGEP::ElevesDifferents, Eleve); }
  void CompterAbsenceSansEleve(uint32_t Numero) {
    if (PremiereLecture) ++AbsencesSansEleve[Numero];
  }
  void CompterAbsenceEleveIncertain(uint32_t Numero, const QString& Raison) {
    if (!PremiereLecture) return;
    AbsencesNonPrises& a = AbsencesEleveIncertain[Numero];
    ++a.Nombre;
    a.Raison = Raison;
  }
};
extern RefusImportGEP RefusGEP;
// "Importation GEP : 3 notes hors de 0 à 20, ... ont été ignorés.", then each list of students
// and absences not taken, one per line after its heading; empty when there is nothing to tell.
QString MessageRefusGEP(const RefusImportGEP& Refus);

// The student of the base whom the export's data under a GEP number are for: the one student
// of the base with that number, when the export's student of that number (F_ELE.DBF, read
// before in the same walk) has the same name, first name and birth date. 0 for number 0 (no
// number) or no student of the base with that number; 0 with the reason in Raison when the
// number names two students of the base, or of the export, or another student in the export
// than in the base, or when the export's students were not read (a number alone proves nothing).
uint32_t EleveDeNumeroGEP(uint32_t Numero, QString& Raison);
