#include "KalAffNote.h"

#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalDonneesProfesseur.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalMoyenne.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationDevoirService.h"
#include "KalRelationEleveService.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationPeriodeService.h"
#include "KalService.h"
#include "KalSousMatiere.h"

#include "TableInd.h"

#include <cstring>

#include <QLocale>

ContexteGrilleNotes* ContexteGrille = nullptr;

GardeContexteGrille::GardeContexteGrille(ContexteGrilleNotes* Contexte) : Precedent(ContexteGrille) { ContexteGrille = Contexte; }

GardeContexteGrille::~GardeContexteGrille() { ContexteGrille = Precedent; }
bool GrilleAvecOptionnelles = false;

namespace {

constexpr uint16_t NonSigne(ValeurNote v) { return static_cast<uint16_t>(v); }

// The date separator of the user's short date format ("/" in French).
QString SeparateurDate() {
  const QString format = QLocale().dateFormat(QLocale::ShortFormat);
  for (QChar c : format)
    if (!c.isLetter()) return QString(c);
  return QStringLiteral("/");
}

// The column at a 1-based position of the column index; the column table's current record is restored.
bool LireColonne(uint32_t Colonne, TypeColonneGrilleNotes& Lue) {
  TypeColonneGrilleNotes* t = ContexteGrille->Colonnes;
  if (t == nullptr) return false;
  const uint32_t courante = NumeroEnregistrement(t);
  AllerAPosition(t, 1, Colonne);
  const bool trouvee = StatutTable > 0;
  if (trouvee) Lue = *t;
  if (courante != 0) AllerAEnregistrement(t, courante);
  return trouvee;
}

std::vector<TypeColonneGrilleNotes> ColonnesDansLOrdre() {
  std::vector<TypeColonneGrilleNotes> colonnes;
  TypeColonneGrilleNotes* t = ContexteGrille->Colonnes;
  const uint32_t courante = NumeroEnregistrement(t);
  PremierEnregistrement(t, 1);
  while (StatutTable > 0) {
    colonnes.push_back(*t);
    EnregistrementSuivant(t, 1);
  }
  if (courante != 0) AllerAEnregistrement(t, courante);
  return colonnes;
}

struct DonneesColonnes {
  uint32_t Classe;  // of the service shown, 0 for a group service
};

bool AjouterColonneDevoir(void* Donnees) {
  const auto& d = *static_cast<DonneesColonnes*>(Donnees);
  if (!DevoirDansPeriodeSelectionnee(d.Classe)) return false;
  TypeColonneGrilleNotes colonne{};
  colonne.Devoir = NumeroEnregistrement(TableDevoirs);
  colonne.Service = TableDevoirs->Service;
  colonne.Optionnel = TableDevoirs->Optionnel != 0 ? 1 : 0;
  colonne.Date = static_cast<TypeDate>(static_cast<int64_t>(TableDevoirs->Date));
  {
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, colonne.Service);
    if (StatutTable == StatutTrouve && TableServices->EstService == 0 && TableSousMatieres != nullptr) {
      GardePosition gardeSousMatieres(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
      AllerAEnregistrement(TableSousMatieres, TableServices->Matiere);
      if (StatutTable == StatutTrouve) colonne.RangSousMatiere = PositionDansIndex(TableSousMatieres, 2);
    }
  }
  colonne.Moyenne = NoteSansResultat;
  *ContexteGrille->Colonnes = colonne;
  AjouterEnregistrement(ContexteGrille->Colonnes);
  return false;
}

bool EstLaClasse(void* Donnees) { return NumeroEnregistrement(TableClasses) == *static_cast<const uint32_t*>(Donnees); }

// A group part's class and the selected period's bounds, taken once for the grid.
struct FiltreClasse {
  uint32_t Classe;
  TypeDate Debut, Fin;
};

bool AjouterLigneEleve(void* Donnees) {
  // A group's part for a class lists the members who belonged to that class in the period, as
  // the class's own service does: the memberships that decide their grades decide the list.
  if (Donnees != nullptr) {
    FiltreClasse& f = *static_cast<FiltreClasse*>(Donnees);
    if (!ParcourirClassesDeLEleve(EstLaClasse, &f.Classe, f.Debut, f.Fin)) return false;
  }
  TypeLigneGrilleNotes* t = ContexteGrille->Lignes;
  std::memset(t, 0, sizeof *t);
  t->RangEleve = PositionDansIndex(TableEleves, 3);
  // Listed once, however often the membership history names him.
  ChercherCle(t, 1);
  if (StatutTable == StatutTrouve) return false;
  std::memset(t, 0, sizeof *t);
  t->RangEleve = PositionDansIndex(TableEleves, 3);
  t->MoyenneBrute = NoteSansResultat;
  t->MoyenneNette = NoteSansResultat;
  t->Notes = static_cast<uint32_t>(ContexteGrille->Accumulateurs.size());
  ContexteGrille->Accumulateurs.emplace_back();
  InitialiserAccumulateur(ContexteGrille->Accumulateurs.back());
  AjouterEnregistrement(t);
  return false;
}

// The class the student counts in for an assignment: the class of the service shown when he
// belonged to it at the assignment's date (a student who left keeps his earlier grades), else today's.
uint32_t ClasseDeLEleve(uint32_t ClasseService, TypeDate Date) {
  if (ClasseService != 0 && EleveDansClasseALaDate(ClasseService, Date)) return ClasseService;
  return TableEleves->Annees[1].Classe;
}

struct TableLocale {
  TableMoyennes T;
  TableLocale() { CreerTableMoyennes(T); }
  ~TableLocale() { LibererTableMoyennes(T); }
  TableLocale(const TableLocale&) = delete;
  TableLocale& operator=(const TableLocale&) = delete;
};

ValeurNote Entree(const AccumulateurNotes& Acc, uint32_t n) {
  return n < Acc.Longueur ? static_cast<ValeurNote>(Acc.Notes[n]) : NoteSansResultat;
}

QString TexteNote(ValeurNote Valeur, bool EntreParentheses) {
  QString texte;
  NoteEnTexte(Valeur, false, texte);
  if (EntreParentheses && !texte.isEmpty() && NonSigne(Valeur) < NonSigne(NoteDix))
    texte = QLatin1Char('(') + texte + QLatin1Char(')');
  return texte;
}

bool ContextePret() { return ContexteGrille != nullptr; }
bool TablesPretes() { return ContextePret() && ContexteGrille->Lignes != nullptr && ContexteGrille->Colonnes != nullptr; }

}  // namespace

