/*
 * Turns each record of the structural GEP files into records of the base, and words the report on
 * what an import refused. A callback copies its fields into local strings, then clears a shared
 * table buffer, fills it and adds it; the search helpers return a record number, with 0 for none.
 * What the base does not keep, such as a teacher's NUMIND or a situation's GEP code, goes into
 * working tables that later files search. The order of files therefore counts: teachers come
 * before the classes that name them, and classes, MEF and groups before the files that relate
 * them.
 */
#include "KalImportGEP.h"
#include "KalImportGEPOutils.h"

#include "Comparai.h"
#include "KalClasse.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalGroupe.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "KalRelationClasseMEF.h"
#include "KalRelationGroupeClasse.h"
#include "KalSituation.h"
#include "KalTablesGEP.h"
#include "TableInd.h"

#include <QStringList>

#include <cstring>

// The text starts empty, so a read that writes nothing into it gives an empty string, which the
// callbacks treat as a blank field.
std::string TexteGEP(const TypeFichierDBase& Fichier, std::string_view Nom) {
  std::string t;
  DBase2Chaine(Fichier, Nom, t);
  return t;
}

// Finds the class by its name through key 2. The search reuses the buffer of TableClasses, so
// whatever a caller had prepared there is lost; a caller that wants to add the class when 0 comes
// back must fill the buffer again, as ImporterF_ELE does.
uint32_t ClasseNommee(std::string_view Nom) {
  ViderClasse(*TableClasses);
  TableClasses->Nom = Nom;
  ChercherCle(TableClasses, 2);
  return StatutTable == StatutTrouve ? NumeroEnregistrement(TableClasses) : 0;
}

// Works as ClasseNommee does, on the buffer of TableGroupes. The two can be called one after the
// other because they return record numbers and share no buffer.
uint32_t GroupeNomme(std::string_view Nom) {
  ViderGroupe(*TableGroupes);
  TableGroupes->Nom = Nom;
  ChercherCle(TableGroupes, 2);
  return StatutTable == StatutTrouve ? NumeroEnregistrement(TableGroupes) : 0;
}

// The guard is built before the buffer is cleared and released after the return value is worked
// out, so the number is read while the found teacher is still current. Nom and Prenom must not be
// views into TableProfesseurs, since Effacer runs before they are copied; views into the working
// table are fine.
uint32_t ProfesseurNomme(std::string_view Nom, std::string_view Prenom) {
  GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  Effacer(TableProfesseurs);
  TableProfesseurs->Nom = Nom;
  TableProfesseurs->Prenom = Prenom;
  ChercherCle(TableProfesseurs, 2);
  return StatutTable == StatutTrouve ? NumeroEnregistrement(TableProfesseurs) : 0;
}

// Goes from NUMIND to a base teacher in two steps, because ImporterF_IND keeps NUMIND in the
// working row alone: the number gives the name and first name, and these give the record.
// F_IND.DBF must have been read first, otherwise the first search finds nothing and the result is
// 0.
uint32_t ProfesseurGEP(std::string_view NUMIND) {
  if (NUMIND.empty()) return 0;
  Effacer(TableProfesseursGEP);
  TableProfesseursGEP->NUMIND = NUMIND;
  ChercherCle(TableProfesseursGEP, 1);
  if (StatutTable != StatutTrouve) return 0;
  return ProfesseurNomme(TableProfesseursGEP->Nom.Vue(), TableProfesseursGEP->Prenom.Vue());
}

// Both short codes must match. A record with the right first code and another second code gives 0,
// so the caller can fall back on the MEF of the class.
uint32_t MEFDeCodes(std::string_view Code1, std::string_view Code2) {
  ViderMEF(*TableMEF);
  TableMEF->LibelleCourt1 = Code1;
  TableMEF->LibelleCourt2 = Code2;
  // The key is copied before the search because ChercherCle replaces the buffer with the record it
  // reaches; comparing the buffer with itself afterwards would prove nothing.
  const TypeMEF cle = *TableMEF;
  ChercherCle(TableMEF, 2);
  // This status only rules out having no record to look at. The record reached may carry other
  // codes, which is why the two comparisons below decide.
  if (StatutTable <= StatutAucun) return 0;
  if (ComparaisonString(&TableMEF->LibelleCourt1, &cle.LibelleCourt1, sizeof cle.LibelleCourt1) != 0 ||
      ComparaisonString(&TableMEF->LibelleCourt2, &cle.LibelleCourt2, sizeof cle.LibelleCourt2) != 0)
    return 0;
  return NumeroEnregistrement(TableMEF);
}

