/*
 * Drives the grade grid with mouse and key events and checks what is stored, shown and refused. A
 * test creates assignments with Noter, then Ouvrir goes to the grades tab, chooses the service and
 * sizes the window, so the grid is built from data already in place. DoubleClic opens a cell, and
 * a Pilote created beforehand answers each entry field from its timer while the click is still
 * being handled; the results are read once it returns. Helpers share the current records of the
 * tables and of ContexteGrille, so LigneModele has to select a student's row before the text
 * functions are called. Rights, period and display order are globals set before Ouvrir.
 */
#include "EcoleListeServices.h"
#include "EcransScriptes.h"

#include "EcnAffNote.h"
#include "EcnDevoir.h"
#include "EcnInactivite.h"
#include "EcnLstService.h"
#include "EcnNote.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalGroupe.h"
#include "KalJourFerie.h"
#include "KalPeriode.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationEleveService.h"
#include "KalRelationPeriodeService.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalSaisie.h"

#include <QApplication>
#include <QKeyEvent>
#include <QBackingStore>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <span>
#include <vector>

namespace {

class TitreGrille : public EcoleListeServices {};

TEST_F(TitreGrille, LeTitreSuitLaListeLaSelectionEtLeService) {
  struct Cas {
    // A pointer to member names the fixture's field in the table of cases; it is read on the
    // fixture in the loop, where null becomes service 0.
    uint32_t EcoleListeServices::*Service;  // nullptr: no service
    uint8_t Genre;
    bool Selection;
    int32_t Largeur;
    QString Attendu;
  };
  const Cas cas[] = {
      {nullptr, 1, false, 1, QString::fromUtf8("Sélectionnez une matière")},
      {nullptr, 2, false, 1, QString::fromUtf8("Sélectionnez un professeur")},
      {nullptr, 3, false, 1, QString::fromUtf8("Sélectionnez une classe")},
      {nullptr, 4, false, 1, QString::fromUtf8("Sélectionnez un groupe")},
      {nullptr, 3, true, 1, QString::fromUtf8("Sélectionnez un service")},
      {&EcoleListeServices::AnglaisA, 2, true, 3, QStringLiteral("Classe 2nde A")},
      {&EcoleListeServices::AnglaisA, 2, true, 4, QString::fromUtf8("Notes des élèves de la classe 2nde A")},
      {&EcoleListeServices::SousGeometrie, 3, true, 1, QStringLiteral("Classe 2nde B (Martin)")},
      {&EcoleListeServices::AllemandLatin, 4, true, 1, QStringLiteral("Groupe Latin")},
      {&EcoleListeServices::AllemandLatin, 4, true, 4, QString::fromUtf8("Notes des élèves du groupe Latin")},
      {&EcoleListeServices::PartieA, 3, true, 4, QString::fromUtf8("Notes des élèves de la classe 2nde A (Durand)")},
  };
  // Without a service the wording depends on the kind of list and on whether something is
  // selected. With one, width 4 gives the long sentence and the smaller widths the short form; the
  // teacher's name is added in the class list (kind 3) but not in the teacher or group lists.
  for (const Cas& c : cas) {
    const uint32_t service = c.Service != nullptr ? this->*c.Service : 0;
    EXPECT_EQ(TitreGrilleNotes(service, c.Genre, c.Selection, c.Largeur), c.Attendu) << c.Attendu.toStdString();
  }
}

// A group service brings the period choice to the group's notation; a class service leaves it.
TEST_F(TitreGrille, UnServiceDeGroupeAmeneLaNotationDuGroupe) {
  AllerAEnregistrement(TableGroupes, Latin);
  TableGroupes->TypeNotation = 2;
  ModifierEnregistrement(TableGroupes);
  const uint8_t avant = TypeNotationCourant;
  // Starting from 1 separates the two outcomes: the class service leaves 1, the group service
  // brings 2. The titles themselves are ignored, as only the effect on this global matters, and
  // its former value is put back at the end.
  TypeNotationCourant = 1;
  TitreGrilleNotes(AnglaisA, 3, true, 1);
  EXPECT_EQ(TypeNotationCourant, 1);
  TitreGrilleNotes(AllemandLatin, 4, true, 1);
  EXPECT_EQ(TypeNotationCourant, 2);
  TypeNotationCourant = avant;
}

TEST(NombreEleves, UnEleveEtPlusieurs) {
  // Zero takes the plural form; 1 alone is singular.
  EXPECT_EQ(TexteNombreEleves(0), QString::fromUtf8("0 élèves"));
  EXPECT_EQ(TexteNombreEleves(1), QString::fromUtf8("1 élève"));
  EXPECT_EQ(TexteNombreEleves(23), QString::fromUtf8("23 élèves"));
}

TEST(CoefficientCourt, LaFormeLaPlusCourte) {
  // A coefficient is held as whole units times 256 plus hundredths: 256 + 50 is 1,5 and 512 + 25
  // is 2,25. Trailing zeros and an empty decimal part are dropped.
  EXPECT_EQ(TexteCoefficientCourt(256), QStringLiteral("1"));
  EXPECT_EQ(TexteCoefficientCourt(256 + 50), QStringLiteral("1,5"));
  EXPECT_EQ(TexteCoefficientCourt(512 + 25), QStringLiteral("2,25"));
  EXPECT_EQ(TexteCoefficientCourt(10 * 256), QStringLiteral("10"));
}

// The grid's model holds one record per assignment column, so this is also the highest n that
// Colonne and Editable can be given.
uint32_t NombreColonnesDevoirs() { return NombreEnregistrements(ContexteGrille->Colonnes); }

// Same layout as the coefficients: N(12, 30) is 12 x 256 + 30 = 3102. The hundredths are added
// whatever the sign, so it serves for grades from 0 up; the negative bonus is built with
// ReelEnNote instead.
constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }

// The event goes straight to the widget, whatever has the focus, and has been handled when the
// call returns. No key release follows.
void Touche(QWidget* W, int Cle, const QString& Texte = QString()) {
  QKeyEvent e(QEvent::KeyPress, Cle, Qt::NoModifier, Texte);
  QApplication::sendEvent(W, &e);
}

// Only digits carry their real key code. Other characters arrive as an unknown key, so the field
// can recognise them by their text alone.
void Taper(QWidget* W, const QString& Texte) {
  for (QChar c : Texte) Touche(W, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, QString(c));
}

// Plays one action on each entry field that opens, noting the grid cell it opened on; once
// the actions are used up, Escape ends the walk.
class Pilote {
 public:
  explicit Pilote(std::deque<std::function<void(QWidget*)>> Actions) : FActions(std::move(Actions)) {
    // The handler captures this, so the object must stay where it was built. The timer is a
    // member, and its destruction ends the connection, which keeps a finished Pilote from touching
    // later fields.
    QObject::connect(&FMinuterie, &QTimer::timeout, [this] { Regarder(); });
    FMinuterie.start(1);
  }
  // One entry per field opened, counting the one that is only escaped. The size therefore tells
  // how often a cell opened, and an empty vector that none did.
  std::vector<int32_t> Lignes, Colonnes;

 private:
  void Regarder() {
    QWidget* champ = ChampSaisieNote;
    // The timer fires every millisecond, so a field is marked once served; without the mark it
    // would use up several actions. The mark sits on the widget, which relies on each opening
    // coming with a new one.
    if (champ == nullptr || !champ->isVisible() || champ->property("Vu").toBool()) return;
    champ->setProperty("Vu", true);
    const TVekStringList* l = FicheAffichageNote->ListeEleves->Liste();
    Lignes.push_back(l->Current().Y);
    Colonnes.push_back(l->Current().X);
    if (FActions.empty()) {
      Touche(champ, Qt::Key_Escape);
      return;
    }
    // The action leaves the queue before it runs: its Enter key may open the next cell, and if the
    // timer fires again meanwhile, the next action must already be at the front.
    auto action = std::move(FActions.front());
    FActions.pop_front();
    action(champ);
  }
  std::deque<std::function<void(QWidget*)>> FActions;
  QTimer FMinuterie;
};

