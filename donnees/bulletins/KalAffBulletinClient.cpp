/*
 * Builds the rows of a service's comment list and turns them into texts for display.
 * CalculerBulletinClient walks the students of a service and adds one row each to the table held
 * by the model that ModeleBulletinClient designates; the text functions then read whichever row
 * AllerLigneBulletinClient made current. Typing a comment goes through
 * EnregistrerAppreciationClient, which writes it and cuts the lines of that row again. The
 * functions talk through the current records of shared tables and through StatutTable, which the
 * next table call overwrites, so the status must be read at once and positions are saved by guards
 * around lookups.
 */
#include "KalAffBulletinClient.h"

#include "KalAffService.h"
#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalMoyenne.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "TableInd.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Not owned here: it points at the record a GardeBulletinClient was given, and stays null outside
// any guard, which is why the functions below test it before use.
TypeBulletinClient* ModeleBulletinClient = nullptr;

GardeBulletinClient::GardeBulletinClient(TypeBulletinClient* Contexte) : Precedent(ModeleBulletinClient) { ModeleBulletinClient = Contexte; }

// Guards must end in the reverse order of their creation, as nested scopes do, or an outer model
// would be replaced by one whose guard has already ended.
GardeBulletinClient::~GardeBulletinClient() { ModeleBulletinClient = Precedent; }
TPile PileBulletinClient;
int32_t ColonneTriBulletinClient = 1;
TypeMesuresBulletinClient MesuresBulletinClient;

namespace {

TypeBulletinClient* M() { return ModeleBulletinClient; }

// A record number of 0 means that no row is current, for example in a table just created.
bool LigneCourante() { return M() != nullptr && M()->Lignes != nullptr && NumeroEnregistrement(M()->Lignes) != 0; }

QString TexteNote(ValeurNote Valeur) {
  QString t;
  // Both codes show as an empty text, so neither reaches NoteEnTexte.
  if (Valeur == NoteNonConcernee || Valeur == NoteSansResultat) return t;
  NoteEnTexte(Valeur, false, t);
  return t;
}

// The class's template, else the first in name order.
void AllerBulletinDeLaClasse() {
  // Reads the class that is current, so the class must be positioned before this call.
  if (TableBulletins == nullptr) return;
  bool trouve = false;
  if (TableClasses != nullptr && NumeroEnregistrement(TableClasses) != 0 && TableClasses->Bulletin != 0) {
    AllerAEnregistrement(TableBulletins, TableClasses->Bulletin);
    trouve = StatutTable == StatutTrouve;
  }
  // Also reached when the class names a template that is not found, so a stale number still gives
  // a usable template.
  if (!trouve) PremierEnregistrement(TableBulletins, 2);
}

void CreerLignes(TypeBulletinClient& m) {
  CreerTable(m.Lignes, 0, 2);
  TypeLigneBulletinClient* l = m.Lignes;
  // Index 1 is the display order: the sort key by the reversed comparison, then the student's
  // position. Index 2 finds a row by student position alone.
  DefinirIndex(l, 1, 2, true);
  DefinirCle(l, 1, 1, &l->CleTri, 4, ComparaisonCardinauxInverses);
  DefinirCle(l, 1, 2, &l->PositionEleve, 4, ComparaisonCardinaux);
  DefinirIndex(l, 2, 1, false);
  DefinirCle(l, 2, 1, &l->PositionEleve, 4, ComparaisonCardinaux);
}

bool AjouterEleve(void* Donnees) {
  // Keeps record numbers only. The rows are built after the walk has ended, because building them
  // moves the same tables the walk uses.
  static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableEleves));
  return false;
}

}  // namespace

int32_t LargeurAppreciationsClient(int32_t ClasseLargeur) {
  static constexpr int32_t Largeurs[4] = {120, 120, 440, 540};
  // Classes outside 1..4 are brought to the nearest bound: 0 gives 120 as class 1 does, and 7
  // gives 540 as class 4 does.
  return Largeurs[std::clamp(ClasseLargeur, 1, 4) - 1];
}

