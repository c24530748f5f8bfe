/*
 * Builds and runs the services screen: a title, a sortable list of service rows and two buttons,
 * docked in a host panel. The rows live in ListeServicesEcran, a work table computed for the
 * current view and its selected resources, and the list control reaches them through callbacks
 * that move this table. An edit copies the row, checks rights and locks, changes the service
 * record and ends in FinModification, which recomputes the list. A creation gathers its parts in
 * ServiceEnCreation from cell to cell until CreerServiceNouveau writes the records. Row numbers do
 * not survive a refresh, so selections are carried across it as service record numbers.
 */
#include "EcnAffService.h"
#include "VCLAlign.h"

#include "EcnDetailService.h"
#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnLstSelection.h"
#include "EcnOnglets.h"
#include "EcnSelection.h"
#include "EcnSousService.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalAffServiceDessin.h"
#include "KalCalcul.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "KalSaisie.h"
#include "KalService.h"
#include "KalShell.h"
#include "KalSousMatiere.h"
#include "KalSurMatiere.h"
#include "KalTables.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"
#include "Saisies.h"
#include "Writetxt.h"
#include "AjustementTexte.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

// Can stay set after the screen has closed, since the form is released later;
// AffichageServicesOuvert is what tells whether the screen is in use.
TFicheAffichageService* FicheAffichageService = nullptr;
bool AffichageServicesOuvert = false;
// Copy of the selected row when exactly one is selected, otherwise blank with Service at 0. The
// attach button works from it.
TypeLigneService LigneServiceChoisie{};
// The service counter as it stood before a creation. ReselectionnerServices also selects services
// whose Identifiant is above it: with 40 stored, service 41 gets selected. 0 turns this off.
uint32_t DernierServiceAvantCreation = 0;
// The subject, class or group, and teacher chosen so far in the creation row. A Matiere other than
// 0 means that a creation is under way.
CreationService ServiceEnCreation;