void ViderGrilleNotes() {
  if (!ContextePret()) return;
  ContexteGrilleNotes& c = *ContexteGrille;
  if (c.Lignes != nullptr) DetruireTable(c.Lignes);
  if (c.Colonnes != nullptr) DetruireTable(c.Colonnes);
  for (AccumulateurNotes& a : c.Accumulateurs) LibererAccumulateur(a);
  LibererEnsemble(c.ProfesseursFiltres);
  c.Accumulateurs.clear();
  c.Lignes = nullptr;
  c.Colonnes = nullptr;
  c.MoyenneBruteClasse = NoteSansResultat;
  c.MoyenneNetteClasse = NoteSansResultat;
  c.ColonneTri = 0;
  c.ServiceOptionnel = 0;
  c.BonusDisponible = 0;
}

void CreerTablesGrilleNotes(bool Chronologique) {
  if (!ContextePret()) return;
  ViderGrilleNotes();
  ContexteGrilleNotes& c = *ContexteGrille;
  CreerTable(c.Colonnes, 0, 1);
  TypeColonneGrilleNotes* col = c.Colonnes;
  DefinirIndex(col, 1, 2, false);
  DefinirCle(col, 1, 1, &col->Date, 8, Chronologique ? ComparaisonDates : ComparaisonDatesInverses);
  DefinirCle(col, 1, 2, &col->RangSousMatiere, 4, ComparaisonCardinaux);
  CreerTable(c.Lignes, 0, 2);
  TypeLigneGrilleNotes* lig = c.Lignes;
  DefinirIndex(lig, 1, 1, true);
  DefinirCle(lig, 1, 1, &lig->RangEleve, 4, ComparaisonCardinaux);
  DefinirIndex(lig, 2, 2, false);
  DefinirCle(lig, 2, 1, &lig->CleTri, 4, ComparaisonEntiersLongs);
  DefinirCle(lig, 2, 2, &lig->RangEleve, 4, ComparaisonCardinaux);
  InitialiserEnsemble(c.ProfesseursFiltres);
}

