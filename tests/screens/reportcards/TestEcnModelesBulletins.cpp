/*
 * Drives the editor of report-card templates through its own widgets, then checks both what it
 * shows and what the template table holds. The fixture shows the editor in a host window, and the
 * tests click or type as a user would, with a timer answering the fields that open. Tables are
 * read through a shared cursor, so a test moves to a record before it reads or writes the fields.
 * Marques counts the calls to the hook given to FixerMarquageBase, which tells an action that
 * changes the base from one that leaves it alone. The row-height test needs no window.
 */
#include "EcoleListeServices.h"

#include "EcnInactivite.h"
#include "EcnModelesBulletins.h"
#include "EcnSelectPeriodeBulletin.h"
#include "EcnVide.h"
#include "KalBulletin.h"
#include "KalFichier.h"
#include "KalJourFerie.h"
#include "Saisies.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// The template editor in a host window over a base with "Standard" and the classes of the
// service school (2nde A and 2nde B hold no report-card template of their own).
class EditeurModeles : public EcoleListeServices {
 protected:
  // Must outlive the editor shown in it: TearDown hides the editor and frees the deferred forms
  // before it resets this window.
  std::unique_ptr<QWidget> Hote;
  // Static so that the hook, a lambda without captures, can reach it. It outlives the fixture
  // object, hence the reset in SetUp.
  static inline int Marques = 0;

  // The sizes and the selected row are globals, set before the editor is shown. The hook goes in
  // after the default templates are added, so their insertion is not counted, but before the
  // display, so a mark made while showing would be.
  void SetUp() override {
    EcoleListeServices::SetUp();
    if (NombreBulletins() == 0) AjouterBulletinsParDefaut();
    ModeleSelectionne = 1;
    LargeurClient = 900;
    HauteurUtile = 600;
    ClasseLargeurEcran = 4;
    Hote = std::make_unique<QWidget>();
    Hote->resize(LargeurClient + 10, HauteurUtile + 10);
    Hote->show();
    Marques = 0;
    FixerMarquageBase([] { ++Marques; });
    AfficherModelesBulletins(Hote.get());
  }
  // Hiding the editor writes its selection to ModeleSelectionne, so that global goes back to 1
  // after the hiding, or the next test would start on another row.
  void TearDown() override {
    MasquerModelesBulletins();
    LibererFichesDifferees();
    Hote.reset();
    FixerMarquageBase(nullptr);
    ModeleSelectionne = 1;
    EcoleListeServices::TearDown();
  }

  // Reads the global at each call, so the helpers still work once a test has hidden the editor and
  // shown it again.
  static TFicheAffichageModelesBulletins* Fiche() { return FicheAffichageModelesBulletins; }
  static TVekStringList* Liste() { return Fiche()->ListeModeles; }

  // The names of the list's rows.
  static QStringList Noms() {
    // Starts below the fixed rows and asks the list's own text callback for column 0, so the
    // result is what the list shows, in its order.
    QStringList n;
    TVekStringList* l = Liste();
    for (int32_t r = l->FixedRows(); r < l->RowCount(); ++r) n << l->SurAccederInfoFantome(l, 0, r);
    return n;
  }

  // Runs Action while each simple field that opens gets the next answer and Return (an empty
  // answer: Escape); the texts the fields opened on.
  static QStringList Repondre(QStringList Reponses, const std::function<void()>& Action) {
    // The timer can fire only while Action processes events, as a field waiting for input does.
    // The answers are therefore given from inside Action, and the function returns once Action has
    // ended.
    QStringList ouverts;
    QPointer<QObject> dernier;
    QTimer pilote;
    QObject::connect(&pilote, &QTimer::timeout, [&] {
      // A field still open at the next tick is not answered twice. The QPointer turns null when
      // its field is destroyed, so a new field at the same address still counts as new.
      if (!ChampSimpleEnCours || ChampSimpleEnCours.data() == dernier.data()) return;
      dernier = ChampSimpleEnCours.data();
      ouverts << ChampSimpleEnCours->text();
      // When the answers run out the field gets Escape, so an unexpected field is cancelled and
      // still appears in the returned list.
      const QString r = Reponses.isEmpty() ? QString() : Reponses.takeFirst();
      if (r.isEmpty()) {
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
      } else {
        ChampSimpleEnCours->setText(r);
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
      }
    });
    pilote.start(5);
    Action();
    pilote.stop();
    return ouverts;
  }