namespace {

// Service record numbers of the selected rows, rebuilt at each selection change.
TypeTableauIndices LignesChoisies;

constexpr TCouleur CouleurNonApplicable = 0x0080E1E1;
constexpr TCouleur CouleurEnfantFige = 0x00E1E1E1;
constexpr TCouleur CouleurTitreService = 0x0080FFFF;
constexpr TCouleur CouleurTitrePartiesRattachees = 0x00BBFFFF;
// 99 * 256 = 25344, which is below 32767, so the casts between uint16_t and int16_t further down
// keep the value.
constexpr uint16_t CoefficientMaximum = 99 * 256;

constexpr int32_t LargeursMatiere[4] = {62, 98, 138, 170};
constexpr int32_t LargeursEleve[4] = {62, 98, 138, 170};
constexpr int32_t LargeursProfesseur[4] = {50, 80, 115, 150};
constexpr int32_t LargeursFacultatif[4] = {18, 22, 22, 30};
constexpr int32_t LargeursCoefficient[4] = {30, 40, 45, 50};
constexpr int32_t LargeursDevoirs[4] = {18, 22, 22, 30};
constexpr int32_t PolicesPetites[4] = {8, 8, 8, 9};
constexpr int32_t PolicesGrandes[4] = {6, 7, 7, 7};
constexpr int32_t HauteursLignes[4] = {16, 17, 18, 19};
constexpr int32_t LargeursZone[4] = {400, 500, 600, 700};

// Turns a screen class from 1 to 4 into an index from 0 to 3 for the arrays above. Values outside
// are clamped: 0 gives index 0 and 7 gives index 3.
int32_t Classe(int32_t c) { return std::clamp(c, 1, 4) - 1; }
TypeLigneService* Lignes() { return ListeServicesEcran.Lignes; }
// A resource list above 5 counts as view 0, the one with all services. The other views that matter
// here are 2 for teachers, 3 for classes, 4 for groups and 5 for students.
uint8_t GenreVue() { return ListeRessourceCourante <= 5 ? ListeRessourceCourante : 0; }
// Not the same test as ProfesseurCourant != 0, which other functions here use: the value 1 passes
// that one but does not switch on the teacher's restrictions. The two cannot be exchanged.
bool ModeProfesseur() { return ProfesseurCourant > 1; }
const TypeTableauIndices& SelectionRessource() { return DescripteursListesRessources[GenreVue()].Selection; }

// Moves the row table and leaves it there, so callers that must keep their place hold a
// GardePosition. Rows count from 1 in index 1 order; 0 and negative values are refused before the
// cast to unsigned.
bool AllerLigne(int32_t Ligne) {
  if (Lignes() == nullptr || Ligne < 1) return false;
  AllerAPosition(Lignes(), 1, static_cast<uint32_t>(Ligne));
  return StatutTable > 0;
}

// The copy of a data row; false outside.
bool LireLigne(int32_t Ligne, TypeLigneService& Copie) {
  if (Lignes() == nullptr) return false;
  // The position is put back on return, so a row can be read in the middle of a drawing walk
  // without disturbing it. On failure Copie is left as it was, which is why callers start from an
  // empty one.
  GardePosition garde(EmpilerPositionListeServices, DepilerPositionListeServices);
  if (!AllerLigne(Ligne)) return false;
  Copie = *Lignes();
  return true;
}

// A row with both a class and a group is the share of a group's service that belongs to one class.
// Its subject and teacher cannot be replaced here, and it can only be deleted through the group's
// service.
bool EstPartie(const TypeLigneService& l) { return l.Classe != 0 && l.Groupe != 0; }
bool EstSousService(const TypeLigneService& l) { return l.SousMatiere != 0; }

void Alerter(const QString& Message) { AfficherMessage(true, Message, QString(), GenreAlerte, Boutons({BoutonOK})); }

template <typename T>
QString NomEnregistrement(T* Table, void (*Empiler)(), void (*Depiler)(), uint32_t Numero,
                          QString (*Texte)(const T&)) {
  // A missing table, number 0 or a record that is not found all give an empty string. The text is
  // built before the guard puts the table back, while the record is still current.
  if (Table == nullptr || Numero == 0) return {};
  GardePosition garde(Empiler, Depiler);
  AllerAEnregistrement(Table, Numero);
  return StatutTable == StatutTrouve ? Texte(*Table) : QString();
}

QString NomMatiere(uint32_t n) {
  // The record type is written out because it cannot be deduced from a lambda; having no capture,
  // the lambda converts to the plain function pointer that is expected.
  return NomEnregistrement<TypeMatiere>(TableMatieres, EmpilerPositionMatieres, DepilerPositionMatieres, n,
                                        [](const TypeMatiere& m) { return m.Libelle.EnQString(); });
}
QString NomClasse(uint32_t n) {
  return NomEnregistrement<TypeClasse>(TableClasses, EmpilerPositionClasses, DepilerPositionClasses, n,
                                       [](const TypeClasse& c) { return c.Nom.EnQString(); });
}
QString NomGroupe(uint32_t n) {
  return NomEnregistrement<TypeGroupe>(TableGroupes, EmpilerPositionGroupes, DepilerPositionGroupes, n,
                                       [](const TypeGroupe& g) { return g.Nom.EnQString(); });
}
QString NomProfesseur(uint32_t n) {
  return NomEnregistrement<TypeProfesseur>(
      TableProfesseurs, EmpilerPositionProfesseurs, DepilerPositionProfesseurs, n,
      [](const TypeProfesseur& p) { return (p.Nom.EnQString() + QLatin1Char(' ') + p.Prenom.EnQString()).trimmed(); });
}
QString NomEleve(uint32_t n) {
  return AvecDistinctionEleve(NomEnregistrement<TypeEleve>(
                                  TableEleves, EmpilerPositionEleves, DepilerPositionEleves, n,
                                  [](const TypeEleve& e) { return (e.Nom.EnQString() + QLatin1Char(' ') + e.Prenoms.EnQString()).trimmed(); }),
                              n);
}

QString NomElementVue(uint8_t Genre, uint32_t n) {
  switch (Genre) {
    case 2: return NomProfesseur(n);
    case 3: return NomClasse(n);
    case 4: return NomGroupe(n);
    case 5: return NomEleve(n);
    default: return {};
  }
}

uint32_t NombreLignesPrincipales() {
  if (Lignes() == nullptr) return 0;
  GardePosition garde(EmpilerPositionListeServices, DepilerPositionListeServices);
  uint32_t n = 0;
  PremierEnregistrement(Lignes(), 1);
  while (StatutTable > 0) {
    // Only headings count as services in the title: three headings with two rows under each give
    // 3, not 9.
    if (Lignes()->LignePrincipale != 0) ++n;
    EnregistrementSuivant(Lignes(), 1);
  }
  return n;
}

TVekStringList* ListeInterne() {
  return FicheAffichageService != nullptr ? FicheAffichageService->ListeService->Liste() : nullptr;
}

// ---- Edit options ----

void InterdireEditionServices() {
  TVekStringList* l = ListeInterne();
  if (l == nullptr) return;
  // With a single fixed row the creation row disappears and data starts at grid row 1. LigneDonnee
  // reads FixedRows at each call, so its results follow the change.
  l->SetFixedRows(1);
  l->SetVekOptions(l->VekOptions() & ~(AvecCreation | AvecSuppression | AvecModification));
}

void AutoriserEditionServices() {
  TVekStringList* l = ListeInterne();
  if (l == nullptr) return;
  if (ModeProfesseur()) {
    // A teacher may delete and modify but gets no creation row, hence the single fixed row. What
    // he may really touch is checked row by row in the editing and deletion functions.
    l->SetFixedRows(1);
    l->SetVekOptions((l->VekOptions() & ~AvecCreation) | AvecSuppression | AvecModification);
  } else {
    // The creation row below the titles: a data row must follow the fixed rows.
    if (l->RowCount() < 3) l->SetRowCount(3);
    l->SetFixedRows(2);
    l->SetVekOptions(l->VekOptions() | AvecCreation | AvecSuppression | AvecModification);
  }
}

// The common end of an edit. The copies are blanked first, then the refresh computes the rows
// again, so a row number or row copy taken before this call no longer describes the list.
void FinModification() {
  LigneServiceChoisie = TypeLigneService{};
  ServiceEnCreation = CreationService{};
  RafraichirAffichageServices();
}

void ReselectionnerServices(const TypeTableauIndices& Services) {
  TVekSortedStringList* liste = FicheAffichageService->ListeService;
  if (Lignes() == nullptr) return;
  GardePosition garde(EmpilerPositionListeServices, DepilerPositionListeServices);
  // Advances with the table in index 1 order, rows without a service included, so it equals the
  // list's own row number.
  uint32_t position = 1;
  PremierEnregistrement(Lignes(), 1);
  while (StatutTable > 0) {
    const uint32_t s = Lignes()->Service;
    if (s != 0 && (ContientElement(s, Services) ||
                   (DernierServiceAvantCreation != 0 && [s] {
                     // Looking up the identifier moves TableServices, so its position is saved for
                     // each test and given back at once.
                     GardePosition g(EmpilerPositionServices, DepilerPositionServices);
                     AllerAEnregistrement(TableServices, s);
                     return StatutTable == StatutTrouve &&
                            TableServices->Identifiant > DernierServiceAvantCreation;
                   }())))
      liste->SelectionnerLigne(position);
    ++position;
    EnregistrementSuivant(Lignes(), 1);
  }
}

// ---- Drawing of the creation row and of the numeric columns ----

void DessinerCreation(TVekStringList* List, const QString& Colonne, QRect& Rect) {
  QPainter* p = List->Canvas();
  if (p == nullptr) return;
  const bool enCours = ServiceEnCreation.Matiere != 0;
  QFont f = List->font();
  f.setBold(true);
  if (!enCours) {
    // While no creation is under way only the subject cell carries a text; the other cells of the
    // creation row stay blank.
    if (Colonne != QLatin1String("ColServiceMatiere")) return;
    f.setPointSize(PetitesPolices ? 8 : 7);
    p->setFont(f);
    p->setPen(CouleurQt(clNavy));
    EcrireTexteAjuste(*p, Rect, Traduire("EcnServiNouveau", QStringLiteral("Nouveau")), DT_CENTER | DT_VCENTER);
    return;
  }
  QString texte;
  const uint8_t g = GenreVue();
  const TypeTableauIndices& s = SelectionRessource();
  const QString selection = Traduire("EcnAffServiceSelection", Utf8("sélection"));
  if (Colonne == QLatin1String("ColServiceMatiere")) {
    texte = NomMatiere(ServiceEnCreation.Matiere);
  } else if (Colonne == QLatin1String("ColServiceEleve")) {
    // In the class and group views the resource comes from the selection, not from the creation
    // record. One selected class shows its name; three show the word for a selection, because
    // CreerServiceNouveau will make a service for each of them.
    if (g == 3 || g == 4)
      texte = s.Nombre != 1 ? selection : NomElementVue(g, s[1]);
    else
      texte = ServiceEnCreation.Groupe != 0 ? NomGroupe(ServiceEnCreation.Groupe) : NomClasse(ServiceEnCreation.Classe);
  } else if (Colonne == QLatin1String("ColServiceProfesseur")) {
    // The teacher view works the same way, with the selected teachers in place of the teacher
    // picked.
    if (g == 2)
      texte = s.Nombre != 1 ? selection : NomProfesseur(s[1]);
    else
      texte = NomProfesseur(ServiceEnCreation.Professeur);
  }
  p->setFont(f);
  p->setPen(CouleurQt(clBlack));
  EcrireTexteCellule(*p, Rect, 2, 2, texte, static_cast<uint16_t>(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX));
}

void DessinerNombre(TVekStringList* List, int32_t ARow, QRect& Rect, TListVekDrawState State, int Colonne) {
  QPainter* p = List->Canvas();
  auto* f = FicheAffichageService;
  if (p == nullptr || f == nullptr) return;
  TypeLigneService l{};
  // The row is found from ARow through LireLigne, not from the table's current position, so the
  // cell can be drawn without moving the table.
  if (!LireLigne(f->LigneDonnee(ARow), l)) return;
  const bool principale = l.LignePrincipale != 0, choisie = (State & gdSelected) != 0;
  const TCouleur titre = l.NombrePartiesRattachees > 0 ? CouleurTitrePartiesRattachees : CouleurTitreService;
  TCouleur fond = List->Color(), encre = clBlack;
  QString texte;
  bool gras = principale;
  bool different = false;
  if (Colonne == 0) {  // subject coefficient
    gras = true;
    // The background tells whether the coefficient applies to the row: a heading without one takes
    // CouleurNonApplicable, a row under a heading CouleurEnfantFige.
    if (principale)
      fond = l.CoefficientApplicable != 0 ? titre : CouleurNonApplicable;
    else
      fond = l.CoefficientApplicable != 0 ? List->Color() : CouleurEnfantFige;
    TexteServiceCoefficientMatiere(l, texte);
  } else if (Colonne == 1) {  // number of assignments
    fond = principale ? titre : List->Color();
    if (principale && (GenreVue() >= 3) && l.NombreSousServices > 0) encre = clSilver;
    TexteServiceNombreDevoirs(l, texte);
  } else {  // general coefficient
    encre = clRed;
    if (principale)
      fond = l.CoefficientGeneralApplicable != 0 ? titre : CouleurNonApplicable;
    else if (l.CoefficientGeneralApplicable != 0)
      fond = List->Color();
    else
      fond = ProfesseurCourant != 0 && l.Professeur != 0 && ProfesseurLigneService() != ProfesseurCourant
                 ? CouleurEnfantFige
                 : clWhite;
    // A row under a heading with no applicable general coefficient shows its own coefficient
    // instead, and that is the value EditionParDefautService edits.
    if (principale || l.CoefficientGeneralApplicable != 0) {
      // When the parts disagree there is no single number to write: the text stays empty and the
      // sign is painted further down.
      different = l.CoefficientGeneralApplicable != 0 && l.CoefficientGeneralDifferent != 0;
      if (!different) TexteServiceCoefficientGeneral(l, texte);
    } else {
      ValeurEnTexte(static_cast<uint16_t>(l.Coefficient), false, texte);
    }
  }
  // Applied after the column's own choice, so the selection colours replace whatever was set
  // above.
  if (choisie) {
    fond = clHighlight;
    encre = clWhite;
  }
  p->fillRect(Rect, CouleurQt(fond));
  QFont police = List->font();
  police.setBold(gras);
  if (different) {
    // The parts differ: a not-equal sign.
    police.setPointSize(12);
    p->setFont(police);
    p->setPen(CouleurQt(encre));
    EcrireTexteAligne(*p, Rect, Qt::AlignCenter, QString(QChar(0x2260)));
    return;
  }
  p->setFont(police);
  p->setPen(CouleurQt(encre));
  EcrireTexteCellule(*p, Rect, 2, 2, texte, static_cast<uint16_t>(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX));
}

// ---- Creation ----

QWidget* Ancre() { return FicheAffichageService != nullptr ? FicheAffichageService->ListeService : nullptr; }

bool ChoisirMatiereCreation() {
  if (!ChoisirMatiereSelection(Ancre(), false) || FicheSelection == nullptr) return false;
  const int32_t m = FicheSelection->NumeroSelectionne();
  // The pick-list gives 0 both when no row is selected and for its "none" row; either way
  // ServiceEnCreation keeps what it had.
  if (m <= 0) return false;
  ServiceEnCreation.Matiere = static_cast<uint32_t>(m);
  return true;
}

bool ChoisirClasseOuGroupeCreation() {
  const uint8_t g = GenreVue();
  const TypeTableauIndices& s = SelectionRessource();
  if (g == 3 || g == 4) {
    // No popup in these views, since the resource is already selected. The first element only
    // makes the record complete: CreerServiceNouveau goes through the whole selection itself.
    if (s.Nombre == 0) return false;
    (g == 3 ? ServiceEnCreation.Classe : ServiceEnCreation.Groupe) = s[1];
    return true;
  }
  if (!ChoisirGroupeOuClasseSelection(Ancre()) || FicheSelection == nullptr) return false;
  TVekStringList* l = FicheSelection->ListeSelection;
  if (l->NombreLignesSelectionnees() == 0 || !FicheSelection->AllerALigne(static_cast<int32_t>(l->LigneSelectionnee(1))))
    return false;
  // Read from the popup's work table because the kind is needed besides the number: 8 for a class,
  // 7 for a group. AllerALigne has just placed the table on the chosen row.
  const uint8_t genre = TableSelection->Genre;
  const uint32_t n = static_cast<uint32_t>(TableSelection->Numero);
  // Both fields are written at each choice, so picking a group after a class does not leave the
  // two together, which would describe a part.
  ServiceEnCreation.Classe = genre == 8 ? n : 0;
  ServiceEnCreation.Groupe = genre == 7 ? n : 0;
  return n != 0;
}

bool ChoisirProfesseurCreation() {
  if (!ChoisirProfesseurSelection(Ancre()) || FicheSelection == nullptr) return false;
  const int32_t p = FicheSelection->NumeroSelectionne();
  if (p <= 0) return false;
  ServiceEnCreation.Professeur = static_cast<uint32_t>(p);
  return true;
}

// One step of a creation, run for the cell being edited. Leaving Continuer true lets the list go
// on to the next column: subject, then class or group, then teacher. A refused choice, or the step
// that creates the service, stops the walk.
void EditerCreation(const QString& Colonne, bool& Continuer) {
  TVekStringList* l = ListeInterne();
  bool suite = false;
  if (Colonne == QLatin1String("ColServiceMatiere")) {
    suite = ChoisirMatiereCreation();
  } else if (Colonne == QLatin1String("ColServiceEleve")) {
    suite = ChoisirClasseOuGroupeCreation();
    // With a current teacher the class or group is the last thing to ask: CreerServiceNouveau
    // fills in the teacher itself, so the walk does not go on to that column.
    if (suite && ProfesseurCourant != 0) {
      CreerServiceNouveau();
      suite = false;
    }
  } else if (Colonne == QLatin1String("ColServiceProfesseur")) {
    // In the teacher view the selected teachers are used and no popup opens; elsewhere a teacher
    // must be picked before anything is created.
    if (GenreVue() == 2 || ChoisirProfesseurCreation()) CreerServiceNouveau();
  }
  if (l != nullptr) l->InvaliderListe();
  if (!suite) Continuer = false;
}

// ---- Default edit ----

void EditionParDefautService(int32_t Ligne, bool DerniereColonne) {
  // What an edit does when the cell has no editor of its own. In the last column, on a row under a
  // heading that is not another teacher's and has no general coefficient, it asks for the row's
  // own coefficient; in other cases it stands for a click on the attach button.
  TypeLigneService l{};
  if (!LireLigne(Ligne, l)) return;
  // ProfesseurLigneService works on the current row, so the row is made current under a guard for
  // the time of the comparison.
  const bool autre = ProfesseurCourant != 0 && l.Professeur != 0 && [Ligne] {
    GardePosition g(EmpilerPositionListeServices, DepilerPositionListeServices);
    return AllerLigne(Ligne) && ProfesseurLigneService() != ProfesseurCourant;
  }();
  if (!DerniereColonne || autre || l.LignePrincipale != 0 || l.CoefficientGeneralApplicable != 0) {
    // The attach dialog opens once the edit has ended.
    auto* f = FicheAffichageService;
    if (f != nullptr && !f->BtnDetail->isHidden() && f->BtnDetail->isEnabled())
      FixerActionDifferee(
          [](QObject* Bouton) {
            // Cleared first: a button hidden, disabled or gone meanwhile does not clear it.
            EffacerActionDifferee();
            if (auto* b = qobject_cast<QPushButton*>(Bouton)) b->click();
          },
          f->BtnDetail);
    return;
  }
  // The lock is tested before the input opens, so the user is told why at once and does not type a
  // value that would be refused.
  if (!ServiceModifiable(l.Service)) {
    SignalerCoefficientVerrouille(l.Service);
    return;
  }
  TVekStringList* liste = ListeInterne();
  const int32_t col = liste->NombreColonnes() > 0 ? liste->ColCount() - 1 : 0;
  uint16_t c = static_cast<uint16_t>(l.Coefficient);
  // The inverse of LigneDonnee: with 2 fixed rows, data row 1 is grid row 1 + 2 - 1 = 2.
  QRect r = liste->CellRect(col, Ligne + liste->FixedRows() - 1);
  if (!SaisirCoefficientZone(liste->viewport(), r, true, 0, 0, CoefficientMaximum, c)) return;
  GardePosition g(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, l.Service);
  // A service that is no longer found ends the edit here, with nothing written and no refresh.
  if (StatutTable != StatutTrouve) return;
  int16_t v = static_cast<int16_t>(c);
  ChangerCoefficientService(&v);
  FinModification();
}

// Only collects the value in the cell's rectangle; the Appliquer functions check it again and
// write it. Valeur is untouched when the input does not end with a value.
bool EditerCoefficientDansCellule(int32_t Ligne, int32_t ACol, int32_t ARow, int16_t Actuel, int16_t& Valeur) {
  TVekStringList* liste = ListeInterne();
  if (liste == nullptr) return false;
  uint16_t c = static_cast<uint16_t>(Actuel);
  if (!SaisirCoefficientZone(liste->viewport(), liste->CellRect(ACol, ARow), true, 0, 0, CoefficientMaximum, c))
    return false;
  Valeur = static_cast<int16_t>(c);
  return Ligne > 0;
}

void EditerCellule(const QString& Colonne, int32_t ACol, int32_t ARow, bool& Continuer) {
  auto* f = FicheAffichageService;
  TVekStringList* l = ListeInterne();
  if (f == nullptr || l == nullptr) return;
  // Tested before any row is read: the creation row is grid row 1 of 2 fixed rows, which
  // LigneDonnee turns into 1 - 2 + 1 = 0, and LireLigne refuses row 0.
  if (l->OperationEnCours() == OperationCreation) {
    EditerCreation(Colonne, Continuer);
    return;
  }
  const int32_t ligne = f->LigneDonnee(ARow);
  TypeLigneService r{};
  if (!LireLigne(ligne, r) || r.Service == 0) {
    Continuer = false;
    return;
  }
  // A refreshed list no longer holds the walk's rows.
  Continuer = false;
  const bool derniere = ACol == l->ColCount() - 1;
  const bool chef = !ModeProfesseur();
  const bool propre = ServiceDuProfesseur(r.Service, ProfesseurCourant);
  if (Colonne == QLatin1String("ColServiceMatiere")) {
    // Outside teacher mode any row goes to the subject editor, which does its own refusals. A
    // teacher gets there only on a sub-service of his own; his other rows take the default edit.
    if (chef || (EstSousService(r) && propre))
      EditerMatiereService(ligne);
    else
      EditionParDefautService(ligne, derniere);
  } else if (Colonne == QLatin1String("ColServiceProfesseur") && chef) {
    EditerProfesseurService(ligne);
  } else if (Colonne == QLatin1String("ColServiceFacultatif") && chef) {
    EditerFacultatifService(ligne);
  } else if (Colonne == QLatin1String("ColServiceCoefficientMatiere") && CoefficientServiceModifiable(r)) {
    // EditerCoefficientDansCellule does not look at locks, so without this test the input would
    // open and the value would be refused only afterwards, by AppliquerCoefficientService.
    if (!ServiceModifiable(r.Service)) {
      SignalerCoefficientVerrouille(r.Service);
      return;
    }
    int16_t v = 0;
    if (EditerCoefficientDansCellule(ligne, ACol, ARow, r.Coefficient, v)) AppliquerCoefficientService(ligne, v);
  } else if (Colonne == QLatin1String("ColServiceCoefficientGeneral") && CoefficientGeneralServiceModifiable(r)) {
    if (!ServiceModifiable(r.Service)) {
      SignalerCoefficientVerrouille(r.Service);
      return;
    }
    int16_t v = 0;
    if (EditerCoefficientDansCellule(ligne, ACol, ARow, r.CoefficientGeneral, v)) AppliquerCoefficientGeneralService(ligne, v);
  } else {
    // Also reached from a coefficient column whose value may not be changed on this row, and from
    // the teacher and optional columns in teacher mode.
    EditionParDefautService(ligne, derniere);
  }
}

// The column's name, not its index, decides the edit, because some columns are present only in
// certain views. It is captured by value since the list keeps the procedure.
TProcedureEdition Editeur(const QString& Colonne) {
  return [Colonne](TVekStringList*, int32_t ACol, int32_t ARow, int32_t&, bool& Continuer) {
    EditerCellule(Colonne, ACol, ARow, Continuer);
  };
}

TProcedureDessin Creation(const QString& Colonne) {
  return [Colonne](TVekStringList* List, int32_t, int32_t, QRect& Rect, TListVekDrawState) {
    DessinerCreation(List, Colonne, Rect);
  };
}

TProcedureDessin TitreSimple(const QString& Texte) {
  return [Texte](TVekStringList* List, int32_t, int32_t, QRect& Rect, TListVekDrawState) {
    QPainter* p = List->Canvas();
    if (p == nullptr) return;
    QFont f = List->font();
    f.setBold(true);
    p->setFont(f);
    p->setPen(CouleurQt(clBlack));
    EcrireTexteBlocAjuste(*p, Rect, Texte);
  };
}

// Colonne is the meaning of the number (0, 1 or 2 in DessinerNombre), not a position in the grid.
TProcedureDessin Nombre(int Colonne) {
  return [Colonne](TVekStringList* List, int32_t, int32_t ARow, QRect& Rect, TListVekDrawState State) {
    DessinerNombre(List, ARow, Rect, State, Colonne);
  };
}

// Runs a model callback on a service record, its position kept.
template <typename T>
void SurService(uint32_t Service, bool (*Operation)(void*), T& Donnees) {
  // The operation receives Donnees as an untyped pointer, so T must be the very type that the
  // callback casts to. Its return value is dropped, and nothing happens when the record is not
  // found: a caller that needs the outcome must read it from Donnees.
  GardePosition g(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable == StatutTrouve) Operation(&Donnees);
}

}  // namespace