// The text replaces the whole content without passing through key events, so this exercises the
// check made at Enter, not the refusal of single keys. It is captured by value because the action
// runs later.
std::function<void(QWidget*)> Valider(const QString& Texte) {
  return [Texte](QWidget* c) {
    static_cast<QLineEdit*>(c)->setText(Texte);
    Touche(c, Qt::Key_Return);
  };
}

std::function<void(QWidget*)> Echapper() {
  return [](QWidget* c) { Touche(c, Qt::Key_Escape); };
}

// The NOTES area over stand-in resource lists, the grade screen docked in a shown window, for
// a school in trimester 1 (days 45537 to 45628) where Anne, Bleuenn and Yann are in 2nde A
// (Bleuenn leaves for 2nde B on day 45590) and Maïwenn in 2nde B; Martin also teaches maths
// in 2nde A (MathsA, a plain service).
class EcranNotes : public EcoleListeServices {
 public:
  // Public because the tables of cases form pointers such as &EcranNotes::MathsA inside the tests'
  // own derived classes, and C++ refuses that for a protected member named through the base.
  uint32_t Anne = 0, Bleuenn = 0, MathsA = 0;

 protected:
  TVekPanel* Hotes[6] = {};
  std::unique_ptr<TZoneEcran> Notes;
  // Indexed by the kind of list, 1 to 5; entry 0 stays empty.
  std::unique_ptr<ZoneScriptee> Listes[6];
  EcransScriptes Ecrans;

  void SetUp() override {
    EcoleListeServices::SetUp();
    // The expected texts use the decimal comma, as in "12,00", so the default locale is fixed here
    // and does not depend on the machine.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    ChoisirPremierTrimestre();
    Anne = Eleve(103, "Anne", ClasseA);
    Bleuenn = Eleve(104, "Bleuenn", ClasseB);
    Membre(ClasseA, Yann, FinAppartenanceOuverte);
    Membre(ClasseA, Anne, FinAppartenanceOuverte);
    // Bleuenn has two memberships, so an assignment of day 45580 concerns her in 2nde A and one of
    // day 45600 does not. Many tests rely on this.
    Membre(ClasseA, Bleuenn, 45590);
    Membre(ClasseB, Bleuenn, FinAppartenanceOuverte);
    Membre(ClasseB, Maiwenn, FinAppartenanceOuverte);
    MathsA = Service(Martin, Maths, ClasseA, 0);
    ASSERT_NE(MathsA, 0u);

    Notes = InitialiserZoneNotes();
    DescripteursOnglets[OngletNotes].DernierSousOnglet = 0;
    for (uint8_t k = 1; k <= 5; ++k) {
      DescripteurListeRessource d;
      // Each list gets a selection set of its own. The descriptor is then copied to the global
      // array, through which TearDown releases the set.
      InitialiserEnsemble(d.Selection);
      Listes[k] = std::make_unique<ZoneScriptee>(TZoneEcran::GenreListe, k);
      Listes[k]->SurAfficher = [this, k](QWidget* Hote, int32_t) { Hotes[k] = static_cast<TVekPanel*>(Hote); };
      DescripteursListesRessources[k] = d;
    }
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    ClasseLargeurEcran = 4;
    FichierKAL.FixerCharge(true);
    // The scripted screens are given the real entry functions, so leaving a screen or rebuilding
    // it deals with the field that is open. TearDown unhooks them.
    Ecrans.EditionEnCours = EditionEnCoursSaisie;
    Ecrans.AnnulerEditionEnCours = AnnulerEditionEnCoursSaisie;
  }

  void TearDown() override {
    // Leaving the grades tab comes first, while the tables that its screens read still exist; the
    // base class takes the school down last.
    PermuterOnglet(0, 0);
    FichierKAL.FixerCharge(false);
    LibererFichesDifferees();
    for (DescripteurListeRessource& d : DescripteursListesRessources) {
      LibererEnsemble(d.Selection);
      d = DescripteurListeRessource{};
    }
    DescripteursOnglets[OngletNotes] = DescripteurOnglet{};
    OublierServiceCourantSelection();
    // Tests switch these two globals on; left so, they would change the column order and the
    // panels of the next test.
    OrdreChronologique = false;
    AfficherParametresGrille = false;
    Ecrans.EditionEnCours = nullptr;
    Ecrans.AnnulerEditionEnCours = nullptr;
    OublierCalendrier();
    EcoleListeServices::TearDown();
  }