int32_t HauteurPoliceBulletinClient(int32_t ClasseLargeur) { return std::clamp(ClasseLargeur, 1, 4) == 4 ? 16 : 14; }

void ViderBulletinClient() {
  if (M() == nullptr) return;
  // The lists are keyed by row record number, so they go with the table; kept, they could attach
  // to rows of the next build that receive the same numbers.
  M()->LignesAppreciation.clear();
  if (M()->Lignes != nullptr) DetruireTable(M()->Lignes);
  M()->Lignes = nullptr;
}

void EmpilerPositionBulletinClient() {
  // The stack is shared by all models, so a push and its pop must happen under the same model,
  // with the table not rebuilt in between.
  if (M() != nullptr && M()->Lignes != nullptr) PileBulletinClient.Empiler(static_cast<int32_t>(NumeroEnregistrement(M()->Lignes)));
}

void DepilerPositionBulletinClient() {
  if (M() != nullptr && M()->Lignes != nullptr && PileBulletinClient.PileNonVide())
    AllerAEnregistrement(M()->Lignes, static_cast<uint32_t>(PileBulletinClient.Depiler()));
}

uint32_t CleTriLigneBulletinClient(const TypeLigneBulletinClient& Ligne, const QString& Colonne) {
  // Column "1" and unknown columns give the constant 1, so the student's position alone decides
  // the order. For column "3" the average is read as 16 unsigned bits: -1 becomes 65535 and -2
  // becomes 65534, which keeps both codes apart from the numeric averages.
  const QString c = Colonne.left(30);
  if (c == QLatin1String("2")) return Ligne.NombreDevoirsEvalues;
  if (c == QLatin1String("3")) return static_cast<uint16_t>(Ligne.Moyenne);
  return 1;
}

uint32_t CleTriBulletinClient(const QString& Colonne) {
  if (!LigneCourante()) return 1;
  return CleTriLigneBulletinClient(*M()->Lignes, Colonne);
}

uint32_t DecouperAppreciationsClient(uint32_t Minimum, uint32_t Periode) {
  uint32_t resultat = Minimum;
  // Needs three things current: the row, its student and the service, since the comment search
  // takes only the rubric and the period. Without a row, Minimum comes back unchanged.
  if (!LigneCourante()) return resultat;
  const uint32_t ligne = NumeroEnregistrement(M()->Lignes);
  auto& listes = M()->LignesAppreciation[ligne];
  // Rubrics the current template does not show count as absent, and with no template no comment is
  // cut at all.
  const int32_t n =
      TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0 ? std::clamp(TableBulletins->NombreRubriquesProfesseurs, 0, 3) : 0;
  const int32_t limite = LongueurMaxAppreciationClient();
  const int32_t classe = MesuresBulletinClient.ClasseLargeur;
  GardePosition garde(EmpilerPositionAppreciations, DepilerPositionAppreciations);
  for (int32_t k = 1; k <= 3; ++k) {
    QStringList& l = listes[static_cast<std::size_t>(k - 1)];
    // Emptied before the tests, so that a deleted comment or a rubric no longer shown leaves no
    // old lines behind.
    l.clear();
    if (k > n || !ChercherAppreciationDuService(static_cast<uint32_t>(k), Periode)) continue;
    // The edit's text sits 2 pixels inside each side of the cell.
    const int32_t largeur = MesuresBulletinClient.LargeursColonnes[static_cast<std::size_t>(k - 1)] - 4;
    // The text is cut to the length limit first and wrapped next, so the line count matches what
    // can be shown. A column of 180 pixels wraps at 176.
    l = CouperTexteBulletin(TableAppreciations->Texte.EnQString().left(limite), largeur, HauteurPoliceBulletinClient(classe));
    resultat = std::max(resultat, static_cast<uint32_t>(l.size()));
  }
  // Callers write the line count into this row straight after the call, so it has to be the
  // current one again.
  AllerAEnregistrement(M()->Lignes, ligne);
  return resultat;
}

int32_t LongueurMaxAppreciationClient() {
  // The current template's, not that of a card being shown.
  GardeAffichageBulletin garde(nullptr);
  return LongueurMaxAppreciation();
}

