// The services screen in its views, sub-services, the service detail, the group services
// attached to a class, and the extractions.

#include "MarcheDesCommandes.h"

#include "EcnAffService.h"
#include "EcnDetailService.h"
#include "KalDetailService.h"
#include "KalCoefficientGeneral.h"
#include "EcnExtraction.h"
#include "EcnExtractionDevoir.h"
#include "EcnLstClasse.h"
#include "EcnLstEleve.h"
#include "EcnLstGroupe.h"
#include "EcnLstProfesseur.h"
#include "EcnLstSelection.h"
#include "EcnMenus.h"
#include "EcnNote.h"
#include "EcnOnglets.h"
#include "EcnPreference.h"
#include "EcnSelection.h"
#include "EcnService.h"
#include "EcnSousService.h"
#include "KalClasse.h"
#include "KalGroupe.h"
#include "KalLstDevoir.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalDevoir.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "KalSurMatiere.h"
#include "TableInd.h"
#include "VekMessage.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace commandes;

namespace {

// Drives the services screens through simulated clicks, drags and typed text, then compares the
// stored records with what each gesture should have changed. A command pairs a gesture with a
// check, and both work on one Marche, which carries the target, the picked record, the prepared
// answers and the changes found in the tables. The helpers find a grid row, prepare the answer to
// a dialog before the click that opens it, or work out the expected records from the tables
// instead of the screen. Rows lean on earlier ones, through the records they leave and through
// static record numbers, so their order matters.
TVekStringList* GrilleServices() { return FicheAffichageService->ListeService->Liste(); }

// A tab of the SERVICES area, by a click on it.
void OngletServices(int Page) {
  // A failed ASSERT returns from this helper alone, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop as well. The same goes for the other helpers below that use
  // ASSERT.
  ASSERT_NE(FicheServices, nullptr);
  QTabBar* onglets = FicheServices->OngletServices->tabBar();
  // Qt gives a hidden tab a null rectangle, whose centre is not a point on that tab, so visibility
  // is settled before the click position is computed.
  ASSERT_TRUE(onglets->isTabVisible(Page)) << "onglet " << Page;
  QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(Page).center());
  ASSERT_EQ(FicheServices->OngletServices->currentIndex(), Page);
  // The grid, the title and the buttons are all reached through this pointer without further
  // tests, so a tab change that leaves it null must stop here.
  ASSERT_NE(FicheAffichageService, nullptr);
  FicheMenus->GererInactivite();
}

void OuvrirOngletServices(int Page) {
  // The menu command comes first because OngletServices needs FicheServices to exist. Rows that
  // call OngletServices directly count on the screen left open by an earlier row.
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherServices"));
  ASSERT_NO_FATAL_FAILURE(OngletServices(Page));
}

// Gives null for a number with no stored record, so loops over the whole table test the result
// before using it. Code that dereferences it at once relies on a number taken from a grid row or a
// list of changes. Where the values from before an edit are needed, the record is copied, since
// this points to the record itself.
const TypeService* Service(uint32_t n) { return static_cast<const TypeService*>(EnregistrementStocke(TableServices, n)); }

// A part of a group service for one of its classes.
bool EstPartie(const TypeService& s) { return s.Classe != 0 && s.Groupe != 0; }

// The services of the list's main rows, and of all its rows.
std::set<uint32_t> ServicesAffiches(bool Principales) {
  std::set<uint32_t> s;
  // The search serves as a walk here: the test returns false on each row, so it does not stop
  // early and the lambda sees them all. The row found is ignored.
  TrouverLigneService([&s, Principales](const TypeLigneService& L) {
    // The row may lie unaligned: its fields are read by value.
    const uint32_t n = L.Service;
    // Rows that carry no service are left out. With Principales false, sub-services and attached
    // parts are counted too, which is how a check makes sure that a deleted service has gone from
    // every level of the list.
    if (n != 0 && (!Principales || L.LignePrincipale != 0)) s.insert(n);
    return false;
  });
  return s;
}

QString Titre() { return FicheAffichageService->PanelTitreService->Caption(); }

// The name is decoded as UTF-8 because labels such as "Français" hold accents. The rows that use
// the result compare it with 0 to stop when no such record exists.
uint32_t MatiereNommee(const char* Nom) { return EnregistrementNomme(TableMatieres, &TypeMatiere::Libelle, QString::fromUtf8(Nom)); }
uint32_t GroupeNomme(const char* Nom) { return EnregistrementNomme(TableGroupes, &TypeGroupe::Nom, QString::fromUtf8(Nom)); }

// Whether a service of that subject, teacher, class and group exists.
bool ServiceExiste(uint32_t Matiere, uint32_t Professeur, uint32_t Classe, uint32_t Groupe) {
  // Numbers start at 1 and the maximum is included. Only records with EstService equal to 1 count,
  // because a sub-service keeps the number of a sub-subject in Matiere, which could match a
  // subject's number by accident. Passing 0 for Groupe asks for a service of the class without a
  // group.
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices); ++n)
    if (const TypeService* s = Service(n); s != nullptr && s->EstService == 1 && s->Matiere == Matiere &&
                                           s->Professeur == Professeur && s->Classe == Classe && s->Groupe == Groupe)
      return true;
  return false;
}

// The dialogs of that kind, as they show, given to the action; any other is rejected.
template <class F, class A>
void AuDialogue(Marche& M, A Action) {
  // The handler only waits here, so it must be installed before the gesture that opens the dialog.
  // The action is copied into it and outlives this call, and whatever the action captures by
  // reference must still exist when the dialog shows.
  M.Dialogue = [Action](QDialog* d) {
    auto* f = dynamic_cast<F*>(d);
    // A dialog of another type is closed at once, since a modal one left open would hold up the
    // gesture that caused it.
    if (f == nullptr) return d->reject();
    Action(f);
  };
}

// The pick list's first element row meeting the test, clicked and validated; the element noted.
void Prendre(Marche& M, TFicheSelection* F, const std::function<bool()>& Test, const char* Quoi) {
  // The count is read when the list is shown, after a radio button may have changed what it
  // offers, so it has to be taken here and not by the caller.
  const int32_t lignes = FicheSelection->NombreLignesSelection();
  int32_t r = 1;
  // AllerALigne moves TableSelection to row r, and Test reads that current record without
  // receiving it as an argument. The order of the conditions therefore matters: move, check that
  // the row can be selected, then test.
  for (; r <= lignes; ++r)
    if (FicheSelection->AllerALigne(r) && TableSelection->Selectionnable != 0 && Test()) {
      // Each pick overwrites the previous one, so after a series the check finds the last pick
      // here: the class in one row, the teacher in the group rows.
      M.Choisi = static_cast<uint32_t>(TableSelection->Numero);
      break;
    }
  // When no row matched, the loop ends with r one past the count: with 5 rows, r is 6. EXPECT
  // records the failure and lets the function go on, because the pick list still has to be closed
  // by its cancel button.
  EXPECT_LE(r, lignes) << "aucune ligne offerte : " << Quoi;
  if (r > lignes) return QTest::mouseClick(F->BoutonAnnuler, Qt::LeftButton);
  CliquerChoix(r);
  QTest::mouseClick(F->BoutonValider, Qt::LeftButton);
}

// The first data row of the teacher list clicked: its teacher.
uint32_t SurlignerPremierProfesseur() {
  TVekStringList* l = FicheListeProfesseurs->ListeProfesseurs->Liste();
  // The index of the first data row equals the number of fixed rows, so a row count no greater
  // than that means an empty list. The 0 returned is rejected by the caller.
  if (l->RowCount() <= l->FixedRows()) return 0;
  CliquerLigne(l, l->FixedRows());
  // The teacher is read from the selection the list maintains and not from the clicked row, which
  // also proves that the click was taken into account. Anything but exactly one selected record
  // gives 0.
  const TypeTableauIndices& s = DescripteursListesRessources[2].Selection;
  return s.Nombre == 1 ? s[1] : 0;
}

void GlisserServiceHorsDeLaListe(int32_t Grille) { GlisserHorsDeLaListe(GrilleServices(), Grille); }

// The part of a group service shown as a heading in the classes view.
LigneDeService PartieEnTete() {
  // A part carries both a class and a group, and it is a main row as long as it hangs under no
  // other service. The first match is returned, and callers test Grille before using the row
  // because there may be none.
  return TrouverLigneService([](const TypeLigneService& L) {
    return L.LignePrincipale != 0 && L.Service != 0 && L.Classe != 0 && L.Groupe != 0;
  });
}


// A record, or the record of that id, is the one named.
template <class T>
bool Designe(T* Table, uint32_t Champ, uint32_t Enregistrement) {
  // A link field may hold either the record number or the record's Identifiant, so both are
  // accepted. For example, a field of 812 designates record 5 if record 5 has 812 as its
  // Identifiant. The direct comparison needs no table access and comes first.
  if (Champ == Enregistrement) return true;
  // This moves the current record of Table and changes StatutTable, so a caller that still needs
  // fields of that table's earlier record must have copied them.
  AllerAEnregistrement(Table, Enregistrement);
  return StatutTable == StatutTrouve && static_cast<uint32_t>(Table->Identifiant) == Champ;
}

// A sub-service row of the classes view.
LigneDeService SousServiceAffiche() {
  // SousMatiere tells a sub-service from the other secondary rows, and a Groupe of 0 keeps out the
  // parts of group services.
  return TrouverLigneService([](const TypeLigneService& L) {
    return L.LignePrincipale == 0 && L.Service != 0 && L.SousMatiere != 0 && L.Groupe == 0;
  });
}

// The row of a service with sub-services of the classes view clicked, then "Créer un
// sous-service de la sélection".
void OuvrirSousServices(Marche& M, bool AvecSousServices) {
  ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
  // Français, written and oral.
  const uint32_t francais = MatiereNommee("Français");
  // The subject is pinned because later rows rename its sub-subject "Oral" and then type the new
  // name again. The test n != 0 stands before Service(n) so that the record is only read for rows
  // that carry a service. Without sub-services wanted, any plain service of the class will do.
  const LigneDeService s = AvecSousServices ? TrouverLigneService([francais](const TypeLigneService& L) {
    const uint32_t n = L.Service;
    return L.LignePrincipale != 0 && n != 0 && L.Groupe == 0 && L.SousMatiere == 0 && L.NombreSousServices > 0 &&
           Service(n)->Matiere == francais;
  })
                                            : ServiceSimpleDeClasse(true);
  ASSERT_GT(s.Grille, 0);
  // The target is set before the button is clicked because the dialog's action runs during that
  // click, and one of these actions reads the subject of the target service.
  M.Cible = s.Ligne.Service;
  CliquerLigne(GrilleServices(), s.Grille);
  ASSERT_TRUE(FicheAffichageService->BtnCreer->isEnabled());
  // The dialog shows during this click, so the caller must have installed its handler with
  // AuxSousServices beforehand.
  QTest::mouseClick(FicheAffichageService->BtnCreer, Qt::LeftButton);
}