  static void Membre(uint32_t Classe, uint32_t Eleve, TypeDate Fin) {
    auto r = Zero<TypeRelationClasseEleve>();
    // The counter is raised before use, so each membership gets a new identifier. The start date
    // stays at zero and only the end is given.
    r.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionRelationsClasseEleve]);
    r.Classe = Classe;
    r.Eleve = Eleve;
    r.Fin = Fin;
    Inserer(TableRelationsClasseEleve, r);
  }

  // An assignment of the service in trimester 1 with the grades given.
  static uint32_t Noter(uint32_t Service, TypeDate Date, const std::map<uint32_t, ValeurNote>& Notes) {
    return NoterDevoir(Service, Notes, Date);
  }

  static ValeurNote Note(uint32_t Devoir, uint32_t Eleve) {
    // -99 stands for "no grade recorded" and differs from N(0), which lets a test tell a deleted
    // grade from a stored zero. A successful search leaves TableNotesDEleve on the grade.
    return ChercherNoteDEleve(Devoir, Eleve) ? TableNotesDEleve->Note : ValeurNote{-99};
  }

  static void Cloturer(uint32_t Periode) {
    AllerAEnregistrement(TablePeriodes, Periode);
    TablePeriodes->Cloturee = 1;
    ModifierEnregistrement(TablePeriodes);
  }

  static TVekSortedStringList* Choix() { return FicheListeServicesSelection->ListeServicesSelection; }

  // Onglet: 0 teachers, 1 classes, 2 groups; the pick-list row of the service is chosen.
  void Ouvrir(int32_t Onglet, std::initializer_list<uint32_t> Ids, uint32_t Service) {
    PermuterOnglet(OngletNotes, Onglet);
    // Read after the tab change, which decides the current resource list; the selection must go
    // into that list's descriptor.
    const uint8_t genre = ListeRessourceCourante;
    ViderEnsemble(DescripteursListesRessources[genre].Selection);
    for (uint32_t i : Ids) AjouterElement(i, DescripteursListesRessources[genre].Selection);
    RafraichirAffichage(false, 1);
    ASSERT_NE(FicheAffichageNote, nullptr);
    const int32_t lignes = Choix()->Liste()->RowCount() - Choix()->Liste()->FixedRows();
    // The pick-list is tried row by row, since the row of a service depends on the school and on
    // the tab. The loop stops as soon as choosing a row makes the wanted service current, and the
    // assertion after it catches a service that no row gives.
    for (int32_t d = 1; d <= lignes; ++d) {
      Choix()->ViderSelection();
      Choix()->SelectionnerLigne(static_cast<uint32_t>(d));
      ChoisirServiceCourantSelection();
      if (ServiceCourantSelection == Service) break;
    }
    ASSERT_EQ(ServiceCourantSelection, Service);
    QWidget* fenetre = FicheAffichageNote->PanelNote->window();
    // Cells are clicked at coordinates taken from CellRect, so the window needs a known size, has
    // to be shown, and its pending events have to be handled before the first click.
    fenetre->resize(1100, 700);
    fenetre->show();
    FicheAffichageNote->PanelNote->parentWidget()->setGeometry(0, 0, 1100, 680);
    RetaillerGrilleNotes();
    QApplication::processEvents();
    // The grid may be hidden only when it has no rows. As with the other assertions here, a
    // failure leaves Ouvrir but not the calling test, which runs on with the failure recorded.
    ASSERT_TRUE(Grille()->isVisible() || NombreLignes() == 0);
  }

  static TVekStringList* Grille() { return FicheAffichageNote->ListeEleves->Liste(); }
  // Rows of students only, without the fixed heading rows.
  static int32_t NombreLignes() { return Grille()->RowCount() - Grille()->FixedRows(); }

  // The grid column of the model's assignment column n (1-based).
  static int32_t Colonne(uint32_t n) { return Grille()->PositionAffichee(4 + static_cast<int32_t>(n)) - 1; }
  // Looked up by name, as the column can be hidden. Displayed positions count from 1 and grid
  // columns from 0, hence the subtraction, as in Colonne.
  static int32_t ColonneBonus() { return Grille()->PositionAffichee(Grille()->NumeroColonne(QStringLiteral("BONUS"))) - 1; }

  // The grid row of a student, in display order.
  static int32_t Ligne(uint32_t Eleve) {
    // Finding the rank moves TableEleves, so its position is saved and put back around the search;
    // a caller's current student survives the call.
    EmpilerPositionEleves();
    AllerAEnregistrement(TableEleves, Eleve);
    // The model's rows hold the student's rank in index 3 and not his record number, so the number
    // is first turned into a rank.
    const uint32_t rang = PositionDansIndex(TableEleves, 3);
    DepilerPositionEleves();
    int32_t position = 0, trouvee = -1;
    PremierEnregistrement(ContexteGrille->Lignes, 2);
    // The walk goes on to the end even after a match and leaves the model without a current row.
    // LigneModele exists to select the row again afterwards.
    while (StatutTable > 0) {
      ++position;
      if (ContexteGrille->Lignes->RangEleve == rang) trouvee = position;
      EnregistrementSuivant(ContexteGrille->Lignes, 2);
    }
    // With 3 fixed rows, the first student of the model is grid row 3 + 1 - 1 = 3. A student who
    // is not listed gives -1.
    return trouvee < 0 ? -1 : Grille()->FixedRows() + trouvee - 1;
  }

  // The student's row of the model made current.
  static bool LigneModele(uint32_t Eleve) {
    const int32_t r = Ligne(Eleve);
    if (r < 0) return false;
    // The inverse of the sum in Ligne: with 3 fixed rows, grid row 4 is model position 4 - 3 + 1 =
    // 2.
    AllerAPosition(ContexteGrille->Lignes, 2, static_cast<uint32_t>(r - Grille()->FixedRows() + 1));
    return StatutTable > 0;
  }

  static void DoubleClic(int32_t c, int32_t r) {
    // The events go to the centre of the cell in the grid's viewport. Any Pilote must exist before
    // this call, because the fields open and close during it.
    const QPoint p = Grille()->CellRect(c, r).center();
    QTest::mouseClick(Grille()->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(Grille()->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  }

  // The editable state of the model's assignment column n.
  static bool Editable(uint32_t n) {
    // The presence of an edit handler on the column is what makes it editable; a column that does
    // not exist counts as not editable.
    const DescripteurColonne* d = Grille()->Colonne(4 + static_cast<int32_t>(n));
    return d != nullptr && static_cast<bool>(d->SurEditer);
  }
};

TEST_F(EcranNotes, LaGrilleMontreSesColonnesEtSesLignes) {
  const uint32_t ancien = Noter(MathsA, 45580, {{Yann, N(12)}, {Bleuenn, N(8)}});
  // Day 45600 falls after Bleuenn left on 45590 and day 45580 before it, so her row shows both
  // states: an empty cell for the recent assignment and 8,00 for the old one.
  const uint32_t recent = Noter(MathsA, 45600, {{Yann, N(15, 50)}, {Anne, NoteAbsent}});
  Ouvrir(1, {ClasseA}, MathsA);
  EXPECT_EQ(FicheAffichageNote->LabelNomEleve->text(), QString::fromUtf8("3 élèves"));
  EXPECT_EQ(NombreLignes(), 3);
  EXPECT_EQ(Grille()->FixedRows(), 3);
  EXPECT_EQ(Grille()->FixedCols(), 3);
  EXPECT_FALSE(Grille()->ColonneNommeeAffichee(QStringLiteral("BONUS")));
  // Newest first; the alphabetical order of the rows.
  AllerAPosition(ContexteGrille->Colonnes, 1, 1);
  EXPECT_EQ(ContexteGrille->Colonnes->Devoir, recent);
  AllerAPosition(ContexteGrille->Colonnes, 1, 2);
  EXPECT_EQ(ContexteGrille->Colonnes->Devoir, ancien);
  EXPECT_LT(Ligne(Anne), Ligne(Bleuenn));
  EXPECT_LT(Ligne(Bleuenn), Ligne(Yann));
  ASSERT_TRUE(LigneModele(Bleuenn));
  EXPECT_EQ(TexteNoteGrille(1), QString());  // not concerned after she left
  EXPECT_EQ(NotesLigneGrille().Notes[0], static_cast<uint16_t>(NoteNonConcernee));
  EXPECT_EQ(TexteNoteGrille(2), QStringLiteral("8,00"));
  ASSERT_TRUE(LigneModele(Anne));
  EXPECT_EQ(TexteNoteGrille(1), QStringLiteral("Abs"));
  EXPECT_FALSE(FicheAffichageNote->PanelMoyenneClasse->isHidden());
  EXPECT_EQ(FicheAffichageNote->PanelMoyenneClasse->Caption(), QStringLiteral("Moy. de la classe : "));
  EXPECT_TRUE(FicheAffichageNote->BtnCreer->isEnabled());
  // The class row's assignment columns stand under the grid's.
  TVekStringList* m = FicheAffichageNote->ListeMoyennes;
  // The first assignment is column 5 in the grid but column 4 in the averages list. The left edges
  // are compared in the coordinates of their common panel, because each viewport counts from its
  // own corner.
  const QRect g = Grille()->CellRect(Colonne(1), 3), c = m->CellRect(m->PositionAffichee(4) - 1, 0);
  EXPECT_EQ(Grille()->viewport()->mapTo(FicheAffichageNote->PanelGrilleNote, g.topLeft()).x(),
            m->viewport()->mapTo(FicheAffichageNote->PanelGrilleNote, c.topLeft()).x());

  // Nothing is saved unless this environment variable holds a file path; the assertions do not
  // depend on it.
  const QString image = qEnvironmentVariable("ESKOLAN_CAPTURE_GRILLE");
  if (!image.isEmpty()) FicheAffichageNote->PanelNote->grab().save(image);
}

// Enter walks down the column: the grade is stored, the row, column and class averages follow,
// a student not concerned is passed over.
TEST_F(EcranNotes, EntreeDescendDansLaColonneEtLesMoyennesSuivent) {
  const uint32_t d = Noter(MathsA, 45600, {{Yann, N(12)}});
  Ouvrir(1, {ClasseA}, MathsA);
  // Preparing the test may have marked the file as modified; clearing the mark ties the later
  // check to the entry of grades alone.
  FichierKAL.FixerModifie(false);
  // The first grade is typed key by key and the second set as text, so both ways in are covered.
  // "14" comes back displayed as "14,00".
  Pilote pilote({[](QWidget* c) {
                   Taper(c, QStringLiteral("14"));
                   Touche(c, Qt::Key_Return);
                 },
                 Valider(QStringLiteral("15,00"))});
  DoubleClic(Colonne(1), Ligne(Anne));
  // Anne, then Yann: Bleuenn, not concerned, is passed over.
  EXPECT_EQ(pilote.Lignes, (std::vector<int32_t>{Ligne(Anne), Ligne(Yann)}));
  EXPECT_EQ(pilote.Colonnes, (std::vector<int32_t>{Colonne(1), Colonne(1)}));
  EXPECT_EQ(Note(d, Anne), N(14));
  EXPECT_EQ(Note(d, Yann), N(15));
  EXPECT_EQ(Note(d, Bleuenn), -99);
  EXPECT_TRUE(FichierKAL.Modifie());
  ASSERT_TRUE(LigneModele(Anne));
  EXPECT_EQ(TexteNoteGrille(1), QStringLiteral("14,00"));
  EXPECT_EQ(TexteMoyenneNetteEleve(), QStringLiteral("14,00"));
  ASSERT_TRUE(LigneModele(Yann));
  EXPECT_EQ(TexteMoyenneBruteEleve(), QStringLiteral("15,00"));
  // Anne's 14 and Yann's new 15 give 14,50. Bleuenn has no grade and does not weigh on the
  // average.
  EXPECT_EQ(TexteMoyenneDevoir(1), QStringLiteral("14,50"));
  EXPECT_EQ(TexteMoyenneNetteClasse(), QStringLiteral("14,50"));
  AllerAEnregistrement(TableDevoirs, d);
  EXPECT_EQ(TableDevoirs->Moyenne, N(14, 50));
  EXPECT_TRUE(Interaction.Messages.empty());
}

TEST_F(EcranNotes, UneValeurRefuseeRouvreLaMemeCellule) {
  const uint32_t d = Noter(MathsA, 45600, {{Yann, N(12)}});
  Ouvrir(1, {ClasseA}, MathsA);
  // The second action escapes the cell that reopens. Two openings on the same row, one message and
  // the old 12 together show that the refused 25 was never stored.
  Pilote pilote({Valider(QStringLiteral("25,00")), Echapper()});
  DoubleClic(Colonne(1), Ligne(Yann));
  EXPECT_EQ(pilote.Lignes, (std::vector<int32_t>{Ligne(Yann), Ligne(Yann)}));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("La valeur doit être comprise entre  0,00 et 20,00."));
  EXPECT_EQ(Note(d, Yann), N(12));
}