void CalculerBulletinClient(uint32_t Service, uint32_t Periode) {
  TypeBulletinClient* m = M();
  if (m == nullptr || TableServices == nullptr || TableEleves == nullptr) return;
  // The old rows go first and an empty table replaces them, so an unknown service or one without
  // students gives a list of no rows, not a missing table.
  ViderBulletinClient();
  CreerLignes(*m);
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve) return;
  // A copy, because the calls below move TableServices and so overwrite its record buffer.
  const TypeService service = *TableServices;
  if (TableClasses != nullptr) AllerAEnregistrement(TableClasses, service.Classe);
  AllerBulletinDeLaClasse();
  const TypeLigneService* rangee =
      ListeServicesCourante != nullptr && ListeServicesCourante->Lignes != nullptr && NumeroEnregistrement(ListeServicesCourante->Lignes) != 0
          ? ListeServicesCourante->Lignes
          : nullptr;
  const bool drapeau = rangee != nullptr && rangee->LignePrincipale != 0;
  // The list row's optional flag wins over the service's own, which serves only when no list row
  // is current.
  const uint8_t facultatif = rangee != nullptr ? rangee->Facultatif : service.Optionnel;
  std::vector<uint32_t> eleves;
  ParcourirElevesDuService(AjouterEleve, &eleves);
  if (eleves.empty()) return;
  // The extremes do not depend on the student: once per build.
  {
    ValeurNote bb = 0, bh = 0, nb = NoteNonConcernee, nh = NoteNonConcernee, eb = 0, eh = 0;
    AllerAEnregistrement(TableServices, Service);
    ExtremesMoyennesService(bb, bh, nb, nh, eb, eh, true, true);
    // A negative result is a code, not a grade: the highest then falls back to 0 and the lowest to
    // the not-concerned code, which shows as an empty text.
    m->MoyenneHaute = nh < 0 ? 0 : nh;
    m->MoyenneBasse = nb < 0 ? NoteNonConcernee : nb;
  }
  const QString tri = QString::number(ColonneTriBulletinClient);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  for (uint32_t e : eleves) {
    AllerAEnregistrement(TableEleves, e);
    if (StatutTable != StatutTrouve) continue;
    // The service is made current again before each calculation, so that none depends on where the
    // previous one left the table.
    AllerAEnregistrement(TableServices, Service);
    TypeLigneBulletinClient l{};
    // A position in index 2, not a record number: it holds only while that index is unchanged, so
    // the rows must be rebuilt after students are added, removed or renamed in a way that moves
    // them.
    l.PositionEleve = PositionDansIndex(TableEleves, 2);
    ValeurNote brute = 0, nette = NoteSansResultat, ecartis = 0;
    MoyennesEleveService(Service, 0, drapeau, drapeau, brute, nette, ecartis);
    l.Moyenne = nette;
    AllerAEnregistrement(TableServices, Service);
    l.NombreDevoirsEvalues = NombreDevoirsEleveNote(true, true);
    AllerAEnregistrement(TableServices, Service);
    l.NombreDevoirs = NombreDevoirsEleveAvecNote(true, true, nullptr);
    AllerAEnregistrement(TableServices, Service);
    // A ProfesseurCourant of 0 or 1 may edit the row whatever the service; a higher one only when
    // the service is his own.
    l.Modifiable = ProfesseurCourant <= 1 || ProfesseurCourant == service.Professeur ? 1 : 0;
    l.Facultatif = facultatif != 0 ? 1 : 0;
    // The key of the row being built: no row is current before the first one is added.
    l.CleTri = CleTriLigneBulletinClient(l, tri);
    *m->Lignes = l;
    // Unique key: the student's position breaks every tie.
    AjouterEnregistrement(m->Lignes);
    if (StatutTable <= 0) continue;
    // Done after the row is added, because its lists are stored under the record number it has
    // just received. NombreLignes is in no index, so the second write does not move the row.
    m->Lignes->NombreLignes = DecouperAppreciationsClient(1, Periode);
    ModifierEnregistrement(m->Lignes);
  }
  AllerAEnregistrement(TableServices, Service);
  if (TableClasses != nullptr) AllerAEnregistrement(TableClasses, service.Classe);
  AllerBulletinDeLaClasse();
}

