/*
 * Tests the page that shows and edits a student's guardians and contact people, against real
 * tables filled for the test. The fixture creates two students, selects one through a global
 * selection set and shows the page in a host panel. A test then clicks fields and compares what
 * the page displays with what the tables hold. Entry fields and list dialogs keep the opening
 * click busy until they close, so a timer must be armed beforehand to answer them. After a test
 * changes the selection or the tables directly, it has to refresh the page itself.
 */
#include "EcnAffInfosEleveResp.h"

#include "EcnAffAnneePrecedente.h"
#include "EcnAffDonneeClasse.h"
#include "EcnAffDonneeEleve.h"
#include "EcnAffInfosEleve.h"
#include "EcnInactivite.h"
#include "EcnLstSelection.h"
#include "EcnOnglets.h"
#include "InteractionScriptee.h"
#include "KalAffInfosEleveIdent.h"
#include "KalCivilite.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalTables.h"
#include "Saisies.h"
#include "TableInd.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers each simple entry that opens, in turn: a text and Return, or Escape for an empty text.
class Saisies {
 public:
  // Polls the global entry field every 5 ms. The tests read Ouverts right after DoubleClic, so the
  // answer has to arrive while that call is still running, which a timer makes possible. Once the
  // answers run out, a further entry is cancelled with Escape instead of blocking the test.
  explicit Saisies(QStringList Reponses) : FReponses(std::move(Reponses)) {
    QObject::connect(&FPilote, &QTimer::timeout, [this] {
      // The timer can fire again before an answered field has closed; remembering that field keeps
      // it from using up a second answer.
      if (!ChampSimpleEnCours || ChampSimpleEnCours.data() == FDernier.data()) return;
      FDernier = ChampSimpleEnCours.data();
      // The text is noted before it is replaced, so a test can check what the field offered when
      // it opened.
      Ouverts << ChampSimpleEnCours->text();
      const QString r = FReponses.isEmpty() ? QString() : FReponses.takeFirst();
      if (r.isEmpty()) {
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
      } else {
        ChampSimpleEnCours->setText(r);
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
      }
    });
    FPilote.start(5);
  }
  QStringList Ouverts;

 private:
  QStringList FReponses;
  QTimer FPilote;
  // A QPointer turns null when its widget is destroyed, so a later field created at the same
  // address is not taken for the one already answered.
  QPointer<QWidget> FDernier;
};

// Runs Action on the list dialog once it is shown.
void QuandListe(std::function<void(TFicheListeSelection&)> Action) {
  // The timer lives on the heap because this function returns before the dialog opens. The
  // application owns it until it meets a visible dialog.
  auto* minuterie = new QTimer(qApp);
  minuterie->setInterval(5);
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, Action] {
    if (FicheListeSelection == nullptr || !FicheListeSelection->isVisible()) return;
    // Stopped before Action runs, because Action may let events through and must not be started
    // twice. deleteLater is needed since this code runs inside the timer's own signal.
    minuterie->stop();
    minuterie->deleteLater();
    Action(*FicheListeSelection);
  });
  minuterie->start();
}

// The selection is made and announced by an explicit call before the button is clicked, because
// the click accepts whatever is selected at that moment.
void ChoisirLigne(TFicheListeSelection& d, uint32_t Ligne) {
  d.ListeSelection->SelectionnerLigne(Ligne);
  d.ListeSelection->Liste()->NotifierSelection();
  d.BtnValider->click();
}

// The double click is preceded by a single click, the sequence a widget receives from a real
// mouse.
void DoubleClic(QWidget* w) {
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(5, 5));
}

// Gives each test a fresh set of tables, a scripted user interaction and the page shown for Jean.
// The tests run as user 0, for whom the fields can be edited, unless they change
// ProfesseurCourant.
class PageResponsables : public ::testing::Test {
 protected:
  InteractionScriptee Interaction;
  TVekPanel Hote;
  uint32_t Jean = 0, Lea = 0;