  // A name made of spaces is not an empty answer: it is confirmed with Return, which lets a test
  // see how the editor treats blank names.
  static void Creer(const QString& Nom) {
    Repondre({Nom}, [] { Liste()->SaisirLigneCreation({0, 1}); });
  }

  // Rows are selected from 1 while indexOf counts from 0, hence the + 1. The handler is then
  // called directly; after it the tests count on TableBulletins standing on the chosen template.
  static void Choisir(const QString& Nom) {
    Liste()->ViderSelection();
    Liste()->SelectionnerLigne(static_cast<uint32_t>(Noms().indexOf(Nom) + 1));
    Fiche()->ListeModelesSurSelection();
  }
};

// The last template stays selected with its parameters open, yet it can be neither renamed nor
// deleted. With no row selected both parameter panels are disabled.
TEST_F(EditeurModeles, StandardSeulSelectionneNiRenommeNiSupprime) {
  ASSERT_NE(Fiche(), nullptr);
  EXPECT_EQ(Noms(), QStringList{QStringLiteral("Standard")});
  ASSERT_EQ(Liste()->NombreLignesSelectionnees(), 1u);
  EXPECT_TRUE(Fiche()->VekPanelParam1->isEnabled());
  EXPECT_TRUE(Fiche()->VekPanelParam2->isEnabled());
  EXPECT_FALSE(Liste()->SurRequeteModification(Liste(), {0, Liste()->FixedRows()}));

  // The refusal comes as a single message with no question before it, and the base is not marked.
  Fiche()->ListeModelesSurSuppression();
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Suppression impossible : \nCette maquette est utilisée."));
  EXPECT_EQ(NombreBulletins(), 1u);
  EXPECT_EQ(Marques, 0);

  Liste()->ViderSelection();
  Fiche()->ListeModelesSurSelection();
  EXPECT_FALSE(Fiche()->VekPanelParam1->isEnabled());
  EXPECT_FALSE(Fiche()->VekPanelParam2->isEnabled());
}

// Names are trimmed ("  A  " becomes "A"), a blank one is dropped without a message, and
// "standard" is refused because the comparison with "Standard" ignores case.
TEST_F(EditeurModeles, LaLigneDeCreationCopieStandardEtLeBoutonLaSelection) {
  AllerAEnregistrement(TableBulletins, 1);
  // Kept so that the changed value below can be its opposite, whatever the default is.
  const uint8_t devoirs = TableBulletins->AfficherNombreDevoirs;
  Creer(QStringLiteral("  A  "));
  EXPECT_EQ(Noms(), (QStringList{QStringLiteral("A"), QStringLiteral("Standard")}));
  EXPECT_EQ(Marques, 1);
  Creer(QStringLiteral("   "));
  EXPECT_EQ(Noms().size(), 2);
  EXPECT_TRUE(Interaction.Messages.empty());
  Creer(QStringLiteral("standard"));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Ce nom est déjà dans la liste."));
  EXPECT_EQ(Noms().size(), 2);

  // A changed A is what the button copies.
  Choisir(QStringLiteral("A"));
  // This flag now differs between A and Standard, so the copy made by the button shows which of
  // the two it came from.
  TableBulletins->AfficherNombreDevoirs = !devoirs;
  ModifierEnregistrement(TableBulletins);
  Choisir(QStringLiteral("A"));
  const QStringList ouverts = Repondre({QStringLiteral("Sans nom")}, [] { Fiche()->BtnCreerClick(); });
  // The field opens already filled with the proposed name.
  EXPECT_EQ(ouverts, QStringList{QStringLiteral("Sans nom")});
  EXPECT_TRUE(Fiche()->BtnCreer->isEnabled());
  ASSERT_EQ(Noms(), (QStringList{QStringLiteral("A"), QStringLiteral("Sans nom"), QStringLiteral("Standard")}));
  // In name order the templates are A, Sans nom, Standard, so position 2 is the new copy.
  AllerAPosition(TableBulletins, 2, 2);
  EXPECT_EQ(TableBulletins->AfficherNombreDevoirs, !devoirs);
  // A second "Sans nom" adds nothing and says nothing.
  Repondre({QStringLiteral("Sans nom")}, [] { Fiche()->BtnCreerClick(); });
  EXPECT_EQ(Noms().size(), 3);
  // The one message is still the refusal of "standard" from above.
  EXPECT_EQ(Interaction.Messages.size(), 1u);

  // The picture is for viewing by eye; the test checks just that it could be written.
  const QImage image = Fiche()->PanelModeles->grab().toImage();
  EXPECT_TRUE(image.save(QDir::temp().filePath(QStringLiteral("modeles-bulletins.png"))));
}