// The sub-subjects of a subject, by label.
std::map<QString, uint32_t> SousMatieresDe(uint32_t Matiere) {
  std::map<QString, uint32_t> m;
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableSousMatieres); ++n) {
    // Numbers can have gaps, so a missing record is skipped before the table is moved to it.
    if (EnregistrementStocke(TableSousMatieres, n) == nullptr) continue;
    AllerAEnregistrement(TableSousMatieres, n);
    const uint32_t matiere = TableSousMatieres->Matiere;
    const QString libelle = TableSousMatieres->Libelle.EnQString();
    // The label is the key, so two sub-subjects of one subject bearing the same name would leave
    // only the one with the higher number.
    if (Designe(TableMatieres, matiere, Matiere)) m[libelle] = n;
  }
  return m;
}

// The rank (from 1) of a label among others, case-insensitively.
int32_t Rang(const std::map<QString, uint32_t>& Noms, const QString& Nom) {
  // Names are counted by a case-insensitive comparison because the map sorts its keys with case.
  // Among "Dossier", "Oral" and "projet", only "Dossier" comes before "Oral", so its rank is 2.
  // With one fixed row, callers then click grid row 1 + 2 - 1 = 2.
  int32_t r = 1;
  for (const auto& [n, e] : Noms)
    if (n.compare(Nom, Qt::CaseInsensitive) < 0) ++r;
  return r;
}

// The subject of a service, or of the parent of a sub-service.
uint32_t MatiereDuServiceOuParent(uint32_t Numero) {
  const TypeService* s = Service(Numero);
  // In a sub-service, Matiere designates a sub-subject, so the subject has to be read one level
  // up. Neither the service nor the parent is tested for null: the number must be that of a stored
  // service whose parent is stored too.
  if (s->EstService != 0) return s->Matiere;
  return Service(s->Parent)->Matiere;
}


// The assignments listed, by record.
std::set<uint32_t> DevoirsListes() {
  std::set<uint32_t> s;
  // Without the list's table, nothing is listed and the result is an empty set, the same as for an
  // emptied list.
  if (TableListeDevoirs == nullptr) return s;
  PremierEnregistrement(TableListeDevoirs, 1);
  // StatutTable drives the loop, so the body may only read the current record: any move in a table
  // here would change the status tested next.
  for (; StatutTable > 0; EnregistrementSuivant(TableListeDevoirs, 1))
    if (TableListeDevoirs->Listee != 0) s.insert(TableListeDevoirs->Devoir);
  return s;
}

// The assignments of a class's services, with those of its groups (all their classes).
std::set<uint32_t> DevoirsDeLaClasse(uint32_t Classe) {
  // Two passes are needed. The first collects the groups that have a service for this class, and
  // the second can then accept an assignment whose service belongs to one of those groups, even
  // under another class.
  std::set<uint32_t> groupes;
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices); ++n)
    if (const TypeService* v = Service(n); v != nullptr && v->Classe == Classe && v->Groupe != 0) groupes.insert(v->Groupe);
  std::set<uint32_t> s;
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableDevoirs); ++n) {
    if (EnregistrementStocke(TableDevoirs, n) == nullptr) continue;
    AllerAEnregistrement(TableDevoirs, n);
    const TypeService* v = Service(TableDevoirs->Service);
    // A sub-service without a class says nothing about the classes concerned, so its parent
    // decides in its place. One that carries a class is judged by its own fields, and a parent
    // that is not stored leaves the sub-service as it is.
    if (v != nullptr && v->EstService == 0 && v->Parent != 0 && Service(v->Parent) != nullptr && v->Classe == 0)
      v = Service(v->Parent);
    // The set of groups holds no 0, so a service of another class without a group cannot slip in.
    // If class 3 has a part for group 5, the assignments of the group's main service, which has no
    // class, and of its parts in other classes all count.
    if (v != nullptr && (v->Classe == Classe || groupes.contains(v->Groupe))) s.insert(n);
  }
  return s;
}

// The assignment extraction from the menu, its first class ticked, closed by a button.
void ExtraireDevoirs(Marche& M, QPushButton* TFicheExtractionDevoir::*Bouton) {
  // The button comes as a member pointer because the dialog it belongs to is only known when it
  // shows. That lets one helper serve the four ways of closing it.
  AuDialogue<TFicheExtractionDevoir>(M, [&M, Bouton](TFicheExtractionDevoir* f) {
    TVekStringList* l = f->ListeClasses->Liste();
    CliquerLigne(l, l->FixedRows());
    EXPECT_EQ(ClassesExtraction.Nombre, 1u);
    // The class is read from the selection only when exactly one is ticked. Otherwise M.Choisi
    // keeps its value and the failure recorded above explains the rest.
    if (ClassesExtraction.Nombre == 1) M.Choisi = ClassesExtraction[1];
    // One record of the class table is not counted by the title, hence the - 1: 13 records give
    // "Classes : 1/12".
    EXPECT_EQ(f->PanelTitreClasse->Caption(),
              QStringLiteral("Classes : 1/") + QString::number(NombreEnregistrements(TableClasses) - 1));
    QTest::mouseClick(f->*Bouton, Qt::LeftButton);
  });
  ASSERT_NO_FATAL_FAILURE(Menu("CmdDefinirExtraction"));
}

// The teacher extraction by equivalence from the menu, its dialog given to the action.
void ExtraireParEquivalence(Marche& M, std::function<void(TFicheExtraction*)> Action) {
  AuDialogue<TFicheExtraction>(M, std::move(Action));
  ASSERT_NO_FATAL_FAILURE(Menu("CmdExtraireParMetaMatiere"));
}
// A click on the first equivalence's box.
void CocherPremiereEquivalence(TFicheExtraction* F) {
  // The click toggles the box: a second call on the same row unticks it, which the row that ticks
  // twice relies on.
  TVekStringList* l = F->ListeMatieres->Liste();
  CliquerLigne(l, l->FixedRows());
}

// Whether a teacher teaches a subject of that equivalence.
bool EnseigneLEquivalence(uint32_t Professeur, uint32_t Equivalence) {
  // The path runs from the teacher's services to their subjects and from there to the equivalence.
  // Sub-services are skipped because their Matiere is not a subject number.
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices); ++n) {
    const TypeService* s = Service(n);
    if (s == nullptr || s->EstService == 0 || s->Professeur != Professeur) continue;
    AllerAEnregistrement(TableMatieres, s->Matiere);
    // A service whose subject cannot be found proves nothing about the equivalence. Going on would
    // read whatever record the table was left on.
    if (StatutTable != StatutTrouve) continue;
    const uint32_t meta = TableMatieres->MetaMatiere;
    if (Designe(TableMetaMatieres, meta, Equivalence)) return true;
  }
  return false;
}


// Two plain services of the highlighted class, of other subjects and teachers.
std::pair<uint32_t, uint32_t> DeuxServicesSimples() {
  std::vector<uint32_t> v;
  TrouverLigneService([&v](const TypeLigneService& L) {
    const uint32_t n = L.Service;
    // Rows with a group, with sub-services or with attached services are excluded, so that
    // changing the subject or the teacher of the result involves that one record.
    if (L.LignePrincipale != 0 && n != 0 && L.Classe != 0 && L.Groupe == 0 && L.SousMatiere == 0 && L.NombreSousServices == 0 &&
        L.NombreServicesRattaches == 0)
      v.push_back(n);
    return false;
  });
  // Pairs are tried in display order, a varying slowest. A service paired with itself has the same
  // subject and is refused by the test, so no separate check is needed. The result is {0, 0} when
  // no pair qualifies, and callers test the first number.
  for (uint32_t a : v)
    for (uint32_t b : v)
      if (Service(a)->Matiere != Service(b)->Matiere && Service(a)->Professeur != Service(b)->Professeur) return {a, b};
  return {0, 0};
}

// The teachers' names of the main rows, in their order.
std::vector<QString> ProfesseursAffiches() {
  // The walk gathers the numbers and the names are read once it has ended, so the teacher table is
  // not moved while rows are being visited. A vector is used because both the order and the
  // repeated teachers matter to the sort check.
  std::vector<uint32_t> services;
  TrouverLigneService([&services](const TypeLigneService& L) {
    const uint32_t n = L.Service;
    if (L.LignePrincipale != 0 && n != 0) services.push_back(n);
    return false;
  });
  std::vector<QString> noms;
  for (uint32_t n : services) {
    AllerAEnregistrement(TableProfesseurs, Service(n)->Professeur);
    noms.push_back(TableProfesseurs->Nom.EnQString() + QLatin1Char(' ') + TableProfesseurs->Prenom.EnQString());
  }
  return noms;
}

// The sort cursor pressed and dropped on a column; the cursor follows the mouse, so each point is
// taken from where it stands.
void GlisserCurseurTri(const char* Colonne) {
  TVekSortedStringList* liste = FicheAffichageService->ListeService;
  TCurseurTri* c = liste->Curseur(1);
  ASSERT_NE(c, nullptr);
  const int x = liste->Liste()->XColonneNommee(QString::fromLatin1(Colonne));
  // A negative position means that the grid has no such column, and dragging towards it would drop
  // the cursor on some other one.
  ASSERT_GE(x, 0) << Colonne;
  const int y = c->height() / 2;
  // The drop point lies 12 pixels inside the column, clear of its left border.
  const int cible = x + 12;
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(3, y));
  // Mouse positions are relative to the cursor widget, which moves during the drag, so c->x() is
  // read again for each event. With the cursor at 10 and a target of 210, the first move goes to
  // local 100; if that brings the cursor to 107, the next one goes to local 103.
  QTest::mouseMove(c, QPoint((cible - c->x()) / 2, y));
  QTest::mouseMove(c, QPoint(cible - c->x(), y));
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(cible - c->x(), y));
  Attendre(10);
}


// ---- Shared gestures and checks of the rows ----

// The grid row of a service.
LigneDeService LigneDuService(uint32_t Numero) {
  // Any level of row matches, main or not, so the caller can find a service and then look at
  // LignePrincipale to learn whether it now hangs under another.
  return TrouverLigneService([Numero](const TypeLigneService& L) { return L.Service == Numero; });
}

// A part of a group service attached under a service of its class.
LigneDeService PartieRattachee() {
  // The counterpart of PartieEnTete: attaching a part turns its row from a main one into a
  // secondary one, and choosing "Aucun" turns it back.
  return TrouverLigneService([](const TypeLigneService& L) {
    return L.LignePrincipale == 0 && L.Service != 0 && L.Classe != 0 && L.Groupe != 0;
  });
}

// The row's service is the target, and its row is clicked.
void CiblerLigne(Marche& M, const LigneDeService& S) {
  // The row must have been found, so callers test Grille first. The click matters as much as the
  // target, because the detail button works on the highlighted service.
  M.Cible = S.Ligne.Service;
  CliquerLigne(GrilleServices(), S.Grille);
}

// The text typed in the field that opens, replacing its value.
void Remplacer(Marche& M, const QString& Texte) {
  // The text has to be ready before the double-click, since the field opens and is filled during
  // that gesture.
  M.Frappes = {Texte};
  M.Remplacer = true;
}