// Keys as an AZERTY keyboard sends them: the digits with Shift, the letters and signs without.
void TaperAzerty(QWidget* W, const QString& Texte) {
  for (QChar c : Texte) {
    const bool chiffre = c.isDigit();
    // Letters are counted from A, so x gives Key_X. The full stop in "n.not" also comes out right:
    // it lies 19 codes before A, in Unicode as in Qt's key codes, which makes it Key_Period.
    const int cle = chiffre ? Qt::Key_0 + c.digitValue() : c == u'-' ? Qt::Key_Minus : Qt::Key_A + (c.toUpper().unicode() - u'A');
    QKeyEvent e(QEvent::KeyPress, cle, chiffre ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    QApplication::sendEvent(W, &e);
  }
}

// A character the cell does not take is named in the refusal, with what the cell takes; the same
// cell is offered again and keeps its grade. A special grade typed in full, in any case, is that
// grade; only a number out of range brings the range message.
TEST_F(EcranNotes, UnCaractereRefuseEstNommeEtLaNoteSpecialeSeTapeEnEntier) {
  const uint32_t d = Noter(MathsA, 45600, {{Yann, N(12)}});
  Ouvrir(1, {ClasseA}, MathsA);
  const QString accepte = QString::fromUtf8(
      "n'est pas accepté ici.\r\nTapez une note de 0,00 à 20,00 (décimales après « , »), ou A pour Abs, D pour Disp, "
      "N pour N.not.");
  struct Cas {
    const char* Tape;
    const char* Refus;  // the message, empty when the grade is taken
    // One assignment serves the whole table, so the order of the rows matters: the refusals come
    // first and keep the 12 set at the start, then each accepted entry overwrites the one before
    // it.
    ValeurNote Note;     // the grade kept or stored
  } cas[] = {
      {"x", "Le caractère « x » ", N(12)},
      {"-3", "Le caractère « - » ", N(12)},
      {"abc", "Le caractère « c » ", N(12)},
      {"25", "La valeur doit être comprise entre  0,00 et 20,00.", N(12)},
      {"abs", "", NoteAbsent},
      {"Disp", "", NoteDispense},
      {"ABS", "", NoteAbsent},
      {"n.not", "", NoteNonNotee},
      {"15", "", N(15)},
  };
  for (const Cas& c : cas) {
    Interaction.Messages.clear();
    // Typing and Enter form the first action; after a refusal the second escapes the cell offered
    // again.
    Pilote pilote({[&c](QWidget* champ) {
                     TaperAzerty(champ, QString::fromUtf8(c.Tape));
                     Touche(champ, Qt::Key_Return);
                   },
                   Echapper()});
    DoubleClic(Colonne(1), Ligne(Yann));
    const QString refus = QString::fromUtf8(c.Refus);
    if (refus.isEmpty()) {
      EXPECT_TRUE(Interaction.Messages.empty()) << c.Tape;
    } else {
      ASSERT_EQ(Interaction.Messages.size(), 1u) << c.Tape;
      EXPECT_TRUE(Interaction.Messages[0].startsWith(refus)) << c.Tape << " " << Interaction.Messages[0].toStdString();
      // Only the refusal of a character carries the reminder of what the cell takes, so the full
      // text is compared in that case alone; the range message is checked by its beginning.
      if (refus.startsWith(u"Le caract")) {
        EXPECT_EQ(Interaction.Messages[0], refus + accepte) << c.Tape;
      }
      // The same cell is offered again.
      ASSERT_EQ(pilote.Lignes.size(), 2u) << c.Tape;
      EXPECT_EQ(pilote.Lignes[1], Ligne(Yann)) << c.Tape;
    }
    EXPECT_EQ(Note(d, Yann), c.Note) << c.Tape;
  }
}

// What the window shows of a widget, as last painted, beside a fresh paint of it; the open entry
// field's place, whose caret blinks, is left out of both.
bool EcranAJour(QWidget* W, QString& Ecart) {
  QWidget* fenetre = W->window();
  const QPoint o = W->mapTo(fenetre, QPoint(0, 0));
  // The window's last painted image can be read only when its backing store paints into a QImage.
  // On a platform where it does not, the function answers false with that reason.
  const auto* image = dynamic_cast<const QImage*>(fenetre->backingStore()->paintDevice());
  if (image == nullptr) {
    Ecart = QStringLiteral("pas d'image de la fenêtre");
    return false;
  }
  // Taken before the fresh paint below, so that it holds what the ordinary update events left on
  // the screen.
  QImage ecran = image->copy(QRect(o, W->size())).convertToFormat(QImage::Format_RGB32);
  // The window painted anew: the panels laid over the widget are in both.
  QImage neuve = fenetre->grab(QRect(o, W->size())).toImage().convertToFormat(QImage::Format_RGB32);
  if (QWidget* champ = ChampSaisieNote; champ != nullptr && champ->isVisible()) {
    // The field may have another parent than the widget, so its place goes through global
    // coordinates. Two pixels are added on each side, and both images get the same black
    // rectangle.
    const QRect r = QRect(W->mapFromGlobal(champ->mapToGlobal(QPoint(0, 0))), champ->size()).adjusted(-2, -2, 2, 2);
    for (QImage* i : {&ecran, &neuve}) QPainter(i).fillRect(r, Qt::black);
  }
  // The first image is cut by the widget's size counted in pixels, so at a display scale other
  // than 1 the sizes differ and the comparison ends here.
  if (ecran.size() != neuve.size()) {
    Ecart = QStringLiteral("tailles");
    return false;
  }
  for (int y = 0; y < ecran.height(); ++y)
    for (int x = 0; x < ecran.width(); ++x)
      if (ecran.pixel(x, y) != neuve.pixel(x, y)) {
        // The first differing pixel is enough: its place, then its colour on screen and in the
        // fresh paint, in hexadecimal.
        Ecart = QStringLiteral("(%1, %2) %3 %4").arg(x).arg(y).arg(ecran.pixel(x, y), 0, 16).arg(neuve.pixel(x, y), 0, 16);
        return false;
      }
  return true;
}

// A grade typed into an empty cell, then changed: at Entrée the next student's cell opens and
// the grid and the class row on screen are what a fresh paint of them gives (the cell, the
// student's averages, the column's and the class's), the grade stored.
TEST_F(EcranNotes, EntreeRepeintCeQuiAChange) {
  const uint32_t d = Noter(MathsA, 45600, {{Yann, N(12)}});
  Ouvrir(1, {ClasseA}, MathsA);
  // The area's tabs fill the window, so that the grid is on screen.
  FicheNotes->OngletNotes->setGeometry(FicheNotes->rect());
  RetaillerGrilleNotes();
  QApplication::processEvents();
  // The comparison reads the window's image, so a cell outside the visible part would prove
  // nothing.
  ASSERT_TRUE(Grille()->visibleRegion().boundingRect().contains(Grille()->CellRect(Colonne(1), Ligne(Yann))));
  struct Cas {
    const char* Tape;
    ValeurNote Note;
    const char* MoyenneAnne;
    const char* MoyenneClasse;
  } cas[] = {{"14", N(14), "14,00", "13,00"}, {"9", N(9), "9,00", "10,50"}};
  for (const Cas& c : cas) {
    // Both start false, so the test also fails if the second cell never opens and nothing is
    // compared.
    bool grille = false, moyennes = false;
    QString ecartGrille, ecartMoyennes;
    Pilote pilote({[&c](QWidget* champ) {
                     TaperAzerty(champ, QString::fromUtf8(c.Tape));
                     Touche(champ, Qt::Key_Return);
                   },
                   [&](QWidget* champ) {
                     // What the key left to paint is painted, as the event loop does next.
                     QCoreApplication::sendPostedEvents();
                     // Compared from inside the second action, while Yann's cell is open: after
                     // the walk, other repaints could hide a part that Enter had left out of date.
                     grille = EcranAJour(Grille()->viewport(), ecartGrille);
                     moyennes = EcranAJour(FicheAffichageNote->ListeMoyennes->viewport(), ecartMoyennes);
                     Touche(champ, Qt::Key_Escape);
                   }});
    DoubleClic(Colonne(1), Ligne(Anne));
    EXPECT_EQ(pilote.Lignes, (std::vector<int32_t>{Ligne(Anne), Ligne(Yann)})) << c.Tape;
    EXPECT_TRUE(grille) << c.Tape << " " << ecartGrille.toStdString();
    EXPECT_TRUE(moyennes) << c.Tape << " " << ecartMoyennes.toStdString();
    EXPECT_EQ(Note(d, Anne), c.Note) << c.Tape;
    ASSERT_TRUE(LigneModele(Anne));
    EXPECT_EQ(TexteMoyenneNetteEleve(), QString::fromUtf8(c.MoyenneAnne)) << c.Tape;
    EXPECT_EQ(TexteMoyenneDevoir(1), QString::fromUtf8(c.MoyenneClasse)) << c.Tape;
    EXPECT_EQ(TexteMoyenneNetteClasse(), QString::fromUtf8(c.MoyenneClasse)) << c.Tape;
  }
  EXPECT_TRUE(Interaction.Messages.empty());
}

// Space empties the cell: Enter deletes the grade; typing it again creates it.
TEST_F(EcranNotes, UneCelluleVideeSupprimeLaNote) {
  const uint32_t d = Noter(MathsA, 45600, {{Yann, N(12)}});
  Ouvrir(1, {ClasseA}, MathsA);
  {
    // The block ends this Pilote before the next one is created. With two alive, either timer
    // could serve the field that opens.
    Pilote pilote({[](QWidget* c) {
      Touche(c, Qt::Key_Space, QStringLiteral(" "));
      Touche(c, Qt::Key_Return);
    }});
    DoubleClic(Colonne(1), Ligne(Yann));
  }
  EXPECT_EQ(Note(d, Yann), -99);
  ASSERT_TRUE(LigneModele(Yann));
  EXPECT_EQ(TexteNoteGrille(1), QString());
  {
    Pilote pilote({Valider(QStringLiteral("12,00"))});
    DoubleClic(Colonne(1), Ligne(Yann));
  }
  EXPECT_EQ(Note(d, Yann), N(12));
}

// Every way of clearing a grade's whole text, typed as keys on the open cell, deletes the grade
// on Enter: no 0,00 is stored in its place.
TEST_F(EcranNotes, UneNoteEffaceeEnEntierEstSupprimeeSansZero) {
  const uint32_t d = Noter(MathsA, 45600, {{Yann, N(12)}});
  Ouvrir(1, {ClasseA}, MathsA);
  struct Cas {
    const char* Nom;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> Touches;
  } cas[] = {
      {"Ctrl+A, Retour arrière", {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Backspace, Qt::NoModifier}}},
      {"Ctrl+A, Suppr", {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier}}},
      {"Ctrl+A, Ctrl+X", {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier}}},
      {"la note sélectionnée à l'ouverture, Retour arrière", {{Qt::Key_Backspace, Qt::NoModifier}}},
  };
  for (const Cas& c : cas) {
    // Each round ends by entering 12,00 again, so the next starts from a stored grade. Without
    // this check, a failed round would make the later deletions pass for nothing.
    ASSERT_EQ(Note(d, Yann), N(12)) << c.Nom;
    QString texte;
    {
      Pilote pilote({[&c, &texte](QWidget* champ) {
        // These clicks carry their modifiers, so the field's own handling of selecting, cutting
        // and deleting is what empties the text.
        for (const auto& [cle, touches] : c.Touches) QTest::keyClick(champ, static_cast<Qt::Key>(cle), touches);
        // Read before Enter, while the field is still open.
        texte = static_cast<QLineEdit*>(champ)->text();
        QTest::keyClick(champ, Qt::Key_Return);
      }});
      DoubleClic(Colonne(1), Ligne(Yann));
    }
    EXPECT_EQ(texte, QString()) << c.Nom;
    EXPECT_EQ(Note(d, Yann), -99) << c.Nom;
    ASSERT_TRUE(LigneModele(Yann));
    EXPECT_EQ(TexteNoteGrille(1), QString()) << c.Nom;
    {
      Pilote pilote({Valider(QStringLiteral("12,00"))});
      DoubleClic(Colonne(1), Ligne(Yann));
    }
  }
  // Part of the text rubbed out leaves the number typed.
  Pilote pilote({[](QWidget* champ) {
    // In "12,00", End and three moves to the left put the caret just after the 2. Backspace
    // removes it and leaves "1,00", hence N(1).
    QTest::keyClick(champ, Qt::Key_End);
    QTest::keyClick(champ, Qt::Key_Left);
    QTest::keyClick(champ, Qt::Key_Left);
    QTest::keyClick(champ, Qt::Key_Left);
    QTest::keyClick(champ, Qt::Key_Backspace);
    QTest::keyClick(champ, Qt::Key_Return);
  }});
  DoubleClic(Colonne(1), Ligne(Yann));
  EXPECT_EQ(Note(d, Yann), N(1)) << "12,00 privé de son 2";
}