// The one tally that the student and absence callbacks write to. Its NumerosLus and
// NumerosEnDouble must live on after F_ELE.DBF, since group memberships and absences are later
// judged by them.
RefusImportGEP RefusGEP;

// Builds the report as paragraphs in a fixed order: one sentence for the four counters, then the
// lists of students, then the two maps of absences. A part with nothing to tell adds no paragraph,
// so an untouched tally gives an empty text.
QString MessageRefusGEP(const RefusImportGEP& Refus) {
  struct Partie {
    uint32_t Nombre;
    const char* Singulier;
    const char* Pluriel;
  };
  const Partie parties[] = {{Refus.Notes, "note hors de 0 à 20", "notes hors de 0 à 20"},
                            {Refus.Coefficients, "coefficient hors limites", "coefficients hors limites"},
                            {Refus.Periodes, "devoir de période inconnue", "devoirs de période inconnue"},
                            {Refus.Dates, "jour de calendrier impossible", "jours de calendrier impossibles"}};
  QStringList textes;
  uint32_t total = 0;
  for (const Partie& p : parties) {
    // Kinds with a zero count are dropped here, so the enumeration below joins only what did
    // happen and the singular is needed for exactly 1.
    if (p.Nombre == 0) continue;
    textes << QStringLiteral("%1 %2").arg(p.Nombre).arg(QString::fromUtf8(p.Nombre == 1 ? p.Singulier : p.Pluriel));
    total += p.Nombre;
  }
  QStringList paragraphes;
  if (!textes.isEmpty()) {
    // The last item is taken off so that it can be joined with "et" and the others with commas.
    // With 3 grades and 1 calendar day the list reads "3 notes hors de 0 à 20 et 1 jour de
    // calendrier impossible"; a single kind stays as it is.
    QString liste = textes.takeLast();
    if (!textes.isEmpty()) liste = textes.join(QStringLiteral(", ")) + QStringLiteral(" et ") + liste;
    // Grades alone agree in the feminine.
    const bool feminin = Refus.Notes == total;
    // The verb agrees with the total over the kinds, not with the number of kinds. With 3 grades
    // and 1 date the total is 4, Notes differs from it, and the masculine plural "ont été ignorés"
    // is used; with 1 grade alone the result is "a été ignorée".
    QString verbe = total == 1 ? QStringLiteral("a été ignoré") : QStringLiteral("ont été ignorés");
    if (feminin) verbe = total == 1 ? QStringLiteral("a été ignorée") : QStringLiteral("ont été ignorées");
    paragraphes << QStringLiteral("Importation GEP : %1 %2.").arg(liste, verbe);
  }
  // A heading with the count, then one line a student.
  const auto liste = [&](const QStringList& Lignes, const char* Singulier, const char* Pluriel) {
    const qsizetype n = Lignes.size();
    if (n == 0) return;
    // The count goes in through arg before the heading and the students' lines are appended, so a
    // "%" in a name is not taken for a place marker.
    QString t = QStringLiteral("Importation GEP : %1 ").arg(n) + QString::fromUtf8(n == 1 ? Singulier : Pluriel);
    for (const QString& l : Lignes) t += QStringLiteral("\n- ") + l;
    paragraphes << t;
  };
  // The order of these calls is the order of the paragraphs in the report.
  liste(Refus.ElevesDifferents,
        "élève déjà dans la base porte dans l'export un autre nom, prénom ou date de naissance ; la base garde les "
        "siens, à corriger dans sa fiche s'il le faut :",
        "élèves déjà dans la base portent dans l'export un autre nom, prénom ou date de naissance ; la base garde les "
        "leurs, à corriger dans leur fiche s'il le faut :");
  liste(Refus.NumerosChanges,
        "élève de l'export n'a pas été pris : la base a un élève de mêmes nom, prénom et date de naissance sous un "
        "autre numéro GEP et garde le sien :",
        "élèves de l'export n'ont pas été pris : la base a un élève de mêmes nom, prénom et date de naissance sous un "
        "autre numéro GEP et garde le sien :");
  liste(Refus.NumerosDoubles,
        "élève de l'export n'a pas été pris : son numéro GEP est celui d'un autre élève de l'export ; les groupes et "
        "les notes de ce numéro ne sont donnés à personne :",
        "élèves de l'export n'ont pas été pris : leur numéro GEP est celui d'un autre élève de l'export ; les groupes "
        "et les notes de ces numéros ne sont donnés à personne :");
  liste(Refus.ElevesRefuses, "élève de l'export n'a pas pu être ajouté :", "élèves de l'export n'ont pas pu être ajoutés :");
  liste(Refus.NumerosTransferes,
        "élève de l'export a été ajouté sous un numéro GEP que la base donnait à un autre élève (nom, prénom et date "
        "de naissance tous différents) : le numéro passe au nouvel élève, l'autre garde sa fiche et ses notes, sans "
        "numéro GEP :",
        "élèves de l'export ont été ajoutés sous un numéro GEP que la base donnait à un autre élève (nom, prénom et "
        "date de naissance tous différents) : chaque numéro passe au nouvel élève, l'autre garde sa fiche et ses "
        "notes, sans numéro GEP :");
  if (!Refus.AbsencesSansEleve.empty()) {
    uint32_t n = 0;
    QStringList lignes;
    // The heading counts absences, not numbers. With number 12 holding 3 absences and number 40
    // holding 1, the heading says 4 and the two lines say "3 absences" and "1 absence". The map
    // gives the numbers in ascending order.
    for (const auto& [numero, absences] : Refus.AbsencesSansEleve) {
      n += absences;
      lignes << QStringLiteral("numéro GEP %1 : %2 absence%3").arg(numero).arg(absences).arg(absences > 1 ? QStringLiteral("s") : QString());
    }
    QString t = QStringLiteral("Importation GEP : %1 ").arg(n) +
                (n == 1 ? QStringLiteral("absence n'a pas été importée : son numéro GEP n'est celui d'aucun élève de la base :")
                        : QStringLiteral("absences n'ont pas été importées : leur numéro GEP n'est celui d'aucun élève de la base :"));
    for (const QString& l : lignes) t += QStringLiteral("\n- ") + l;
    paragraphes << t;
  }
  if (!Refus.AbsencesEleveIncertain.empty()) {
    uint32_t n = 0;
    QStringList lignes;
    for (const auto& [numero, absences] : Refus.AbsencesEleveIncertain) {
      n += absences.Nombre;
      // The reason is appended after the last arg because it contains students' names, where a "%"
      // must stay plain text. It is the one noted last for that number, as
      // CompterAbsenceEleveIncertain overwrites it each time.
      lignes << QStringLiteral("numéro GEP %1 : %2 absence%3 ; ")
                        .arg(numero)
                        .arg(absences.Nombre)
                        .arg(absences.Nombre > 1 ? QStringLiteral("s") : QString()) +
                    absences.Raison;
    }
    QString t = QStringLiteral("Importation GEP : %1 ").arg(n) +
                (n == 1 ? QStringLiteral("absence n'a pas été importée : son numéro GEP ne désigne pas un seul et même "
                                         "élève dans l'export et dans la base :")
                        : QStringLiteral("absences n'ont pas été importées : leur numéro GEP ne désigne pas un seul et "
                                         "même élève dans l'export et dans la base :"));
    for (const QString& l : lignes) t += QStringLiteral("\n- ") + l;
    paragraphes << t;
  }
  return paragraphes.join(u'\n');
}

