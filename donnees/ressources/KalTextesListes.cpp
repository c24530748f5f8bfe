/*
 * Turns the current student, a given class, the current group or the current teacher into the
 * short texts shown in list cells. The student functions first test EleveCourantValide and give an
 * empty text when no student is current, then follow the numbers held in his record to places,
 * countries, schools or labels. Moving to such a linked record changes the shared position of its
 * table, so position guards surround those lookups and the text is taken before they end. Group
 * names may come from a cache, and class names are collected in index sets before being sorted and
 * joined.
 */
#include "KalTextesListes.h"

#include "AllerEnregistrement.h"
#include "Dates.h"
#include "Comparai.h"
#include "KalBulletin.h"
#include "KalClasse.h"
#include "KalCivilite.h"
#include "KalDonneesProfesseur.h"
#include "KalNiveau.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalColon.h"
#include "KalEleve.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalGroupe.h"
#include "KalLieu.h"
#include "KalDepartement.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalPays.h"
#include "KalRelationGroupeClasse.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereEleve.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Majority: more than this many days after the birth date.
constexpr double JoursMajorite = 6575;

// The returned text is built while the label's record is current; the guard restores the table's
// position only afterwards. LibelleMEF and NomEtablissement work the same way.
QString LibelleEnumeration(uint32_t n) {
  if (TableEnumerations == nullptr) return {};
  GardePosition garde(TableEnumerations, PileTable(TableEnumerations));
  return Aller(TableEnumerations, n) ? TableEnumerations->Libelle.EnQString() : QString();
}

QString LibelleMEF(uint32_t n) {
  if (TableMEF == nullptr) return {};
  GardePosition garde(TableMEF, PileTable(TableMEF));
  return Aller(TableMEF, n) ? TableMEF->LibelleLong.EnQString() : QString();
}

QString NomEtablissement(uint32_t n) {
  if (TableEtablissements == nullptr) return {};
  GardePosition garde(TableEtablissements, PileTable(TableEtablissements));
  return Aller(TableEtablissements, n) ? TableEtablissements->Nom.EnQString() : QString();
}

// Callback of the walk over a student's groups: it reads the group the walk has made current and
// adds its name to the QStringList passed as Donnees.
bool AjouterNomGroupe(void* Donnees) {
  auto* noms = static_cast<QStringList*>(Donnees);
  if (TableGroupes != nullptr) *noms << TableGroupes->Nom.EnQString();
  return false;
}


// Reads the names of the classes in the set, sorts them and joins them with a slash. Numbers that
// lead to no record are left out, and an empty set gives an empty text.
QString JoindreClasses(const TypeTableauIndices& Classes) {
  std::vector<ChaineCourte<16>> noms;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  for (uint32_t i = 1; i <= Classes.Nombre; ++i) {
    AllerAEnregistrement(TableClasses, Classes[i]);
    if (StatutTable > 0) noms.push_back(TableClasses->Nom);
  }
  // Sorting is done on the short strings, before conversion, because ComparaisonString works on
  // that raw form. The sort is stable, so equal names keep their order in the set.
  std::stable_sort(noms.begin(), noms.end(), [](const ChaineCourte<16>& a, const ChaineCourte<16>& b) {
    return ComparaisonString(&a, &b, sizeof a) < 0;
  });
  QStringList textes;
  for (const ChaineCourte<16>& n : noms) textes << n.EnQString();
  return textes.join(u'/');
}