// The refusals stop the walk with their alerts; the cell of a student not concerned, opened by
// the user, says so before any period is looked at, and no other student's cell opens.
TEST_F(EcranNotes, DevoirVerrouilleEtPeriodeCloturee) {
  struct Cas {
    const char* Libelle;
    bool Verrouille, Cloturee;
    uint32_t EcranNotes::*Eleve;
    std::vector<QString> Messages;
    uint32_t EcranNotes::*Arret;  // the row the walk stops on
  };
  const QString verrou = QString::fromUtf8("Vous ne pouvez pas modifier la note car le devoir est verrouillé !");
  const QString cloture = QString::fromUtf8("Vous ne pouvez pas modifier cette note car sa période est cloturée !");
  AllerAEnregistrement(TableEleves, Bleuenn);
  QString bleuenn;
  // The expected message is built from the name the program itself formats, after TableEleves has
  // been placed on Bleuenn.
  NomPrenomEleve(bleuenn);
  const QString nonConcernee = bleuenn + QString::fromUtf8(" n'est pas concerné par ce devoir.");
  const Cas cas[] = {
      {"locked", true, false, &EcranNotes::Yann, {verrou}, &EcranNotes::Yann},
      {"closed", false, true, &EcranNotes::Yann, {cloture}, &EcranNotes::Yann},
      {"not concerned, in a closed period", false, true, &EcranNotes::Bleuenn, {nonConcernee}, &EcranNotes::Bleuenn},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Libelle);
    // A new assignment is made for each case and deleted at its end, so Colonne(1) is the one
    // under test.
    const uint32_t d = Noter(MathsA, 45600, {{Yann, N(12)}});
    AllerAEnregistrement(TableDevoirs, d);
    TableDevoirs->Verrouille = c.Verrouille ? 1 : 0;
    ModifierEnregistrement(TableDevoirs);
    AllerAEnregistrement(TablePeriodes, 1);
    TablePeriodes->Cloturee = c.Cloturee ? 1 : 0;
    ModifierEnregistrement(TablePeriodes);
    Interaction.Messages.clear();
    Ouvrir(1, {ClasseA}, MathsA);
    Pilote pilote({Valider(QStringLiteral("3,00"))});
    DoubleClic(Colonne(1), Ligne(this->*c.Eleve));
    // No field opens, so the Pilote's 3,00 is never typed and the 12 must remain.
    EXPECT_TRUE(pilote.Lignes.empty());
    // In the third case the period is closed too, yet the only message is that the student is not
    // concerned: that check comes before the one on the period.
    EXPECT_EQ(Interaction.Messages, c.Messages);
    EXPECT_EQ(Grille()->Current().Y, Ligne(this->*c.Arret));
    EXPECT_EQ(Note(d, Yann), N(12));
    SupprimerDevoir(d);
    // Leaving the tab makes the next round's Ouvrir start again with the new lock, period and
    // rights.
    PermuterOnglet(0, 0);
  }
}