  // The order matters: tables exist before students are added, and Jean is selected in list 5, the
  // current one, before the page is shown, so that its first display already has a student.
  void SetUp() override {
    ProfesseurCourant = 0;
    CreerToutesTables();
    AjouterDonneesParDefaut();
    FixerInteraction(&Interaction);
    FixerMarquageBase([] {});
    ListeRessourceCourante = 5;
    Jean = Eleve("DUPONT", "Jean");
    Lea = Eleve("DUPONT", "Lea");
    Choisir(Jean);
    Hote.resize(760, 640);
    Hote.show();
    AfficherInfosEleveResp(&Hote);
    ASSERT_NE(Fiche(), nullptr);
  }
  // Undoes SetUp from the outside in: the page is hidden and the released forms are freed while
  // the tables still exist, and the tables go last. The globals are reset because the next test
  // runs in the same process.
  void TearDown() override {
    MasquerInfosEleveResp();
    LibererFichesDifferees();
    EffacerActionDifferee();
    DescripteursListesRessources[5] = DescripteurListeRessource{};
    DescripteursListesRessources[3] = DescripteurListeRessource{};
    ListeRessourceCourante = 0;
    ProfesseurCourant = 0;
    FixerMarquageBase(nullptr);
    FixerInteraction(nullptr);
    DetruireToutesTables();
  }
  // Reads the global at each call instead of keeping a pointer, since LesPagesDeLaFiche releases
  // the page and has it shown again elsewhere.
  static TFicheAffichageInfosEleveResp* Fiche() { return FicheAffichageInfosEleveResp; }
  static TFicheAffichageInfosEleveResp::Partie& Resp(std::size_t i) { return Fiche()->Parties[i]; }
  // Empties the set first, so exactly one student is selected. The page does not follow by itself:
  // callers refresh it afterwards.
  static void Choisir(uint32_t Eleve_) {
    ViderEnsemble(DescripteursListesRessources[5].Selection);
    AjouterElement(Eleve_, DescripteursListesRessources[5].Selection);
  }
  // Uses EXPECT_TRUE because a gtest ASSERT cannot be used in a function that returns a value. The
  // record number is read from the table right after the insertion, while it is still on the new
  // student.
  static uint32_t Eleve(const char* Nom, const char* Prenoms) {
    ViderEleve(*TableEleves);
    TableEleves->Nom = Nom;
    TableEleves->Prenoms = Prenoms;
    EXPECT_TRUE(AjouterEleve(0));
    return NumeroEnregistrement(TableEleves);
  }
  // Returns the number of the student's guardian record, 0 if there is none. It leaves the student
  // table positioned on this student, which matters to code that then changes the current record.
  static uint32_t Lien(uint32_t Eleve_) {
    AllerAEnregistrement(TableEleves, Eleve_);
    return TableEleves->Responsable;
  }
  static TypeResponsable Lu(uint32_t Eleve_) {
    TypeResponsable r;
    ResponsableEleve(Eleve_, r);
    return r;
  }
  // Returns "?" when the record is not found, so that a missing civility shows up in the
  // comparison rather than the text of some other record.
  static QString Civilite(uint32_t Enregistrement) {
    AllerAEnregistrement(TableCivilites, Enregistrement);
    return StatutTable == StatutTrouve ? TableCivilites->Libelle.EnQString() : QStringLiteral("?");
  }
  static QString Nom(std::size_t i) { return Resp(i).VekPanelNom->Caption(); }
};