uint32_t NombreLignesBulletinClient() {
  return M() != nullptr && M()->Lignes != nullptr ? NombreEnregistrements(M()->Lignes) : 0;
}

bool AllerLigneBulletinClient(uint32_t n) {
  // Refused before any move, so a rank out of range leaves the current row as it was.
  if (n == 0 || n > NombreLignesBulletinClient()) return false;
  AllerAPosition(M()->Lignes, 1, n);
  return StatutTable > 0;
}

void TexteNomEleveClient(QString& Texte) {
  Texte.clear();
  if (!LigneCourante() || TableEleves == nullptr) return;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  // The guard above puts the previous student back on return; the name and its distinguishing mark
  // are therefore both taken while this student is current.
  AllerAPosition(TableEleves, 2, M()->Lignes->PositionEleve);
  if (StatutTable <= 0) return;
  // The whole first names: a first initial reads like a brother's or a cousin's.
  const QString prenoms = TableEleves->Prenoms.EnQString();
  Texte = prenoms.isEmpty() ? TableEleves->Nom.EnQString() : TableEleves->Nom.EnQString() + u' ' + prenoms;
  Texte = AvecDistinctionEleve(Texte, NumeroEnregistrement(TableEleves));
}

void TexteNombreDevoirsClient(QString& Texte) {
  Texte.clear();
  if (!LigneCourante() || M()->Lignes->NombreDevoirs == 0) return;
  // Graded assignments over those that count, as in "3/5"; with none the cell stays empty and
  // shows no "0/0".
  Texte = QString::number(M()->Lignes->NombreDevoirsEvalues) + u'/' + QString::number(M()->Lignes->NombreDevoirs);
}

void TexteMoyenneEleveClient(QString& Texte) {
  Texte.clear();
  if (!LigneCourante()) return;
  const ValeurNote v = M()->Lignes->Moyenne;
  Texte = TexteNote(v);
  // Codes are above 2560 read unsigned: never between brackets.
  if (M()->Lignes->Facultatif == 1 && static_cast<uint16_t>(v) < 2560) Texte = u'(' + Texte + u')';
}

int32_t NombreLignesAppreciationClient(int32_t k) {
  if (!LigneCourante() || k < 1 || k > 3) return 0;
  // Looked up with find, since reading through the brackets would create an empty entry for the
  // row.
  auto it = M()->LignesAppreciation.find(NumeroEnregistrement(M()->Lignes));
  return it == M()->LignesAppreciation.end() ? 0 : static_cast<int32_t>(it->second[static_cast<std::size_t>(k - 1)].size());
}

void TexteLigneAppreciationClient(int32_t k, int32_t n, QString& Texte) {
  Texte.clear();
  // This bound check also rejects a missing row, a bad rubric and a row without lists, so the
  // direct access below meets an existing entry. Lines count from 1.
  if (n < 1 || n > NombreLignesAppreciationClient(k)) return;
  Texte = M()->LignesAppreciation[NumeroEnregistrement(M()->Lignes)][static_cast<std::size_t>(k - 1)][n - 1];
}

