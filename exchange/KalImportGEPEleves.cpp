// The record callbacks of F_ERE.DBF (guardian pairs), F_ELE.DBF (students) and F_EAG.DBF
// (group memberships).
#include "Comparai.h"
#include "Dates.h"
#include "KalClasse.h"
#include "KalDepartement.h"
#include "KalEleve.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalGEP.h"
#include "KalGroupe.h"
#include "KalImportGEP.h"
#include "KalImportGEPOutils.h"
#include "KalLieu.h"
#include "KalMatiere.h"
#include "KalPays.h"
#include "KalRelationClasseMEF.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereEleve.h"
#include "KalResponsable.h"
#include "KalTablesGEP.h"
#include "KalTelephoneEleve.h"
#include "TableInd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Translates a GEP situation code into the base's record number through the rows that
// ImporterF_SIT left, so F_SIT.DBF has to be read before the guardians. A blank or unknown code
// gives 0.
uint32_t SituationGEP(std::string_view Code) {
  if (Code.empty()) return 0;
  Effacer(TableSituationsGEP);
  TableSituationsGEP->Code = Code;
  ChercherCle(TableSituationsGEP, 1);
  return StatutTable == StatutTrouve ? TableSituationsGEP->Situation : 0;
}

// The enumeration of a nomenclature (nature, code), 0 when none.
uint32_t NomenclatureGEP(std::string_view Nature, std::string_view Code) {
  // A blank code returns before the search, so it cannot meet a row whose own code is blank.
  if (Code.empty()) return 0;
  Effacer(TableNomenclaturesGEP);
  TableNomenclaturesGEP->Nature = Nature;
  TableNomenclaturesGEP->Code = Code;
  ChercherCle(TableNomenclaturesGEP, 1);
  return StatutTable == StatutTrouve ? TableNomenclaturesGEP->Enumeration : 0;
}

// The children count of a numeric field: its integer part, kept within 32 bits.
int32_t NombreEnfants(double Valeur) {
  // The value is clamped before the cast because converting a double that does not fit in an
  // int32_t is undefined in C++. For example 2.9 gives 2, and 3e10 gives 2147483647.
  return static_cast<int32_t>(std::clamp(std::trunc(Valeur), -2147483647.0, 2147483647.0));
}

// The field names of one guardian, so that LirePartie can read both halves of an F_ERE record. The
// lists in ImporterF_ERE fill the members by position, so their order must not change. Adresse2
// alone may be null, as the second guardian has no such field.
struct ChampsPartie {
  const char *Nom, *Prenom, *Adresse1, *Adresse2, *CodePostal, *Ville, *Lien, *Situation, *Categorie;
};

void LirePartie(TypeFichierDBase& Fichier, const ChampsPartie& Champs, TypePartieResponsable& Partie) {
  Partie.Nom = TexteGEP(Fichier, Champs.Nom);
  Partie.Prenoms = TexteGEP(Fichier, Champs.Prenom);
  Partie.Adresse1 = TexteGEP(Fichier, Champs.Adresse1);
  if (Champs.Adresse2 != nullptr) Partie.Adresse2 = TexteGEP(Fichier, Champs.Adresse2);
  Partie.CodePostal = TexteGEP(Fichier, Champs.CodePostal);
  Partie.Ville = TexteGEP(Fichier, Champs.Ville);
  const std::string lien = TexteGEP(Fichier, Champs.Lien);
  // A blank link leaves the civility as the cleared buffer has it. Without the test a missing link
  // could be taken for a relationship code, and code 0 already means "M. et Mme".
  if (!lien.empty()) Partie.Civilite = CiviliteResponsableGEP(EntierDecimal(lien));
  Partie.Situation = SituationGEP(TexteGEP(Fichier, Champs.Situation));
  Partie.Categorie = NomenclatureGEP("CS", TexteGEP(Fichier, Champs.Categorie));
}

// The country of that name, the first country of that code; 0 when none.
uint32_t PaysNomme(std::string_view Nom) {
  ViderPays(*TablePays);
  TablePays->Nom = Nom;
  ChercherCle(TablePays, 2);
  return StatutTable == StatutTrouve ? NumeroEnregistrement(TablePays) : 0;
}

uint32_t PaysDeCode(std::string_view Code) {
  ViderPays(*TablePays);
  TablePays->Code = Code;
  // The searched code is kept aside, since the search replaces the buffer. The record reached is
  // accepted only if its code equals this copy.
  const TypePays cle = *TablePays;
  ChercherCle(TablePays, 3);
  if (StatutTable <= StatutAucun) return 0;
  if (ComparaisonString(&TablePays->Code, &cle.Code, sizeof cle.Code) != 0) return 0;
  return NumeroEnregistrement(TablePays);
}