// A double-click on a cell of a listed row, the text typed replacing its value.
void TaperDansLaCellule(Marche& M, const LigneDeService& S, const char* Colonne, const QString& Texte) {
  // The search result can be passed straight in, as several rows do, because a row that was not
  // found stops here before any click.
  ASSERT_GT(S.Grille, 0);
  M.Cible = S.Ligne.Service;
  Remplacer(M, Texte);
  ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(S.Grille, Colonne));
}

// A listed row dragged out of the list, the deletion confirmed.
void GlisserEtConfirmer(Marche& M, const LigneDeService& S) {
  ASSERT_GT(S.Grille, 0);
  // The answer is set before the drag, which asks its question while it runs. It is also set where
  // a refusal is expected, so that a service still in place afterwards cannot be put down to a
  // "no".
  M.Interaction->ReponseParDefaut = mrYes;
  GlisserServiceHorsDeLaListe(S.Grille);
}

// The pick list's element test: the element of that record.
std::function<bool()> EstNumero(uint32_t Numero) {
  // The number is captured by value because the test runs later, when the list shows. It looks at
  // the row TableSelection stands on at that moment.
  return [Numero] { return static_cast<uint32_t>(TableSelection->Numero) == Numero; };
}

// One pick of a series: the element's test, what it is for a failure, and a radio button
// clicked first.
struct Prise {
  // Called once for each selectable row until one matches, with TableSelection already on that
  // row.
  std::function<bool()> Test;
  const char* Quoi;
  // Null means that the list is taken as it opens. A button given here is clicked before the rows
  // are counted, because it changes what is offered.
  QRadioButton* TFicheSelection::*Bouton = nullptr;
};

// The pick list answered by each pick in turn, then closed by its cancel button.
std::function<void(TFicheSelection*, int)> PrisesSuccessives(Marche& M, std::vector<Prise> Prises) {
  return [&M, Prises = std::move(Prises)](TFicheSelection* f, int Fois) {
    // Fois counts the showings from 1, so the first takes Prises[0]. A showing beyond the last
    // pick is cancelled and does not block the run; the checks compare ChoixVus with the expected
    // count and so notice it.
    if (Fois > static_cast<int>(Prises.size())) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
    const Prise& p = Prises[static_cast<std::size_t>(Fois - 1)];
    if (p.Bouton != nullptr) QTest::mouseClick(f->*p.Bouton, Qt::LeftButton);
    Prendre(M, f, p.Test, p.Quoi);
  };
}

// The pick list's row (from 1) clicked and validated the first time it shows; closed by its
// cancel button otherwise.
std::function<void(TFicheSelection*, int)> PrendreLaLigne(int32_t Ligne) {
  // The row is chosen by position and nothing is noted in M.Choisi, so a caller that wants to
  // check the pick must work out the expected record itself.
  return [Ligne](TFicheSelection* f, int Fois) {
    if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
    EXPECT_GE(FicheSelection->NombreLignesSelection(), Ligne) << "ligne " << Ligne << " non offerte";
    // The same condition is tested again after the EXPECT because a failure does not stop the
    // function, and the list must be closed without clicking a row that is not there.
    if (FicheSelection->NombreLignesSelection() < Ligne) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
    CliquerChoix(Ligne);
    QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
  };
}

// The only message shown.
void MessageSeul(const Marche& M, const char* Texte) {
  // The whole list is compared, so the check fails on no message and on a second one as well as on
  // a different text.
  EXPECT_EQ(M.Interaction->Messages, std::vector<QString>{QString::fromUtf8(Texte)});
}

// The detail of the highlighted service, opened by its button: a double-click on the column's
// cell of a row (by default the first; none below 0), then "Fermer".
using LigneDuDetail = std::function<int32_t(TFicheDetailService*, TVekStringList*)>;
void DansLeDetail(Marche& M, const char* Colonne, int Attente, LigneDuDetail Ligne = nullptr) {
  AuDialogue<TFicheDetailService>(M, [Colonne, Attente, Ligne](TFicheDetailService* f) {
    TVekStringList* l = f->ListeDetail->Liste();
    const int x = l->XColonneNommee(QString::fromLatin1(Colonne));
    EXPECT_GE(x, 0) << Colonne;
    // A row function decides when given. Otherwise the first data row is used, or -1 for an empty
    // list, which skips the double-click but still closes the dialog.
    const int32_t ligne = Ligne ? Ligne(f, l) : (l->RowCount() > l->FixedRows() ? l->FixedRows() : -1);
    if (x >= 0 && ligne >= 0) DoubleCliquerLigne(l, ligne, x + 10);
    // Whatever the double-click opened, a field or a pick list, is given time to finish before the
    // dialog is closed over it.
    Attendre(Attente);
    QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
  });
  // Unlike AuxSousServices, which only installs its handler, this helper also makes the click. The
  // row must therefore be highlighted, and the typed text or the pick prepared, before the call.
  QTest::mouseClick(FicheAffichageService->BtnDetail, Qt::LeftButton);
}

// The sub-services dialog, as it shows: the action, then "Fermer".
void AuxSousServices(Marche& M, std::function<void(Marche&, TFicheSousService*)> Action) {
  // Closing is left to this wrapper, so an action may return early on a failure without leaving
  // the dialog open.
  AuDialogue<TFicheSousService>(M, [&M, Action](TFicheSousService* f) {
    Action(M, f);
    QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
  });
}

// A sub-subject typed in the sub-services dialog's creation row; with Creer, then "Créer".
void SousMatiereTapee(Marche& M, TFicheSousService* F, const QString& Nom, bool Creer) {
  M.Frappes = {Nom};
  CliquerCreation(F->ListeSousMatiere->Liste());
  // The name typed in the creation row must have been taken in before the button is examined,
  // since the button acts on that new sub-subject.
  Attendre(20);
  if (!Creer) return;
  // EXPECT and not ASSERT, so that the click is still attempted and the caller goes on to close
  // the dialog.
  EXPECT_TRUE(F->BtnCreer->isEnabled());
  QTest::mouseClick(F->BtnCreer, Qt::LeftButton);
}

// A sub-subject typed in the sub-services dialog of a service with, or without, sub-services,
// the questions answered; then "Créer" when asked.
Commande SousServiceTape(const char* Nom, std::vector<const char*> Touchees, bool AvecSousServices,
                         std::deque<int32_t> Reponses, const char* Frappe, bool Creer,
                         std::function<void(Marche&)> Verifier) {
  return {Nom, std::move(Touchees),
          [=](Marche& m) {
            // The answers are copied from the command each time the gesture runs, so the command
            // keeps its own list intact. An empty list leaves the default answer in charge.
            if (!Reponses.empty()) m.Interaction->Reponses = Reponses;
            // The inner lambda captures only the text and the flag and gets the Marche as an
            // argument. It is installed before OuvrirSousServices, whose last click opens the
            // dialog.
            AuxSousServices(m, [Frappe, Creer](Marche& marche, TFicheSousService* f) {
              SousMatiereTapee(marche, f, QString::fromUtf8(Frappe), Creer);
            });
            ASSERT_NO_FATAL_FAILURE(OuvrirSousServices(m, AvecSousServices));
          },
          std::move(Verifier)};
}

// On a sub-service's subject cell, a new sub-subject of the subject typed in the list that
// opens, then its row chosen and validated; the sub-subject noted.
void SousMatiereNouvelle(Marche& M, const LigneDeService& S, uint32_t Matiere, const char* Nom) {
  // The name is decoded once and captured by value, because the dialog's action needs it both to
  // type it and to look it up.
  const QString nom = QString::fromUtf8(Nom);
  AuDialogue<TFicheListeSelection>(M, [&M, Matiere, nom](TFicheListeSelection* f) {
    TVekStringList* l = f->ListeSelection->Liste();
    M.Frappes = {nom};
    CliquerCreation(l);
    Attendre(20);
    // The tables are read again after the typing because the new name can land anywhere in the
    // sorted list. Only then can its record number and its row be worked out.
    const std::map<QString, uint32_t> noms = SousMatieresDe(Matiere);
    EXPECT_TRUE(noms.contains(nom)) << nom.toStdString();
    // A name that is not found is noted as 0, so the number of an earlier sub-subject is not taken
    // for this one.
    M.Verifie = noms.contains(nom) ? noms.at(nom) : 0;
    // With one fixed row and the names "Dossier", "Oral" and "Projet", "Projet" has rank 3 and the
    // click goes to grid row 1 + 3 - 1 = 3. This holds as long as the list sorts its names without
    // regard to case.
    CliquerLigne(l, l->FixedRows() + Rang(noms, nom) - 1);
    QTest::mouseClick(f->BtnValider, Qt::LeftButton);
  });
  ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(S.Grille, "ColServiceMatiere", 30));
}
// The target's subject is the noted sub-subject, no other service changed.
void VerifierSousMatiere(const Marche& M) {
  EXPECT_EQ(M.DialoguesVus, 1);
  // Comparing the whole set proves two things at once: the target was changed, and no other
  // service was.
  EXPECT_EQ(M.Changes("services").Modifies, std::set<uint32_t>{M.Cible}) << Messages(M);
  // Designe is used because the stored link may be the sub-subject's number or its identifier.
  EXPECT_TRUE(Designe(TableSousMatieres, Service(M.Cible)->Matiere, M.Verifie));
}

// One field typed, and the service's coefficient then stored, no other service changed.
void VerifierCoefficient(const Marche& M, uint32_t Numero, int Attendu) {
  EXPECT_EQ(M.ChampsVus, 1);
  EXPECT_EQ(M.Changes("services").Modifies, std::set<uint32_t>{Numero}) << Messages(M);
  // The stored value is the whole part times 256 with the hundredths added: 3 gives 768, and 2,5
  // gives 2 * 256 + 50 = 562. Expected values have to be written in that form.
  EXPECT_EQ(Service(Numero)->Coefficient, Attendu);
}

// A group service created, with its parts for the group's classes: all of the group, the
// subject and the picked teacher, nothing else changed; the group service noted.
void VerifierServiceDeGroupe(const Marche& M, int Choix, uint32_t Matiere, uint32_t& Principal) {
  EXPECT_EQ(M.ChoixVus, Choix);
  const Ecart& e = M.Changes("services");
  // An empty list would let the loop below pass without checking anything, so it stops the check
  // here.
  ASSERT_FALSE(e.Ajoutes.empty()) << Decrire(e) << Messages(M);
  EXPECT_TRUE(e.Modifies.empty() && e.Supprimes.empty()) << Decrire(e);
  int principaux = 0;
  for (uint32_t n : e.Ajoutes) {
    const TypeService* s = Service(n);
    // M.Cible holds the group in these rows, not a service, and M.Choisi holds the teacher. The
    // teacher must therefore be the last pick of the series.
    EXPECT_EQ(s->Groupe, M.Cible) << "service " << n;
    EXPECT_EQ(s->Matiere, Matiere);
    EXPECT_EQ(s->Professeur, M.Choisi);
    // The main service is the added record without a class, and the parts each carry one. For a
    // group spread over two classes that makes three records with a single main one, which is the
    // count tested after the loop.
    if (s->Classe == 0) {
      ++principaux;
      Principal = n;
    }
  }
  EXPECT_EQ(principaux, 1);
}