// Blanks are cut from both ends by narrowing the view, so " ML " gives 3. Other characters are
// kept, and "ml" gives 0.
uint32_t CiviliteGEP(std::string_view AICIVI) {
  while (!AICIVI.empty() && AICIVI.front() == ' ') AICIVI.remove_prefix(1);
  while (!AICIVI.empty() && AICIVI.back() == ' ') AICIVI.remove_suffix(1);
  if (AICIVI == "M.") return 2;
  if (AICIVI == "ML") return 3;
  if (AICIVI == "MM") return 4;
  return 0;
}

// The negative result has to be tested before the value is narrowed to uint8_t, where -1 would
// become 255. Zero cannot mean "none" here, since it is the kind of "CS".
int32_t GenreNomenclatureGEP(std::string_view TABNAT) {
  if (TABNAT == "CS") return 0;
  if (TABNAT == "AR") return 1;
  if (TABNAT == "RG") return 2;
  if (TABNAT == "SE") return 3;
  return -1;
}

std::string LieuEtablissementGEP(std::string_view ETOCPL, std::string_view ETOBDS) {
  if (ETOCPL.empty()) return std::string(ETOBDS);
  return std::string(ETOCPL) + ' ' + std::string(ETOBDS);
}

bool ImporterF_TMT(TypeFichierDBase& Fichier) {
  const std::string code = TexteGEP(Fichier, "MATIMN");
  const std::string libelle = TexteGEP(Fichier, "MATILC");
  Effacer(TableMatieresGEP);
  TableMatieresGEP->MATIMN = code;
  TableMatieresGEP->Libelle = libelle;
  AjouterEnregistrement(TableMatieresGEP);
  // The status belongs to the add just above and must be read before another table call changes
  // it. A code already in the working table has had its turn in the base, so the second step is
  // skipped.
  if (StatutTable == StatutDoublon) return false;
  ViderMatiere(*TableMatieres);
  TableMatieres->Code = code;
  TableMatieres->Libelle = libelle;
  AjouterMatiere(0x0000FFFF, true);
  return false;
}