// Each assignment column by the teacher of its own service: a heading row or another
// teacher's sub-service never opens someone else's grades.
TEST_F(EcranNotes, DroitsParColonne) {
  // The grid of MathsB holds two columns, its own assignment and that of its sub-service
  // SousGeometrie, each under a different teacher. One heading row can thus mix editable and
  // refused columns.
  const uint32_t dm = Noter(MathsB, 45600, {{Maiwenn, N(10)}});
  const uint32_t dg = Noter(SousGeometrie, 45590, {{Maiwenn, N(11)}});
  const uint32_t da = Noter(MathsA, 45600, {{Yann, N(9)}});
  struct Cas {
    const char* Libelle;
    uint32_t EcranNotes::*Professeur;  // nullptr: the head
    uint32_t EcranNotes::*Classe;
    uint32_t EcranNotes::*Service;
    // Keyed by assignment and not by column number, since the order of the columns follows the
    // dates. The number of entries is also the number of columns expected.
    std::map<uint32_t, bool> Editables;  // by assignment
    bool Creer;
  };
  const Cas cas[] = {
      {"head, heading row", nullptr, &EcranNotes::ClasseB, &EcranNotes::MathsB, {{dm, true}, {dg, true}}, false},
      {"owner, heading row", &EcranNotes::Durand, &EcranNotes::ClasseB, &EcranNotes::MathsB, {{dm, true}, {dg, false}}, false},
      {"sub-service's teacher, heading row", &EcranNotes::Martin, &EcranNotes::ClasseB, &EcranNotes::MathsB,
       {{dm, false}, {dg, true}}, false},
      {"another teacher's sub-service row", &EcranNotes::Durand, &EcranNotes::ClasseB, &EcranNotes::SousGeometrie,
       {{dg, false}}, false},
      {"own sub-service row", &EcranNotes::Martin, &EcranNotes::ClasseB, &EcranNotes::SousGeometrie, {{dg, true}}, true},
      {"head, main row", nullptr, &EcranNotes::ClasseA, &EcranNotes::MathsA, {{da, true}}, true},
      {"owner, main row", &EcranNotes::Martin, &EcranNotes::ClasseA, &EcranNotes::MathsA, {{da, true}}, true},
      {"other teacher, main row", &EcranNotes::Durand, &EcranNotes::ClasseA, &EcranNotes::MathsA, {{da, false}}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Libelle);
    // 0 stands for the head, who may edit each column here; the creation button still stays off
    // for him on a heading row.
    ProfesseurCourant = c.Professeur != nullptr ? this->*c.Professeur : 0;
    AfficherParametresGrille = true;
    Interaction.Messages.clear();
    Ouvrir(1, {this->*c.Classe}, this->*c.Service);
    ASSERT_EQ(NombreColonnesDevoirs(), c.Editables.size());
    for (uint32_t n = 1; n <= c.Editables.size(); ++n) {
      AllerAPosition(ContexteGrille->Colonnes, 1, n);
      const uint32_t devoir = ContexteGrille->Colonnes->Devoir;
      // Checked before the lookup, as at() throws for an assignment missing from the map.
      ASSERT_EQ(c.Editables.count(devoir), 1u);
      const bool attendu = c.Editables.at(devoir);
      EXPECT_EQ(Editable(n), attendu) << n;
      // A cell that cannot be typed in shows the no-drop cursor and opens no field.
      const uint32_t eleve = this->*c.Classe == ClasseA ? Yann : Maiwenn;
      const QPoint p = Grille()->CellRect(Colonne(n), Ligne(eleve)).center();
      // The handler is called directly with the centre of the cell; the cursor shape it leaves
      // must agree with the right to edit.
      FicheAffichageNote->ListeElevesMouseMove(p.x(), p.y());
      EXPECT_EQ(Grille()->viewport()->cursor().shape() == Qt::ForbiddenCursor, !attendu);
      Pilote pilote({Echapper()});
      DoubleClic(Colonne(n), Ligne(eleve));
      EXPECT_EQ(pilote.Lignes.size(), attendu ? 1u : 0u);
    }
    EXPECT_EQ(FicheAffichageNote->BtnCreer->isEnabled(), c.Creer);
    const bool autre = c.Professeur != nullptr && !AutoriseService(this->*c.Service);
    // Comparing the equality with a boolean checks both ways: the message is there for a teacher
    // without rights on the service and absent otherwise.
    EXPECT_EQ(FicheAffichageNote->SBMessage->text() ==
                  QString::fromUtf8("Vous n'êtes pas autorisé à modifier les paramètres de ce service"),
              autre);
    EXPECT_EQ(Note(dm, Maiwenn), N(10));
    EXPECT_EQ(Note(dg, Maiwenn), N(11));
    EXPECT_EQ(Note(da, Yann), N(9));
    PermuterOnglet(0, 0);
  }
}

TEST_F(EcranNotes, LArrondiRecalculeLesLignes) {
  // Rounding to the whole point goes up: 12,30 becomes 13,00 and 9,10 becomes 10,00. The net
  // average follows while the gross one stays at 12,30.
  Noter(MathsA, 45600, {{Yann, N(12, 30)}, {Anne, N(9, 10)}});
  AfficherParametresGrille = true;
  Ouvrir(1, {ClasseA}, MathsA);
  TFicheAffichageNote* f = FicheAffichageNote;
  ASSERT_FALSE(f->PanelOptions->isHidden());
  ASSERT_FALSE(f->PanelArrondir->isHidden());
  ASSERT_TRUE(LigneModele(Yann));
  EXPECT_EQ(TexteMoyenneNetteEleve(), QStringLiteral("12,30"));
  FichierKAL.FixerModifie(false);
  f->CheckBoxArrondiPoint->click();
  EXPECT_TRUE(FichierKAL.Modifie());
  ASSERT_TRUE(LigneModele(Yann));
  EXPECT_EQ(TexteMoyenneNetteEleve(), QStringLiteral("13,00"));
  EXPECT_EQ(TexteMoyenneBruteEleve(), QStringLiteral("12,30"));
  EXPECT_EQ(TexteMoyenneNetteClasse(), QStringLiteral("11,50"));  // (13 + 10) / 2
  AllerAEnregistrement(TableServices, MathsA);
  EXPECT_EQ(TypeArrondiService(), 2);
  // Another box replaces it; unchecking leaves none.
  f->CheckBoxArrondiDemi->click();
  EXPECT_FALSE(f->CheckBoxArrondiPoint->isChecked());
  ASSERT_TRUE(LigneModele(Yann));
  // To the half point, 12,30 becomes 12,50.
  EXPECT_EQ(TexteMoyenneNetteEleve(), QStringLiteral("12,50"));
  f->CheckBoxArrondiDemi->click();
  ASSERT_TRUE(LigneModele(Yann));
  EXPECT_EQ(TexteMoyenneNetteEleve(), QStringLiteral("12,30"));
  AllerAEnregistrement(TableServices, MathsA);
  // With both boxes unchecked the service is back to type 0 and the net average to 12,30, so
  // rounding never altered the grades themselves.
  EXPECT_EQ(TypeArrondiService(), 0);
}