void CalculerGrilleNotes(uint8_t Genre, uint32_t Service, const TypeTableauIndices& Selection, bool AvecRattaches,
                         bool Chronologique) {
  if (!ContextePret()) return;
  if (Service == 0) {
    ViderGrilleNotes();
    return;
  }
  GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable == StatutTrouve) {
    const TypeService s = *TableServices;
    CreerTablesGrilleNotes(Chronologique);
    ContexteGrilleNotes& c = *ContexteGrille;
    c.ServiceOptionnel = ServiceFacultatif() ? 1 : 0;
    if (Genre == 2) CopierEnsemble(Selection, c.ProfesseursFiltres);
    const TypeTableauIndices* filtre = c.ProfesseursFiltres.Nombre > 0 ? &c.ProfesseursFiltres : nullptr;
    DonneesColonnes colonnes{s.Classe};
    auto ajouterColonnes = [&] {
      AllerAEnregistrement(TableServices, Service);
      ParcourirDevoirsDuService(AjouterColonneDevoir, &colonnes, true, filtre, false, false, AvecRattaches);
    };
    uint8_t notation = 0;
    if (s.Groupe != 0) {
      AllerAEnregistrement(TableGroupes, s.Groupe);
      notation = TableGroupes->TypeNotation;
      AdapterPeriodeALaNotation(notation);
      ajouterColonnes();
      FiltreClasse filtreClasse{s.Classe, DebutPeriodeSelectionnee(), FinPeriodeSelectionnee()};
      AllerAEnregistrement(TableGroupes, s.Groupe);
      ParcourirElevesVusDuGroupe(AjouterLigneEleve, s.Classe != 0 ? &filtreClasse : nullptr);
    } else {
      AllerAEnregistrement(TableClasses, s.Classe);
      notation = TableClasses->TypeNotation;
      AdapterPeriodeALaNotation(notation);
      ajouterColonnes();
      AllerAEnregistrement(TableClasses, s.Classe);
      ParcourirElevesVusDeLaClasse(AjouterLigneEleve, nullptr, DebutPeriodeSelectionnee(), FinPeriodeSelectionnee());
    }
    c.BonusDisponible = 0;
    if (PeriodeCourante != 0) {
      GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
      AllerAEnregistrement(TablePeriodes, static_cast<uint32_t>(PeriodeCourante));
      if (StatutTable == StatutTrouve)
        c.BonusDisponible = (TablePeriodes->TypeNotation == notation || TablePeriodes->TypeNotation == 0) ? 1 : 0;
    }
    CalculerLignesGrilleNotes(Service);
    CalculerStatistiquesGrilleNotes();
  } else {
    ViderGrilleNotes();
  }
}

void CalculerLignesGrilleNotes(uint32_t Service) {
  if (!TablesPretes()) return;
  TypeLigneGrilleNotes* t = ContexteGrille->Lignes;
  PremierEnregistrement(t, 1);
  while (StatutTable > 0) {
    const uint32_t ligne = NumeroEnregistrement(t);
    CalculerLigneGrilleNotes(Service);
    AllerAEnregistrement(t, ligne);
    EnregistrementSuivant(t, 1);
  }
}

AccumulateurNotes& NotesLigneGrille() { return ContexteGrille->Accumulateurs.at(ContexteGrille->Lignes->Notes); }