// Searches by name whatever the department; LieuDe uses it as its last resort.
uint32_t LieuNomme(std::string_view Nom) {
  ViderLieu(*TableLieux);
  TableLieux->Nom = Nom;
  ChercherCle(TableLieux, 2);
  return StatutTable == StatutTrouve ? NumeroEnregistrement(TableLieux) : 0;
}

// The place of that department and name, added when missing; a name held under another
// department gives that place, since place names are unique.
uint32_t LieuDe(uint32_t Departement, std::string_view Nom) {
  ViderLieu(*TableLieux);
  TableLieux->Departement = Departement;
  TableLieux->Nom = Nom;
  if (AjouterLieu()) return NumeroEnregistrement(TableLieux);
  // The buffer is filled again because the refused add may have left it changed. This second try
  // wants both the department and the name; the name alone comes last.
  ViderLieu(*TableLieux);
  TableLieux->Departement = Departement;
  TableLieux->Nom = Nom;
  ChercherCle(TableLieux, 4);
  if (StatutTable == StatutTrouve) return NumeroEnregistrement(TableLieux);
  return LieuNomme(Nom);
}

// Sets the nationality and the place of birth from the department code. A blank department leaves
// both as they were in the cleared student. "999" takes the other path, where ELELNAIS is read as
// the name of a country.
void NaissanceEleve(TypeFichierDBase& Fichier, TypeEleve& Eleve) {
  const std::string departement = TexteGEP(Fichier, "ELEDEPNAIS");
  if (departement.empty()) return;
  const std::string lieu = TexteGEP(Fichier, "ELELNAIS");
  if (departement != "999") {
    Eleve.Nationalite = PaysNomme("France");
    // Drops the first character, so "075" becomes "75". The department is known not to be empty at
    // this point, so substr(1) cannot throw.
    const std::string code = departement.substr(1);
    ViderDepartement(*TableDepartements);
    TableDepartements->Code = code;
    // No name comes with the code, so the code also serves as the name of a new department.
    TableDepartements->Nom = code;
    uint32_t d = 0;
    // A refused add is followed by a search on the code. If that fails too, d stays 0 and the
    // place is filed without a department.
    if (AjouterDepartement()) {
      d = NumeroEnregistrement(TableDepartements);
    } else {
      ViderDepartement(*TableDepartements);
      TableDepartements->Code = code;
      ChercherCle(TableDepartements, 3);
      if (StatutTable == StatutTrouve) d = NumeroEnregistrement(TableDepartements);
    }
    Eleve.LieuNaissance = LieuDe(d, lieu);
    return;
  }
  uint32_t pays = PaysNomme(lieu);
  // A country not found by name is added with the place as its name and its nationality. When the
  // base refuses it, the country that already holds the code ELENAT is taken instead, even if its
  // name differs.
  if (pays == 0) {
    const std::string nat = TexteGEP(Fichier, "ELENAT");
    ViderPays(*TablePays);
    TablePays->Code = nat;
    TablePays->Nom = lieu;
    TablePays->Nationalite = lieu;
    pays = AjouterPays() ? NumeroEnregistrement(TablePays) : PaysDeCode(nat);
  }
  Eleve.Nationalite = pays;
  // The country's name is also stored as the place of birth, under no department.
  Eleve.LieuNaissance = LieuDe(0, lieu);
}

// Returns the record number of a subject whose code is exactly the one given, 0 when there is
// none. It uses the buffer of TableMatieres, which LireOptions therefore fills again before adding
// a subject.
uint32_t MatiereDeCode(std::string_view Code) {
  ViderMatiere(*TableMatieres);
  TableMatieres->Code = Code;
  const TypeMatiere cle = *TableMatieres;
  ChercherCle(TableMatieres, 3);
  if (StatutTable <= StatutAucun) return 0;
  if (ComparaisonString(&TableMatieres->Code, &cle.Code, sizeof cle.Code) != 0) return 0;
  return NumeroEnregistrement(TableMatieres);
}

uint32_t EtablissementDeCode(std::string_view Code) {
  // Without this test a blank field could be matched with a school that has no code.
  if (Code.empty()) return 0;
  ViderEtablissement(*TableEtablissements);
  TableEtablissements->Code = Code;
  const TypeEtablissement cle = *TableEtablissements;
  ChercherCle(TableEtablissements, 2);
  if (StatutTable <= StatutAucun) return 0;
  if (ComparaisonString(&TableEtablissements->Code, &cle.Code, sizeof cle.Code) != 0) return 0;
  return NumeroEnregistrement(TableEtablissements);
}