bool ImporterF_IND(TypeFichierDBase& Fichier) {
  const std::string nom = TexteGEP(Fichier, "AINOMU");
  const std::string prenom = TexteGEP(Fichier, "AIPREN");
  const std::string numind = TexteGEP(Fichier, "NUMIND");
  const std::string civilite = TexteGEP(Fichier, "AICIVI");
  Effacer(TableProfesseursGEP);
  TableProfesseursGEP->Nom = nom;
  TableProfesseursGEP->Prenom = prenom;
  TableProfesseursGEP->NUMIND = numind;
  // The working row is added before the early return below, so that the NUMIND of a teacher the
  // base already holds still leads to his name when F_DIV.DBF is read.
  AjouterEnregistrement(TableProfesseursGEP);
  // A teacher already in the base would be refused by its unique keys: none is built, since
  // every password block costs a key derivation.
  if (ProfesseurNomme(nom, prenom) != 0) return false;
  // The cleared buffer of ViderProfesseur; AjouterProfesseur codes the empty password.
  Effacer(TableProfesseurs);
  TableProfesseurs->Extrait = 1;
  TableProfesseurs->Nom = nom;
  TableProfesseurs->Prenom = prenom;
  TableProfesseurs->Civilite = CiviliteGEP(civilite);
  AjouterProfesseur();
  return false;
}

bool ImporterF_DIV(TypeFichierDBase& Fichier) {
  const std::string divcod = TexteGEP(Fichier, "DIVCOD");
  const std::string numind = TexteGEP(Fichier, "NUMIND");
  Effacer(TableClassesGEP);
  TableClassesGEP->DIVCOD = divcod;
  // Noted whether or not the base takes the class below: ImporterF_ELE looks in this table to know
  // which classes belong to the export.
  AjouterEnregistrement(TableClassesGEP);
  // Zero means no principal teacher. A blank NUMIND, one not read in F_IND.DBF or a teacher
  // missing from the base leaves it at 0, and the class is added all the same.
  uint32_t principal = 0;
  if (!numind.empty()) {
    Effacer(TableProfesseursGEP);
    TableProfesseursGEP->NUMIND = numind;
    ChercherCle(TableProfesseursGEP, 1);
    if (StatutTable == StatutTrouve) principal = ProfesseurNomme(TableProfesseursGEP->Nom.Vue(), TableProfesseursGEP->Prenom.Vue());
  }
  ViderClasse(*TableClasses);
  TableClasses->Nom = divcod;
  TableClasses->ProfesseurPrincipal = principal;
  AjouterClasse();
  return false;
}

bool ImporterF_MEF(TypeFichierDBase& Fichier) {
  const std::string code1 = TexteGEP(Fichier, "MEFLCF");
  const std::string code2 = TexteGEP(Fichier, "MEFLCM");
  const std::string libelle = TexteGEP(Fichier, "MEFLLF");
  ViderMEF(*TableMEF);
  TableMEF->LibelleCourt1 = code1;
  TableMEF->LibelleCourt2 = code2;
  TableMEF->LibelleLong = libelle;
  AjouterMEF();
  return false;
}