void CalculerLigneGrilleNotes(uint32_t Service) {
  if (!TablesPretes() || NumeroEnregistrement(ContexteGrille->Lignes) == 0) return;
  ContexteGrilleNotes& c = *ContexteGrille;
  TypeLigneGrilleNotes ligne = *c.Lignes;
  const uint32_t numeroLigne = NumeroEnregistrement(c.Lignes);
  AccumulateurNotes& notes = c.Accumulateurs.at(ligne.Notes);
  ViderAccumulateur(notes);
  {
    GardePosition gardeDevoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
    GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, Service);
    const uint32_t classeService = StatutTable == StatutTrouve ? TableServices->Classe : 0;

    AllerAPosition(TableEleves, 3, ligne.RangEleve);
    const uint32_t eleve = NumeroEnregistrement(TableEleves);
    TableLocale table;
    for (const TypeColonneGrilleNotes& col : ColonnesDansLOrdre()) {
      AllerAEnregistrement(TableEleves, eleve);
      AllerAEnregistrement(TableDevoirs, col.Devoir);
      const bool concerne = StatutTable == StatutTrouve &&
                            DevoirDansPeriodeSelectionnee(ClasseDeLEleve(classeService, col.Date)) &&
                            EleveSuitService(col.Service, col.Date);
      if (!concerne) {
        AjouterNoteAccumulateur(NoteNonConcernee, 0, false, notes);
        continue;
      }
      if (!ChercherNoteDEleve(col.Devoir, eleve)) {
        AjouterNoteAccumulateur(NoteSansResultat, 0, false, notes);
        continue;
      }
      const ValeurNote note = TableNotesDEleve->Note;
      uint32_t serviceNote = col.Service;
      if (EleveDansClasseDuDevoir(eleve, col.Devoir)) serviceNote = TableRelationsDevoirService->Service;
      AllerAEnregistrement(TableDevoirs, col.Devoir);
      const auto coefficient = static_cast<int16_t>(TableDevoirs->Coefficient);
      AjouterNoteLigne(LigneDuService(table.T, serviceNote), note, coefficient, col.Optionnel != 0);
      AjouterNoteAccumulateur(note, 0, GrilleAvecOptionnelles && col.Optionnel != 0, notes);
    }
    AllerAEnregistrement(TableServices, Service);
    MoyennesDesLignes(table.T, TypeArrondiService(), ligne.MoyenneBrute, ligne.MoyenneNette);
    ligne.BonusMalus = 0;
    if (c.BonusDisponible != 0) {
      AllerAEnregistrement(TableEleves, eleve);
      AllerAEnregistrement(TableServices, Service);
      ligne.BonusMalus = BonusMalusEleve(static_cast<uint32_t>(PeriodeCourante));
      ligne.MoyenneNette = AppliquerBonusMalus(ligne.MoyenneNette, ligne.BonusMalus);
    }
  }
  AllerAEnregistrement(c.Lignes, numeroLigne);
  *c.Lignes = ligne;
  ModifierEnregistrement(c.Lignes);
}