// A command on the part of a group service shown as a heading in the classes view, refused
// with its message; the view opened first when asked.
Commande RefuseSurUnePartie(const char* Nom, bool Ouvrir, std::function<void(Marche&, const LigneDeService&)> Geste,
                            const char* Message) {
  return {Nom, {},
          [Ouvrir, Geste](Marche& m) {
            // Only the first of the three rows built here opens the view. The other two work on
            // the screen it leaves, so they have to follow it.
            if (Ouvrir) {
              ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
            }
            const LigneDeService s = PartieEnTete();
            ASSERT_GT(s.Grille, 0) << "aucune partie de service en groupe";
            ASSERT_NO_FATAL_FAILURE(Geste(m, s));
          },
          [Message](Marche& m) {
            // The refusal must come before any pick list is offered: a message shown after a pick
            // would not satisfy the check.
            EXPECT_EQ(m.ChoixVus, 0);
            MessageSeul(m, Message);
          }};
}

std::vector<Commande> CommandesDesServices() {
  // These numbers pass from one row to later ones, and as statics they are used in the lambdas
  // without being captured. They are initialised once per process, so a second run of the list
  // depends on the rows that set them running again before the rows that read them.
  static uint32_t professeur = 0, arts = 0, parProfesseur = 0;
  // Each entry gives a name, the tables whose records the gesture may change, the gesture itself
  // and the check made afterwards. An empty table list marks a gesture that should leave the
  // stored data as it was.
  return {
      {"Services › onglet Tous les services", {},
       [](Marche&) { ASSERT_NO_FATAL_FAILURE(OuvrirOngletServices(0)); },
       [](Marche&) {
         // Every service but the parts of group services, each as a heading.
         std::set<uint32_t> attendus;
         // The expected set is built from the table alone, so the grid is compared with something
         // it did not produce.
         for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices); ++n)
           if (const TypeService* s = Service(n); s != nullptr && s->EstService == 1 && s->Visible != 0 && !EstPartie(*s))
             attendus.insert(n);
         ASSERT_FALSE(attendus.empty());
         EXPECT_EQ(ServicesAffiches(true), attendus);
         EXPECT_EQ(Titre(), QString::number(attendus.size()) + QStringLiteral(" services de notation"));
         // In this list of commands the grid has two fixed rows where a service can be created,
         // and one where it cannot, as in the student view or before a teacher is highlighted.
         EXPECT_EQ(GrilleServices()->FixedRows(), 2);
         EXPECT_EQ(ListeRessourceCourante, 0);
       }},
      {"Services › onglet Par professeur, un professeur surligné", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OngletServices(1));
         EXPECT_EQ(Titre(), QStringLiteral("Sélectionnez un professeur dans la liste"));
         EXPECT_EQ(GrilleServices()->FixedRows(), 1);
         ASSERT_NE(FicheListeProfesseurs, nullptr);
         // Kept in the static for the next row, which creates a service for this teacher, as well
         // as in the target for the check.
         professeur = SurlignerPremierProfesseur();
         ASSERT_NE(professeur, 0u);
         m.Cible = professeur;
       },
       [](Marche& m) {
         std::set<uint32_t> siens;
         for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices); ++n)
           if (const TypeService* s = Service(n); s != nullptr && s->EstService == 1 && s->Professeur == m.Cible && !EstPartie(*s))
             siens.insert(n);
         const std::set<uint32_t> affiches = ServicesAffiches(true);
         // The two loops cover both directions separately: each of his services must be listed,
         // and each listed one must be his. They do not demand equal sets, so the title is checked
         // against the number of rows listed.
         for (uint32_t s : siens) EXPECT_TRUE(affiches.contains(s)) << "service " << s << " absent";
         for (uint32_t s : affiches) EXPECT_EQ(Service(s)->Professeur, m.Cible) << "service " << s;
         AllerAEnregistrement(TableProfesseurs, m.Cible);
         const QString nom = (TableProfesseurs->Nom.EnQString() + QLatin1Char(' ') + TableProfesseurs->Prenom.EnQString()).trimmed();
         // The singular is used for 0 and for 1, and the plural from 2 onwards.
         EXPECT_EQ(Titre(), QString::number(affiches.size()) +
                                (affiches.size() < 2 ? QStringLiteral(" service de notation du professeur ")
                                                     : QStringLiteral(" services de notation du professeur ")) + nom);
         EXPECT_EQ(GrilleServices()->FixedRows(), 2);
       }},
      {"Services › Nouveau, par professeur, une classe choisie", {"services"},
       [](Marche& m) {
         arts = MatiereNommee("Arts plastiques");
         ASSERT_NE(arts, 0u);
         // The subject, then a class where he does not teach it; his name goes in at once.
         m.Choix = PrisesSuccessives(m, {{EstNumero(arts), "la matière"},
                                         {[] {
                                            // Numero is tested to be positive before it is cast to
                                            // unsigned. ServiceExiste then avoids a class where
                                            // the creation would be refused as a duplicate.
                                            return TableSelection->Genre == 8 && TableSelection->Numero > 0 &&
                                                   !ServiceExiste(arts, professeur, static_cast<uint32_t>(TableSelection->Numero), 0);
                                          },
                                          "une classe"}});
         CliquerCreation(GrilleServices());
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 2);
         const Ecart& e = m.Changes("services");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Modifies.empty() && e.Supprimes.empty()) << Decrire(e);
         // Noted for the next row, which drags this service out of the list and so returns the
         // teacher to his earlier services.
         parProfesseur = *e.Ajoutes.begin();
         const TypeService* s = Service(parProfesseur);
         EXPECT_EQ(s->Matiere, arts);
         EXPECT_EQ(s->Professeur, professeur);
         // The class was the second and last pick, so it is the one left in m.Choisi.
         EXPECT_EQ(s->Classe, m.Choisi);
         EXPECT_EQ(s->Groupe, 0u);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         // The new row is the selected one.
         TypeTableauIndices choisis;
         ServicesSelectionnes(choisis);
         EXPECT_EQ(choisis.Nombre, 1u);
         if (choisis.Nombre == 1) {
           EXPECT_EQ(choisis[1], parProfesseur);
         }
       }},
      {"Services › ligne glissée hors de la liste", {"services"},
       [](Marche& m) {
         m.Cible = parProfesseur;
         // The number is 0 when the creation row did not get as far as noting it, and there is
         // then nothing to delete.
         ASSERT_NE(m.Cible, 0u);
         ASSERT_NO_FATAL_FAILURE(GlisserEtConfirmer(m, LigneDuService(parProfesseur)));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("services").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_TRUE(m.Changes("services").Modifies.empty());
         EXPECT_FALSE(ServicesAffiches(false).contains(m.Cible));
       }},
      {"Services › Nouveau, tous les services, un groupe choisi", {"services"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OngletServices(0));
         m.Cible = GroupeNomme("ESP1");
         ASSERT_NE(m.Cible, 0u);
         // The group by the groups' radio button.
         const uint32_t groupe = m.Cible;
         // The teacher comes last because VerifierServiceDeGroupe reads m.Choisi as the teacher.
         // Numbers 0 and 1 are passed over for him, in line with the extraction check below, which
         // also starts at teacher 2.
         m.Choix = PrisesSuccessives(
             m, {{EstNumero(arts), "la matière"},
                 {[groupe] { return TableSelection->Genre == 7 && static_cast<uint32_t>(TableSelection->Numero) == groupe; },
                  "le groupe", &TFicheSelection::RBGroupes},
                 {[] { return TableSelection->Numero > 1; }, "un professeur"}});
         CliquerCreation(GrilleServices());
       },
       [](Marche& m) {
         uint32_t principal = 0;
         ASSERT_NO_FATAL_FAILURE(VerifierServiceDeGroupe(m, 3, arts, principal));
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Services › onglet Par groupe, Nouveau", {"services"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OngletServices(3));
         EXPECT_EQ(Titre(), QStringLiteral("Sélectionnez un groupe dans la liste"));
         m.Cible = GroupeNomme("ESP2");
         ASSERT_NE(m.Cible, 0u);
         ASSERT_NO_FATAL_FAILURE(SurlignerGroupe(m.Cible));
         // The group's services only, without their parts.
         const std::set<uint32_t> affiches = ServicesAffiches(false);
         ASSERT_FALSE(affiches.empty());
         for (uint32_t n : affiches) {
           EXPECT_EQ(Service(n)->Groupe, m.Cible) << "service " << n;
           EXPECT_FALSE(EstPartie(*Service(n))) << "service " << n;
         }
         // Only the end of the title is compared, since it begins with a count that depends on the
         // data.
         EXPECT_TRUE(Titre().endsWith(QStringLiteral(" de notation du groupe ESP2"))) << Titre().toStdString();
         // The subject, then the teacher: the group is the highlighted one.
         m.Choix = PrisesSuccessives(m, {{EstNumero(arts), "la matière"}, {[] { return TableSelection->Numero > 1; }, "un professeur"}});
         CliquerCreation(GrilleServices());
       },
       [](Marche& m) {
         uint32_t principal = 0;
         ASSERT_NO_FATAL_FAILURE(VerifierServiceDeGroupe(m, 2, arts, principal));
         // The main service is the record that must be a heading here, because this view leaves
         // out the parts.
         ASSERT_NE(principal, 0u);
         EXPECT_TRUE(ServicesAffiches(true).contains(principal));
       }},
      {"Services › onglet Par élève, en lecture seule", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OngletServices(4));
         EXPECT_EQ(Titre(), QStringLiteral("Sélectionnez un élève dans la liste"));
         ASSERT_NE(FicheListeEleves, nullptr);
         // A student of the first class, who is in ESP1.
         const uint32_t classe = FicheListeClasses != nullptr ? PremiereClasse() : 0;
         // m.Cible doubles as the mark that a student was found and ends the loop. Membership of
         // ESP1 is required because the check expects a part of a group service among the
         // student's rows. A classe of 0 accepts any class.
         for (uint32_t n = 1; n <= NumeroMaximalTable(TableEleves) && m.Cible == 0; ++n)
           if (EnregistrementStocke(TableEleves, n) != nullptr && ClasseDeLEleve(n) != 0 &&
               ElevesDuGroupe(GroupeNomme("ESP1")).contains(n) && (classe == 0 || ClasseDeLEleve(n) == classe))
             m.Cible = n;
         ASSERT_NE(m.Cible, 0u);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeEleves, m.Cible));
       },
       [](Marche& m) {
         const uint32_t classe = ClasseDeLEleve(m.Cible);
         const std::set<uint32_t> affiches = ServicesAffiches(true);
         ASSERT_FALSE(affiches.empty());
         bool partie = false;
         for (uint32_t n : affiches) {
           EXPECT_EQ(Service(n)->Classe, classe) << "service " << n;
           // At least one part must be listed, and its Classe must match like that of the other
           // rows, since a part belongs to one class of the group.
           partie = partie || EstPartie(*Service(n));
         }
         EXPECT_TRUE(partie) << "la partie de son groupe n'est pas listée";
         EXPECT_TRUE(Titre().contains(QStringLiteral(" de notation de l'élève "))) << Titre().toStdString();
         EXPECT_EQ(GrilleServices()->FixedRows(), 1);
         EXPECT_TRUE(FicheAffichageService->BtnCreer->isHidden());
         EXPECT_TRUE(FicheAffichageService->BtnDetail->isHidden());
         // A double-click on a cell edits nothing.
         const LigneDeService s = TrouverLigneService([](const TypeLigneService& L) { return L.LignePrincipale != 0; });
         ASSERT_GT(s.Grille, 0);
         // The double-click is made inside the check because what matters is its immediate effect:
         // no field may open.
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceFacultatif"));
         EXPECT_EQ(ChampEnCours(), nullptr);
       }},
      {"Services › Nouveau, service existant", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         m.Cible = DeuxiemeClasse();
         const uint32_t francais = MatiereNommee("Français");
         ASSERT_NE(francais, 0u);
         uint32_t deja = 0;
         // The duplicate has to be provoked with the very teacher who already has French in this
         // class, so he is looked up first. The loop ends as soon as deja is set.
         for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices) && deja == 0; ++n)
           if (const TypeService* s = Service(n); s != nullptr && s->EstService == 1 && s->Classe == m.Cible &&
                                                  s->Groupe == 0 && s->Matiere == francais)
             deja = s->Professeur;
         ASSERT_NE(deja, 0u);
         // Same class, same subject and same teacher as a stored service, so the refusal can only
         // come after the second pick, which the check confirms by counting 2.
         m.Choix = PrisesSuccessives(m, {{EstNumero(francais), "la matière"}, {EstNumero(deja), "son professeur"}});
         CliquerCreation(GrilleServices());
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 2);
         MessageSeul(m, "Ce service existe déjà !");
       }},
      {"Services › Matière d'un service", {"services"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         const LigneDeService s = ServiceSimpleDeClasse();
         ASSERT_GT(s.Grille, 0);
         m.Cible = s.Ligne.Service;
         // The record is copied because the pick's test runs during the edit and must compare each
         // offered subject with the values from before it.
         const TypeService avant = *Service(m.Cible);
         m.Choix = PrisesSuccessives(m, {{[avant] {
                                            // The present subject is left out, since choosing it
                                            // would change nothing, and so is any subject that
                                            // would repeat another service of the same teacher and
                                            // class.
                                            const auto n = static_cast<uint32_t>(TableSelection->Numero);
                                            return n != 0 && n != avant.Matiere &&
                                                   !ServiceExiste(n, avant.Professeur, avant.Classe, avant.Groupe);
                                          },
                                          "une autre matière"}});
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceMatiere", 20));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         EXPECT_EQ(m.Changes("services").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_EQ(Service(m.Cible)->Matiere, m.Choisi);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},

      {"Services › Professeur remplacé, service identique refusé", {"services"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         const auto [a, b] = DeuxServicesSimples();
         ASSERT_NE(a, 0u) << "pas deux services simples";
         // Both records are copied before the creation, so the picks and the search below work on
         // fixed values.
         const TypeService sa = *Service(a), sb = *Service(b);
         // A new service of b's subject for a's teacher, by the creation row; then its teacher
         // replaced by b's: b again.
         m.Verifie = b;
         // The three picks serve two separate gestures: the creation takes the first two and the
         // double-click on the teacher's cell takes the third. If a is subject P with teacher X,
         // and b is subject Q with teacher Y, the creation makes Q with X, and replacing X by Y
         // would give b again.
         m.Choix = PrisesSuccessives(
             m, {{EstNumero(sb.Matiere), "la matière"}, {EstNumero(sa.Professeur), "le professeur"}, {EstNumero(sb.Professeur), "l'autre"}});
         CliquerCreation(GrilleServices());
         Attendre(20);
         // The number of the new service is not handed back by the screen, so it is found by its
         // fields. b is excluded explicitly, although its teacher already differs.
         for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices) && m.Cible == 0; ++n)
           if (const TypeService* s = Service(n); s != nullptr && n != b && s->EstService == 1 && s->Matiere == sb.Matiere &&
                                                  s->Professeur == sa.Professeur && s->Classe == sb.Classe)
             m.Cible = n;
         ASSERT_NE(m.Cible, 0u) << "service non créé" << Messages(m);
         // Only the refusal must remain, because the check requires a single message.
         m.Interaction->Messages.clear();
         const LigneDeService l = LigneDuService(m.Cible);
         ASSERT_GT(l.Grille, 0);
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(l.Grille, "ColServiceProfesseur"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 3);
         // The new service stays listed as added, with the teacher it was created with. The
         // refused replacement adds no entry to the modified ones.
         EXPECT_EQ(m.Changes("services").Ajoutes, std::set<uint32_t>{m.Cible});
         EXPECT_TRUE(m.Changes("services").Modifies.empty()) << Decrire(m.Changes("services"));
         MessageSeul(m, "Modification impossible :\r\nCette opération crée des services identiques");
       }},
      {"Services › Matière remplacée, service identique refusé", {},
       [](Marche& m) {
         // The service made by the row before: a's subject would make a again.
         const auto [a, b] = DeuxServicesSimples();
         (void)b;
         ASSERT_NE(a, 0u);
         const uint32_t matiere = Service(a)->Matiere;
         const uint32_t professeur = Service(a)->Professeur;
         // Any other service of a's teacher in a's class will do, because giving it a's subject
         // would repeat a. The service created by the previous row may be the one found.
         for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices) && m.Cible == 0; ++n)
           if (const TypeService* s = Service(n); s != nullptr && n != a && s->EstService == 1 && s->Professeur == professeur &&
                                                  s->Classe == Service(a)->Classe && s->Groupe == 0)
             m.Cible = n;
         ASSERT_NE(m.Cible, 0u);
         m.Choix = PrisesSuccessives(m, {{EstNumero(matiere), "la matière"}});
         AllerAEnregistrement(TableMatieres, matiere);
         m.Verifie = matiere;
         const LigneDeService l = LigneDuService(m.Cible);
         ASSERT_GT(l.Grille, 0);
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(l.Grille, "ColServiceMatiere", 30));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         // The table is moved again here because the label has to be that of the refused subject,
         // and other reads may have moved the table since the gesture.
         AllerAEnregistrement(TableMatieres, m.Verifie);
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QString::fromUtf8("Le remplacement par la matière '") + TableMatieres->Libelle.EnQString() +
                                        QString::fromUtf8("' est impossible :\r\nCe service existe déjà !")});
       }},
      {"Services › recherche au clavier", {},
       [](Marche&) {
         TVekStringList* l = GrilleServices();
         l->setFocus(Qt::OtherFocusReason);
         QTest::keyClick(l, Qt::Key_M);
       },
       [](Marche&) {
         TypeTableauIndices choisis;
         ServicesSelectionnes(choisis);
         ASSERT_EQ(choisis.Nombre, 1u);
         AllerAEnregistrement(TableMatieres, Service(choisis[1])->Matiere);
         // Only the initial is compared, as any subject that begins with the typed letter is a
         // valid result.
         EXPECT_TRUE(TableMatieres->Libelle.EnQString().startsWith(QLatin1Char('M'))) << TableMatieres->Libelle.EnQString().toStdString();
       }},
      {"Services › curseur de tri sur Professeur", {},
       [](Marche&) { ASSERT_NO_FATAL_FAILURE(GlisserCurseurTri("ColServiceProfesseur")); },
       [](Marche&) {
         EXPECT_EQ(FicheAffichageService->ListeService->ColonneTri(1), QStringLiteral("ColServiceProfesseur"));
         const std::vector<QString> noms = ProfesseursAffiches();
         // Too few names would make the comparison of neighbours prove little, so more than two
         // are required.
         ASSERT_GT(noms.size(), 2u);
         for (std::size_t i = 1; i < noms.size(); ++i)
           EXPECT_LE(noms[i - 1].compare(noms[i], Qt::CaseInsensitive), 0) << noms[i - 1].toStdString() << " / " << noms[i].toStdString();
       }},
      RefuseSurUnePartie(
          "Services › Matière d'une partie de service en groupe", true,
          [](Marche&, const LigneDeService& s) { ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceMatiere", 20)); },
          "Impossible de remplacer la matière d'un service en groupe à partir des classes !"),
      RefuseSurUnePartie(
          "Services › Professeur d'une partie de service en groupe", false,
          [](Marche&, const LigneDeService& s) { ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceProfesseur")); },
          "Impossible de remplacer le professeur d'un service en groupe à partir des classes !"),
      RefuseSurUnePartie(
          "Services › partie de service en groupe glissée hors de la liste", false,
          [](Marche& m, const LigneDeService& s) { ASSERT_NO_FATAL_FAILURE(GlisserEtConfirmer(m, s)); },
          "Pour pouvoir supprimer ce service, vous devez supprimer le service du groupe !"),
      {"Services › cellule sans saisie d'une ligne en groupe", {},
       [](Marche& m) {
         const LigneDeService s = PartieEnTete();
         ASSERT_GT(s.Grille, 0);
         m.Cible = s.Ligne.Service;
         // The attach dialog opens once the edit has ended; it is closed by "Fermer".
         AuDialogue<TFicheDetailService>(m, [&m](TFicheDetailService* f) {
           // The dialog reports which service it was opened on, and the check compares that with
           // the double-clicked row.
           m.Verifie = f->NumeroServicePrincipal();
           QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
         });
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceNombreDevoirs"));
         // The dialog opens after the double-click has returned, so the wait and the idle call
         // give it the chance to show before the check counts it.
         Attendre(20);
         FicheMenus->GererInactivite();
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.Verifie, m.Cible);
       }},
      {"Services › Rattacher le service en groupe sélectionné", {"services", "sous-matières", "devoirs"},
       [](Marche& m) {
         const LigneDeService s = PartieEnTete();
         ASSERT_GT(s.Grille, 0);
         CiblerLigne(m, s);
         ASSERT_TRUE(FicheAffichageService->BtnDetail->isEnabled());
         // In the dialog, the part's heading: its attachment cell, the first service offered
         // (the list's second row, after "Aucun").
         const std::vector<uint32_t> offerts = ServicesDeRattachement(m.Cible);
         ASSERT_FALSE(offerts.empty());
         // PrendreLaLigne notes nothing, so the expected service is worked out beforehand from the
         // same list of offers and kept for the check.
         m.Choisi = offerts.front();
         m.Choix = PrendreLaLigne(2);
         const uint32_t partie = m.Cible;
         // The row function is also used to confirm that the dialog opened on the highlighted
         // part, before it returns the first data row.
         DansLeDetail(m, "ColServiceServiceRattachement", 20, [partie](TFicheDetailService* f, TVekStringList* l) {
           EXPECT_EQ(f->NumeroServicePrincipal(), partie);
           return l->RowCount() > l->FixedRows() ? l->FixedRows() : -1;
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.ChoixVus, 1);
         const Ecart& e = m.Changes("services");
         // Only membership is required at this point, because the service that receives the part
         // may be changed too. The loop further down then limits the changes to these two records.
         EXPECT_TRUE(e.Modifies.contains(m.Cible)) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty());
         // The part is attached to a service of its class without group.
         const TypeService partie = *Service(m.Cible);
         ASSERT_NE(partie.Rattachement, 0u);
         uint32_t cible = 0;
         // Rattachement may hold a record number or an identifier, so it is resolved to a record
         // before being compared with the pick.
         for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices); ++n)
           if (const TypeService* s = Service(n); s != nullptr && (n == partie.Rattachement || s->Identifiant == partie.Rattachement))
             cible = n;
         ASSERT_NE(cible, 0u);
         EXPECT_EQ(cible, m.Choisi);
         EXPECT_EQ(Service(cible)->Classe, partie.Classe);
         EXPECT_EQ(Service(cible)->Groupe, 0u);
         for (uint32_t n : e.Modifies)
           EXPECT_TRUE(n == m.Cible || n == cible) << "service " << n;
         // The part now hangs under that service.
         const LigneDeService l = LigneDuService(m.Cible);
         // The part must no longer be a heading. A part that has no row of its own is accepted as
         // well, with Grille at 0.
         EXPECT_TRUE(l.Grille == 0 || l.Ligne.LignePrincipale == 0);
       }},

      {"Services › Coeff. Moy. Mat. d'une partie rattachée, dans le détail", {"services"},
       [](Marche& m) {
         // The part attached by the row before now hangs under its class service.
         const LigneDeService s = PartieRattachee();
         ASSERT_GT(s.Grille, 0) << "aucune partie rattachée";
         CiblerLigne(m, s);
         ASSERT_TRUE(FicheAffichageService->BtnDetail->isEnabled());
         // The text is prepared here because the field only opens inside the detail dialog, during
         // the click made by DansLeDetail.
         Remplacer(m, QStringLiteral("2"));
         // The part's row.
         const uint32_t partie = m.Cible;
         DansLeDetail(m, "ColServiceCoefficientMatiere", 30, [partie](TFicheDetailService*, TVekStringList* l) {
           int32_t ligne = 0;
           // Detail rows are counted from 1 and grid rows from 0 with the fixed ones first, so row
           // r lies at FixedRows + r - 1: with two fixed rows, the third detail row is grid row 4.
           // The search stops at the first match.
           for (uint32_t r = 1; r <= NombreLignesDetail() && ligne == 0; ++r)
             if (AllerLigneDetail(r) && TableDetailService->Service == partie) ligne = l->FixedRows() + static_cast<int32_t>(r) - 1;
           EXPECT_GT(ligne, 0) << "la partie n'est pas dans le détail";
           return ligne > 0 ? ligne : -1;
         });
       },
       [](Marche& m) { VerifierCoefficient(m, m.Cible, 2 * 256); }},

      {"Services › Rattacher, Aucun", {"services"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         // The part attached earlier in the list is looked for again, so this row needs that
         // attachment to be still in place.
         const LigneDeService s = PartieRattachee();
         ASSERT_GT(s.Grille, 0) << "aucune partie rattachée";
         CiblerLigne(m, s);
         // "Aucun", the first row of the pick list.
         m.Choix = PrendreLaLigne(1);
         DansLeDetail(m, "ColServiceServiceRattachement", 20);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         EXPECT_TRUE(m.Changes("services").Modifies.contains(m.Cible)) << Messages(m);
         EXPECT_EQ(Service(m.Cible)->Rattachement, 0u);
         // A heading of the class again.
         const uint32_t tete = PartieEnTete().Ligne.Service;
         EXPECT_EQ(tete, m.Cible);
       }},
      {"Services › Coeff. général d'une partie, dans le détail", {"coefficients généraux"},
       [](Marche& m) {
         // The third class, in the second group: its part is attached to nothing.
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, FicheListeClasses->EnregistrementLigne(3)));
         const LigneDeService s = PartieEnTete();
         ASSERT_GT(s.Grille, 0);
         CiblerLigne(m, s);
         Remplacer(m, QStringLiteral("3"));
         DansLeDetail(m, "ColServiceCoefficientGeneral", 30);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         const Ecart& e = m.Changes("coefficients généraux");
         // The coefficient record may already exist or have to be created, so one change in total
         // is expected, whichever kind it is. The next line then reads the record from the set
         // that is not empty.
         ASSERT_EQ(e.Ajoutes.size() + e.Modifies.size(), 1u) << Decrire(e) << Messages(m);
         AllerAEnregistrement(TableCoefficientsGeneraux, e.Ajoutes.empty() ? *e.Modifies.begin() : *e.Ajoutes.begin());
         const TypeCoefficientGeneral c = *TableCoefficientsGeneraux;
         EXPECT_EQ(c.Coefficient, 3 * 256);
         EXPECT_EQ(c.Simulation, 0u);
         const TypeService partie = *Service(m.Cible);
         EXPECT_TRUE(Designe(TableClasses, c.Classe, partie.Classe)) << c.Classe;
         // The link to the subject, like the one to the class, is accepted as a number or as an
         // identifier.
         EXPECT_TRUE(Designe(TableMatieres, c.Matiere, partie.Matiere)) << c.Matiere;
       }},
      {"Services › Sous-matière d'un sous-service, une nouvelle", {"services", "sous-matières"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         const LigneDeService s = SousServiceAffiche();
         ASSERT_GT(s.Grille, 0) << "aucun sous-service";
         m.Cible = s.Ligne.Service;
         // The subject is taken from the parent, since the sub-service's own Matiere designates a
         // sub-subject. It is read before the gesture, which replaces that field.
         ASSERT_NO_FATAL_FAILURE(SousMatiereNouvelle(m, s, MatiereDuServiceOuParent(m.Cible), "Projet"));
       },
       [](Marche& m) {
         VerifierSousMatiere(m);
         EXPECT_EQ(m.Changes("sous-matières").Ajoutes, std::set<uint32_t>{m.Verifie}) << Messages(m);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Services › coefficient d'un sous-service, dernière colonne", {"services"},
       [](Marche& m) {
         // On a sub-service, this column changes the Coefficient of the service record itself,
         // whereas for a part in the detail it changed a record of the general coefficients. Hence
         // the different tables named by the two rows.
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, SousServiceAffiche(), "ColServiceCoefficientGeneral", QStringLiteral("3")));
       },
       [](Marche& m) { VerifierCoefficient(m, m.Cible, 3 * 256); }},
      {"Services › Regrouper les matières des services sélectionnés", {"services", "regroupements"},
       [](Marche& m) {
         const LigneDeService s = ServiceSimpleDeClasse();
         ASSERT_GT(s.Grille, 0);
         m.Cible = s.Ligne.Service;
         m.Verifie = Service(m.Cible)->SurMatiere;
         CliquerLigne(GrilleServices(), s.Grille);
         // A group typed in the creation row when there is none, then the first one chosen.
         AuDialogue<TFicheListeSelection>(m, [&m](TFicheListeSelection* f) {
           TVekStringList* l = f->ListeSelection->Liste();
           // A group is typed only when the list is empty, so the row works whether or not the
           // data already has one. The check allows for this by accepting no more than one added
           // group.
           if (l->RowCount() <= l->FixedRows()) {
             m.Frappes = {QStringLiteral("Sciences")};
             CliquerCreation(l);
             Attendre(20);
           }
           EXPECT_GT(l->RowCount(), l->FixedRows());
           CliquerLigne(l, l->FixedRows());
           // The first record in the order of index 2 stands for the first row of the list, and
           // its number is noted before the dialog is validated and closed.
           AllerAPosition(TableSurMatieres, 2, 1);
           m.Choisi = NumeroEnregistrement(TableSurMatieres);
           QTest::mouseClick(f->BtnValider, Qt::LeftButton);
         });
         ASSERT_NO_FATAL_FAILURE(Menu("CmdRegrouperMatieresSelection"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.Changes("services").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         ASSERT_NE(m.Choisi, 0u);
         EXPECT_TRUE(Designe(TableSurMatieres, Service(m.Cible)->SurMatiere, m.Choisi));
         // The group typed when there was none is the only one added; no other changes.
         const Ecart& g = m.Changes("regroupements");
         EXPECT_LE(g.Ajoutes.size(), 1u) << Decrire(g);
         EXPECT_TRUE(g.Modifies.empty() && g.Supprimes.empty()) << Decrire(g);
       }},
      {"Sous-services › coefficient d'un sous-service existant", {"services"},
       [](Marche& m) {
         Remplacer(m, QStringLiteral("4"));
         AuxSousServices(m, [](Marche& marche, TFicheSousService* f) {
           EXPECT_GT(f->SousServices().Nombre, 0u);
           // Without a sub-service there is no element 1 to read, and the early return still lets
           // the wrapper close the dialog.
           if (f->SousServices().Nombre == 0) return;
           TVekStringList* l = f->ListeSousService->Liste();
           // The dialog's list gives a value to be looked up through index 7, so it is turned into
           // a record number before being kept for the check.
           AllerAPosition(TableServices, 7, f->SousServices()[1]);
           marche.Verifie = NumeroEnregistrement(TableServices);
           const int x = l->XColonneNommee(QStringLiteral("3"));
           EXPECT_GE(x, 0);
           // The data of this list starts at row 0, so no fixed rows are added, unlike in the list
           // of sub-subjects.
           if (x >= 0) DoubleCliquerLigne(l, 0, x + 10);
           Attendre(20);
         });
         ASSERT_NO_FATAL_FAILURE(OuvrirSousServices(m, true));
       },
       [](Marche& m) {
         VerifierCoefficient(m, m.Verifie, 4 * 256);
         // The changed record must be a sub-service of the service clicked in the grid, which
         // links the two numbers noted at different moments.
         EXPECT_EQ(Service(m.Verifie)->Parent, m.Cible);
       }},
      {"Sous-services › sous-matière renommée", {"sous-matières"},
       [](Marche& m) {
         Remplacer(m, QStringLiteral("Orale"));
         AuxSousServices(m, [](Marche& marche, TFicheSousService* f) {
           // marche.Cible is already set at this point, because OuvrirSousServices assigns it
           // before the click that shows the dialog.
           const std::map<QString, uint32_t> noms = SousMatieresDe(Service(marche.Cible)->Matiere);
           EXPECT_TRUE(noms.contains(QStringLiteral("Oral")));
           if (!noms.contains(QStringLiteral("Oral"))) return;
           marche.Verifie = noms.at(QStringLiteral("Oral"));
           TVekStringList* l = f->ListeSousMatiere->Liste();
           // The row is worked out from the old name, since the list is still sorted with "Oral"
           // when the double-click is made.
           DoubleCliquerLigne(l, l->FixedRows() + Rang(noms, QStringLiteral("Oral")) - 1, 20);
           Attendre(20);
         });
         ASSERT_NO_FATAL_FAILURE(OuvrirSousServices(m, true));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         EXPECT_EQ(m.Changes("sous-matières").Modifies, std::set<uint32_t>{m.Verifie}) << Messages(m);
         AllerAEnregistrement(TableSousMatieres, m.Verifie);
         // The next row types "Orale" again to provoke the message about a name already in the
         // list, so it depends on this renaming.
         EXPECT_EQ(TableSousMatieres->Libelle.EnQString(), QStringLiteral("Orale"));
       }},
      // The sub-subject typed in the dialog, on a service with or without sub-services, the
      // questions answered.
      SousServiceTape("Sous-services › nom déjà dans la liste", {}, true, {}, "Orale", false,
                      [](Marche& m) { MessageSeul(m, "Ce nom est déjà dans la liste"); }),
      // No, then No: nothing is created.
      SousServiceTape("Sous-services › devoirs ni affectés ni gardés", {"sous-matières"}, false, {mrNo, mrNo}, "Dossier", true,
       [](Marche& m) {
         // The typed sub-subject remains even though its sub-service was refused, which is why
         // this row names the sub-subjects table and not the services.
         EXPECT_EQ(m.Changes("sous-matières").Ajoutes.size(), 1u) << Messages(m);
         // Two questions, each answered by one entry of the prepared list, are followed by the
         // final refusal, in that order.
         ASSERT_EQ(m.Interaction->Messages.size(), 3u) << Messages(m);
         EXPECT_TRUE(m.Interaction->Messages[0].startsWith(QStringLiteral("Attention : des devoirs")));
         EXPECT_TRUE(m.Interaction->Messages[1].startsWith(QStringLiteral("Voulez-vous créer un autre sous-service")));
         EXPECT_TRUE(m.Interaction->Messages[2].endsWith(QStringLiteral("Création impossible !!"))) << Messages(m);
       }),
      // No, then Yes: the assignments go to a sub-service named after the subject.
      SousServiceTape("Sous-services › devoirs gardés dans un autre sous-service", {"services", "sous-matières", "devoirs"}, false,
                      {mrNo, mrYes}, "Pratique", true,
       [](Marche& m) {
         const Ecart& e = m.Changes("services");
         // One of the two is the sub-service typed and the other receives the existing
         // assignments. Mapping them by label tells them apart whatever their numbers.
         ASSERT_EQ(e.Ajoutes.size(), 2u) << Decrire(e) << Messages(m);
         AllerAEnregistrement(TableMatieres, Service(m.Cible)->Matiere);
         const QString matiere = TableMatieres->Libelle.EnQString();
         std::map<QString, uint32_t> parNom;
         for (uint32_t n : e.Ajoutes) {
           EXPECT_EQ(Service(n)->Parent, m.Cible);
           AllerAEnregistrement(TableSousMatieres, Service(n)->Matiere);
           parNom[TableSousMatieres->Libelle.EnQString()] = n;
         }
         ASSERT_TRUE(parNom.contains(QStringLiteral("Pratique")) && parNom.contains(matiere)) << Decrire(e);
         const std::set<uint32_t> devoirs = m.Changes("devoirs").Modifies;
         // The loop below would pass on an empty set, so at least one moved assignment is required
         // first.
         ASSERT_FALSE(devoirs.empty());
         for (uint32_t d : devoirs) {
           AllerAEnregistrement(TableDevoirs, d);
           EXPECT_EQ(TableDevoirs->Service, parNom[matiere]) << "devoir " << d;
         }
       }),

      {"Services › Coef. Moy. Mat. d'un sous-service", {"services"},
       [](Marche& m) {
         // The averages by sub-service chosen in the preferences: the column shows on the
         // services screen docked next.
         AuDialogue<TFichePreference>(m, [&m](TFichePreference* f) {
           // The page that holds the choice of average.
           for (int i = 0; i < f->PageControl->count() && !f->RBMoyenneParSousMatiere->isVisible(); ++i) {
             QTabBar* onglets = f->PageControl->tabBar();
             QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(i).center());
           }
           QTest::mouseClick(f->RBMoyenneParSousMatiere, Qt::LeftButton);
           // The setting is read straight after the click, while the dialog is open, and tested
           // once the menu command has returned.
           m.Verifie = MoyenneParSousMatiere;
           QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
         });
         ASSERT_NO_FATAL_FAILURE(Menu("CmdPreferences"));
         ASSERT_EQ(m.Verifie, 1u);
         // The preferences handler has done its work, so it is removed before the screens that
         // follow.
         m.Dialogue = nullptr;
         // A new screen, by a tab change.
         ASSERT_NO_FATAL_FAILURE(OuvrirOngletServices(0));
         ASSERT_NO_FATAL_FAILURE(OngletServices(2));
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, DeuxiemeClasse()));
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, SousServiceAffiche(), "ColServiceCoefficientMatiere", QStringLiteral("2,5")));
       },
       [](Marche& m) { VerifierCoefficient(m, m.Cible, 2 * 256 + 50); }},

      {"Services › Rattacher, depuis le service du groupe", {"services", "sous-matières", "devoirs"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OngletServices(3));
         const uint32_t groupe = GroupeNomme("ESP2");
         ASSERT_NO_FATAL_FAILURE(SurlignerGroupe(groupe));
         const LigneDeService s = TrouverLigneService([](const TypeLigneService& L) {
           const uint32_t n = L.Service;
           // Classe equal to 0 singles out the group's main service, whose parts will be the
           // headings in the dialog. The number is tested before the record is read.
           return L.LignePrincipale != 0 && n != 0 && Service(n)->Classe == 0 && Service(n)->Matiere == MatiereNommee("Espagnol");
         });
         ASSERT_GT(s.Grille, 0) << "aucun service du groupe";
         CiblerLigne(m, s);
         ASSERT_TRUE(FicheAffichageService->BtnDetail->isEnabled());
         m.Choix = PrendreLaLigne(2);
         // Its parts as headings, one per class; the second one's attachment given: the first
         // service offered to it.
         DansLeDetail(m, "ColServiceServiceRattachement", 20, [&m](TFicheDetailService* f, TVekStringList* l) {
           EXPECT_EQ(f->Mode(), ModeDetailService::Groupe);
           // The grid row and the part are kept together because the row is needed for the
           // double-click and the part for the checks.
           std::vector<std::pair<int32_t, uint32_t>> tetes;
           for (uint32_t r = 1; r <= NombreLignesDetail(); ++r)
             if (AllerLigneDetail(r) && TableDetailService->Entete != 0) {
               const uint32_t partie = TableDetailService->Service;
               tetes.emplace_back(l->FixedRows() + static_cast<int32_t>(r) - 1, partie);
             }
           EXPECT_EQ(tetes.size(), 2u);
           for (const auto& [ligne, partie] : tetes) EXPECT_EQ(Service(partie)->Parent, m.Cible) << "partie " << partie;
           // Returning -1 skips the double-click and still closes the dialog. The failure has
           // already been recorded by the EXPECT on the count.
           if (tetes.size() != 2) return -1;
           // The second heading is taken on purpose, as the first data row is what DansLeDetail
           // uses by default and would not show that the chosen row counts.
           m.Verifie = tetes[1].second;
           const std::vector<uint32_t> offerts = ServicesDeRattachement(m.Verifie);
           EXPECT_FALSE(offerts.empty());
           m.Choisi = offerts.empty() ? 0 : offerts.front();
           return tetes[1].first;
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.ChoixVus, 1);
         ASSERT_NE(m.Verifie, 0u);
         EXPECT_TRUE(m.Changes("services").Modifies.contains(m.Verifie)) << Decrire(m.Changes("services")) << Messages(m);
         const TypeService partie = *Service(m.Verifie);
         EXPECT_NE(partie.Rattachement, 0u);
         // Attached to the service picked, by record or identifier.
         ASSERT_NE(m.Choisi, 0u);
         EXPECT_TRUE(partie.Rattachement == m.Choisi || partie.Rattachement == Service(m.Choisi)->Identifiant)
             << partie.Rattachement << " / " << m.Choisi;
         // Other services may change along with the part, but only in its own class, so the parts
         // of the group's other classes must stay as they were.
         for (uint32_t n : m.Changes("services").Modifies)
           EXPECT_TRUE(n == m.Verifie || Service(n)->Classe == partie.Classe) << "service " << n;
       }},
      {"Extraction des devoirs › Remplacer dans la liste", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherNotes"));
         ASSERT_NE(FicheNotes, nullptr);
         // The assignment list's tab is hidden: it is docked as the area's tab change docks it.
         EXPECT_FALSE(FicheNotes->OngletNotes->isTabVisible(4));
         FicheNotes->OngletNotesChange(4);
         ASSERT_TRUE(ListeDevoirsAffichee);
         FicheMenus->GererInactivite();
         ASSERT_NO_FATAL_FAILURE(ExtraireDevoirs(m, &TFicheExtractionDevoir::BtnRemplacer));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         ASSERT_NE(m.Choisi, 0u);
         const std::set<uint32_t> attendus = DevoirsDeLaClasse(m.Choisi);
         EXPECT_FALSE(attendus.empty());
         // The list and its counter are checked separately, since the first is read from the table
         // and the second from a function of its own.
         EXPECT_EQ(DevoirsListes(), attendus);
         EXPECT_EQ(NombreDevoirsListes(), attendus.size());
       }},
      {"Extraction des devoirs › Enlever de la liste", {},
       [](Marche& m) { ASSERT_NO_FATAL_FAILURE(ExtraireDevoirs(m, &TFicheExtractionDevoir::BtnEnlever)); },
       [](Marche&) {
         // The class ticked is again the first one, the same that the previous row put in the
         // list, so removing its assignments leaves nothing. The next row then adds to an empty
         // list, which is why it can compare for equality.
         EXPECT_TRUE(DevoirsListes().empty());
         EXPECT_EQ(NombreDevoirsListes(), 0u);
       }},
      {"Extraction des devoirs › Ajouter dans la liste", {},
       [](Marche& m) { ASSERT_NO_FATAL_FAILURE(ExtraireDevoirs(m, &TFicheExtractionDevoir::BtnAjouter)); },
       [](Marche& m) { EXPECT_EQ(DevoirsListes(), DevoirsDeLaClasse(m.Choisi)); }},
      {"Extraction des devoirs › Annuler", {},
       [](Marche& m) {
         // The size from before the dialog is kept because a cancelled extraction must leave the
         // list as it was, with a class ticked.
         m.Verifie = static_cast<uint32_t>(DevoirsListes().size());
         ASSERT_NO_FATAL_FAILURE(ExtraireDevoirs(m, &TFicheExtractionDevoir::BtnAnnuler));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(DevoirsListes().size(), m.Verifie);
       }},
      {"Extraction des professeurs › case cochée deux fois, Fermer", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirOngletServices(1));
         ASSERT_NO_FATAL_FAILURE(ExtraireParEquivalence(m, [&m](TFicheExtraction* f) {
           EXPECT_FALSE(f->BtnValider->isEnabled());
           CocherPremiereEquivalence(f);
           EXPECT_EQ(f->EquivalencesCochees.Nombre, 1u);
           EXPECT_TRUE(f->BtnValider->isEnabled());
           CocherPremiereEquivalence(f);
           EXPECT_EQ(f->EquivalencesCochees.Nombre, 0u);
           EXPECT_FALSE(f->BtnValider->isEnabled());
           // A third click leaves one box ticked, so that "Fermer" is tried with a choice pending.
           // No table is named for this row, since closing that way must not extract anyone.
           CocherPremiereEquivalence(f);
           m.Verifie = f->EquivalencesCochees.Nombre;
           QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
         }));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.Verifie, 1u);
       }},
      {"Extraction des professeurs › Extraire", {"professeurs"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(ExtraireParEquivalence(m, [&m](TFicheExtraction* f) {
           CocherPremiereEquivalence(f);
           EXPECT_EQ(f->EquivalencesCochees.Nombre, 1u);
           // The equivalence is read before validating, while the dialog and its ticks still
           // exist.
           if (f->EquivalencesCochees.Nombre == 1) m.Choisi = f->EquivalencesCochees[1];
           QTest::mouseClick(f->BtnValider, Qt::LeftButton);
         }));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         ASSERT_NE(m.Choisi, 0u);
         EXPECT_FALSE(m.Changes("professeurs").Modifies.empty()) << Messages(m);
         int extraits = 0;
         // Record 1 is left out, as it is when a teacher is picked above.
         for (uint32_t n = 2; n <= NumeroMaximalTable(TableProfesseurs); ++n) {
           if (EnregistrementStocke(TableProfesseurs, n) == nullptr) continue;
           AllerAEnregistrement(TableProfesseurs, n);
           // The mark is copied before EnseigneLEquivalence goes through other tables. Comparing
           // it with that result tests both directions: teachers who should be extracted and
           // teachers who should not.
           const bool extrait = TableProfesseurs->Extrait != 0;
           extraits += extrait ? 1 : 0;
           EXPECT_EQ(extrait, EnseigneLEquivalence(n, m.Choisi)) << "professeur " << n;
         }
         // If neither side found anyone, each comparison above would hold with false on both
         // sides, so at least one extracted teacher is required.
         EXPECT_GT(extraits, 0);
       }},
  };
}