// Collects the classes of the students met by the walk; a student with no class in Annees[1]
// contributes nothing.
bool AjouterClasseDeLEleve(void* Donnees) {
  if (TableEleves->Annees[1].Classe != 0)
    AjouterElement(TableEleves->Annees[1].Classe, *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}

bool AjouterClasseCourante(void* Donnees) {
  AjouterElement(NumeroEnregistrement(TableClasses), *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}

}  // namespace

QString TexteDateEleve(TypeDate d) {
  // Zero and negative days stand for no date.
  if (!(d > 0)) return {};
  const QDate date = JoursVersDate(d);
  return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Record number 0 means that the table has no current record, in which case its fields must not be
// shown as a student's.
bool EleveCourantValide() { return TableEleves != nullptr && NumeroEnregistrement(TableEleves) != 0; }

// The walk moves both the groups and the student-group links, so both positions are guarded.
QString GroupesDeLEleveCourant() {
  QStringList noms;
  GardePosition groupes(EmpilerPositionGroupes, DepilerPositionGroupes);
  GardePosition liens(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
  ParcourirGroupesVusDeLEleve(AjouterNomGroupe, &noms);
  return noms.join(QStringLiteral(", "));
}

// ---- Cell texts ----

void TexteEleveNom(QString& Texte) { Texte = EleveCourantValide() ? TableEleves->Nom.EnQString() : QString(); }
void TexteElevePrenom(QString& Texte) { Texte = EleveCourantValide() ? TableEleves->Prenoms.EnQString() : QString(); }
void TexteElevePrenomListe(QString& Texte) { Texte = EleveCourantValide() ? PrenomsEleve() : QString(); }
void TexteEleveClasse(QString& Texte) { NomClasseEleve(Texte); }
void TexteEleveNaissance(QString& Texte) { Texte = EleveCourantValide() ? TexteDateEleve(TableEleves->DateNaissance) : QString(); }

void TexteEleveLieu(QString& Texte) {
  Texte.clear();
  if (!EleveCourantValide() || TableLieux == nullptr) return;
  GardePosition garde(TableLieux, PileTable(TableLieux));
  if (Aller(TableLieux, TableEleves->LieuNaissance)) Texte = TableLieux->Nom.EnQString();
}

void TexteEleveLieuDepartement(QString& Texte) {
  Texte.clear();
  if (!EleveCourantValide() || TableLieux == nullptr) return;
  GardePosition garde(TableLieux, PileTable(TableLieux));
  // Without a birthplace the text stays empty and the department is not looked for.
  if (!Aller(TableLieux, TableEleves->LieuNaissance)) return;
  Texte = TableLieux->Nom.EnQString();
  if (TableDepartements == nullptr) return;
  GardePosition departements(TableDepartements, PileTable(TableDepartements));
  // The place must still be current here, since its Departement field is read now. Code 75 and
  // place Paris give "75 Paris"; when the department is not found the place name stands alone.
  if (Aller(TableDepartements, TableLieux->Departement))
    Texte = TableDepartements->Code.EnQString() + u' ' + Texte;
}

void TexteEleveNation(QString& Texte) {
  Texte.clear();
  if (!EleveCourantValide() || TablePays == nullptr) return;
  GardePosition garde(TablePays, PileTable(TablePays));
  if (Aller(TablePays, TableEleves->Nationalite)) Texte = TablePays->Nationalite.EnQString();
}

void TexteEleveSexe(QString& Texte) {
  Texte.clear();
  if (!EleveCourantValide()) return;
  // Only the value 1 gives F; any other value, 0 included, gives M.
  Texte = TableEleves->Sexe == 1 ? Traduire("EcnEleveF", "F") : Traduire("EcnEleveM", "M");
}

void TexteEleveMajeur(QString& Texte) {
  Texte.clear();
  if (!EleveCourantValide()) return;
  const TypeDate naissance = TableEleves->DateNaissance;
  // The limit equals 18 times 365 plus 5 days. A difference of exactly 6575 gives no text, 6576
  // does. A birth date of 0 is tested apart, since as a number it would lie far enough back to
  // pass for an adult.
  if (naissance != 0 && Maintenant() - naissance > JoursMajorite) Texte = Traduire("EcnEleveMajeur", "Majeur");
}

void TexteEleveNoNation(QString& Texte) { Texte = EleveCourantValide() ? TableEleves->NumeroNational.EnQString() : QString(); }
void TexteEleveDateEntree(QString& Texte) { Texte = EleveCourantValide() ? TexteDateEleve(TableEleves->DateEntree) : QString(); }
void TexteEleveDernEtb(QString& Texte) {
  Texte = EleveCourantValide() ? NomEtablissement(TableEleves->DernierEtablissement) : QString();
}
void TexteEleveEtbPrece(QString& Texte) {
  Texte = EleveCourantValide() ? NomEtablissement(TableEleves->Annees[0].Etablissement) : QString();
}
void TexteEleveFormation(QString& Texte) { Texte = EleveCourantValide() ? LibelleMEF(TableEleves->Annees[1].MEF) : QString(); }
void TexteEleveRedoubl(QString& Texte) {
  Texte.clear();
  if (EleveCourantValide() && TableEleves->Annees[1].Redoublant != 0) Texte = Traduire("EcnEleverRedoublant", "R");
}

void TexteEleveOptions(QString& Texte) {
  Texte.clear();
  if (!EleveCourantValide() || TableRelationsMatiereEleve == nullptr || TableMatieres == nullptr) return;
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  GardePosition liens(TableRelationsMatiereEleve, PileTable(TableRelationsMatiereEleve));
  GardePosition matieres(TableMatieres, PileTable(TableMatieres));
  QStringList noms;
  // The options are read by rank until the first one missing: with ranks 1, 2 and 4 filled, only
  // the first two are listed.
  for (uint32_t rang = 1; rang <= 5; ++rang) {
    // The table's own record serves as the search key, so it is cleared before the year, student
    // and rank are set.
    std::memset(static_cast<void*>(TableRelationsMatiereEleve), 0, sizeof(TypeRelationMatiereEleve));
    TableRelationsMatiereEleve->Annee = 1;
    TableRelationsMatiereEleve->Eleve = eleve;
    TableRelationsMatiereEleve->Rang = rang;
    ChercherCle(TableRelationsMatiereEleve, 3);
    // Nothing is stored under this rank, and the key left in the record is not a link to be read.
    if (StatutTable != StatutTrouve) break;
    const uint32_t matiere = TableRelationsMatiereEleve->Matiere;
    // The reserved subject record is no option.
    if (matiere != 1 && Aller(TableMatieres, matiere)) noms << TableMatieres->Libelle.EnQString();
  }
  Texte = noms.join(QStringLiteral(", "));
}

// Three paths lead to the text: without a cache the groups are read from the tables at each call,
// on a cache hit the stored text is returned, and on a miss the text is computed and added for the
// next call.
void TexteEleveGroupes(QString& Texte) {
  Texte.clear();
  if (!EleveCourantValide()) return;
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  if (CacheGroupesEleves == nullptr) {
    Texte = GroupesDeLEleveCourant();
    return;
  }
  // Read once per fill of the cache, on first demand.
  if (PositionnerCacheGroupesEleves(eleve)) {
    Texte = GroupesEleveCourant();
    return;
  }
  Texte = GroupesDeLEleveCourant();
  // The text is handed to the cache even when empty, so a student without groups is entered too.
  AjouterGroupesEleveCache(eleve, Texte);
}

void TexteEleveQualite(QString& Texte) {
  Texte = EleveCourantValide() ? LibelleEnumeration(TableEleves->Annees[1].Regime) : QString();
}
void TexteEleveStatut(QString& Texte) { Texte = EleveCourantValide() ? LibelleEnumeration(TableEleves->Statut) : QString(); }
void TexteEleveDernForma(QString& Texte) {
  Texte = EleveCourantValide() ? LibelleMEF(TableEleves->Annees[0].MEF) : QString();
}
void TexteEleveDernClasse(QString& Texte) { Texte.clear(); }

// ---- Classes, groups, teachers ----

QString TexteClasseNiveau(const TypeClasse& c) {
  // A Niveau of 0 means that the class has no level.
  if (TableNiveaux == nullptr || c.Niveau == 0) return {};
  GardePosition garde(EmpilerPositionNiveaux, DepilerPositionNiveaux);
  AllerAEnregistrement(TableNiveaux, c.Niveau);
  const QString t = StatutTable == StatutTrouve ? TableNiveaux->Nom.EnQString() : QString();
  return t;
}

QString TexteClasseNotation(const TypeClasse& c) {
  QString t;
  LibelleTypeNotation(c.TypeNotation, t);
  return t;
}

QString TexteClasseProfPrincipal(const TypeClasse& c) {
  QString t;
  // Numbers 0 and 1 give no head teacher; a name is looked up only from record 2 on.
  if (c.ProfesseurPrincipal > 1) LibelleProfesseurParId(c.ProfesseurPrincipal, true, true, t);
  return t;
}

QString TexteClasseBulletin(const TypeClasse& c) {
  if (TableBulletins == nullptr || c.Bulletin == 0) return {};
  GardePosition garde(EmpilerPositionBulletins, DepilerPositionBulletins);
  AllerAEnregistrement(TableBulletins, c.Bulletin);
  const QString t = StatutTable == StatutTrouve ? TableBulletins->Nom.EnQString() : QString();
  return t;
}

QString TexteClasseDateConseil(const TypeClasse& c) {
  const int32_t slot = NumeroConseilDePeriode(PeriodeCourante);
  // The date is shown only in period selection mode 2, for a class with the current notation type,
  // and for a period tied to one of the three councils.
  if (ModeSelectionPeriode != 2 || c.TypeNotation != TypeNotationCourant || slot < 1 || slot > 3) return {};
  // Councils are numbered from 1 and the array from 0: council 2 is read from DatesConseil[1].
  const TypeDate d = c.DatesConseil[slot - 1];
  if (d <= 0) return {};
  // Any fraction of a day is dropped so that only the date is converted. Unlike TexteDateEleve,
  // the format follows the user's locale.
  const QDate date = JoursVersDate(std::floor(d));
  return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

QString TexteGroupeClasse() {
  if (TableGroupes == nullptr || NumeroEnregistrement(TableGroupes) == 0) return {};
  TypeTableauIndices classes;
  if (TableRelationsGroupeEleve != nullptr && TableEleves != nullptr) {
    // The walk makes each student of the group current in turn, so the caller's student is kept
    // aside and comes back at the end of this block.
    GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
    ParcourirElevesVusDuGroupe(AjouterClasseDeLEleve, &classes);
  }
  QString texte = JoindreClasses(classes);
  TypeTableauIndices liees;
  ParcourirClassesDuGroupe(AjouterClasseCourante, &liees);
  if (liees.Nombre > 0) {
    // The space is added only between two parts. Students from 3A and 3B with linked class 3C give
    // "3A/3B (3C)"; linked class 3C alone gives "(3C)".
    if (!texte.isEmpty()) texte += u' ';
    texte += u'(' + JoindreClasses(liees) + u')';
  }
  return texte;
}

QString TexteProfCiv() {
  // A teacher whose Civilite is 0 has no title, and the lookup is skipped.
  if (TableProfesseurs == nullptr || TableCivilites == nullptr || TableProfesseurs->Civilite == 0) return {};
  QString texte;
  GardePosition garde(EmpilerPositionCivilites, DepilerPositionCivilites);
  AllerAEnregistrement(TableCivilites, TableProfesseurs->Civilite);
  if (StatutTable > 0) texte = TableCivilites->Libelle.EnQString();
  return texte;
}