// A student without guardian record: the combo stores nothing, the first typed name creates and
// links the record, after which the combo stores.
TEST_F(PageResponsables, LePremierNomSaisiCreeLeResponsableLeComboNonAvant) {
  TFicheAffichageInfosEleveResp* f = Fiche();
  EXPECT_EQ(f->PanelTitreEleveResp->text(), QStringLiteral("Responsables de DUPONT Jean"));
  EXPECT_TRUE(f->PanelEleveResp->isEnabled());
  EXPECT_TRUE(Nom(0).isEmpty());
  EXPECT_EQ(Resp(0).CBCivilite->currentIndex(), -1);
  EXPECT_EQ(f->VekPanelNbACharge->Caption(), QStringLiteral("0"));
  // There is no guardian record yet, so this choice has nowhere to go: both the record count and
  // the link stay at 0.
  Resp(0).CBCivilite->setCurrentIndex(1);
  EXPECT_EQ(NombreResponsables(), 0u);
  EXPECT_EQ(Lien(Jean), 0u);
  {
    // The braces end the helper and its timer before the checks that follow. The list expected in
    // Ouverts has one element, an empty text: one entry opened, on an empty name.
    Saisies s({"DUPONT Marcel"});
    DoubleClic(Resp(0).VekPanelNom);
    EXPECT_EQ(s.Ouverts, QStringList{QString()});
  }
  EXPECT_EQ(NombreResponsables(), 1u);
  EXPECT_NE(Lien(Jean), 0u);
  EXPECT_EQ(Lu(Jean).Parties[0].Nom.EnQString(), QStringLiteral("DUPONT Marcel"));
  EXPECT_EQ(Nom(0), QStringLiteral("DUPONT Marcel"));
  EXPECT_EQ(Resp(0).CBCivilite->currentIndex(), -1) << "le combo montre ce qui est stocké";
  // The refresh after the name entry has put the combo back to -1, so choosing index 1 is a real
  // change again. Had it stayed at 1, Qt would have signalled nothing and nothing would be stored.
  Resp(0).CBCivilite->setCurrentIndex(1);
  EXPECT_EQ(Civilite(Lu(Jean).Parties[0].Civilite), Resp(0).CBCivilite->itemText(1));
  // The recipient box stores the state the click gives it.
  Resp(1).CheckBoxDestinataire->click();
  EXPECT_EQ(Lu(Jean).Parties[1].Destinataire, 1);
  EXPECT_EQ(NombreResponsables(), 1u);
  const QImage image = f->PanelInfosEleveResp->grab().toImage();
  EXPECT_FALSE(image.isNull());
  // The result of save is not checked, so a picture that cannot be written does not fail the test.
  image.save(QStringLiteral("/tmp/page-responsables.png"));
}

// The attached button's dialog creates the record; the combo is filled again in every case.
TEST_F(PageResponsables, LeBoutonAttacheCreeLeResponsable) {
  QString titre;
  // Armed before the click, because the click returns once the dialog has closed; the title and
  // the link are read straight after it.
  QuandListe([&titre](TFicheListeSelection& d) {
    titre = d.windowTitle();
    ChoisirLigne(d, 1);
  });
  Resp(1).BtnCivilite->click();
  EXPECT_EQ(titre, QString::fromUtf8("Sélectionner ou éditer une civilité"));
  ASSERT_NE(Lien(Jean), 0u);
  const uint32_t choisie = Lu(Jean).Parties[1].Civilite;
  EXPECT_NE(choisie, 0u);
  EXPECT_EQ(Resp(1).CBCivilite->currentText(), Civilite(choisie));
  // Cancelled after a creation: nothing stored, the new civility listed.
  const int avant = Resp(0).CBCivilite->count();
  QuandListe([](TFicheListeSelection& d) {
    EXPECT_TRUE(CreerCiviliteNommee(QStringLiteral("Dr")));
    d.BtnAnnuler->click();
  });
  Resp(0).BtnCivilite->click();
  EXPECT_EQ(Lu(Jean).Parties[0].Civilite, 0u);
  EXPECT_EQ(Resp(0).CBCivilite->count(), avant + 1);
}