TEST_F(EcranNotes, LaPonderationSeSaisitSurSonPanneau) {
  Noter(MathsA, 45600, {{Yann, N(10)}});
  Noter(MathsA, 45590, {{Yann, N(16)}});
  AfficherParametresGrille = true;
  Ouvrir(1, {ClasseA}, MathsA);
  TFicheAffichageNote* f = FicheAffichageNote;
  EXPECT_EQ(f->PanelCoeffHaute->Caption(), QStringLiteral("1,00"));
  {
    Pilote pilote({Valider(QStringLiteral("2,00"))});
    // The weight is typed in the same entry field as the grades, which is why a Pilote can answer
    // it. The cell it records belongs to the grid and has no meaning here.
    QTest::mouseClick(f->PanelCoeffHaute, Qt::LeftButton);
  }
  EXPECT_EQ(f->PanelCoeffHaute->Caption(), QStringLiteral("2,00"));
  AllerAEnregistrement(TableServices, MathsA);
  // 2,00 is stored as 2 x 256 = 512. It weighs on Yann's higher grade, 16, and on the net average
  // only; the gross one stays (16 + 10) / 2 = 13,00.
  EXPECT_EQ(CoefficientNoteHaute(), 512);
  ASSERT_TRUE(LigneModele(Yann));
  EXPECT_EQ(TexteMoyenneNetteEleve(), QStringLiteral("14,00"));  // (2 x 16 + 10) / 3
  EXPECT_EQ(TexteMoyenneBruteEleve(), QStringLiteral("13,00"));
}

// The bonus column appears with the option; it takes -20.00 to 20.00, refuses the special
// grades, and an emptied cell removes the entry.
TEST_F(EcranNotes, BonusMalus) {
  Noter(MathsA, 45600, {{Yann, N(12)}, {Anne, N(10)}});
  AfficherParametresGrille = true;
  Ouvrir(1, {ClasseA}, MathsA);
  TFicheAffichageNote* f = FicheAffichageNote;
  ASSERT_FALSE(f->PanelActiverBonus->isHidden());
  EXPECT_FALSE(Grille()->ColonneNommeeAffichee(QStringLiteral("BONUS")));
  f->CheckBoxBonus->click();
  ASSERT_TRUE(Grille()->ColonneNommeeAffichee(QStringLiteral("BONUS")));
  // The shown bonus column joins the fixed ones, which go from 3 to 4.
  EXPECT_EQ(Grille()->FixedCols(), 4);
  EXPECT_FALSE(f->PanelBonus->isHidden());
  EXPECT_TRUE(FicheAffichageNote->ListeMoyennes->ColonneNommeeAffichee(QStringLiteral("BONUS")));

  {
    // Two refusals reopen the cell and the third value is taken. Yann is on the last row, so no
    // further cell opens and the count is exactly three.
    Pilote pilote({Valider(QStringLiteral("25,00")),
                   [](QWidget* c) {
                     Touche(c, Qt::Key_A, QStringLiteral("a"));
                     Touche(c, Qt::Key_Return);
                   },
                   Valider(QStringLiteral("-3,50"))});
    DoubleClic(ColonneBonus(), Ligne(Yann));
    EXPECT_EQ(pilote.Lignes, (std::vector<int32_t>(3, Ligne(Yann))));
  }
  const QString horsLimites = QString::fromUtf8("La valeur doit être comprise entre  -20,00 et 20,00.");
  // A bonus is a number: the letter of a special grade is refused as a character.
  const QString lettre = QString::fromUtf8(
      "Le caractère « a » n'est pas accepté ici.\r\nTapez un nombre de -20,00 à 20,00 (décimales après « , »).");
  EXPECT_EQ(Interaction.Messages, (std::vector<QString>{horsLimites, lettre}));
  // BonusMalusEleve is given the period alone; the student and the service are the current
  // records, so both tables are placed first.
  AllerAEnregistrement(TableEleves, Yann);
  AllerAEnregistrement(TableServices, MathsA);
  EXPECT_EQ(BonusMalusEleve(1), ReelEnNote(-3.5));
  ASSERT_TRUE(LigneModele(Yann));
  EXPECT_EQ(TexteBonusEleve(), QStringLiteral("-3,50"));
  // 12,00 - 3,50 = 8,50. The bonus changes the net average and leaves the gross one at 12,00.
  EXPECT_EQ(TexteMoyenneNetteEleve(), QStringLiteral("8,50"));
  EXPECT_EQ(TexteMoyenneBruteEleve(), QStringLiteral("12,00"));
  const uint32_t bonus = NombreRelationsEleveService();
  EXPECT_EQ(bonus, 1u);

  {
    Pilote vider({[](QWidget* c) {
      Touche(c, Qt::Key_Space, QStringLiteral(" "));
      Touche(c, Qt::Key_Return);
    }});
    DoubleClic(ColonneBonus(), Ligne(Yann));
    EXPECT_EQ(vider.Lignes, (std::vector<int32_t>{Ligne(Yann)}));
  }
  EXPECT_EQ(Interaction.Messages.size(), 2u);
  // The emptied cell deletes the record instead of keeping a bonus of zero.
  EXPECT_EQ(NombreRelationsEleveService(), 0u);
  ASSERT_TRUE(LigneModele(Yann));
  EXPECT_EQ(TexteMoyenneNetteEleve(), QStringLiteral("12,00"));

  // A closed period keeps its bonuses.
  Cloturer(1);
  Interaction.Messages.clear();
  // The period was closed directly in its table, so the grid is refreshed before the click to take
  // the change into account.
  RafraichirGrilleNotes();
  Pilote refus({Valider(QStringLiteral("2,00"))});
  DoubleClic(ColonneBonus(), Ligne(Yann));
  EXPECT_TRUE(refus.Lignes.empty());
  EXPECT_EQ(Interaction.Messages,
            (std::vector<QString>{QString::fromUtf8("Vous ne pouvez pas modifier un bonus pour la période actuelle !")}));
  EXPECT_EQ(NombreRelationsEleveService(), 0u);
}

TEST_F(EcranNotes, LesBoutonsDOrdreReconstruisentLaGrille) {
  const uint32_t ancien = Noter(MathsA, 45580, {{Yann, N(12)}});
  const uint32_t recent = Noter(MathsA, 45600, {{Yann, N(14)}});
  Ouvrir(1, {ClasseA}, MathsA);
  // Gives the assignment at the first position of the display order, which tells the two
  // directions apart.
  auto premier = [] {
    AllerAPosition(ContexteGrille->Colonnes, 1, 1);
    return ContexteGrille->Colonnes->Devoir;
  };
  EXPECT_EQ(premier(), recent);
  EXPECT_TRUE(FicheAffichageNote->BtnOrdreChronologiqueInverse->Down());
  QTest::mouseClick(FicheAffichageNote->BtnOrdreChronologique, Qt::LeftButton);
  EXPECT_TRUE(OrdreChronologique);
  EXPECT_EQ(premier(), ancien);
  EXPECT_TRUE(FicheAffichageNote->BtnOrdreChronologique->Down());
  ASSERT_TRUE(LigneModele(Yann));
  // Yann's first cell now shows the older assignment's 12,00: the grades were rearranged together
  // with the headings.
  EXPECT_EQ(TexteNoteGrille(1), QStringLiteral("12,00"));
  QTest::mouseClick(FicheAffichageNote->BtnOrdreChronologiqueInverse, Qt::LeftButton);
  EXPECT_FALSE(OrdreChronologique);
  EXPECT_EQ(premier(), recent);
}

// A handler that rebuilds the grid ends the entry first: nothing typed is stored.
TEST_F(EcranNotes, UnBoutonDOrdreAnnuleLaSaisieEnCours) {
  const uint32_t d = Noter(MathsA, 45600, {{Yann, N(12)}});
  Noter(MathsA, 45580, {});
  Ouvrir(1, {ClasseA}, MathsA);
  Pilote pilote({[](QWidget* c) {
    static_cast<QLineEdit*>(c)->setText(QStringLiteral("3,00"));
    // The order button's handler runs while the cell is open with 3,00 in it. Anne had no grade,
    // so -99 afterwards shows that the text was dropped, and the null field pointer that the entry
    // is over.
    FicheAffichageNote->BtnOrdreChronologiqueClick(FicheAffichageNote->BtnOrdreChronologique);
  }});
  DoubleClic(Colonne(1), Ligne(Anne));
  EXPECT_EQ(pilote.Lignes.size(), 1u);
  EXPECT_TRUE(OrdreChronologique);
  EXPECT_EQ(Note(d, Anne), -99);
  EXPECT_EQ(ChampSaisieNote, nullptr);
}