// An option waits here until the student has a record number. Annee is the index used in
// TypeEleve::Annees: 1 for the current year, 0 for the year before.
struct Option {
  uint32_t Matiere;
  uint32_t Rang;
  uint8_t Annee;
};

// Builds the field names from the rank and the suffix: rank 3 with "_AD" reads ELEOPT3_AD. The
// rank stays that of the field, so if ELEOPT1 is blank and ELEOPT2 is filled, the subject keeps
// rank 2.
void LireOptions(TypeFichierDBase& Fichier, const char* Suffixe, uint8_t Annee, bool Creer, std::vector<Option>& Options) {
  for (uint32_t rang = 1; rang <= 6; ++rang) {
    const std::string code = TexteGEP(Fichier, "ELEOPT" + std::to_string(rang) + Suffixe);
    if (code.empty()) continue;
    uint32_t matiere = MatiereDeCode(code);
    // A missing subject is created only when the caller allows it, with its code as label.
    // ImporterF_ELE allows it for the current year's options when students are imported alone;
    // otherwise an unknown code is dropped.
    if (matiere == 0 && Creer) {
      ViderMatiere(*TableMatieres);
      TableMatieres->Code = code;
      TableMatieres->Libelle = code;
      if (AjouterMatiere(0x0000FFFF, true)) matiere = NumeroEnregistrement(TableMatieres);
    }
    if (matiere != 0) Options.push_back({matiere, rang, Annee});
  }
}

// "NAME First name, né(e) le 15/03/2012" of a student buffer.
QString QuiEstLEleve(const TypeEleve& Eleve) {
  QString t = Eleve.Nom.EnQString() + u' ' + Eleve.Prenoms.EnQString();
  if (const QDate d = JoursVersDate(Eleve.DateNaissance); Eleve.DateNaissance != 0 && d.isValid())
    t += QStringLiteral(", né(e) le ") + d.toString(QStringLiteral("dd/MM/yyyy"));
  return t;
}

// Date 0 stands for no birth date and is shown as "aucune", as is a number that makes no valid
// date.
QString TexteNaissance(TypeDate Date) {
  const QDate d = JoursVersDate(Date);
  return Date != 0 && d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("aucune");
}

// Each field of the base's student that the export gives otherwise: its name, the base's value
// and the export's.
QString ChampsDifferents(const TypeEleve& Base, const TypeEleve& Export) {
  // An empty result means the same name, first name and birth date; ImporterF_ELE uses it as its
  // test of identity. Both sides are TypeEleve buffers, so the texts are compared in the form in
  // which they are stored.
  QStringList champs;
  const auto champ = [&](const char* Nom, const QString& b, const QString& e) {
    champs << QString::fromUtf8(Nom) + QStringLiteral(" « ") + b + QStringLiteral(" » dans la base, « ") + e +
                  QStringLiteral(" » dans l'export");
  };
  if (Base.Nom.Vue() != Export.Nom.Vue()) champ("nom", Base.Nom.EnQString(), Export.Nom.EnQString());
  if (Base.Prenoms.Vue() != Export.Prenoms.Vue()) champ("prénom", Base.Prenoms.EnQString(), Export.Prenoms.EnQString());
  if (Base.DateNaissance != Export.DateNaissance)
    champ("date de naissance", TexteNaissance(Base.DateNaissance), TexteNaissance(Export.DateNaissance));
  return champs.join(QStringLiteral(" ; "));
}

// Name, first name and birth date all different: two people, whatever their numbers.
bool AutrePersonne(const TypeEleve& a, const TypeEleve& b) {
  // One field in common is enough to return false. A student whose first name and birth date were
  // both corrected but who keeps his surname still counts as the same person, and his number is
  // not moved.
  return a.Nom.Vue() != b.Nom.Vue() && a.Prenoms.Vue() != b.Prenoms.Vue() && a.DateNaissance != b.DateNaissance;
}

// Holds a copy of the record, so it stays valid and unchanged while ImporterF_ELE later adds and
// modifies students in the table.
struct EleveDeLaBase {
  uint32_t Numero;  // record number
  TypeEleve Eleve;
};