// Two students may point to one guardian record. The town typed on Lea's page must then be read
// back through Jean, with the record count still 1.
TEST_F(PageResponsables, UneSoeurQuiPartageLeResponsableVoitLesChangements) {
  {
    Saisies s({"Lille"});
    DoubleClic(Resp(0).VekPanelVille);
  }
  const uint32_t commun = Lien(Jean);
  ASSERT_NE(commun, 0u);
  // ChangerEntiteCourante works on the current record, and Lien has just left the table on Jean,
  // so the table must be moved to Lea first.
  AllerAEnregistrement(TableEleves, Lea);
  ASSERT_TRUE(ChangerEntiteCourante(TableEleves, [commun](TypeEleve& e) { e.Responsable = commun; }));
  Choisir(Lea);
  RafraichirInfosEleveResp();
  EXPECT_EQ(Fiche()->PanelTitreEleveResp->text(), QStringLiteral("Responsables de DUPONT Lea"));
  EXPECT_EQ(Resp(0).VekPanelVille->Caption(), QStringLiteral("Lille"));
  {
    Saisies s({"Roubaix"});
    DoubleClic(Resp(0).VekPanelVille);
    EXPECT_EQ(s.Ouverts, QStringList{QStringLiteral("Lille")});
  }
  EXPECT_EQ(Lu(Jean).Parties[0].Ville.EnQString(), QStringLiteral("Roubaix"));
  EXPECT_EQ(NombreResponsables(), 1u);
}

TEST_F(PageResponsables, SansSecondResponsableSonPanneauEstVideEtInactif) {
  ASSERT_TRUE(ModifierTexteResponsable(Jean, 1, RespNom, QStringLiteral("MARTIN")));
  RafraichirInfosEleveResp();
  EXPECT_TRUE(Fiche()->VekPanelResp2->isEnabled());
  EXPECT_EQ(Nom(1), QStringLiteral("MARTIN"));
  AllerAEnregistrement(TableResponsables, Lien(Jean));
  // The flag is held by the first guardian's part. The change does not touch the second part, so
  // the empty name checked below comes from how the page treats the flag.
  ASSERT_TRUE(ChangerEntiteCourante(TableResponsables, [](TypeResponsable& r) { r.Parties[0].AucunSecondResponsable = 1; }));
  RafraichirInfosEleveResp();
  EXPECT_FALSE(Fiche()->VekPanelResp2->isEnabled());
  EXPECT_TRUE(Nom(1).isEmpty());
  EXPECT_EQ(Resp(1).CBCivilite->currentIndex(), -1);
}

// The counts take whole numbers from 0 to 2,147,483,647; anything else stores nothing.
TEST_F(PageResponsables, LesNombresAcceptesEtRefuses) {
  const struct {
    const char* Texte;
    bool Accepte;
    int32_t Valeur;
  } cas[] = {
      {"12", true, 12},
      {"2147483647", true, 2147483647},
      {"2147483648", false, 0},
      {"-1", false, 0},
      {"1,5", false, 0},
      {"abc", false, 0},
  };
  for (const auto& c : cas) {
    // Each case starts again from 3, which differs from the values tried. "2147483648" is one
    // above the largest int32_t: the table and the panel must still show 3, with one message. "12"
    // must give 12 and no message.
    ASSERT_TRUE(ModifierNombreResponsable(Jean, 1, QStringLiteral("3")));
    RafraichirInfosEleveResp();
    Interaction.Messages.clear();
    {
      Saisies s({QString::fromLatin1(c.Texte)});
      DoubleClic(Fiche()->VekPanelEnfantsDansSecondDegre);
      EXPECT_EQ(s.Ouverts, QStringList{QStringLiteral("3")}) << c.Texte;
    }
    EXPECT_EQ(Lu(Jean).EnfantsSecondDegre, c.Accepte ? c.Valeur : 3) << c.Texte;
    EXPECT_EQ(Fiche()->VekPanelEnfantsDansSecondDegre->Caption(), QString::number(c.Accepte ? c.Valeur : 3)) << c.Texte;
    EXPECT_EQ(Interaction.Messages, c.Accepte ? std::vector<QString>{} : std::vector<QString>{QStringLiteral("Format non valide")})
        << c.Texte;
  }
}