// Being attached to a class is enough to keep a template, even when that class has no pupils. A
// template no class uses is deleted after a confirmation.
TEST_F(EditeurModeles, UnModeleDUneClasseSansEleveNEstPasSupprime) {
  Creer(QStringLiteral("Pris"));
  Creer(QStringLiteral("Libre"));
  Choisir(QStringLiteral("Pris"));
  // Reads the number under the cursor, so it has to follow Choisir directly.
  const uint32_t pris = NumeroEnregistrement(TableBulletins);
  const uint32_t vide = Classe(63, "2nde Vide", Seconde);
  AllerAEnregistrement(TableClasses, vide);
  TableClasses->Bulletin = pris;
  ModifierEnregistrement(TableClasses);
  // The two creations have already marked the base, so the deletion is measured from here: the
  // refusal adds nothing and the accepted one adds 1.
  const int marques = Marques;
  Choisir(QStringLiteral("Pris"));
  Fiche()->ListeModelesSurSuppression();
  EXPECT_EQ(Noms().size(), 3);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_TRUE(Interaction.Messages[0].startsWith(QStringLiteral("Suppression impossible")));

  // Renaming is open from the second record on.
  EXPECT_TRUE(Liste()->SurRequeteModification(Liste(), {0, Liste()->FixedRows() + static_cast<int32_t>(Noms().indexOf(QStringLiteral("Pris")))}));
  Choisir(QStringLiteral("Libre"));
  // The answer is queued before the call because the question is asked, and answered, within it.
  Interaction.Reponses = {mrYes};
  Fiche()->ListeModelesSurSuppression();
  ASSERT_EQ(Interaction.Messages.size(), 2u);
  EXPECT_EQ(Interaction.Messages[1], QString::fromUtf8("Voulez-vous vraiment supprimer cette maquette ?"));
  EXPECT_EQ(Noms(), (QStringList{QStringLiteral("Pris"), QStringLiteral("Standard")}));
  EXPECT_EQ(Marques, marques + 1);
}

// The selection is remembered as a place in the list, not as a record number: with A and Standard
// in name order, Standard is row 2 although it is record 1.
TEST_F(EditeurModeles, LaSelectionSurvitAuMasquage) {
  Creer(QStringLiteral("A"));
  Choisir(QStringLiteral("Standard"));
  MasquerModelesBulletins();
  EXPECT_EQ(ModeleSelectionne, 2u);
  LibererFichesDifferees();
  AfficherModelesBulletins(Hote.get());
  ASSERT_EQ(Liste()->NombreLignesSelectionnees(), 1u);
  EXPECT_EQ(Liste()->LigneSelectionnee(1), 2u);
  AllerAPosition(TableBulletins, 2, 2);
  EXPECT_EQ(TableBulletins->Nom.Vue(), "Standard");
}