// The students of the base with that GEP number, side by side in the fifth index.
std::vector<EleveDeLaBase> ElevesAuNumeroGEP(uint32_t Numero) {
  std::vector<EleveDeLaBase> eleves;
  ViderEleve(*TableEleves);
  TableEleves->NumeroExterne = Numero;
  // Starts at the position the search gives in index 5 and goes on while the number is the same.
  // With 7, 9, 9, 12 in the index, a search for 9 that lands on the first 9 collects two students
  // and stops at 12.
  for (uint32_t p = ChercherCle(TableEleves, 5);; ++p) {
    const uint32_t k = NumeroAPositionIndex(TableEleves, 5, p);
    const void* stocke = k != 0 ? EnregistrementStocke(TableEleves, k) : nullptr;
    // Past the end of the index there is no record number, hence no stored record, and the walk
    // ends.
    if (stocke == nullptr) break;
    EleveDeLaBase e{k, {}};
    std::memcpy(static_cast<void*>(&e.Eleve), stocke, sizeof e.Eleve);
    if (e.Eleve.NumeroExterne != Numero) break;
    eleves.push_back(e);
  }
  return eleves;
}

// The student of the base that the base's unique key (name, first name, birth date) gives the
// export's student, left current; 0 when none.
uint32_t EleveDeMemeIdentite(const TypeEleve& Eleve) {
  // The buffer is cleared before Eleve is read, so Eleve must not be *TableEleves itself; the
  // callers pass a local copy.
  ViderEleve(*TableEleves);
  TableEleves->Nom = Eleve.Nom;
  TableEleves->Prenoms = Eleve.Prenoms;
  TableEleves->DateNaissance = Eleve.DateNaissance;
  ChercherCle(TableEleves, 2);
  return StatutTable == StatutTrouve ? NumeroEnregistrement(TableEleves) : 0;
}

// Why the base refused the student of the export: a student of the same name, first name and
// birth date under another number (or none), else another reason.
void NoterEleveNonPris(const TypeEleve& Eleve) {
  // Searches the base for the same identity, which both sorts the refusal and leaves the student
  // found in the buffer of TableEleves.
  if (EleveDeMemeIdentite(Eleve) == 0) {
    RefusGEP.Noter(&RefusImportGEP::ElevesRefuses,
                   QuiEstLEleve(Eleve) + (Eleve.NumeroExterne == 0
                                              ? QStringLiteral(" (sans numéro GEP)")
                                              : QStringLiteral(" (numéro GEP %1)").arg(Eleve.NumeroExterne)));
    return;
  }
  // Read from the record that EleveDeMemeIdentite has just made current; another search in between
  // would change it.
  const uint32_t base = TableEleves->NumeroExterne;
  // Without a number on either side, the student of the base is that student.
  if (base == 0 && Eleve.NumeroExterne == 0) return;
  // Chooses the wording from the two numbers. When both are set, the base's number is looked up
  // among those read in this walk: if the same person was read under it, the export lists him
  // twice, and with 12 and 15 the text says that both are in the export and the first was taken.
  // Otherwise it sets the base's number against the export's.
  QString numeros;
  if (Eleve.NumeroExterne == 0)
    numeros = QStringLiteral("numéro GEP %1 dans la base, aucun dans l'export").arg(base);
  else if (base == 0)
    numeros = QStringLiteral("aucun numéro GEP dans la base, %1 dans l'export").arg(Eleve.NumeroExterne);
  else if (const auto lu = RefusGEP.NumerosLus.constFind(base);
           lu != RefusGEP.NumerosLus.cend() && lu->Nom == Eleve.Nom.Vue() && lu->Prenom == Eleve.Prenoms.Vue() &&
           lu->Naissance == Eleve.DateNaissance)
    numeros = QStringLiteral("numéros GEP %1 et %2 dans l'export, le premier pris").arg(base).arg(Eleve.NumeroExterne);
  else
    numeros = QStringLiteral("numéro GEP %1 dans la base, %2 dans l'export").arg(base).arg(Eleve.NumeroExterne);
  RefusGEP.Noter(&RefusImportGEP::NumerosChanges, QuiEstLEleve(Eleve) + QStringLiteral(" : ") + numeros);
}

}  // namespace

uint32_t CiviliteResponsableGEP(int32_t Code) {
  switch (Code) {
    case 0: return 5;
    case 1: case 3: case 4: case 7: return 2;
    case 2: return 4;
    default: return 0;
  }
}