// A teacher's commands where they differ: his classes, his own services and sub-services.
std::vector<Commande> CommandesDeLEnseignant(const Ecole& E) {
  // sien is noted by the first row's check and sousService by the row that creates it. The later
  // rows use both, so they cannot run without those two.
  static uint32_t sien = 0, sousService = 0;
  // The set must not be empty, as its first element is read without a test. The caller asserts
  // this before building the list.
  const uint32_t classe = *E.ClassesEnseignant.begin();
  return {
      {"Enseignant › Services, sans onglet Par professeur ni Rattacher", {},
       [classe](Marche&) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherServices"));
         ASSERT_NE(FicheServices, nullptr);
         EXPECT_FALSE(FicheServices->OngletServices->isTabVisible(1));
         ASSERT_NO_FATAL_FAILURE(OngletServices(2));
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, classe));
       },
       [](Marche&) {
         EXPECT_EQ(GrilleServices()->FixedRows(), 1);
         EXPECT_TRUE(FicheAffichageService->BtnDetail->isHidden());
         EXPECT_FALSE(FicheAffichageService->BtnCreer->isHidden());
         // His service of the class (not a group's part), and the class's others.
         const std::set<uint32_t> affiches = ServicesAffiches(true);
         // Sub-services and group parts are passed over because the later rows create a
         // sub-service under this one and try to delete it. With several candidates the highest
         // number is kept, since the set is in ascending order.
         for (uint32_t n : affiches)
           if (Service(n)->Professeur == ProfesseurCourant && Service(n)->EstService == 1 && Service(n)->Groupe == 0) sien = n;
         EXPECT_NE(sien, 0u) << "son service n'est pas listé";
         EXPECT_GT(affiches.size(), 1u);
       }},
      {"Enseignant › Coeff. général et Rattacher refusés", {},
       [](Marche& m) {
         // The typed text is prepared even though no field should open, and the check proves the
         // refusal by counting no field.
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LigneDuService(sien), "ColServiceCoefficientGeneral", QStringLiteral("5")));
         // For an administrator's part, a double-click can open the attach dialog after the edit
         // has ended. Waiting and then running the idle handler makes a count of no dialog
         // meaningful.
         Attendre(20);
         FicheMenus->GererInactivite();
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_EQ(m.DialoguesVus, 0);
       }},

      {"Enseignant › Matière d'un service, le sien ou d'un autre, refusée", {},
       [](Marche&) {
         // A service, his own or another's, keeps its subject: only his sub-services' change.
         for (const bool sienne : {true, false}) {
           const LigneDeService s = TrouverLigneService([sienne](const TypeLigneService& L) {
             const uint32_t n = L.Service;
             // The two booleans are compared so that one search serves both turns of the loop:
             // first a service of his own, then another teacher's.
             return L.LignePrincipale != 0 && n != 0 && L.Groupe == 0 && (Service(n)->Professeur == ProfesseurCourant) == sienne;
           });
           ASSERT_GT(s.Grille, 0);
           ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceMatiere", 30));
           Attendre(20);
         }
         FicheMenus->GererInactivite();
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 0);
         EXPECT_EQ(m.DialoguesVus, 0);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Enseignant › Créer un sous-service, le service d'un autre", {},
       [](Marche& m) {
         const LigneDeService s = TrouverLigneService([](const TypeLigneService& L) {
           const uint32_t n = L.Service;
           return L.LignePrincipale != 0 && n != 0 && L.Groupe == 0 && Service(n)->Professeur != ProfesseurCourant;
         });
         ASSERT_GT(s.Grille, 0);
         CliquerLigne(GrilleServices(), s.Grille);
         // The state is noted before the click and tested in the check, together with the absence
         // of a dialog, so that both the look of the button and its effect are covered.
         m.Verifie = FicheAffichageService->BtnCreer->isEnabled() ? 1 : 0;
         QTest::mouseClick(FicheAffichageService->BtnCreer, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 0u);
         EXPECT_EQ(m.DialoguesVus, 0);
       }},
      {"Enseignant › Créer un sous-service de son service", {"services", "sous-matières"},
       [](Marche& m) {
         const LigneDeService s = LigneDuService(sien);
         ASSERT_GT(s.Grille, 0);
         CliquerLigne(GrilleServices(), s.Grille);
         ASSERT_TRUE(FicheAffichageService->BtnCreer->isEnabled());
         // Questions about existing assignments are answered with yes, and the check expects a
         // single new sub-service in that case, against two after the no and yes answers of the
         // earlier list.
         m.Interaction->ReponseParDefaut = mrYes;
         AuxSousServices(m, [](Marche& marche, TFicheSousService* f) { SousMatiereTapee(marche, f, QStringLiteral("Projet"), true); });
         QTest::mouseClick(FicheAffichageService->BtnCreer, Qt::LeftButton);
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("services");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         // Kept for the rows that change the sub-subject of this sub-service and then delete it.
         sousService = *e.Ajoutes.begin();
         EXPECT_EQ(Service(sousService)->Parent, sien);
         EXPECT_EQ(Service(sousService)->Professeur, ProfesseurCourant);
         EXPECT_EQ(m.Changes("sous-matières").Ajoutes.size(), 1u);
       }},
      {"Enseignant › Sous-matière de son sous-service", {"services", "sous-matières"},
       [](Marche& m) {
         const LigneDeService s = LigneDuService(sousService);
         ASSERT_GT(s.Grille, 0) << "son sous-service n'est pas listé";
         m.Cible = sousService;
         // The subject comes from the parent service, under which the new name "Dossier" must be
         // found after the typing.
         ASSERT_NO_FATAL_FAILURE(SousMatiereNouvelle(m, s, Service(sien)->Matiere, "Dossier"));
       },
       [](Marche& m) { VerifierSousMatiere(m); }},
      {"Enseignant › son service glissé hors de la liste, refusé", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(GlisserEtConfirmer(m, LigneDuService(sien)));
       },
       [](Marche& m) {
         // No question may even be asked, although a yes was ready, so the refusal takes place
         // before the confirmation.
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         EXPECT_TRUE(ServicesAffiches(true).contains(sien));
       }},
      {"Enseignant › son sous-service glissé hors de la liste", {"services"},
       [](Marche& m) {
         m.Cible = sousService;
         ASSERT_NO_FATAL_FAILURE(GlisserEtConfirmer(m, LigneDuService(sousService)));
       },
       [](Marche& m) {
         // In his copy the record stays, marked deleted for the merge.
         const Ecart& e = m.Changes("services");
         // Exactly one service record may be involved, whether it was removed or only marked. The
         // next test then accepts either form for the target.
         EXPECT_EQ(e.Supprimes.size() + e.Modifies.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.contains(m.Cible) || (e.Modifies.contains(m.Cible) && Service(m.Cible)->Supprime == 1))
             << Decrire(e);
         EXPECT_EQ(m.Interaction->Messages, std::vector<QString>{QStringLiteral("Voulez-vous supprimer la sélection ?")});
         // Whatever the form of the deletion, the row must have left the list at every level.
         EXPECT_FALSE(ServicesAffiches(false).contains(m.Cible));
       }},
  };
}

}  // namespace