// ---- The form ----

TFicheAffichageService::TFicheAffichageService(QWidget* Parent, QWidget* Hote) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageService"));
  // The visible controls hang from this panel, which is created directly in the host; the form
  // keeps the pointers and the logic. MasquerAffichageServices brings the panel back under the
  // form before the release.
  PanelService = new TVekPanel(Hote != nullptr ? Hote : this);
  PanelService->hide();
  // Its whole font its own: going back to the form tells none of its controls.
  FigerPolice(PanelService);
  PanelService->setObjectName(QStringLiteral("PanelService"));
  PanelService->SetColor(clSilver);
  PanelService->SetBevelOuter(bvNone);
  PanelFenetreService = new TVekPanel(PanelService);
  PanelFenetreService->setObjectName(QStringLiteral("PanelFenetreService"));
  PanelFenetreService->SetColor(clSilver);
  PanelTitreService = new TVekPanel(PanelFenetreService);
  PanelTitreService->setObjectName(QStringLiteral("PanelTitreService"));
  PanelTitreService->SetColor(clWhite);
  PanelTitreService->setFont(PolicePixels(QStringLiteral("Arial"), 12, true));
  PanelListeService = new TVekPanel(PanelFenetreService);
  PanelListeService->setObjectName(QStringLiteral("PanelListeService"));
  PanelListeService->SetColor(clYellow);
  ListeService = new TVekSortedStringList(PanelListeService);
  ListeService->setObjectName(QStringLiteral("ListeService"));
  TVekStringList* l = ListeService->Liste();
  l->setFont(PolicePixels(QStringLiteral("Arial"), 11));
  l->SetDefaultRowHeight(19);
  l->SetFixedCols(0);
  l->SetFixedRows(2);
  l->SetVekOptions(AvecMultiSelec | AvecCreation | AvecSuppression | AvecModification);
  BtnCreer = new QPushButton(Traduire("EcnAffServiceCreerSousService", Utf8("Créer un sous-service de la sélection")), PanelService);
  BtnCreer->setObjectName(QStringLiteral("BtnCreer"));
  BtnDetail = new QPushButton(Traduire("EcnAffServiceAfficherDetail", Utf8("Rattacher le service en groupe sélectionné")),
                              PanelService);
  BtnDetail->setObjectName(QStringLiteral("BtnDetail"));
  // The button is also the context object, so the connection ends with it. LignesChoisies is kept
  // up to date by MettreAJourBoutonsServices, and the refresh shows the sub-services just made.
  QObject::connect(BtnCreer, &QPushButton::clicked, BtnCreer, [] {
    AfficherCreationSousServices(LignesChoisies);
    RafraichirAffichageServices();
  });
  QObject::connect(BtnDetail, &QPushButton::clicked, BtnDetail, [] {
    // The click may come from the deferred action that EditionParDefautService sets or from the
    // user; cancelling first keeps a pending action from opening the dialogue a second time.
    EffacerActionDifferee();
    if (LigneServiceChoisie.Service != 0) AfficherDetailService(LigneServiceChoisie.Service);
    RafraichirAffichageServices();
  });

  // The list reads its rows as a stream: this places the table on the first row wanted, SurAvancer
  // then steps along the same index 1, and the drawing procedures read whatever row is current.
  ListeService->SurAccederAuPremier = [this](TVekSortedStringList*, TListCoord c) { return AllerLigne(LigneDonnee(c.Y)); };
  ListeService->SurAvancer = [](TVekSortedStringList*, TListCoord) {
    if (Lignes() == nullptr) return false;
    EnregistrementSuivant(Lignes(), 1);
    return StatutTable > 0;
  };
  ListeService->SurSauverPointeurs = [](TVekSortedStringList*) {
    EmpilerPositionListeServices();
    EmpilerPositionsToutesTables();
  };
  // Positions are kept on stacks, so they come off in the reverse order of SurSauverPointeurs.
  ListeService->SurRestaurerPointeurs = [](TVekSortedStringList*) {
    DepilerPositionsToutesTables();
    DepilerPositionListeServices();
  };
  ListeService->SurAccederInfoFantome = [](TVekSortedStringList*, int, int) {
    return Traduire("EcnAffService1Service", QStringLiteral("1 service"));
  };
  ListeService->SurParseur = [](TVekSortedStringList*, const QString& Texte) { return ChercherLigneService(Texte); };
  ListeService->SurSelection = [](TVekSortedStringList*) { MettreAJourBoutonsServices(); };
  ListeService->SurRequeteSuppression = [](TVekSortedStringList*, TListCoord) { return RequeteSuppressionServices(); };
  ListeService->SurSuppression = [](TVekSortedStringList*) { SupprimerServiceCourant(); };
  // Null asks TrierAffichageServices to keep the selection now in the list. The rows change
  // places, so the buttons and the copied row are worked out again afterwards.
  ListeService->SurTrierColonnes = [](TVekSortedStringList*, TypeTrisChanges) {
    TrierAffichageServices(nullptr);
    MettreAJourBoutonsServices();
  };
  PanelService->OnPreResize = [this](TVekCustomPanel*) { PanelServicePreResize(); };
  PanelFenetreService->OnPreResize = [this](TVekCustomPanel*) { PanelFenetreServicePreResize(); };
  DefinirColonnes();
  PanelService->hide();
}