// Column height -> z and t of the two parameter columns.
TEST(LignesZonesModeles, LesHauteursDeLigneRetrecissentAvecLaColonne) {
  // Both limits are strict. For column 2, z = 22 and t = 14 need 271: 1088 / 4 = 272 is enough,
  // 1087 / 4 = 271 is not. At 1000 the quarter is 250: 21 and 13 need 260, 20 and 12 need 249, so
  // the latter are kept. Column 1 needs 598, so 599 keeps the full size and 598 drops to 21 and
  // 13. Height 0 shows the floor of 16 and 12.
  struct Cas {
    int Hauteur;
    int z1, t1, z2, t2;
  } cas[] = {
      {1088, 22, 14, 22, 14}, {1087, 22, 14, 21, 13},  // 3t + 8z + 53 = 271 against a quarter of the height
      {1000, 22, 14, 20, 12}, {599, 22, 14, 16, 12},   // 18t + 9z + 148 = 598
      {598, 21, 13, 16, 12},  {500, 16, 12, 16, 12},  {0, 16, 12, 16, 12},
  };
  for (const Cas& c : cas) {
    const LignesZones a = LignesColonneParam1(c.Hauteur), b = LignesColonneParam2(c.Hauteur);
    EXPECT_EQ(a.z, c.z1) << c.Hauteur;
    EXPECT_EQ(a.t, c.t1) << c.Hauteur;
    EXPECT_EQ(b.z, c.z2) << c.Hauteur;
    EXPECT_EQ(b.t, c.t2) << c.Hauteur;
  }
}

// Left mouse-down on a box, as the user does.
void Appuyer(QWidget* Case, Qt::MouseButton Bouton = Qt::LeftButton) {
  // Aims near the left edge at mid-height, where the box itself is drawn, and sends the release
  // too so that the widget is not left pressed.
  QTest::mousePress(Case, Bouton, {}, QPoint(4, Case->height() / 2));
  QTest::mouseRelease(Case, Bouton, {}, QPoint(4, Case->height() / 2));
}

// At least one teacher heading must remain shown. Unticking the last one is refused without a
// mark, but once another is ticked the same click works.
TEST_F(EditeurModeles, UneRubriqueSeuleResteEtUnClicDroitNeFaitRien) {
  AllerAEnregistrement(TableBulletins, 1);
  for (int k = 0; k < 3; ++k) TableBulletins->RubriquesProfesseurs[k].Affichee = k == 1;
  ModifierEnregistrement(TableBulletins);
  // The record was changed directly in the table, so the widgets have to be reloaded from it
  // before the clicks.
  Fiche()->AfficherModele();
  auto& r = Fiche()->RubriquesProfesseurs;
  // Moves back to the record at each call and reads the table, not the boxes. With just the middle
  // heading shown it gives "010".
  auto montrees = [] {
    AllerAEnregistrement(TableBulletins, 1);
    QString m;
    for (int k = 0; k < 3; ++k) m += TableBulletins->RubriquesProfesseurs[k].Affichee ? u'1' : u'0';
    return m;
  };
  Appuyer(r[1].Case);
  EXPECT_EQ(montrees(), QStringLiteral("010"));
  EXPECT_TRUE(r[1].Case->isChecked());
  EXPECT_EQ(Marques, 0);
  Appuyer(r[0].Case, Qt::RightButton);
  EXPECT_EQ(montrees(), QStringLiteral("010"));
  Appuyer(r[0].Case);
  Appuyer(r[1].Case);
  EXPECT_EQ(montrees(), QStringLiteral("100"));
  EXPECT_FALSE(r[1].Case->isChecked());
  EXPECT_FALSE(r[1].Libelle->isEnabled());
  // Two of the four clicks took effect: ticking heading 0, then unticking heading 1.
  EXPECT_EQ(Marques, 2);
}

