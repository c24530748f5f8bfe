#include "KalAffReleve.h"

#include "KalAffService.h"
#include "KalAppreciation.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalMatiere.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "TableInd.h"

#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

ContexteReleve* ContexteReleveCourant = nullptr;

GardeContexteReleve::GardeContexteReleve(ContexteReleve* Contexte) : Precedent(ContexteReleveCourant) {
  ContexteReleveCourant = Contexte;
}

GardeContexteReleve::~GardeContexteReleve() { ContexteReleveCourant = Precedent; }

namespace {

bool TablesPretes() {
  return ContexteReleveCourant != nullptr && ContexteReleveCourant->Lignes != nullptr &&
         ContexteReleveCourant->Notes != nullptr;
}

bool ListePrete() { return ListeServicesCourante != nullptr && ListeServicesCourante->Lignes != nullptr; }

struct DonneesNotes {
  uint32_t Eleve;
  uint32_t Classe;
  uint32_t Ligne;
  uint32_t Nombre = 0;
};

// Per assignment of the row's service: the student's grade when the assignment counts in the period.
bool AjouterNoteReleve(void* Donnees) {
  auto& d = *static_cast<DonneesNotes*>(Donnees);
  if (!DevoirDansPeriodeSelectionnee(d.Classe)) return false;
  const TypeDevoir devoir = *TableDevoirs;
  const uint32_t numero = NumeroEnregistrement(TableDevoirs);
  GardePosition garde(EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve);
  if (!ChercherNoteDEleve(numero, d.Eleve)) return false;
  const ValeurNote note = TableNotesDEleve->Note;
  if (!EleveANoteDansDevoir()) return false;
  TypeNoteReleve& n = *ContexteReleveCourant->Notes;
  std::memset(static_cast<void*>(&n), 0, sizeof n);
  n.LigneReleve = d.Ligne;
  n.Optionnel = devoir.Optionnel != 0 ? 1 : 0;
  n.Date = devoir.Date;
  n.Note = note;
  n.Coefficient = devoir.Coefficient;
  AjouterEnregistrement(ContexteReleveCourant->Notes);
  if (StatutTable == StatutTrouve) ++d.Nombre;
  return false;
}

uint32_t ProfesseurDuService(uint32_t Service) {
  if (TableServices == nullptr || Service == 0) return 0;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  return StatutTable == StatutTrouve ? TableServices->Professeur : 0;
}

QString LibelleProfesseurDuService(uint32_t Service) {
  const uint32_t p = ProfesseurDuService(Service);
  QString t;
  if (p != 0) LibelleProfesseurParId(p, true, false, t);
  return t.trimmed();
}

QString LibelleMatiere(uint32_t Position) {
  if (TableMatieres == nullptr) return {};
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  return AllerPositionNom(TableMatieres, Position) ? TableMatieres->Libelle.EnQString() : QString();
}

QString LibelleSousMatiere(uint32_t Position) {
  if (TableSousMatieres == nullptr) return {};
  GardePosition garde(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
  return AllerPositionNom(TableSousMatieres, Position) ? TableSousMatieres->Libelle.EnQString() : QString();
}

// The service row at a rank of the display order, as a copy; the list's position is kept.
bool LigneServiceAuRang(uint32_t Rang, TypeLigneService& Ligne) {
  if (!ListePrete() || Rang == 0) return false;
  TypeLigneService* t = ListeServicesCourante->Lignes;
  const uint32_t courant = NumeroEnregistrement(t);
  AllerAPosition(t, 1, Rang);
  const bool trouve = StatutTable > 0;
  if (trouve) Ligne = *t;
  if (courant != 0) AllerAEnregistrement(t, courant);
  return trouve;
}

// The current statement row's n-th grade made current.
bool AllerNote(uint32_t n) {
  if (!TablesPretes() || n == 0) return false;
  const TypeLigneReleve& l = *ContexteReleveCourant->Lignes;
  if (NumeroEnregistrement(ContexteReleveCourant->Lignes) == 0 || n > l.NombreNotes) return false;
  const uint32_t ligne = PositionDansIndex(ContexteReleveCourant->Lignes, 1);
  TypeNoteReleve* notes = ContexteReleveCourant->Notes;
  std::memset(static_cast<void*>(notes), 0, sizeof *notes);
  notes->LigneReleve = ligne;
  notes->Date = -1e300;
  const uint32_t premiere = ChercherCle(notes, 1);
  AllerAPosition(notes, 1, premiere + n - 1);
  return StatutTable > 0 && notes->LigneReleve == ligne;
}

// Word wrap as an edit control does it: at blanks, a word too long cut at the width.
QStringList CouperLignes(const QString& Texte, const QFontMetrics& Mesures, int32_t Largeur) {
  QStringList lignes;
  for (const QString& paragraphe : QString(Texte).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'))) {
    QString ligne;
    for (QString mot : paragraphe.split(QLatin1Char(' '))) {
      const QString essai = ligne.isEmpty() ? mot : ligne + QLatin1Char(' ') + mot;
      if (Mesures.horizontalAdvance(essai) <= Largeur) {
        ligne = essai;
        continue;
      }
      if (!ligne.isEmpty()) lignes << ligne;
      ligne.clear();
      while (mot.size() > 1 && Mesures.horizontalAdvance(mot) > Largeur) {
        int n = 1;
        while (n < mot.size() && Mesures.horizontalAdvance(mot.left(n + 1)) <= Largeur) ++n;
        lignes << mot.left(n);
        mot.remove(0, n);
      }
      ligne = mot;
    }
    lignes << ligne;
  }
  while (!lignes.isEmpty() && lignes.back().isEmpty()) lignes.removeLast();
  return lignes;
}

// The student's comment of the current period made current; positions are the caller's to keep.
bool ChercherAppreciation(uint32_t Eleve) {
  if (TableAppreciations == nullptr || TableEleves == nullptr || PeriodeCourante <= 0) return false;
  AllerAEnregistrement(TableEleves, Eleve);
  if (StatutTable != StatutTrouve) return false;
  return ChercherAppreciationDuReleve(static_cast<uint32_t>(PeriodeCourante));
}

}  // namespace

void CreerTablesReleve() {
  ViderReleve();
  if (ContexteReleveCourant == nullptr) return;
  ContexteReleve& c = *ContexteReleveCourant;
  CreerTable(c.Lignes, 0, 1);
  DefinirIndex(c.Lignes, 1, 2, true);
  DefinirCle(c.Lignes, 1, 1, &c.Lignes->CleGroupe, 4, ComparaisonCardinaux);
  DefinirCle(c.Lignes, 1, 2, &c.Lignes->Rang, 4, ComparaisonCardinaux);
  CreerTable(c.Notes, 0, 1);
  DefinirIndex(c.Notes, 1, 2, false);
  DefinirCle(c.Notes, 1, 1, &c.Notes->LigneReleve, 4, ComparaisonCardinaux);
  DefinirCle(c.Notes, 1, 2, &c.Notes->Date, sizeof(TypeDate), ComparaisonDates);
}

void ViderReleve() {
  if (ContexteReleveCourant == nullptr) return;
  ContexteReleve& c = *ContexteReleveCourant;
  if (c.Lignes != nullptr) DetruireTable(c.Lignes);
  if (c.Notes != nullptr) DetruireTable(c.Notes);
  c.Lignes = nullptr;
  c.Notes = nullptr;
  c.NombreDevoirsMax = 0;
  c.ColonneSousServices = 0;
  c.LignesAppreciation.clear();
}

void CalculerReleve(bool AvecTitres) {
  if (ContexteReleveCourant == nullptr || ListeServicesCourante == nullptr) return;
  CreerTablesReleve();
  ContexteReleve& c = *ContexteReleveCourant;
  if (TableEleves == nullptr || TableServices == nullptr || NumeroEnregistrement(TableEleves) == 0) return;
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  const uint32_t classe = TableEleves->Annees[1].Classe;
  {
    TypeTableauIndices ids;
    InitialiserEnsemble(ids);
    AjouterElementEnFin(eleve, ids);
    CalculerListeServices(5, ids);
    LibererEnsemble(ids);
  }
  TrierListeServices(ListeServicesCourante->ColonneTri1.EnQString(), ListeServicesCourante->ColonneTri2.EnQString());
  AllerAEnregistrement(TableEleves, eleve);
  if (!ListePrete()) return;

  std::vector<TypeLigneService> services;
  TypeLigneService* t = ListeServicesCourante->Lignes;
  PremierEnregistrement(t, 1);
  while (StatutTable > 0) {
    services.push_back(*t);
    EnregistrementSuivant(t, 1);
  }
  auto titre = [](const TypeLigneService& l) {
    return l.LignePrincipale != 0 && (l.NombreSousServices > 0 || l.NombreServicesRattaches > 0);
  };
  for (const TypeLigneService& l : services) {
    if (titre(l))
      c.ColonneSousServices = 1;
    else
      c.NombreDevoirsMax = std::max(c.NombreDevoirsMax, static_cast<int32_t>(l.NombreDevoirs));
  }

  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeDevoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  uint32_t cle = 0;
  uint32_t rang = 0;
  std::set<uint32_t> groupesAutreProfesseur;
  for (const TypeLigneService& l : services) {
    ++rang;
    if (l.LignePrincipale != 0) {
      cle = rang;
      if (titre(l) && !AvecTitres) continue;
    }
    // Keys grow with the walk: the new row's position is the count so far plus one.
    DonneesNotes d{eleve, classe, NombreEnregistrements(c.Lignes) + 1};
    AllerAEnregistrement(TableServices, l.Service);
    if (StatutTable == StatutTrouve) ParcourirDevoirsDuService(AjouterNoteReleve, &d, false, nullptr, false, false, false);
    TypeLigneReleve& r = *c.Lignes;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.CleGroupe = cle;
    r.Rang = rang;
    r.NombreNotes = d.Nombre;
    r.AutreProfesseur = ProfesseurDuService(l.Service) != ProfesseurDuService(l.ServiceParent) ? 1 : 0;
    if (r.AutreProfesseur != 0) groupesAutreProfesseur.insert(cle);
    AjouterEnregistrement(c.Lignes);
    // The columns hold every row's grades, whatever the service list counted.
    c.NombreDevoirsMax = std::max(c.NombreDevoirsMax, static_cast<int32_t>(d.Nombre));
  }
  // Another teacher's name shows over the whole group.
  PremierEnregistrement(c.Lignes, 1);
  while (StatutTable > 0) {
    const uint32_t groupe = c.Lignes->CleGroupe;  // the row is packed
    if (c.Lignes->AutreProfesseur == 0 && groupesAutreProfesseur.count(groupe) != 0) {
      c.Lignes->AutreProfesseur = 1;
      ModifierEnregistrement(c.Lignes);
    }
    EnregistrementSuivant(c.Lignes, 1);
  }
  AllerAEnregistrement(TableEleves, eleve);
}

void ChargerAppreciationReleve(int32_t Largeur) {
  if (ContexteReleveCourant == nullptr) return;
  ContexteReleveCourant->LignesAppreciation.clear();
  if (TableEleves == nullptr || NumeroEnregistrement(TableEleves) == 0) return;
  const QString texte = TexteAppreciationReleve(NumeroEnregistrement(TableEleves));
  if (texte.isEmpty()) return;
  QFont police(QStringLiteral("Arial"));
  police.setPixelSize(15);
  ContexteReleveCourant->LignesAppreciation = CouperLignes(texte.left(255), QFontMetrics(police), std::max(1, Largeur));
}

uint32_t NombreLignesReleve() { return TablesPretes() ? NombreEnregistrements(ContexteReleveCourant->Lignes) : 0; }

bool AllerLigneReleve(uint32_t Position) {
  if (!TablesPretes() || Position == 0) return false;
  AllerAPosition(ContexteReleveCourant->Lignes, 1, Position);
  if (StatutTable <= 0) return false;
  if (ListePrete()) AllerAPosition(ListeServicesCourante->Lignes, 1, ContexteReleveCourant->Lignes->Rang);
  return true;
}

QString TexteMatiereReleve() {
  if (!ListePrete() || NumeroEnregistrement(ListeServicesCourante->Lignes) == 0) return {};
  return LibelleMatiere(ListeServicesCourante->Lignes->Matiere);
}

QString TexteProfesseurReleve() {
  if (!TablesPretes() || !ListePrete()) return {};
  const TypeLigneReleve& l = *ContexteReleveCourant->Lignes;
  TypeLigneService tete{};
  if (!LigneServiceAuRang(l.CleGroupe != 0 ? l.CleGroupe : l.Rang, tete)) return {};
  return LibelleProfesseurDuService(tete.Service);
}

QString TexteSousMatiereReleve() {
  if (!TablesPretes() || !ListePrete() || NumeroEnregistrement(ListeServicesCourante->Lignes) == 0) return {};
  const TypeLigneReleve& l = *ContexteReleveCourant->Lignes;
  if (l.CleGroupe == l.Rang) return {};
  const TypeLigneService& s = *ListeServicesCourante->Lignes;
  return s.SousMatiere != 0 ? LibelleSousMatiere(s.SousMatiere) : LibelleMatiere(s.Matiere);
}

QString TexteAutreProfesseurReleve() {
  if (!TablesPretes() || !ListePrete() || ContexteReleveCourant->Lignes->AutreProfesseur == 0) return {};
  return LibelleProfesseurDuService(ListeServicesCourante->Lignes->Service);
}

bool NoteReleveExiste(uint32_t n) {
  return TablesPretes() && NumeroEnregistrement(ContexteReleveCourant->Lignes) != 0 && n >= 1 &&
         n <= ContexteReleveCourant->Lignes->NombreNotes;
}

QString TexteDateNoteReleve(uint32_t n) {
  if (!AllerNote(n)) return {};
  const QDate d = JoursVersDate(ContexteReleveCourant->Notes->Date);
  return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

QString TexteNoteReleve(uint32_t n) {
  if (!AllerNote(n)) return {};
  const TypeNoteReleve& note = *ContexteReleveCourant->Notes;
  QString t;
  NoteEnTexte(note.Note, false, t);
  if (note.Optionnel != 0 && static_cast<uint16_t>(note.Note) < NoteDix) t = QLatin1Char('(') + t + QLatin1Char(')');
  return t;
}

// ---- The statement comment ----

bool AppreciationReleveAutorisee(uint32_t Eleve) {
  if (ProfesseurCourant == 0) return true;
  if (AutoriserEditionOrientation == 0) return false;
  return EstProfPrincipalDeLEleve(ProfesseurCourant, Eleve);
}

ResultatAppreciationReleve ControlerAppreciationReleve(uint32_t Eleve) {
  if (!AppreciationReleveAutorisee(Eleve)) return AppreciationRefuseeDroits;
  if (PeriodeCourante <= 0) return AppreciationSansPeriode;
  if (PeriodeCloturee(static_cast<uint32_t>(PeriodeCourante))) return AppreciationRefuseePeriode;
  return AppreciationEnregistree;
}

QString TexteAppreciationReleve(uint32_t Eleve) {
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition gardeAppreciations(EmpilerPositionAppreciations, DepilerPositionAppreciations);
  return ChercherAppreciation(Eleve) ? TableAppreciations->Texte.EnQString() : QString();
}

ResultatAppreciationReleve EnregistrerAppreciationReleve(uint32_t Eleve, const QString& Texte) {
  const ResultatAppreciationReleve controle = ControlerAppreciationReleve(Eleve);
  if (controle != AppreciationEnregistree) return controle;
  switch (EnregistrerAppreciation(Eleve, 0, 0, static_cast<uint32_t>(PeriodeCourante), Texte, 255)) {
    case AppreciationEcrite:
      return AppreciationEnregistree;
    case AppreciationIdentique:
      return AppreciationInchangee;
    case AppreciationNonEcrite:
      break;
  }
  return AppreciationEchec;
}

ResultatAppreciationReleve SupprimerAppreciationReleve(uint32_t Eleve) {
  const ResultatAppreciationReleve controle = ControlerAppreciationReleve(Eleve);
  if (controle != AppreciationEnregistree) return controle;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition gardeAppreciations(EmpilerPositionAppreciations, DepilerPositionAppreciations);
  if (!ChercherAppreciation(Eleve)) return AppreciationInchangee;
  SupprimerAppreciation(nullptr);
  return AppreciationEnregistree;
}