// The set of columns is decided for the view and teacher in force at this moment.
// RafraichirAffichageServices does not rebuild it, so another set of columns needs another call.
void TFicheAffichageService::DefinirColonnes() {
  TVekSortedStringList* l = ListeService;
  const int32_t w = Classe(ClasseLargeurEcran);
  const uint8_t g = GenreVue();
  l->Liste()->ColonnesEnLot([&] {
    l->ViderColonnes();
    // Gives a column its creation cell and its editor from its name. The names must match the
    // strings tested in DessinerCreation and EditerCellule, or the cell stays blank and edits fall
    // to the default.
    auto colonne = [l](const char* Nom, int32_t Largeur, TProcedureDessin Titre, TProcedureDessin Donnee) {
      const QString nom = QString::fromLatin1(Nom);
      l->AjouterColonne(nom, Largeur, std::move(Titre), Creation(nom), std::move(Donnee), Editeur(nom), QString());
    };
    colonne("ColServiceMatiere", LargeursMatiere[w], TitreColonneService(QStringLiteral("ColServiceMatiere")),
            DessinerServiceMatiere);
    colonne("ColServiceEleve", LargeursEleve[w], TitreColonneService(QStringLiteral("ColServiceEleve")), DessinerServiceEleve);
    if (ProfesseurCourant == 0 || NombreProfesseurs() > 2)
      colonne("ColServiceProfesseur", LargeursProfesseur[w], TitreColonneService(QStringLiteral("ColServiceProfesseur")),
              DessinerServiceProfesseur);
    colonne("ColServiceFacultatif", LargeursFacultatif[w], TitreColonneService(QStringLiteral("ColServiceFacultatif")),
            DessinerServiceFacultatif);
    if ((g == 3 || g == 4) && MoyenneParSousMatiere != 0)
      colonne("ColServiceCoefficientMatiere", LargeursCoefficient[w],
              TitreSimple(Traduire("EcnServiTitreCoefficient", QStringLiteral("Coef. Moy. Mat."))), Nombre(0));
    colonne("ColServiceNombreDevoirs", LargeursDevoirs[w], TitreSimple(Traduire("EcnServiTitreDevoir", QStringLiteral("Nb. Dev."))),
            Nombre(1));
    // Must stay last where it exists: EditerCellule tests for the grid's last column, and
    // EditionParDefautService opens its coefficient input there.
    if (g != 5)
      colonne("ColServiceCoefficientGeneral", LargeursCoefficient[w],
              TitreSimple(Traduire("EcnServiTitreCoefficient", QStringLiteral("Coeff."))), Nombre(2));
  });
  // No editing until the view allows it.
  TVekStringList* liste = l->Liste();
  liste->SetFixedRows(1);
  liste->SetVekOptions(liste->VekOptions() & ~(AvecCreation | AvecSuppression | AvecModification));
}

int32_t TFicheAffichageService::LigneDonnee(int32_t ARow) const {
  // With 2 fixed rows, grid row 2 gives data row 1 and grid row 1 gives 0; with 1 fixed row, grid
  // row 1 gives data row 1. 0 means that the grid row holds no data.
  const int32_t d = ARow - ListeService->Liste()->FixedRows() + 1;
  return d >= 1 ? d : 0;
}

void TFicheAffichageService::PanelFenetreServicePreResize() {
  const int32_t W = PanelFenetreService->width(), H = PanelFenetreService->height();
  PanelTitreService->setGeometry(0, 1, W, 20);
  const int32_t largeur = ListeService->LargeurTotale() + LargeurDefilement + 2;
  // The list is centred when it is narrower than the frame: for a frame of 500 and a list of 420
  // it starts at (500 - 420) / 2 = 40. A wider list is cut to the frame.
  const int32_t l = largeur < W ? largeur : W;
  PanelListeService->setGeometry((W - l) / 2, 24, l, std::max(0, H - 24));
  ListeService->setGeometry(PanelListeService->rect());
}