// The sort cursor on an assignment column orders the rows by its grades, highest first.
TEST_F(EcranNotes, LeTriSurUneColonneDeDevoir) {
  Noter(MathsA, 45600, {{Yann, N(15)}, {Anne, N(9)}});
  Ouvrir(1, {ClasseA}, MathsA);
  // The list names its columns from 1 and the first assignment is the fifth; ColonneTri counts
  // from 0, hence 4.
  FicheAffichageNote->ListeEleves->PlacerTri(1, QStringLiteral("5"));
  FicheAffichageNote->ListeElevesSurTrierColonnes();
  EXPECT_EQ(ContexteGrille->ColonneTri, 4);
  // Bleuenn, not concerned, first; then the grades from the highest.
  EXPECT_LT(Ligne(Bleuenn), Ligne(Yann));
  EXPECT_LT(Ligne(Yann), Ligne(Anne));
}

// The header of an assignment opens it in the dialog; "Créer un devoir" opens the creation.
TEST_F(EcranNotes, LEnteteOuvreLeDevoirEtLeBoutonLaCreation) {
  const uint32_t d = Noter(MathsA, 45600, {{Yann, N(12)}});
  Ouvrir(1, {ClasseA}, MathsA);
  std::vector<std::pair<bool, uint32_t>> ouverts;
  auto fermer = [&ouverts] {
    // The timer is set before the click because the dialog is modal: the click returns only after
    // the dialog closes. The shot runs inside the dialog's own event loop, notes what was opened
    // and rejects it. It serves once, so it is set again before the second click.
    QTimer::singleShot(10, [&ouverts] {
      if (auto* fiche = dynamic_cast<TFicheDevoir*>(QApplication::activeModalWidget())) {
        ouverts.emplace_back(fiche->Creation, fiche->Devoir);
        fiche->reject();
      }
    });
  };
  fermer();
  // Row 0 is a heading row, so this opens the assignment and not a grade.
  DoubleClic(Colonne(1), 0);
  fermer();
  QTest::mouseClick(FicheAffichageNote->BtnCreer, Qt::LeftButton);
  ASSERT_EQ(ouverts.size(), 2u);
  EXPECT_EQ(ouverts[0], std::make_pair(false, d));
  EXPECT_TRUE(ouverts[1].first);
}

TEST_F(EcranNotes, SansPeriodeLesOptionsDemandentUnePeriode) {
  // With both at 0 no period is chosen: the options stay hidden even though they are asked for,
  // and the message line takes their place.
  PeriodeCourante = 0;
  ModeSelectionPeriode = 0;
  AfficherParametresGrille = true;
  Ouvrir(1, {ClasseA}, MathsA);
  EXPECT_EQ(FicheAffichageNote->SBMessage->text(),
            QString::fromUtf8("Choisissez une période pour modifier les paramètres"));
  EXPECT_FALSE(FicheAffichageNote->PanelMessage->isHidden());
  EXPECT_TRUE(FicheAffichageNote->PanelOptions->isHidden());
}

// The message line of the options, by right, row and period.
TEST_F(EcranNotes, LesMessagesDesOptions) {
  struct Cas {
    const char* Libelle;
    uint32_t EcranNotes::*Professeur;  // nullptr: the head
    uint32_t EcranNotes::*Service;
    bool Options, Cloturee;
    QString Message;
    // Visible and enabled are checked separately, because the options panel can be enabled while
    // hidden, as in the case of the other teacher.
    bool PanneauOptions, OptionsActives;
  };
  const Cas cas[] = {
      {"heading row: rounding only", nullptr, &EcranNotes::AnglaisA, true, false, QString(), true, true},
      {"heading row, closed period", nullptr, &EcranNotes::AnglaisA, true, true,
       QString::fromUtf8("sélectionnez un sous-service"), true, false},
      {"class part of a group service", nullptr, &EcranNotes::PartieA, true, false,
       QStringLiteral("Allez dans 'Saisie par groupe' pour pouvoir créer un devoir ou modifier les paramètres de ce service"),
       true, false},
      {"closed period", nullptr, &EcranNotes::MathsA, true, true,
       QString::fromUtf8("Les paramètres de ce service sont verrouillés"), true, false},
      {"closed period, options hidden", nullptr, &EcranNotes::MathsA, false, true, QString(), false, false},
      {"other teacher, options hidden", &EcranNotes::Durand, &EcranNotes::MathsA, false, false,
       QString::fromUtf8("Vous n'êtes pas autorisé à créer un devoir dans ce service"), false, true},
      {"owner", &EcranNotes::Martin, &EcranNotes::MathsA, true, false, QString(), true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Libelle);
    ProfesseurCourant = c.Professeur != nullptr ? this->*c.Professeur : 0;
    AfficherParametresGrille = c.Options;
    AllerAEnregistrement(TablePeriodes, 1);
    TablePeriodes->Cloturee = c.Cloturee ? 1 : 0;
    ModifierEnregistrement(TablePeriodes);
    Ouvrir(1, {ClasseA}, this->*c.Service);
    TFicheAffichageNote* f = FicheAffichageNote;
    EXPECT_EQ(f->SBMessage->text(), c.Message);
    // The message panel shows exactly when there is a text, so an empty expected message also
    // means a hidden panel.
    EXPECT_EQ(f->PanelMessage->isHidden(), c.Message.isEmpty());
    EXPECT_EQ(!f->PanelOptions->isHidden(), c.PanneauOptions);
    EXPECT_EQ(f->PanelOptions->isEnabled(), c.OptionsActives);
    PermuterOnglet(0, 0);
  }
}

// A group service: its students from both classes, each grade under the link of his class.
TEST_F(EcranNotes, UnServiceDeGroupe) {
  AllerAEnregistrement(TableGroupes, Latin);
  TableGroupes->TypeNotation = 1;
  ModifierEnregistrement(TableGroupes);
  // The assignment is tied to the class parts of the group service, one link per class for period
  // 1, and not to the group service itself.
  const PaireServicePeriode liens[2] = {{PartieA, 1}, {PartieB, 1}};
  // CreerDevoir takes the date and the coefficient from the table's current buffer, so the buffer
  // is cleared first to drop what an earlier record left there.
  ViderDevoir(*TableDevoirs);
  TableDevoirs->Date = 45600;
  TableDevoirs->Coefficient = 256;
  ASSERT_TRUE(CreerDevoir(AllemandLatin, std::span<const PaireServicePeriode>(liens, 2)));
  // Read straight after the creation, while the new assignment is still the current record.
  const uint32_t d = NumeroEnregistrement(TableDevoirs);
  Ouvrir(2, {Latin}, AllemandLatin);
  ASSERT_EQ(NombreLignes(), 2);
  ASSERT_EQ(NombreColonnesDevoirs(), 1u);
  EXPECT_TRUE(FicheAffichageNote->BtnCreer->isEnabled());
  Pilote pilote({Valider(QStringLiteral("11,00")), Valider(QStringLiteral("13,00"))});
  // The walk starts on the first student row and goes down by name: Maïwenn gets 11, Yann 13, and
  // the average is 12,00.
  DoubleClic(Colonne(1), Grille()->FixedRows());
  EXPECT_EQ(pilote.Lignes.size(), 2u);
  EXPECT_EQ(Note(d, Maiwenn), N(11));
  EXPECT_EQ(Note(d, Yann), N(13));
  EXPECT_EQ(TexteMoyenneDevoir(1), QStringLiteral("12,00"));
  // Besides answering, this call places TableRelationsDevoirService on the link of the student's
  // class, which the next line reads: Maïwenn is in 2nde B, so the link is that of PartieB.
  ASSERT_TRUE(EleveDansClasseDuDevoir(Maiwenn, d));
  EXPECT_EQ(TableRelationsDevoirService->Service, PartieB);
}

}  // namespace