TEST_F(PageResponsables, UnTelephoneSaisiCreeLaPersonneAContacter) {
  {
    Saisies s({"06 12 34 56 78"});
    DoubleClic(Fiche()->VekPanelTelPersonnel[1]);
  }
  TypeTelephoneEleve t;
  // Ranks in the table count from 1 while the page's arrays count from 0, so the field at index 1
  // belongs to the contact of rank 2.
  ASSERT_TRUE(TelephoneEleveRang(Jean, 2, t));
  EXPECT_EQ(t.TelephonePersonnel.EnQString(), QStringLiteral("06 12 34 56 78"));
  EXPECT_TRUE(Fiche()->VekPanelPersonne[1]->Caption().isEmpty());
  EXPECT_EQ(Fiche()->VekPanelTelPersonnel[1]->Caption(), QStringLiteral("06 12 34 56 78"));
  EXPECT_EQ(NombreResponsables(), 0u) << "les contacts ne créent pas de responsable";
}

// A click on another field ends the running entry as cancelled.
TEST_F(PageResponsables, UnClicAilleursAnnuleLaSaisie) {
  QTimer pilote;
  bool ouvert = false;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    // The flag lets the timer act once; later ticks would otherwise type and click again.
    if (!ChampSimpleEnCours || ouvert) return;
    ouvert = true;
    ChampSimpleEnCours->setText(QStringLiteral("DURAND"));
    QTest::mouseClick(Resp(0).VekPanelPrenoms, Qt::LeftButton, {}, QPoint(5, 5));
  });
  pilote.start(5);
  DoubleClic(Resp(0).VekPanelNom);
  // Needed for the checks below to mean something: an empty name and no record would also be found
  // if the entry had never opened.
  EXPECT_TRUE(ouvert);
  EXPECT_FALSE(ChampSimpleEnCours);
  EXPECT_EQ(NombreResponsables(), 0u);
  EXPECT_TRUE(Nom(0).isEmpty());
}

TEST_F(PageResponsables, UnEnseignantVoitToutInactifEtLesTitresRouges) {
  ASSERT_TRUE(ModifierTexteResponsable(Jean, 0, RespNom, QStringLiteral("DUPONT")));
  // With a teacher as current user the data stays readable but its fields are disabled. The
  // widgets tested are a sample from both guardians, the counts and the contacts.
  ProfesseurCourant = 2;
  RafraichirInfosEleveResp();
  EXPECT_EQ(Nom(0), QStringLiteral("DUPONT"));
  for (QWidget* w : std::initializer_list<QWidget*>{Resp(0).VekPanelNom, Resp(0).CBCivilite, Resp(1).BtnSituation,
                                                    Resp(1).CheckBoxDestinataire, Fiche()->VekPanelNbACharge,
                                                    Fiche()->VekPanelTelProfession[2]})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  {
    Saisies s({"AUTRE"});
    DoubleClic(Resp(0).VekPanelNom);
    EXPECT_TRUE(s.Ouverts.isEmpty());
  }
  EXPECT_EQ(Lu(Jean).Parties[0].Nom.EnQString(), QStringLiteral("DUPONT"));

  // Back to user 0 before the selection is emptied, so the disabled panel below is due to the
  // missing student and not to the teacher.
  ProfesseurCourant = 0;
  ViderEnsemble(DescripteursListesRessources[5].Selection);
  RafraichirInfosEleveResp();
  EXPECT_EQ(Fiche()->PanelTitreEleveResp->text(), QString::fromUtf8("Sélectionnez un élève"));
  EXPECT_FALSE(Fiche()->PanelEleveResp->isEnabled());
  EXPECT_TRUE(Nom(0).isEmpty());
  ListeRessourceCourante = 4;
  RafraichirInfosEleveResp();
  EXPECT_EQ(Fiche()->PanelTitreEleveResp->text(), QString::fromUtf8("Sélectionnez un groupe"));
}