// The order matters: the font comes first because the text widths depend on it, then the column
// widths, then the frame that fits their total, and finally the buttons, which take the frame's
// position.
void TFicheAffichageService::PanelServicePreResize() {
  const int32_t w = Classe(ClasseLargeurEcran), h = Classe(ClasseHauteurEcran);
  TVekStringList* l = ListeService->Liste();
  QFont f = l->font();
  f.setPointSize(PetitesPolices ? PolicesPetites[w] : PolicesGrandes[w]);
  l->setFont(f);
  l->SetDefaultRowHeight(HauteursLignes[h]);
  // The title row is three data rows high, which leaves room for wrapped titles and for the one
  // written upwards.
  l->SetRowHeights(0, 3 * HauteursLignes[h]);
  const int32_t W = PanelService->width(), H = PanelService->height();
  // The width class's widths, then the texts' own where the panel has room.
  ListeService->FixerLargeurColonneNommee(QStringLiteral("ColServiceMatiere"), LargeursMatiere[w]);
  ListeService->FixerLargeurColonneNommee(QStringLiteral("ColServiceEleve"), LargeursEleve[w]);
  ListeService->FixerLargeurColonneNommee(QStringLiteral("ColServiceProfesseur"), LargeursProfesseur[w]);
  ElargirColonnesServices(l, W - LargeurDefilement - 2 - 10);
  const bool eleves = GenreVue() == 5;
  const int32_t largeur = ListeService->LargeurTotale() + LargeurDefilement + 2;
  const int32_t lf = largeur < W ? largeur : std::max(0, W - LargeurDefilement - 10);
  // The 45 pixels hold the buttons: they start 10 below the frame and are 25 high, which leaves 10
  // under them. The student view has no buttons and keeps 5.
  const int32_t hf = std::max(0, H - (eleves ? 5 : 45));
  PanelFenetreService->setGeometry((W - lf) / 2, 0, lf, hf);
  // Called directly because Qt sends no resize when the geometry stays the same, while the columns
  // may have changed their total width.
  PanelFenetreServicePreResize();
  const bool detail = !BtnDetail->isHidden();
  // Short captions when both buttons share the line on screen classes 1 and 2, that is for w equal
  // to 0 or 1.
  const bool courts = w + 1 < 3 && detail;
  BtnCreer->setText(courts ? Traduire("EcnAffServiceCreerSousService2", Utf8("Créer un sous-service"))
                           : Traduire("EcnAffServiceCreerSousService", Utf8("Créer un sous-service de la sélection")));
  BtnDetail->setText(courts ? Traduire("EcnAffServiceAfficherDetail2", Utf8("Rattacher le service"))
                            : Traduire("EcnAffServiceAfficherDetail", Utf8("Rattacher le service en groupe sélectionné")));
  const int32_t x = PanelFenetreService->x(), y = hf + 10;
  if (detail) {
    const int32_t moitie = lf / 2, ecart = courts ? 0 : 10;
    // The two widths and the one-pixel gap fill the frame exactly. With lf = 401 and ecart = 10,
    // the first button takes 190, the second starts at 191 and takes 210, ending at 401. The
    // longer caption gets the extra room.
    BtnCreer->setGeometry(x, y, moitie - ecart, 25);
    BtnDetail->setGeometry(x + moitie - ecart + 1, y, lf - moitie + ecart - 1, 25);
  } else {
    BtnCreer->setGeometry(x, y, lf, 25);
  }
}

// ---- Entries of the area ----

void AfficherAffichageServices(TVekPanel* Hote) {
  if (AffichageServicesOuvert || Hote == nullptr) return;
  // A form closed earlier may still be waiting for its release. If that release can be cancelled,
  // the form is deleted here, before the global pointer goes to the new one.
  if (FicheAffichageService != nullptr && AnnulerLiberationFiche(FicheAffichageService)) delete FicheAffichageService;
  FicheAffichageService = nullptr;
  // Made in the host: docked without moving its controls into another font.
  FicheAffichageService = new TFicheAffichageService(nullptr, Hote);
  TFicheAffichageService& f = *FicheAffichageService;
  f.PanelService->hide();
  AncrerCreeDansHote(f.PanelService, &f);
  // Set before the refresh, which returns at once while the screen is not marked open. The panel
  // is shown only after the list has been filled.
  AffichageServicesOuvert = true;
  ListeServicesCourante = &ListeServicesEcran;
  f.ListeService->ViderSelection();
  LigneServiceChoisie = TypeLigneService{};
  ServiceEnCreation = CreationService{};
  RafraichirAffichageServices();
  f.PanelService->show();
}

void MasquerAffichageServices() {
  if (!AffichageServicesOuvert) return;
  TFicheAffichageService* f = FicheAffichageService;
  if (f != nullptr) f->PanelService->hide();
  {
    // The braces end this guard before ListeServicesCourante is set to null, so nothing that it
    // puts back can overwrite the null that the drawing procedures test.
    GardeListeServices garde(&ListeServicesEcran);
    ViderListeServices();
  }
  ListeServicesCourante = nullptr;
  ViderEnsemble(LignesChoisies);
  if (f != nullptr) {
    // Back under the form, so that Qt destroys the panel together with it and not with the host.
    // The release is deferred, which lets a handler of one of these controls close the screen and
    // still return normally.
    f->PanelService->setParent(f);
    LibererFicheDifferee(f, &FicheAffichageService);
  }
  AffichageServicesOuvert = false;
}

// Builds the title from the count, the view and the selection: view 3 with one class named 6A and
// 3 services gives "3 services de notation de la classe 6A". Counts 0 and 1 both take the
// singular.
QString TitreAffichageServices(uint8_t Genre, uint32_t NombreSelection, const QString& Nom, uint32_t Nombre) {
  const bool un = Nombre < 2;
  const QString n = QString::number(Nombre);
  struct Cle {
    const char* Cle;
    const char* Texte;
  };
  // Per view: nothing selected; one element (singular, plural); several (singular, plural).
  struct Textes {
    Cle Vide, Un, Uns, Plusieurs, Plusieurss;
  };
  static const Textes textes[4] = {
      {{"EcnServiTitreSelectionnezUnProfesseur", "Sélectionnez un professeur dans la liste"},
       {"EcnServiceTitrePourProfesseur", " service de notation du professeur "},
       {"EcnServicesTitrePourProfesseur", " services de notation du professeur "},
       {"EcnServiceTitrePourSelectionProfesseur", " service de notation des professeurs sélectionnés"},
       {"EcnServicesTitrePourSelectionProfesseur", " services de notation des professeurs sélectionnés"}},
      {{"EcnServiTitreSelectionnezUneClasse", "Sélectionnez une classe dans la liste"},
       {"EcnServiceTitrePourClasse", " service de notation de la classe "},
       {"EcnServicesTitrePourClasse", " services de notation de la classe "},
       {"EcnServiceTitrePourSelectionClasse", " service de notation des classes sélectionnées"},
       {"EcnServicesTitrePourSelectionClasse", " services de notation des classes sélectionnées"}},
      {{"EcnServiTitreSelectionnezUneGroupe", "Sélectionnez un groupe dans la liste"},
       {"EcnServiceTitrePourGroupe", " service de notation du groupe "},
       {"EcnServicesTitrePourGroupe", " services de notation du groupe "},
       {"EcnServiceTitrePourSelectionGroupe", " service de notation des groupes sélectionnés"},
       {"EcnServicesTitrePourSelectionGroupe", " services de notation des groupes sélectionnés"}},
      {{"EcnServiTitreSelectionnezUnEleve", "Sélectionnez un élève dans la liste"},
       {"EcnServiceTitrePourEleve", " service de notation de l'élève "},
       {"EcnServicesTitrePourEleve", " services de notation de l'élève "},
       {"EcnServiceTitrePourSelectionEleve", " service de notation des élèves sélectionnés"},
       {"EcnServicesTitrePourSelectionEleve", " services de notation des élèves sélectionnés"}},
  };
  auto traduit = [](const Cle& c) { return Traduire(c.Cle, QString::fromUtf8(c.Texte)); };
  // Leaves here for other views, so that Genre - 2 below stays between 0 and 3.
  if (Genre < 2 || Genre > 5)
    return n + (un ? Traduire("EcnServiceTitreGeneral", QStringLiteral(" service de notation"))
                   : Traduire("EcnServicesTitreGeneral", QStringLiteral(" services de notation")));
  const Textes& t = textes[Genre - 2];
  // An empty selection gives an invitation to select, without any count.
  if (NombreSelection == 0) return traduit(t.Vide);
  if (NombreSelection == 1) return n + traduit(un ? t.Un : t.Uns) + Nom;
  return n + traduit(un ? t.Plusieurs : t.Plusieurss);
}

// Computes the whole screen again for the current view. The services selected are noted first, as
// record numbers, because the calculation replaces the rows that the list's selection refers to;
// they are selected again at the end of the sort.
void RafraichirAffichageServices() {
  if (!AffichageServicesOuvert || FicheAffichageService == nullptr) return;
  TFicheAffichageService& f = *FicheAffichageService;
  TVekSortedStringList* liste = f.ListeService;
  const uint8_t g = GenreVue();
  TypeTableauIndices choisis;
  InitialiserEnsemble(choisis);
  ServicesSelectionnes(choisis);
  // The sort cursors: two on the all-services view, one on the others.
  liste->SetNombreTris(g == 0 ? 2 : 1);
  if (g == 0) {
    liste->FixerTitreTri(1, QStringLiteral("Tri1"));
    liste->FixerTitreTri(2, QStringLiteral("Tri2"));
  } else {
    liste->FixerTitreTri(1, QStringLiteral("Tri"));
  }
  // The sort columns are remembered per view in ColonnesTriServices and given to the list here;
  // TrierAffichageServices reads them back from it.
  liste->PlacerTri(1, ColonnesTriServices[g][0]);
  if (g == 0) liste->PlacerTri(2, ColonnesTriServices[g][1]);
  GardeListeServices garde(&ListeServicesEcran);
  CalculerListeServices(g, SelectionRessource());
  const TypeTableauIndices& s = SelectionRessource();
  // Editing needs a target: the general view has one by itself, the teacher, class and group views
  // only with a selection. The other views, students included, are for reading.
  if (g == 0 || ((g == 2 || g == 3 || g == 4) && s.Nombre > 0))
    AutoriserEditionServices();
  else
    InterdireEditionServices();
  f.PanelTitreService->SetCaption(
      TitreAffichageServices(g, s.Nombre, s.Nombre == 1 ? NomElementVue(g, s[1]) : QString(), NombreLignesPrincipales()));
  TrierAffichageServices(&choisis);
  // Cleared only now, because the sort above still needs it to select the services just created;
  // left set, it would select them again at the next refresh.
  DernierServiceAvantCreation = 0;
  LibererEnsemble(choisis);
  MettreAJourBoutonsServices();
  // Comes last since the column widths are measured on the texts of the new rows.
  f.PanelServicePreResize();
}