void CalculerMoyennesDevoirsGrille() {
  if (!TablesPretes()) return;
  ContexteGrilleNotes& c = *ContexteGrille;
  std::vector<const AccumulateurNotes*> lignes;
  const uint32_t courante = NumeroEnregistrement(c.Lignes);
  PremierEnregistrement(c.Lignes, 1);
  while (StatutTable > 0) {
    lignes.push_back(&c.Accumulateurs.at(c.Lignes->Notes));
    EnregistrementSuivant(c.Lignes, 1);
  }
  if (courante != 0) AllerAEnregistrement(c.Lignes, courante);
  const uint32_t colonneCourante = NumeroEnregistrement(c.Colonnes);
  std::vector<uint32_t> colonnes;
  PremierEnregistrement(c.Colonnes, 1);
  while (StatutTable > 0) {
    colonnes.push_back(NumeroEnregistrement(c.Colonnes));
    EnregistrementSuivant(c.Colonnes, 1);
  }
  for (uint32_t n = 0; n < colonnes.size(); ++n) {
    AllerAEnregistrement(c.Colonnes, colonnes[n]);
    AccumulateurLocal acc;
    for (const AccumulateurNotes* l : lignes)
      AjouterNoteAccumulateur(Entree(*l, n), CoefficientUn, c.Colonnes->Optionnel != 0, acc.Acc);
    c.Colonnes->Moyenne = MoyenneAccumulateur(acc.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
    ModifierEnregistrement(c.Colonnes);
  }
  if (colonneCourante != 0) AllerAEnregistrement(c.Colonnes, colonneCourante);
}

void CalculerStatistiquesGrilleNotes() {
  if (!TablesPretes()) return;
  CalculerMoyennesDevoirsGrille();
  ContexteGrilleNotes& c = *ContexteGrille;
  const bool optionnel = c.ServiceOptionnel != 0;
  AccumulateurLocal brute, nette;
  const uint32_t courante = NumeroEnregistrement(c.Lignes);
  PremierEnregistrement(c.Lignes, 1);
  while (StatutTable > 0) {
    AjouterNoteAccumulateur(c.Lignes->MoyenneBrute, CoefficientUn, optionnel, brute.Acc);
    AjouterNoteAccumulateur(c.Lignes->MoyenneNette, CoefficientUn, optionnel, nette.Acc);
    EnregistrementSuivant(c.Lignes, 1);
  }
  if (courante != 0) AllerAEnregistrement(c.Lignes, courante);
  c.MoyenneBruteClasse = MoyenneAccumulateur(brute.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
  c.MoyenneNetteClasse = MoyenneAccumulateur(nette.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
}

void RecalculerMoyennesGrille(uint32_t Service) {
  if (!TablesPretes()) return;
  const uint32_t courante = NumeroEnregistrement(ContexteGrille->Lignes);
  CalculerLignesGrilleNotes(Service);
  if (courante != 0) AllerAEnregistrement(ContexteGrille->Lignes, courante);
  CalculerStatistiquesGrilleNotes();
}

void TrierGrilleNotes() {
  if (!TablesPretes()) return;
  ContexteGrilleNotes& c = *ContexteGrille;
  const int32_t tri = c.ColonneTri;
  std::vector<uint32_t> numeros;
  PremierEnregistrement(c.Lignes, 1);
  while (StatutTable > 0) {
    numeros.push_back(NumeroEnregistrement(c.Lignes));
    EnregistrementSuivant(c.Lignes, 1);
  }
  // 65534 - value sorts the grades from the highest; a row without result keeps 65535 and goes last.
  auto cle = [](ValeurNote v) { return NonSigne(v) == NonSigne(NoteSansResultat) ? 65535 : 65534 - int32_t{NonSigne(v)}; };
  for (uint32_t numero : numeros) {
    AllerAEnregistrement(c.Lignes, numero);
    TypeLigneGrilleNotes& l = *c.Lignes;
    int32_t k = 65535;
    if (tri <= 0) {
      k = static_cast<int32_t>(l.RangEleve);
    } else if (tri == 1) {
      k = cle(l.MoyenneNette);
    } else if (tri == 2) {
      k = cle(l.MoyenneBrute);
    } else if (tri == 3) {
      if (l.MoyenneBrute != NoteSansResultat) k = cle(l.BonusMalus);
    } else {
      k = cle(Entree(c.Accumulateurs.at(l.Notes), static_cast<uint32_t>(tri - 4)));
    }
    l.CleTri = k;
    ModifierEnregistrement(c.Lignes);
  }
}

QString TexteNomEleveGrille() {
  if (!TablesPretes()) return {};
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAPosition(TableEleves, 3, ContexteGrille->Lignes->RangEleve);
  QString texte;
  if (StatutTable > 0) NomPrenomEleve(texte);
  return texte;
}

QString TexteMoyenneBruteEleve() {
  if (!TablesPretes()) return {};
  return TexteNote(ContexteGrille->Lignes->MoyenneBrute, ContexteGrille->ServiceOptionnel != 0);
}

QString TexteMoyenneNetteEleve() {
  if (!TablesPretes()) return {};
  return TexteNote(ContexteGrille->Lignes->MoyenneNette, ContexteGrille->ServiceOptionnel != 0);
}

QString TexteBonusEleve() {
  if (!TablesPretes() || ContexteGrille->Lignes->BonusMalus == 0) return {};
  QString texte;
  NoteEnTexte(ContexteGrille->Lignes->BonusMalus, false, texte);
  return texte;
}

QString TexteMoyenneBruteClasse() {
  if (!ContextePret()) return {};
  return TexteNote(ContexteGrille->MoyenneBruteClasse, false);
}

QString TexteMoyenneNetteClasse() {
  if (!ContextePret()) return {};
  return TexteNote(ContexteGrille->MoyenneNetteClasse, false);
}

QString TexteDateDevoirGrille() {
  if (!TablesPretes()) return {};
  const QDate date = JoursVersDate(ContexteGrille->Colonnes->Date);
  if (!date.isValid()) return {};
  return date.toString(QStringLiteral("dd")) + SeparateurDate() + date.toString(QStringLiteral("MM"));
}

QString TexteNoteGrille(uint32_t Colonne) {
  if (!TablesPretes() || Colonne == 0) return {};
  TypeColonneGrilleNotes col{};
  const bool optionnel = LireColonne(Colonne, col) && col.Optionnel != 0;
  return TexteNote(Entree(NotesLigneGrille(), Colonne - 1), optionnel);
}

QString TexteMoyenneDevoir(uint32_t Colonne) {
  if (!TablesPretes() || Colonne == 0) return {};
  TypeColonneGrilleNotes col{};
  if (!LireColonne(Colonne, col)) return {};
  return TexteNote(col.Moyenne, false);
}