// Puts the pair of guardians into the working table and nothing into the base. ImporterF_ELE finds
// the row by ERENO and makes the real record once the student is added, so this file must be read
// before F_ELE.DBF.
bool ImporterF_ERE(TypeFichierDBase& Fichier) {
  TypeResponsableGEP ligne;
  Effacer(&ligne);
  TypeResponsable& r = ligne.Responsable;
  ViderResponsable(r);
  double enfants = 0, second = 0;
  DBase2Numerique(Fichier, "ERETE", enfants);
  DBase2Numerique(Fichier, "EREEC", second);
  // A zero leaves the value that ViderResponsable gave to the field.
  if (enfants != 0) r.EnfantsACharge = NombreEnfants(enfants);
  if (second != 0) r.EnfantsSecondDegre = NombreEnfants(second);
  LirePartie(Fichier, {"ERENOM", "EREPRE", "EREADR", "EREADRS", "ERECLD", "ERELCOM", "ERELP1", "ERESITU", "ERECSP"},
             r.Parties[0]);
  r.Parties[0].Destinataire = 1;
  LirePartie(Fichier, {"EREANOM", "EREAPRE", "EREAADR", nullptr, "EREACLD", "EREALCOM", "ERELP2", "EREASITU", "EREACSP"},
             r.Parties[1]);
  TypePartieResponsable& p2 = r.Parties[1];
  // The second guardian is written to separately only if he has a postal code and a town, and his
  // postal code is not that of the first. Two guardians at 69003 give 0; 69003 and 75011 give 1.
  p2.Destinataire = !p2.CodePostal.Vue().empty() && !p2.Ville.Vue().empty() && p2.CodePostal.Vue() != r.Parties[0].CodePostal.Vue();
  // Three numbered sets of fields, ERENP1 to ERENP3 and their telephones; blank ones are stored
  // too and sorted out by ImporterF_ELE.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    ligne.Contacts[i].Personne = TexteGEP(Fichier, "ERENP" + n);
    ligne.Contacts[i].Telephone = TexteGEP(Fichier, "EREPP" + n);
    ligne.Contacts[i].Telephone2 = TexteGEP(Fichier, "EREEP" + n);
  }
  ligne.ERENO = TexteGEP(Fichier, "ERENO");
  *TableResponsablesGEP = ligne;
  AjouterEnregistrement(TableResponsablesGEP);
  return false;
}