void TexteMoyenneServiceClient(QString& Texte) {
  Texte.clear();
  if (ListeServicesCourante == nullptr || ListeServicesCourante->Lignes == nullptr ||
      NumeroEnregistrement(ListeServicesCourante->Lignes) == 0 || TableServices == nullptr || TableEleves == nullptr)
    return;
  // Works from the current row of the service list, not from the model, so it gives an average
  // even when no rows are built.
  const TypeLigneService r = *ListeServicesCourante->Lignes;
  const bool drapeau = r.LignePrincipale != 0;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, r.Service);
  if (StatutTable != StatutTrouve) return;
  const uint32_t classe = TableServices->Classe;
  {
    // Nobody in the class: no average.
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    bool trouve = false;
    PremierEnregistrement(TableEleves, 0);
    while (StatutTable > 0 && !trouve) {
      trouve = TableEleves->Annees[1].Classe == classe;
      EnregistrementSuivant(TableEleves, 0);
    }
    // A service with class 0 passes without a student of its own class, and its average is still
    // computed below.
    if (!trouve && classe != 0) return;
  }
  ValeurNote brute = 0, nette = NoteSansResultat, ecartis = 0;
  // A service with a group is averaged over the group, otherwise over the class; the group or
  // class is made current first and put back by its guard.
  if (TableServices->Groupe != 0 && TableGroupes != nullptr) {
    GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
    AllerAEnregistrement(TableGroupes, TableServices->Groupe);
    if (StatutTable == StatutTrouve) MoyennesGroupeService(r.Service, drapeau, drapeau, brute, nette, ecartis);
  } else if (TableClasses != nullptr) {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableClasses, classe);
    if (StatutTable == StatutTrouve) MoyennesClasseService(r.Service, drapeau, drapeau, brute, nette, ecartis);
  }
  Texte = TexteNote(nette);
}

void TexteMoyenneBasseClient(QString& Texte) { Texte = M() != nullptr ? TexteNote(M()->MoyenneBasse) : QString(); }

void TexteMoyenneHauteClient(QString& Texte) { Texte = M() != nullptr ? TexteNote(M()->MoyenneHaute) : QString(); }

QString AppreciationClient(uint32_t Service, int32_t k) {
  if (!LigneCourante() || TableEleves == nullptr || TableServices == nullptr || TableAppreciations == nullptr) return {};
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeAppreciations(EmpilerPositionAppreciations, DepilerPositionAppreciations);
  AllerAPosition(TableEleves, 2, M()->Lignes->PositionEleve);
  if (StatutTable <= 0) return {};
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve) return {};
  const uint32_t periode = static_cast<uint32_t>(std::max(PeriodeCourante, 0));
  // The rubric is brought into 1..3, so 0 reads rubric 1 and 5 reads rubric 3, exactly as the
  // write does.
  if (!ChercherAppreciationDuService(static_cast<uint32_t>(std::clamp(k, 1, 3)), periode)) return {};
  return TableAppreciations->Texte.EnQString().left(LongueurMaxAppreciationClient());
}

ResultatAppreciationBulletin EnregistrerAppreciationClient(uint32_t Service, int32_t k, const QString& Texte) {
  if (!LigneCourante() || TableEleves == nullptr || TableServices == nullptr || TableAppreciations == nullptr)
    return AppreciationNonAutorisee;
  // The right to edit and the closed period are tested before any table moves, so these refusals
  // have no side effect.
  if (M()->Lignes->Modifiable == 0) return AppreciationNonAutorisee;
  const uint32_t periode = static_cast<uint32_t>(std::max(PeriodeCourante, 0));
  if (PeriodeCloturee(periode)) return AppreciationPeriodeCloturee;
  const uint32_t rubrique = static_cast<uint32_t>(std::clamp(k, 1, 3));
  // Remembered because the write may move the rows; the same row is made current again before its
  // lines are cut.
  const uint32_t ligne = NumeroEnregistrement(M()->Lignes);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeAppreciations(EmpilerPositionAppreciations, DepilerPositionAppreciations);
  AllerAPosition(TableEleves, 2, M()->Lignes->PositionEleve);
  if (StatutTable <= 0) return AppreciationNonAutorisee;
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve) return AppreciationNonAutorisee;
  const ResultatAppreciationBulletin r = ResultatBulletinDeLEcriture(
      EnregistrerAppreciation(NumeroEnregistrement(TableEleves), Service, rubrique, periode, Texte, LongueurMaxAppreciationClient()));
  // An unchanged comment leaves the lines as they are; after the other results they are cut again
  // from what is stored.
  if (r == AppreciationInchangee) return r;
  AllerAEnregistrement(M()->Lignes, ligne);
  M()->Lignes->NombreLignes = DecouperAppreciationsClient(1, periode);
  ModifierEnregistrement(M()->Lignes);
  return r;
}