// "Nom" chosen on a template whose name was never typed: the name shown and printed is the
// school's; a typed name is kept through the switches.
TEST_F(EditeurModeles, LeNomDEnTeteCommenceParCeluiDeLEtablissement) {
  NomEtablissement.Affecter(QStringLiteral("Lycée Kerichen"));
  AllerAEnregistrement(TableBulletins, 1);
  // 1 takes the header from the parameters and leaves the name panel disabled; 0 uses the name
  // held by the template.
  TableBulletins->EnTeteDesParametres = 1;
  TableBulletins->NomEnTete.Affecter(QString());
  ModifierEnregistrement(TableBulletins);
  Fiche()->AfficherModele();
  EXPECT_FALSE(Fiche()->VekPanelNom->isEnabled());
  // One click both switches the header and fills the empty name from the school's, for a single
  // mark.
  Appuyer(Fiche()->RadioButtonNom);
  AllerAEnregistrement(TableBulletins, 1);
  EXPECT_EQ(TableBulletins->EnTeteDesParametres, 0);
  EXPECT_EQ(TableBulletins->NomEnTete.EnQString(), QStringLiteral("Lycée Kerichen"));
  EXPECT_EQ(Fiche()->VekPanelNom->Caption(), QStringLiteral("Lycée Kerichen"));
  EXPECT_TRUE(Fiche()->VekPanelNom->isEnabled());
  EXPECT_TRUE(Fiche()->RadioButtonNom->isChecked());
  EXPECT_EQ(Marques, 1);

  TVekPanel* p = Fiche()->VekPanelNom;
  Repondre({QStringLiteral("Lycée de l'Iroise")}, [p] {
    QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(p, Qt::LeftButton, {}, QPoint(5, 5));
  });
  Appuyer(Fiche()->RadioButtonEnTete);
  AllerAEnregistrement(TableBulletins, 1);
  EXPECT_EQ(TableBulletins->EnTeteDesParametres, 1);
  EXPECT_FALSE(Fiche()->VekPanelNom->isEnabled());
  Appuyer(Fiche()->RadioButtonNom);
  AllerAEnregistrement(TableBulletins, 1);
  EXPECT_EQ(TableBulletins->NomEnTete.EnQString(), QStringLiteral("Lycée de l'Iroise"));
  // The four marks are the first switch, the typed name, the switch away and the switch back.
  EXPECT_EQ(Marques, 4);
  // The school's name is a global, so it is cleared for the tests that follow.
  NomEtablissement.Affecter(std::string_view());
}

// Showing and selecting must leave the counter at 0; a click on the option flips the stored flag
// and its box together, with one mark.
TEST_F(EditeurModeles, UneOptionDeColonneCliqueeMarqueLaBaseEtLAffichageNon) {
  Fiche()->AfficherModele();
  Choisir(QStringLiteral("Standard"));
  EXPECT_EQ(Marques, 0);
  AllerAEnregistrement(TableBulletins, 1);
  const uint8_t avant = TableBulletins->AfficherCoefficients;
  Appuyer(Fiche()->OptionsColonnes[2]);
  AllerAEnregistrement(TableBulletins, 1);
  EXPECT_EQ(TableBulletins->AfficherCoefficients, !avant);
  EXPECT_EQ(Fiche()->OptionsColonnes[2]->isChecked(), !avant);
  EXPECT_EQ(Marques, 1);
}

TEST_F(EditeurModeles, LaPremiereOrientationOuvreLesPeriodesEtLaSuivanteNEnAAucune) {
  AllerAEnregistrement(TableBulletins, 1);
  // RubriquesConseil 3 to 5 are the headings shown as RubriquesOrientation 0 to 2. They start
  // hidden but with periods set, so the test can see that ticking does not bring old periods back.
  for (int k = 3; k < 6; ++k) {
    TableBulletins->RubriquesConseil[k].Affichee = 0;
    TableBulletins->RubriquesConseil[k].Periodes = 0x000E;
  }
  ModifierEnregistrement(TableBulletins);
  Fiche()->AfficherModele();
  int dialogues = 0;
  QString titre;
  QTimer pilote;
  // Escape closes the dialog from inside its own event loop. One left open would be counted again
  // at the next tick, so a count of 1 also shows that it closed.
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    ++dialogues;
    titre = d->windowTitle();
    QTest::keyClick(d, Qt::Key_Escape);
  });
  pilote.start(5);
  Appuyer(Fiche()->RubriquesOrientation[0].Case);
  Appuyer(Fiche()->RubriquesOrientation[1].Case);
  pilote.stop();
  EXPECT_EQ(dialogues, 1);
  EXPECT_EQ(titre, QString::fromUtf8("Affichage selon la période"));
  AllerAEnregistrement(TableBulletins, 1);
  EXPECT_EQ(TableBulletins->RubriquesConseil[4].Affichee, 1);
  EXPECT_EQ(uint16_t{TableBulletins->RubriquesConseil[4].Periodes}, 0);
  EXPECT_EQ(Fiche()->RubriquesOrientation[1].Periodes->text(), QStringLiteral("()"));
  // Headings count from 1 here: 4 is RubriquesConseil[3], shown as RubriquesOrientation[0].
  // Periods 1 and 6 then read T1 and S2, with nothing left of the starting 0x000E.
  ASSERT_TRUE(BasculerPeriodeRubriqueBulletin(4, 1));
  ASSERT_TRUE(BasculerPeriodeRubriqueBulletin(4, 6));
  AfficherPeriodesOrientation();
  EXPECT_EQ(Fiche()->RubriquesOrientation[0].Periodes->text(), QStringLiteral("(T1 S2 )"));
}