// The head of establishment gives each command of the services screens once.
void CommandesDesEcrans::LesServicesEtLeursRattachements() {
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  Parcourir(CommandesDesServices(), interaction);
}
// The same commands run on two fixtures, so the rows look records up by name or by property and
// avoid fixed record numbers.
TEST_F(CommandesDesEcrans, LesServicesEtLeursRattachements) { LesServicesEtLeursRattachements(); }
TEST_F(CommandesDeLEcoleReelle, LesServicesEtLeursRattachements) { LesServicesEtLeursRattachements(); }

// A teacher edits only his own services and sub-services, and cannot attach.
void CommandesDesEcrans::LesServicesDUnEnseignant() {
  ASSERT_NO_FATAL_FAILURE(Lancer({true, Donnees.Enseignant, QStringLiteral("SECRET")}));
  // The session must belong to an ordinary teacher: the checks compare services with
  // ProfesseurCourant, and numbers 0 and 1 are not used for teachers in these lists.
  ASSERT_GT(ProfesseurCourant, 1u);
  // CommandesDeLEnseignant reads the first class without a test, so this must be established
  // before the call.
  ASSERT_FALSE(Donnees.ClassesEnseignant.empty());
  Parcourir(CommandesDeLEnseignant(Donnees), interaction);
}
TEST_F(CommandesDesEcrans, LesServicesDUnEnseignant) { LesServicesDUnEnseignant(); }
TEST_F(CommandesDeLEcoleReelle, LesServicesDUnEnseignant) { LesServicesDUnEnseignant(); }