bool ImporterF_DAF(TypeFichierDBase& Fichier) {
  const std::string divcod = TexteGEP(Fichier, "DIVCOD");
  const std::string code1 = TexteGEP(Fichier, "MEFLCF");
  const std::string code2 = TexteGEP(Fichier, "MEFLCM");
  // The relation needs both record numbers, so F_DIV.DBF and F_MEF.DBF have to be read before this
  // file; a row that names an unknown class or MEF is passed over.
  const uint32_t classe = ClasseNommee(divcod);
  if (classe == 0) return false;
  const uint32_t mef = MEFDeCodes(code1, code2);
  if (mef == 0) return false;
  AjouterRelationClasseMEF(classe, mef);
  return false;
}

bool ImporterF_GRO(TypeFichierDBase& Fichier) {
  const std::string grocod = TexteGEP(Fichier, "GROCOD");
  Effacer(TableGroupesGEP);
  TableGroupesGEP->GROCOD = grocod;
  AjouterEnregistrement(TableGroupesGEP);
  ViderGroupe(*TableGroupes);
  TableGroupes->Nom = grocod;
  AjouterGroupe();
  return false;
}

bool ImporterF_GPD(TypeFichierDBase& Fichier) {
  const std::string grocod = TexteGEP(Fichier, "GROCOD");
  const std::string divcod = TexteGEP(Fichier, "DIVCOD");
  const uint32_t groupe = GroupeNomme(grocod);
  const uint32_t classe = ClasseNommee(divcod);
  // The class comes first in the call although the group is looked up first; both are plain record
  // numbers, so the compiler would not notice them exchanged.
  if (groupe != 0 && classe != 0) AjouterRelationGroupeClasse(classe, groupe);
  return false;
}

bool ImporterF_ETO(TypeFichierDBase& Fichier) {
  const std::string code = TexteGEP(Fichier, "ETOCOD");
  const std::string sigle = TexteGEP(Fichier, "ETOSIG");
  const std::string nom = TexteGEP(Fichier, "ETONOM");
  const std::string cpl = TexteGEP(Fichier, "ETOCPL");
  const std::string bds = TexteGEP(Fichier, "ETOBDS");
  ViderEtablissement(*TableEtablissements);
  // This code is what EtablissementDeCode later searches to link a student to his earlier schools.
  TableEtablissements->Code = code;
  TableEtablissements->Sigle = sigle;
  TableEtablissements->Nom = nom;
  TableEtablissements->Lieu = LieuEtablissementGEP(cpl, bds);
  AjouterEtablissement();
  return false;
}

bool ImporterF_TABN(TypeFichierDBase& Fichier) {
  const std::string nature = TexteGEP(Fichier, "TABNAT");
  const std::string code = TexteGEP(Fichier, "TABCOD");
  const std::string libelle = TexteGEP(Fichier, "TABLIL");
  const int32_t genre = GenreNomenclatureGEP(nature);
  // Stops the natures that have no enumeration kind before the cast below.
  if (genre < 0) return false;
  ViderEnumeration(*TableEnumerations);
  TableEnumerations->Genre = static_cast<uint8_t>(genre);
  TableEnumerations->Libelle = libelle;
  if (!AjouterEnumeration()) return false;
  Effacer(TableNomenclaturesGEP);
  // Nature and code are stored together because NomenclatureGEP searches with both: the same code
  // may stand under two natures and mean two enumerations.
  TableNomenclaturesGEP->Nature = nature;
  TableNomenclaturesGEP->Code = code;
  // The number is read straight after the successful add, while the new enumeration is the current
  // record.
  TableNomenclaturesGEP->Enumeration = NumeroEnregistrement(TableEnumerations);
  AjouterEnregistrement(TableNomenclaturesGEP);
  return false;
}

bool ImporterF_SIT(TypeFichierDBase& Fichier) {
  const std::string code = TexteGEP(Fichier, "SIT_COD");
  const std::string court = TexteGEP(Fichier, "SIT_LIB4");
  const std::string libelle = TexteGEP(Fichier, "SIT_LIB40");
  ViderSituation(*TableSituations);
  // The base's situation takes the short label as its code. The GEP code goes into the working row
  // alone, so SituationGEP has to pass through that table to translate a guardian's situation.
  TableSituations->Code = court;
  TableSituations->Libelle = libelle;
  if (!AjouterSituation()) return false;
  Effacer(TableSituationsGEP);
  TableSituationsGEP->Code = code;
  TableSituationsGEP->Situation = NumeroEnregistrement(TableSituations);
  AjouterEnregistrement(TableSituationsGEP);
  return false;
}