TEST_F(EditeurModeles, UnLibelleDeCentTrenteCaracteresEstGardeACentVingtSept) {
  Fiche()->AfficherModele();
  TVekPanel* p = Fiche()->RubriquesGenerales[0].Libelle;
  // The change of letter shows where the cut falls: of 120 a and 10 b, 127 characters keep 7 b.
  // The caption must show the stored text, not the typed one.
  const QString saisi = QString(120, u'a') + QString(10, u'b');
  const QStringList ouverts = Repondre({saisi}, [p] {
    QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(p, Qt::LeftButton, {}, QPoint(5, 5));
  });
  ASSERT_EQ(ouverts.size(), 1);
  AllerAEnregistrement(TableBulletins, 1);
  EXPECT_EQ(TableBulletins->RubriquesConseil[0].Libelle.EnQString(), QString(120, u'a') + QString(7, u'b'));
  EXPECT_EQ(p->Caption(), TableBulletins->RubriquesConseil[0].Libelle.EnQString());

  const QImage image = Fiche()->PanelModeles->grab().toImage();
  EXPECT_TRUE(image.save(QDir::temp().filePath(QStringLiteral("modeles-zones.png"))));
}

TEST_F(EditeurModeles, LesZonesPortentLeurBoutonLesRetardsSontCachesEtLeLogoNeVeutQueDesBitmaps) {
  // Listed in the order of BoutonsZones, since the loop pairs the two by index.
  const std::array<TVekPanel*, 6> zones = {Fiche()->VekPanelEnteteEts,   Fiche()->PanelAdresseEnvoi,
                                           Fiche()->VekPanelObservations, Fiche()->VekPanelApprConseil,
                                           Fiche()->VekPanelOrientation,  Fiche()->VekPanelResponsable};
  for (std::size_t i = 0; i < zones.size(); ++i) {
    TVekSpeedButton* b = Fiche()->BoutonsZones[i];
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parentWidget(), zones[i]) << i;
    // isVisibleTo leaves aside whether the parents are on screen, so it tests the button's own
    // state.
    EXPECT_TRUE(b->isVisibleTo(zones[i])) << i;
    EXPECT_TRUE(b->geometry().right() < zones[i]->width()) << "dans sa zone " << i;
  }
  EXPECT_FALSE(Fiche()->CheckBoxRetards->isVisibleTo(Fiche()->VekPanelEnteteEleve));
  EXPECT_EQ(Fiche()->CheckBoxRetards->text(), QStringLiteral("Retards"));
  EXPECT_EQ(Fiche()->SelectionLogo->nameFilters(), QStringList{QStringLiteral("Bitmaps (*.bmp)")});
  EXPECT_FALSE(Fiche()->SelectionLogo->isVisible());
  // Saving a picture does not create its folder, so the folder is made first.
  QDir().mkpath(QStringLiteral("captures"));
  Hote->grab().save(QStringLiteral("captures/maquettes.png"));
}

}  // namespace