// Takes a student in stages: checks his number against those already read in the export, reads his
// fields into local buffers, compares him with the holders of that number in the base, then adds
// him. Guardians, options and contacts follow the add because they need his record number. The
// local copies matter, since the helpers called on the way reuse the table buffers.
bool ImporterF_ELE(TypeFichierDBase& Fichier) {
  const std::string noet = TexteGEP(Fichier, "ELENOET");
  // A blank number skips the record, whereas the text "0" goes on and is handled as a student
  // without a number.
  if (noet.empty()) return false;
  TypeEleve eleve;
  ViderEleve(eleve);
  TypeEleveGEP ligne;
  Effacer(&ligne);
  const auto numero = static_cast<uint32_t>(EntierDecimal(noet));
  eleve.NumeroExterne = numero;
  ligne.ELENOET = numero;
  const std::string nom = TexteGEP(Fichier, "ELENOM"), prenom = TexteGEP(Fichier, "ELEPRE");
  eleve.Nom = nom;
  ligne.Nom = nom;
  eleve.Prenoms = prenom;
  ligne.Prenom = prenom;
  TypeDate date = 0;  // the records are packed: read into an aligned date
  DBase2Date(Fichier, "ELEDATNAIS", date);
  eleve.DateNaissance = date;
  // One number for two students of the export: the first read keeps it, the next is not
  // taken, and neither gets the groups, grades or absences of that number. Number 0 is no
  // number: its students are taken or refused by their name alone.
  const auto lu = RefusGEP.NumerosLus.constFind(numero);
  if (numero != 0 && lu != RefusGEP.NumerosLus.cend()) {
    if (lu->Nom != eleve.Nom.Vue() || lu->Prenom != eleve.Prenoms.Vue() || lu->Naissance != eleve.DateNaissance) {
      // The number is marked as doubled in every mode, because EleveDeNumeroGEP relies on it for
      // absences too. Only the line of the report is left out when absences are imported alone.
      RefusGEP.NumerosEnDouble.insert(numero);
      if (ModeImportGEP != ImportGEPAbsences)
        RefusGEP.Noter(&RefusImportGEP::NumerosDoubles,
                       QuiEstLEleve(eleve) + QStringLiteral(" : numéro GEP %1, déjà celui de ").arg(numero) + lu->Texte);
      return false;
    }
  } else if (numero != 0) {
    // Entered before the base is consulted, so the number counts as read even if the student is
    // refused further on. A later row with the same number and identity does not replace this
    // entry.
    RefusGEP.NumerosLus.insert(numero, {std::string(eleve.Nom.Vue()), std::string(eleve.Prenoms.Vue()),
                                        eleve.DateNaissance, QuiEstLEleve(eleve)});
  }
  // Absences alone: the export's students only tell whose each number is.
  if (ModeImportGEP == ImportGEPAbsences) return false;
  eleve.Sexe = TexteGEP(Fichier, "ELESEXE") == "F" ? 1 : 0;
  NaissanceEleve(Fichier, eleve);
  eleve.NumeroNational = TexteGEP(Fichier, "ELENONAT");
  eleve.PupilleNation = TexteGEP(Fichier, "ELEPUPI") != "N";
  eleve.Orphelin = TexteGEP(Fichier, "ELEORPH") != "N";

  const std::string divcod = TexteGEP(Fichier, "DIVCOD");
  uint32_t classe = 0;
  // When students are imported alone, a class the base lacks is created here. In this mode
  // ligne.Classe holds the base's record number; in the other branch it holds the row number in
  // TableClassesGEP, while classe is the base's number in both.
  if (ModeImportGEP == ImportGEPEleves) {
    classe = ClasseNommee(divcod);
    if (classe == 0 && !divcod.empty()) {
      ViderClasse(*TableClasses);
      TableClasses->Nom = divcod;
      if (AjouterClasse()) classe = NumeroEnregistrement(TableClasses);
    }
    ligne.Classe = classe;
  } else {
    Effacer(TableClassesGEP);
    TableClassesGEP->DIVCOD = divcod;
    ChercherCle(TableClassesGEP, 1);
    if (StatutTable == StatutTrouve) ligne.Classe = NumeroEnregistrement(TableClassesGEP);
    classe = ClasseNommee(divcod);
  }
  // No later file names a student without a number.
  uint32_t rangee = 0;
  // The row is made before it is known whether the base takes the student. Its number is kept in
  // rangee so that the link to the base can be written once he is added.
  if (numero != 0) {
    *TableElevesGEP = ligne;
    AjouterEnregistrement(TableElevesGEP);
    if (StatutTable == StatutTrouve) rangee = NumeroEnregistrement(TableElevesGEP);
  }

  eleve.Statut = NomenclatureGEP("SE", TexteGEP(Fichier, "ELESLQ"));
  uint32_t mef = MEFDeCodes(TexteGEP(Fichier, "MEFLCF"), TexteGEP(Fichier, "MEFLCM"));
  // The MEF named by the student's own codes comes first; that of his class is used only when they
  // give none.
  if (mef == 0 && classe != 0) mef = MEFDeLaClasse(classe);
  eleve.Annees[1].MEF = mef;
  eleve.Annees[1].Regime = NomenclatureGEP("RG", TexteGEP(Fichier, "ELEREG"));
  eleve.Annees[1].Redoublant = TexteGEP(Fichier, "ELEDOUBL") == "O";
  std::vector<Option> options;
  LireOptions(Fichier, "", 1, ModeImportGEP == ImportGEPEleves, options);

  const std::string divcodAvant = TexteGEP(Fichier, "DIVCOD_AD");
  uint32_t classeAvant = 0;
  // The previous class is searched in the base only if the export also lists it; otherwise it
  // stays 0.
  if (!divcodAvant.empty()) {
    Effacer(TableClassesGEP);
    TableClassesGEP->DIVCOD = divcodAvant;
    ChercherCle(TableClassesGEP, 1);
    if (StatutTable == StatutTrouve) classeAvant = ClasseNommee(divcodAvant);
  }
  eleve.Annees[0].Classe = classeAvant;
  uint32_t mefAvant = MEFDeCodes(TexteGEP(Fichier, "MEFLCF_AD"), TexteGEP(Fichier, "MEFLCM_AD"));
  if (mefAvant == 0 && classeAvant != 0) mefAvant = MEFDeLaClasse(classeAvant);
  eleve.Annees[0].MEF = mefAvant;
  eleve.Annees[0].Etablissement = EtablissementDeCode(TexteGEP(Fichier, "ETOCOD_AD"));
  // The options of the year before do not create subjects, whatever the mode.
  LireOptions(Fichier, "_AD", 0, false, options);
  DBase2Date(Fichier, "ELEDEE", date);
  eleve.DateEntree = date;
  eleve.DernierEtablissement = EtablissementDeCode(TexteGEP(Fichier, "ETOCOD_EP"));

  const std::string ereno = TexteGEP(Fichier, "ERENO");
  const std::string lien1 = TexteGEP(Fichier, "ELELI"), lien2 = TexteGEP(Fichier, "ELEALI");
  // A student whose GEP number the base holds is that student: never a second record. The
  // base keeps his name and birth date, and the import tells when the export's differ. Unless
  // the export's student is someone else: a student of the base under another number (told as
  // such), or a newcomer, who differs from the number's holder in name, first name and birth
  // date alike, and takes the number from him.
  std::vector<EleveDeLaBase> porteurs;
  if (numero != 0) {
    porteurs = ElevesAuNumeroGEP(numero);
    if (!porteurs.empty()) {
      // A holder of the number with the same identity means that the student is already in the
      // base, so nothing is added or reported.
      for (const EleveDeLaBase& p : porteurs)
        if (ChampsDifferents(p.Eleve, eleve).isEmpty()) return false;
      // Looks for the export's student by identity, under whatever number. If he is found and is
      // not one of the holders, he is already in the base under another number and is reported as
      // such, instead of taking this one.
      const uint32_t meme = EleveDeMemeIdentite(eleve);
      const auto porteur = [meme](const EleveDeLaBase& p) { return p.Numero == meme; };
      if (meme != 0 && std::none_of(porteurs.begin(), porteurs.end(), porteur)) {
        NoterEleveNonPris(eleve);
        return false;
      }
      // Every holder has to be a different person for the number to move. The first one who shares
      // a name, first name or birth date with the export's student ends the matter: the
      // differences are noted and the base stays as it is.
      for (const EleveDeLaBase& p : porteurs)
        if (!AutrePersonne(p.Eleve, eleve)) {
          RefusGEP.NoterEleveDifferent(p.Eleve.Nom.EnQString() + u' ' + p.Eleve.Prenoms.EnQString() +
                                       QStringLiteral(" (numéro GEP %1) : ").arg(numero) +
                                       ChampsDifferents(p.Eleve, eleve));
          return false;
        }
    }
  }
  *TableEleves = eleve;
  if (!AjouterEleve(classe)) {
    // Passes the local copy, not the table's buffer, because NoterEleveNonPris clears that buffer
    // for its search.
    NoterEleveNonPris(eleve);
    return false;
  }
  // Read at once, while the new student is the current record; the calls below move the table to
  // other students.
  const uint32_t e = NumeroEnregistrement(TableEleves);
  // The number is the newcomer's now: the export's later data under it are his, and the
  // students who held it keep their records without it.
  if (!porteurs.empty()) {
    // The number is taken from its former holders only after the add has succeeded. Had the base
    // refused the newcomer, the return above would have left them their number.
    QStringList anciens;
    for (const EleveDeLaBase& p : porteurs) {
      TypeEleve sansNumero = p.Eleve;
      sansNumero.NumeroExterne = 0;
      ModifierEleve(p.Numero, sansNumero);
      anciens << QuiEstLEleve(p.Eleve);
    }
    RefusGEP.Noter(&RefusImportGEP::NumerosTransferes,
                   QuiEstLEleve(eleve) + QStringLiteral(" : numéro GEP %1, jusqu'ici celui de ").arg(numero) +
                       anciens.join(QStringLiteral(" et de ")));
  }

  // The guardians only for a student added: a pair made for a refused student would belong
  // to nobody, and a second run of the same export would make it again.
  bool avecResponsables = false;
  TypeContactGEP contacts[3];
  if (!ereno.empty()) {
    Effacer(TableResponsablesGEP);
    TableResponsablesGEP->ERENO = ereno;
    ChercherCle(TableResponsablesGEP, 1);
    if (StatutTable == StatutTrouve) {
      // The contacts are copied out of the working row now, as they are written to the base only
      // at the end, after other table calls.
      std::copy(std::begin(TableResponsablesGEP->Contacts), std::end(TableResponsablesGEP->Contacts), contacts);
      *TableResponsables = TableResponsablesGEP->Responsable;
      if (AjouterResponsable()) {
        avecResponsables = true;
        const uint32_t responsable = NumeroEnregistrement(TableResponsables);
        // Goes back to the student and reads his stored record again. Writing from the local eleve
        // would undo what AjouterEleve set in the record for his class.
        AllerAEnregistrement(TableEleves, e);
        TypeEleve ajoute = *TableEleves;  // as his class placed him
        ajoute.Responsable = responsable;
        ajoute.ValeurResponsable1 = NomenclatureGEP("AR", lien1);
        ajoute.ValeurResponsable2 = NomenclatureGEP("AR", lien2);
        ModifierEleve(e, ajoute);
      }
    }
  }
  if (rangee != 0) {
    AllerAEnregistrement(TableElevesGEP, rangee);
    // This link is what ImporterF_EAG follows. It stays 0 for a student who was refused or was
    // already in the base.
    TableElevesGEP->Eleve = e;
    ModifierEnregistrement(TableElevesGEP);
  }
  // The options collected before the add can be written now that the student's record number
  // exists.
  for (const Option& o : options) AjouterRelationMatiereEleve(o.Matiere, e, o.Rang, o.Annee);
  if (avecResponsables)
    for (uint32_t i = 0; i < 3; ++i) {
      const TypeContactGEP& c = contacts[i];
      // A contact with no person and no telephone is skipped, but the rank still follows the
      // field: contacts 1 and 3 filled give ranks 1 and 3.
      if (c.Personne.Vue().empty() && c.Telephone.Vue().empty() && c.Telephone2.Vue().empty()) continue;
      ViderTelephoneEleve(*TableTelephonesEleve);
      TableTelephonesEleve->Eleve = e;
      TableTelephonesEleve->Rang = i + 1;
      TableTelephonesEleve->Identite = c.Personne.Vue();
      TableTelephonesEleve->TelephonePersonnel = c.Telephone.Vue();
      TableTelephonesEleve->TelephoneProfessionnel = c.Telephone2.Vue();
      AjouterTelephoneEleve();
    }
  return false;
}