// The page needs 11 labels, 12 fields and 88 pixels of fixed space, and a size is kept only if the
// height is strictly greater. With 13 and 21 that is 143 + 252 + 88 = 483: a height of 484 keeps
// them, 483 gives 12 and 20. At 437, fields of 19 would need 448, so 18 is taken, which needs 436.
// At 100 the sizes stop at 12 and 16 although they do not fit.
TEST_F(PageResponsables, LesHauteursRetrecissentSelonLaPlace) {
  TFicheAffichageInfosEleveResp* f = Fiche();
  const struct {
    int Hauteur;
    int Champ;
    int Label;
  } cas[] = {
      {1000, 21, 13},
      {11 * 13 + 12 * 21 + 88 + 1, 21, 13},
      {11 * 13 + 12 * 21 + 88, 20, 12},
      {11 * 12 + 12 * 20 + 88, 19, 12},
      {11 * 12 + 12 * 18 + 88 + 1, 18, 12},
      {100, 16, 12},
  };
  for (const auto& c : cas) {
    f->PanelEleveResp->resize(700, c.Hauteur);
    f->PanelEleveRespPreResize();
    EXPECT_EQ(f->HauteurChamp, c.Champ) << c.Hauteur;
    EXPECT_EQ(f->HauteurLabel, c.Label) << c.Hauteur;
    EXPECT_EQ(Resp(0).VekPanelNom->height(), c.Champ);
    // With labels of 13 and fields of 21 this gives 91 + 168 + 56 = 315, and the emergency contact
    // panel 13 + 63 + 16 = 92.
    EXPECT_EQ(f->VekPanelResp1->height(), 7 * c.Label + 8 * c.Champ + 56);
    EXPECT_EQ(f->VekPanelResp1->width(), 700 / 2 - 16);
    EXPECT_EQ(f->VekPanelPersonneUrgence->height(), c.Label + 3 * c.Champ + 16);
  }
}

// Pages 1 and 3 of the record dock the guardians' and the previous year's forms.
TEST_F(PageResponsables, LesPagesDeLaFiche) {
  // SetUp has already shown the page in Hote. It is hidden and released first, so that the parent
  // checked below is the one given by the student's record.
  MasquerInfosEleveResp();
  LibererFichesDifferees();
  OngletCourant = OngletRessources;
  InitialiserVuesDonneeClasse();
  InitialiserVuesDonneeGroupe();
  InitialiserVuesDonneeEleve();
  TVekPanel hote(&Hote);
  hote.resize(Hote.size());
  AfficherInfosEleve(&hote, 1);
  ASSERT_NE(FicheAffichageInfosEleve, nullptr);
  ASSERT_TRUE(InfosEleveRespAffichee);
  EXPECT_EQ(Fiche()->PanelInfosEleveResp->parentWidget(), FicheAffichageInfosEleve->Pages[1]->Panel);
  EXPECT_FALSE(AnneePrecedenteAffichee);
  // Changing the tab must both withdraw the guardians' page and show the other form, in its own
  // page panel.
  FicheAffichageInfosEleve->OngletInfosEleve->setCurrentIndex(3);
  EXPECT_FALSE(InfosEleveRespAffichee);
  ASSERT_TRUE(AnneePrecedenteAffichee);
  EXPECT_EQ(FicheAnneePrecedente->PanelAnneePrecedente->parentWidget(), FicheAffichageInfosEleve->Pages[3]->Panel);
  EXPECT_EQ(FicheAnneePrecedente->PanelTitreAnneePrecedente->text(),
            QString::fromUtf8("Scolarité de l'année précédente de DUPONT Jean"));
  // hote ends with this test and a Qt parent deletes its children, so the record is hidden while
  // hote still exists. OngletCourant is reset here because TearDown does not do it.
  MasquerInfosEleve();
  EXPECT_FALSE(AnneePrecedenteAffichee);
  LibererFichesDifferees();
  OngletCourant = 0;
}

}  // namespace