// Sorts the rows already calculated and restores the selection. Services is passed after a
// recalculation, when the list's row numbers still refer to the old rows; null means that they are
// still good and can be read here.
void TrierAffichageServices(const TypeTableauIndices* Services) {
  if (!AffichageServicesOuvert || FicheAffichageService == nullptr) return;
  TVekSortedStringList* liste = FicheAffichageService->ListeService;
  const uint8_t g = GenreVue();
  TypeTableauIndices choisis;
  InitialiserEnsemble(choisis);
  if (Services != nullptr)
    CopierEnsemble(*Services, choisis);
  else
    ServicesSelectionnes(choisis);
  // The list's cursors are the source: a column moved by the user is stored for this view, while
  // an empty name leaves the stored one in place.
  if (!liste->ColonneTri(1).isEmpty()) ColonnesTriServices[g][0] = liste->ColonneTri(1);
  if (g == 0 && !liste->ColonneTri(2).isEmpty()) ColonnesTriServices[g][1] = liste->ColonneTri(2);
  // Views with one cursor get a second name that matches no column of DefinirColonnes.
  if (g != 0) ColonnesTriServices[g][1] = QStringLiteral("ColServiceBidon");
  liste->ViderTrisChanges();
  {
    GardeListeServices garde(&ListeServicesEcran);
    TrierListeServices(ColonnesTriServices[g][0], ColonnesTriServices[g][1]);
  }
  // The old row numbers are dropped before the order changes on screen, and the new count is set
  // before ReselectionnerServices selects rows by their new positions.
  liste->ViderSelection();
  liste->FixerNombreLignes(static_cast<int32_t>(NombreLignesServices()), 0);
  ReselectionnerServices(choisis);
  LibererEnsemble(choisis);
  liste->MontrerSelection();
}

void RetaillerAffichageServices() {
  if (!AffichageServicesOuvert || FicheAffichageService == nullptr) return;
  TVekPanel* p = FicheAffichageService->PanelService;
  QWidget* hote = p->parentWidget();
  const int32_t largeurHote = hote != nullptr ? hote->width() : LargeurClient;
  const int32_t hauteurHote = hote != nullptr ? hote->height() : HauteurUtile;
  if (ListeRessourceCourante >= 1 && ListeRessourceCourante <= 5) {
    // Width by screen class, never more than the host's: class 2 asks for 500, so a host of 450
    // gives 450.
    int32_t largeur = std::min(largeurHote, LargeursZone[Classe(ClasseLargeurEcran)]);
    // Beside the students, the view keeps no more than its list needs: the student list's names
    // take the rest.
    if (ListeRessourceCourante == 5)
      largeur = std::min(largeur, FicheAffichageService->ListeService->LargeurTotale() + LargeurDefilement + 2 + 10);
    // The resource list takes the rest, less 10 pixels.
    AppliquerRegleDisposition(largeur);
    // Set against the right edge, under 30 pixels left free: in a host of 1000 with a width of 700
    // the panel starts at 300.
    p->setGeometry(largeurHote - largeur, 30, largeur, std::max(0, hauteurHote - 30));
  } else {
    p->setGeometry(0, 5, largeurHote, std::max(0, hauteurHote - 5));
  }
  // Laid out explicitly, since an unchanged size brings no resize event.
  FicheAffichageService->PanelServicePreResize();
  RetaillerListeRessource();
}

// Fills an ensemble that the caller has initialised and will release. When the screen is closed it
// returns without touching it, so the ensemble must already be empty if that is to mean no
// selection.
void ServicesSelectionnes(TypeTableauIndices& Ensemble) {
  if (!AffichageServicesOuvert || FicheAffichageService == nullptr || Lignes() == nullptr) return;
  ViderEnsemble(Ensemble);
  TVekSortedStringList* liste = FicheAffichageService->ListeService;
  GardePosition garde(EmpilerPositionListeServices, DepilerPositionListeServices);
  for (uint32_t i = 1; i <= liste->NombreLignesSelectionnees(); ++i)
    if (AllerLigne(static_cast<int32_t>(liste->LigneSelectionnee(i))) && Lignes()->Service != 0)
      AjouterElement(Lignes()->Service, Ensemble);
}

// One unsuitable row is enough to refuse the whole selection, and so is an empty selection. The
// rows must be headings, not sub-services and, when a teacher is current, his own services.
bool SelectionPermetSousService() {
  auto* f = FicheAffichageService;
  if (f == nullptr || Lignes() == nullptr) return false;
  TVekSortedStringList* liste = f->ListeService;
  if (liste->NombreLignesSelectionnees() == 0) return false;
  const uint8_t g = GenreVue();
  for (uint32_t i = 1; i <= liste->NombreLignesSelectionnees(); ++i) {
    TypeLigneService l{};
    if (!LireLigne(static_cast<int32_t>(liste->LigneSelectionnee(i)), l)) return false;
    if (l.LignePrincipale == 0 || EstSousService(l)) return false;
    // The class and student views want a service of a whole class, with a class and no group. The
    // other views also accept a group's service and refuse only the parts.
    if ((g == 3 || g == 5) ? (l.Groupe != 0 || l.Classe == 0) : EstPartie(l)) return false;
    if (ProfesseurCourant != 0 && !ServiceDuProfesseur(l.Service, ProfesseurCourant)) return false;
  }
  return true;
}

void MettreAJourBoutonsServices() {
  auto* f = FicheAffichageService;
  if (f == nullptr) return;
  const bool eleves = GenreVue() == 5;
  f->BtnCreer->setVisible(!eleves);
  f->BtnDetail->setVisible(!eleves && !ModeProfesseur());
  // Both start disabled and are enabled again only if the selection qualifies, so no early way out
  // can leave a stale state.
  f->BtnCreer->setEnabled(false);
  f->BtnDetail->setEnabled(false);
  // Blanked here because it is filled again for a single selected row only; with several rows the
  // attach button must find no service.
  LigneServiceChoisie = TypeLigneService{};
  InitialiserEnsemble(LignesChoisies);
  ServicesSelectionnes(LignesChoisies);
  TVekSortedStringList* liste = f->ListeService;
  const uint32_t n = liste->NombreLignesSelectionnees();
  // LignesChoisies has just been rebuilt, so the services handed to the creation of sub-services
  // are the ones tested here.
  f->BtnCreer->setEnabled(!eleves && n > 0 && SelectionPermetSousService());
  // isHidden looks at the button's own flag. isVisible would be false while the panel is still
  // hidden, as it is during the first refresh, and the button would stay disabled.
  if (n == 1 && LireLigne(static_cast<int32_t>(liste->LigneSelectionnee(1)), LigneServiceChoisie))
    f->BtnDetail->setEnabled(!f->BtnDetail->isHidden() && LigneServiceChoisie.Groupe != 0);
  // The lowest selected row is the current one of the list for a deletion.
  if (n > 0) AllerLigne(static_cast<int32_t>(liste->LigneSelectionnee(1)));
}

// ---- Creation ----

bool CreerServiceNouveau() {
  // A current teacher replaces any teacher picked, so a teacher creates services only for himself.
  if (ProfesseurCourant != 0) ServiceEnCreation.Professeur = ProfesseurCourant;
  const CreationService c = ServiceEnCreation;
  const uint8_t g = GenreVue();
  const TypeTableauIndices& s = SelectionRessource();
  // Without a subject or a teacher nothing is created.
  if (c.Matiere == 0 || (g != 2 && c.Professeur == 0)) return false;
  // Taken before the first creation, so that every service made below has a higher identifier. A
  // negative counter becomes 0 before the cast, as it would turn into a huge number.
  DernierServiceAvantCreation = static_cast<uint32_t>(std::max(0, CompteurServices));
  bool cree = false;
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    switch (g) {
      case 2:
        // The call stands on the left of the ||, so it runs for each teacher even after a success.
        // One creation is enough to succeed: with three teachers of whom two already have the
        // service, the third gets it and no message appears.
        for (uint32_t i = 1; i <= s.Nombre; ++i) cree = CreerService(c.Matiere, s[i], c.Classe, c.Groupe) || cree;
        break;
      case 3:
        for (uint32_t i = 1; i <= s.Nombre; ++i) cree = CreerService(c.Matiere, c.Professeur, s[i], 0) || cree;
        break;
      case 4:
        for (uint32_t i = 1; i <= s.Nombre; ++i) cree = CreerService(c.Matiere, c.Professeur, 0, s[i]) || cree;
        break;
      case 0: cree = CreerService(c.Matiere, c.Professeur, c.Classe, c.Groupe); break;
      default: break;
    }
  }
  // Nothing was added, so the marker and the choices are reset and only the grid is redrawn; the
  // rows have not changed.
  if (!cree) {
    DernierServiceAvantCreation = 0;
    Alerter(Traduire("EcnServiMessageCoeff", Utf8("Ce service existe déjà !")));
    ServiceEnCreation = CreationService{};
    if (TVekStringList* l = ListeInterne()) l->InvaliderListe();
    return false;
  }
  // Emptied before the refresh, which would otherwise carry the old selection over; this way only
  // the new services end up selected.
  if (FicheAffichageService != nullptr) FicheAffichageService->ListeService->ViderSelection();
  FinModification();
  return true;
}