// Adds a student to a group by way of his working row, so F_GRO.DBF and F_ELE.DBF must be read
// first.
bool ImporterF_EAG(TypeFichierDBase& Fichier) {
  const std::string grocod = TexteGEP(Fichier, "GROCOD");
  const std::string noet = TexteGEP(Fichier, "ELENOET");
  const uint32_t groupe = GroupeNomme(grocod);
  const auto numero = static_cast<uint32_t>(EntierDecimal(noet));
  // A number read for two students is refused here even though the first of them has a working
  // row; otherwise he might receive the other's groups.
  if (groupe == 0 || numero == 0 || RefusGEP.NumerosEnDouble.contains(numero)) return false;
  Effacer(TableElevesGEP);
  TableElevesGEP->ELENOET = numero;
  ChercherCle(TableElevesGEP, 2);
  // Eleve is 0 when this import did not add the student, and then there is no record to relate to
  // the group.
  if (StatutTable != StatutTrouve || TableElevesGEP->Eleve == 0) return false;
  AjouterRelationGroupeEleve(TableElevesGEP->Eleve, groupe);
  return false;
}

// Collects the base's holders of the number, then tests the cases of doubt one by one. Raison is
// cleared first, so a result of 0 with an empty reason can only come from the two returns that
// follow directly: no number or table, or no holder.
uint32_t EleveDeNumeroGEP(uint32_t Numero, QString& Raison) {
  Raison.clear();
  if (Numero == 0 || TableEleves == nullptr) return 0;
  const std::vector<EleveDeLaBase> eleves = ElevesAuNumeroGEP(Numero);
  if (eleves.empty()) return 0;
  if (eleves.size() > 1) {
    QStringList qui;
    for (const EleveDeLaBase& e : eleves) qui << QuiEstLEleve(e.Eleve);
    // At least two students are in the list here, so one remains for the join after the last is
    // taken off.
    const QString dernier = qui.takeLast();
    Raison = QStringLiteral("la base le donne à ") + qui.join(QStringLiteral(", à ")) + QStringLiteral(" et à ") + dernier;
    return 0;
  }
  const TypeEleve& base = eleves.front().Eleve;
  if (!RefusGEP.ElevesDeLExportLus) {
    Raison = QStringLiteral("la base le donne à ") + QuiEstLEleve(base) +
             QStringLiteral(", l'export sans F_ELE.DBF ne dit pas à qui");
    return 0;
  }
  const auto lu = RefusGEP.NumerosLus.constFind(Numero);
  // Tested before the identity is compared, because a doubled number is also in NumerosLus under
  // the first student read. Without this test his identity could match and he would be given the
  // absences of both.
  if (RefusGEP.NumerosEnDouble.contains(Numero)) {
    Raison = QStringLiteral("l'export le donne à plusieurs élèves");
    return 0;
  }
  if (lu == RefusGEP.NumerosLus.cend()) {
    Raison = QStringLiteral("l'export ne le donne à aucun élève, la base à ") + QuiEstLEleve(base);
    return 0;
  }
  // A difference in a single field is enough to refuse, which is stricter than AutrePersonne: same
  // name and first name but another birth date gives 0 and a reason naming both students.
  if (lu->Nom != base.Nom.Vue() || lu->Prenom != base.Prenoms.Vue() || lu->Naissance != base.DateNaissance) {
    Raison = QStringLiteral("l'export le donne à ") + lu->Texte + QStringLiteral(", la base à ") + QuiEstLEleve(base);
    return 0;
  }
  return eleves.front().Numero;
}