// ---- Sub-subjects ----

namespace {

bool NoterSousMatiere(void* Donnees) {
  static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableSousMatieres));
  // Returning false at each record lets ParcourirSousMatieres go on to the end, so that all of
  // them are collected.
  return false;
}

QString LibelleSousMatiere(uint32_t n) {
  return NomEnregistrement<TypeSousMatiere>(TableSousMatieres, EmpilerPositionSousMatieres, DepilerPositionSousMatieres, n,
                                            [](const TypeSousMatiere& m) { return m.Libelle.EnQString(); });
}

// The sub-subjects of a subject (record numbers) in name order.
std::vector<uint32_t> SousMatieresDe(uint32_t Matiere) {
  std::vector<uint32_t> v;
  if (TableMatieres == nullptr || TableSousMatieres == nullptr) return v;
  GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
  GardePosition gardeSous(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
  // ParcourirSousMatieres is given no subject: it works from the current one, so the record must
  // be reached first.
  AllerAEnregistrement(TableMatieres, Matiere);
  if (StatutTable != StatutTrouve) return v;
  ParcourirSousMatieres(NoterSousMatiere, &v);
  std::stable_sort(v.begin(), v.end(), [](uint32_t a, uint32_t b) {
    // Each comparison looks up two names in the table, and LibelleSousMatiere puts the position
    // back every time. Equal names keep the order of the walk.
    return LibelleSousMatiere(a).compare(LibelleSousMatiere(b), Qt::CaseInsensitive) < 0;
  });
  return v;
}

// A new sub-subject of that name under the subject; false with the message when it exists.
bool CreerSousMatiere(uint32_t Matiere, const QString& Nom, std::vector<uint32_t>& Liste) {
  // Compared without regard to case, so "oral" is refused when "Oral" exists. Liste must hold the
  // subject's present sub-subjects, since only these are compared.
  for (uint32_t n : Liste)
    if (LibelleSousMatiere(n).compare(Nom, Qt::CaseInsensitive) == 0) {
      Alerter(Traduire("KalAffServiceCreationImpossible", Utf8("Création impossible.")) + QStringLiteral("\r\n") +
              Traduire("KalAffServiceSousMatiereExistante", Utf8("Cette sous-matière existe déjà !")));
      return false;
    }
  GardePosition gardeSous(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
  // The record is blanked first, so that nothing of the sub-subject read before goes into the new
  // one.
  ViderSousMatiere(*TableSousMatieres);
  TableSousMatieres->Libelle.Affecter(Nom);
  if (!AjouterSousMatiere(Matiere)) return false;
  // Read again, not appended, to put the new name in its sorted place; row numbers taken before
  // may now point to another entry.
  Liste = SousMatieresDe(Matiere);
  return true;
}

}  // namespace

bool SelectionnerSousMatiere(uint32_t Matiere, uint32_t& SousMatiere) {
  // Shared by the closures below, which the dialogue keeps and calls during its run. The choice is
  // also read after the dialogue has ended, so it cannot live in the form.
  auto lignes = std::make_shared<std::vector<uint32_t>>(SousMatieresDe(Matiere));
  // Index from 0 of the entry being drawn. It plays the part that a table's current record plays
  // in the service list.
  auto courante = std::make_shared<std::size_t>(0);
  auto choisie = std::make_shared<uint32_t>(0);
  const int32_t resultat = ExecuterListeSelection(
      QPoint(100, 100),
      Traduire("EcnAffInfosEleveIdentSelectionSousMatiere", Utf8("Sélectionner ou éditer une sous-matière")), QString(),
      [=](TFicheListeSelection& Fiche) {
        TVekSortedStringList* liste = Fiche.ListeSelection;
        liste->Liste()->SetVekOptions(AvecCreation);
        TFicheListeSelection* fiche = &Fiche;
        auto titre = [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
          if (QPainter* p = L->Canvas()) {
            QFont f = L->font();
            f.setBold(true);
            p->setFont(f);
            p->setPen(CouleurQt(clBlack));
            EcrireTexteAjuste(*p, R, Traduire("KalAffServiceTitreSelectionSousMatiere", Utf8("Sous-matières")),
                              DT_CENTER | DT_VCENTER);
          }
        };
        auto creation = [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
          if (QPainter* p = L->Canvas()) {
            QFont f = L->font();
            f.setBold(true);
            f.setPointSize(PetitesPolices ? 8 : 7);
            p->setFont(f);
            p->setPen(CouleurQt(clNavy));
            EcrireTexteAjuste(*p, R, Traduire("KalAffServiceNouveau", QStringLiteral("Nouveau")), DT_CENTER | DT_VCENTER);
          }
        };
        auto donnee = [lignes, courante](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState Etat) {
          QPainter* p = L->Canvas();
          // The advance callback can leave the index one past the end, so it is checked before
          // use.
          if (p == nullptr || *courante >= lignes->size()) return;
          const bool choisie = (Etat & gdSelected) != 0;
          p->fillRect(R, CouleurQt(choisie ? clHighlight : clWhite));
          p->setPen(CouleurQt(choisie ? clWhite : clBlack));
          EcrireTexteCellule(*p, R, 2, 2, LibelleSousMatiere((*lignes)[*courante]),
                             static_cast<uint16_t>(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX));
        };
        auto edition = [=](TVekStringList* L, int32_t c, int32_t l, int32_t&, bool& Continuer) {
          Continuer = false;
          // Existing names are not edited here; only the creation row takes an input.
          if (L->OperationEnCours() != OperationCreation) return;
          QString nom;
          if (!SaisirChampCellule(L, 0, c, l, 20, true, true, nom) || (EtatSaisie & SaisieAnnulee) != 0) return;
          if (!AccepterNomSaisi(nom)) return;
          // The vector is replaced in place, so the other closures see the new entries at once;
          // the dialogue only needs the new count.
          if (CreerSousMatiere(Matiere, nom, *lignes)) {
            fiche->NombreLignes = static_cast<int32_t>(lignes->size());
            fiche->FixerLignes();
          }
        };
        liste->AjouterColonne(QStringLiteral("SousMatiere"), 160, titre, creation, donnee, edition, QString());
        Fiche.NombreLignes = static_cast<int32_t>(lignes->size());
        Fiche.SurAccederAuPremierAppelant = [lignes, courante](TVekSortedStringList* L, TListCoord Cellule) {
          // Same conversion as LigneDonnee: with 2 fixed rows, grid row 2 is entry 1, stored as
          // index 0.
          const int32_t d = Cellule.Y - L->Liste()->FixedRows() + 1;
          if (d < 1 || static_cast<std::size_t>(d) > lignes->size()) return false;
          *courante = static_cast<std::size_t>(d - 1);
          return true;
        };
        Fiche.SurAvancerAppelant = [lignes, courante](TVekSortedStringList*, TListCoord) {
          return ++*courante < lignes->size();
        };
        Fiche.SurSelectionAppelant = [lignes, choisie](TVekSortedStringList* L) {
          const uint32_t d = L->NombreLignesSelectionnees() > 0 ? L->LigneSelectionnee(1) : 0;
          *choisie = d >= 1 && d <= lignes->size() ? (*lignes)[d - 1] : 0;
        };
      });
  // Written even when the dialogue was not validated, so the caller must go by the return value
  // and not by SousMatiere alone.
  SousMatiere = *choisie;
  return resultat == 1 && SousMatiere != 0;
}

// ---- Value edits ----

void EditerMatiereService(int32_t Ligne) {
  TypeLigneService l{};
  if (!LireLigne(Ligne, l) || l.Service == 0) return;
  // A teacher only on a sub-service of his own.
  if (ModeProfesseur() && !(EstSousService(l) && ServiceDuProfesseur(l.Service, ProfesseurCourant))) return;
  if (EstPartie(l)) {
    Alerter(Traduire("EcnAffServiceRempMatiereImpossible",
                     Utf8("Impossible de remplacer la matière d'un service en groupe à partir des classes !")));
    return;
  }
  // Its sub-services take their sub-subjects from this subject, so another one would leave them
  // without a match.
  if (!EstSousService(l) && l.NombreSousServices > 0) {
    Alerter(Traduire("EcnAffServiceRempMatiereImpossible2",
                     Utf8("Impossible de remplacer la matière d'un service contenant des sous-services !")));
    return;
  }
  if (!ServiceModifiable(l.Service)) {
    SignalerRattachementVerrouille(l.Service);
    return;
  }
  // A sub-service keeps its subject and changes only its sub-subject, picked among those of the
  // parent service's subject.
  if (EstSousService(l)) {
    uint32_t matiere = 0;
    {
      // The block gives TableServices back its position before the dialogue opens. A missing
      // parent leaves the subject at 0, and then nothing is asked.
      GardePosition g(EmpilerPositionServices, DepilerPositionServices);
      AllerAEnregistrement(TableServices, l.Service);
      const uint32_t parent = StatutTable == StatutTrouve ? TableServices->Parent : 0;
      AllerAEnregistrement(TableServices, parent);
      if (parent != 0 && StatutTable == StatutTrouve) matiere = TableServices->Matiere;
    }
    uint32_t sous = 0;
    if (matiere != 0 && SelectionnerSousMatiere(matiere, sous)) {
      // SurService drops the callback's return value, so the outcome is read from the Succes field
      // of this structure.
      DonneesChangerMatiere d{sous};
      SurService(l.Service, ChangerMatiereService, d);
      if (!d.Succes)
        Alerter(Traduire("EcnAffServiceRempSousMatiere", Utf8("Le remplacement par la sous-matière")) + QStringLiteral(" '") +
                LibelleSousMatiere(sous) + QStringLiteral("' ") +
                Traduire("EcnAffServiceImpossible", Utf8("est impossible :")) + QStringLiteral("\r\n") +
                Traduire("EcnAffServiceExistant", Utf8("Ce service existe déjà !")));
    }
    // Runs even when nothing was chosen, so the list is computed again after the dialogue in every
    // case.
    FinModification();
    return;
  }
  if (!ChoisirMatiereSelection(Ancre(), false) || FicheSelection == nullptr) return;
  const int32_t m = FicheSelection->NumeroSelectionne();
  if (m <= 0) return;
  DonneesChangerMatiere d{static_cast<uint32_t>(m)};
  SurService(l.Service, ChangerMatiereService, d);
  if (!d.Succes)
    Alerter(Traduire("EcnAffServiceRempMatiere", Utf8("Le remplacement par la matière")) + QStringLiteral(" '") +
            NomMatiere(static_cast<uint32_t>(m)) + QStringLiteral("' ") +
            Traduire("EcnAffServiceImpossible", Utf8("est impossible :")) + QStringLiteral("\r\n") +
            Traduire("EcnAffServiceExistant", Utf8("Ce service existe déjà !")));
  FinModification();
}

void EditerProfesseurService(int32_t Ligne) {
  // In the teacher view the teacher is the selected resource, so he is not replaced from there.
  if (ModeProfesseur() || GenreVue() == 2) return;
  TypeLigneService l{};
  if (!LireLigne(Ligne, l) || l.Service == 0) return;
  if (EstPartie(l)) {
    Alerter(Traduire("EcnAffServiceRempProfesseurImpossible",
                     Utf8("Impossible de remplacer le professeur d'un service en groupe à partir des classes !")));
    return;
  }
  if (!ServiceModifiable(l.Service)) {
    SignalerRattachementVerrouille(l.Service);
    return;
  }
  if (!ChoisirProfesseurSelection(Ancre()) || FicheSelection == nullptr) return;
  const int32_t p = FicheSelection->NumeroSelectionne();
  if (p <= 0) return;
  bool reussi = false;
  {
    GardePosition g(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, l.Service);
    // Without duplication the operation reports success even when the table refused the
    // change: the record tells.
    if (StatutTable == StatutTrouve) reussi = ChangerProfesseurService(static_cast<uint32_t>(p), false);
    // Goes back to the service, in case the operation moved the table, and compares the stored
    // teacher with the one asked for.
    AllerAEnregistrement(TableServices, l.Service);
    reussi = reussi && StatutTable == StatutTrouve && TableServices->Professeur == static_cast<uint32_t>(p);
  }
  if (!reussi)
    Alerter(Traduire("KalAffServiceModificationImpossible", Utf8("Modification impossible :")) + QStringLiteral("\r\n") +
            Traduire("KalAffServiceDoublon", Utf8("Cette opération crée des services identiques")));
  FinModification();
}

void EditerFacultatifService(int32_t Ligne) {
  if (ModeProfesseur()) return;
  TypeLigneService l{};
  if (!LireLigne(Ligne, l) || l.Service == 0) return;
  if (!ServiceModifiable(l.Service)) {
    SignalerFacultatifVerrouille(l.Service);
    return;
  }
  // A plain switch: any value other than 0 becomes 0, and 0 becomes 1.
  uint8_t f = l.Facultatif != 0 ? 0 : 1;
  SurService(l.Service, ChangerFacultatifService, f);
  FinModification();
}

// EditerCellule uses it to choose the edit and AppliquerCoefficientService to check again before
// writing. A teacher may change the coefficient of his own services only.
bool CoefficientServiceModifiable(const TypeLigneService& Ligne) {
  if (Ligne.CoefficientApplicable == 0) return false;
  return !ModeProfesseur() || ServiceDuProfesseur(Ligne.Service, ProfesseurCourant);
}

// Refused when the parts differ, where the cell shows the not-equal sign: there is no single value
// to start from. Teachers cannot change this coefficient at all.
bool CoefficientGeneralServiceModifiable(const TypeLigneService& Ligne) {
  return !ModeProfesseur() && Ligne.CoefficientGeneralApplicable != 0 && Ligne.CoefficientGeneralDifferent == 0;
}

void AppliquerCoefficientService(int32_t Ligne, int16_t Coefficient) {
  TypeLigneService l{};
  // The row is read again by its number, so the rights are judged on its present content and not
  // on the copy made before the input.
  if (!LireLigne(Ligne, l) || l.Service == 0 || !CoefficientServiceModifiable(l)) return;
  if (!ServiceModifiable(l.Service)) {
    SignalerCoefficientVerrouille(l.Service);
    return;
  }
  // Brought into the allowed range whatever the caller gives: -5 becomes 0 and 26000 becomes
  // 25344. The clamped value is a variable because SurService passes its address.
  int16_t c = std::clamp<int16_t>(Coefficient, 0, static_cast<int16_t>(CoefficientMaximum));
  SurService(l.Service, ChangerCoefficientService, c);
  FinModification();
}

void AppliquerCoefficientGeneralService(int32_t Ligne, int16_t Coefficient) {
  TypeLigneService l{};
  // Same sequence as for the subject coefficient, but the test here turns teachers away
  // altogether.
  if (!LireLigne(Ligne, l) || l.Service == 0 || !CoefficientGeneralServiceModifiable(l)) return;
  if (!ServiceModifiable(l.Service)) {
    SignalerCoefficientVerrouille(l.Service);
    return;
  }
  int16_t c = std::clamp<int16_t>(Coefficient, 0, static_cast<int16_t>(CoefficientMaximum));
  SurService(l.Service, ChangerCoefficientGeneralService, c);
  FinModification();
}

// ---- Deletion ----

bool RequeteSuppressionServices() {
  auto* f = FicheAffichageService;
  if (f == nullptr) return false;
  // Outside teacher mode the request is accepted as it is; SupprimerServiceCourant makes the
  // remaining checks.
  if (!ModeProfesseur()) return true;
  TVekSortedStringList* liste = f->ListeService;
  if (liste->NombreLignesSelectionnees() == 0) return false;
  const int32_t premiere = static_cast<int32_t>(liste->LigneSelectionnee(1));
  TypeLigneService l{};
  if (!LireLigne(premiere, l)) return false;
  // LireLigne put the table back where it was, so the row is reached again here and stays current
  // for the deletion that may follow.
  AllerLigne(premiere);
  return EstSousService(l) && ServiceDuProfesseur(l.Service, ProfesseurCourant);
}

void SupprimerServiceCourant() {
  auto* f = FicheAffichageService;
  if (f == nullptr || Lignes() == nullptr) return;
  TVekSortedStringList* liste = f->ListeService;
  if (liste->NombreLignesSelectionnees() == 0) return;
  TypeLigneService l{};
  // Takes the first selected row and no other, read again from the list at the moment of the
  // deletion.
  if (!LireLigne(static_cast<int32_t>(liste->LigneSelectionnee(1)), l) || l.Service == 0) return;
  if (EstPartie(l)) {
    Alerter(Utf8("Pour pouvoir supprimer ce service, vous devez supprimer le service du groupe !"));
    return;
  }
  // The deletion works on an ensemble, so the single service is wrapped in one, released whatever
  // the answer.
  TypeTableauIndices un;
  InitialiserEnsemble(un);
  AjouterElement(l.Service, un);
  const bool supprime = SupprimerSelectionServices(un);
  LibererEnsemble(un);
  if (supprime) {
    // The deleted service's row leaves the selection before the refresh, which would otherwise
    // note the selected rows and look for them again.
    liste->ViderSelection();
    RafraichirAffichageServices();
  }
}

void SupprimerServicesSelectionnesEcran() {
  if (!AffichageServicesOuvert) return;
  TypeTableauIndices s;
  InitialiserEnsemble(s);
  ServicesSelectionnes(s);
  // An empty selection stops before the call, so no deletion is attempted without services. The
  // general refresh below runs in either case.
  const bool supprime = s.Nombre > 0 && SupprimerServicesSelectionnes(s);
  LibererEnsemble(s);
  if (supprime && FicheAffichageService != nullptr) FicheAffichageService->ListeService->ViderSelection();
  RafraichirAffichage(false, 0);
}

// ---- Subject groups ----

void AffecterSurMatiereServices() {
  if (!AffichageServicesOuvert || TableSurMatieres == nullptr) return;
  TypeTableauIndices s;
  InitialiserEnsemble(s);
  ServicesSelectionnes(s);
  bool change = false;
  if (s.Nombre > 0) {
    GardePosition garde(EmpilerPositionSurMatieres, DepilerPositionSurMatieres);
    if (EditerSurMatieres()) {
      // The current record left by EditerSurMatieres is the choice. It is read inside the guard's
      // block, because the end of the block brings back the earlier position.
      uint32_t groupe = NumeroEnregistrement(TableSurMatieres);
      for (uint32_t i = 1; i <= s.Nombre; ++i) SurService(s[i], ChangerSurMatiereService, groupe);
      change = true;
    }
  }
  LibererEnsemble(s);
  // One refresh for the whole selection, after the guard and the ensemble are released; a
  // cancelled choice leaves the screen as it was.
  if (change) FinModification();
}
