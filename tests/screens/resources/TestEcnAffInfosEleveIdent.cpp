#include "EcnAffInfosEleveIdent.h"
#include "TailleEcran.h"

#include "ActionsDifferees.h"

#include "EcnAffDonneeClasse.h"
#include "EcnAffDonneeEleve.h"
#include "EcnAffInfosEleve.h"
#include "EcnInactivite.h"
#include "EcnLstSelection.h"
#include "EcnOnglets.h"
#include "InteractionScriptee.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalFichier.h"
#include "KalLieu.h"
#include "KalMatiere.h"
#include "ChoixSelection.h"
#include "EcnSelection.h"
#include "KalMEF.h"
#include "KalNoteDEleve.h"
#include "KalRelationClasseMEF.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalShell.h"
#include "KalTables.h"
#include "Saisies.h"
#include "TableInd.h"
#include "ClavierAzerty.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs Action on the list dialog once it is shown.
void QuandListe(std::function<void(TFicheListeSelection&)> Action) {
  auto* minuterie = new QTimer(qApp);
  minuterie->setInterval(5);
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, Action] {
    if (FicheListeSelection == nullptr || !FicheListeSelection->isVisible()) return;
    minuterie->stop();
    minuterie->deleteLater();
    Action(*FicheListeSelection);
  });
  minuterie->start();
}

// Answers each simple entry that opens, in turn, with a text and Return (or Escape for an empty
// text); the texts the entries opened on are noted.
class Saisies {
 public:
  explicit Saisies(QStringList Reponses) : FReponses(std::move(Reponses)) {
    QObject::connect(&FPilote, &QTimer::timeout, [this] {
      if (!ChampSimpleEnCours || ChampSimpleEnCours.data() == FDernier.data()) return;
      FDernier = ChampSimpleEnCours.data();
      Ouverts << ChampSimpleEnCours->text();
      const QString r = FReponses.isEmpty() ? QString() : FReponses.takeFirst();
      if (r.isEmpty()) {
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
      } else if (r.startsWith(QStringLiteral("<Azerty>"))) {
        // Typed over the text as a user would.
        ChampSimpleEnCours->selectAll();
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Delete);
        TaperAzerty(ChampSimpleEnCours, r.mid(8));
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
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
  QPointer<QWidget> FDernier;
};

void DoubleClic(QWidget* w) {
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(5, 5));
}

class PageIdentite : public ::testing::Test {
 protected:
  const GardeTailleEcran taille;  // put back once the test has ended
  InteractionScriptee Interaction;
  TVekPanel Hote;
  uint32_t Dupont = 0, Martin = 0, C6A = 0, C5B = 0, Arras = 0;

  void SetUp() override {
    ProfesseurCourant = 0;
    ClasseHauteurEcran = 1;  // the smallest screen's line height
    CreerToutesTables();
    AjouterDonneesParDefaut();
    FixerInteraction(&Interaction);
    FixerMarquageBase([] {});
    ListeRessourceCourante = 5;
    C6A = Classe("6A");
    C5B = Classe("5B");
    ViderLieu(*TableLieux);
    TableLieux->Nom = "Arras";
    ASSERT_TRUE(AjouterLieu());
    Arras = NumeroEnregistrement(TableLieux);
    Dupont = Eleve("DUPONT", "Jean", C6A);
    Martin = Eleve("MARTIN", "Jean", C5B);
    ViderEnsemble(DescripteursListesRessources[5].Selection);
    AjouterElement(Dupont, DescripteursListesRessources[5].Selection);
    Hote.resize(700, 520);
    AfficherInfosEleveIdent(&Hote);
    ASSERT_NE(Fiche(), nullptr);
  }
  // Dupont gets a grade, which ties him to his class.
  void NoterDupont() {
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = 1200;
    TableNotesDEleve->Eleve = Dupont;
    TableNotesDEleve->Devoir = 1;
    AjouterEnregistrement(TableNotesDEleve);
    ASSERT_EQ(StatutTable, StatutTrouve);
  }
  void TearDown() override {
    MasquerInfosEleveIdent();
    LibererFichesDifferees();
    EffacerActionDifferee();
    DescripteursListesRessources[5] = DescripteurListeRessource{};
    ListeRessourceCourante = 0;
    ProfesseurCourant = 0;
    FixerMarquageBase(nullptr);
    FixerInteraction(nullptr);
    DetruireToutesTables();
  }
  static TFicheAffichageInfosEleveIdent* Fiche() { return FicheAffichageInfosEleveIdent; }
  static uint32_t Classe(const char* Nom) {
    TypeClasse c;
    ViderClasse(c);
    c.Nom = Nom;
    EXPECT_TRUE(AjouterClasse(c));
    return NumeroEnregistrement(TableClasses);
  }
  static uint32_t Eleve(const char* Nom, const char* Prenoms, uint32_t Classe_) {
    ViderEleve(*TableEleves);
    TableEleves->Nom = Nom;
    TableEleves->Prenoms = Prenoms;
    EXPECT_TRUE(AjouterEleve(Classe_));
    return NumeroEnregistrement(TableEleves);
  }
  static TypeEleve Lu(uint32_t n) {
    AllerAEnregistrement(TableEleves, n);
    return *TableEleves;
  }
};

TEST_F(PageIdentite, LeTitreLesChampsEtLImage) {
  TFicheAffichageInfosEleveIdent* f = Fiche();
  EXPECT_EQ(f->PanelTitreEleveIdent->text(), QString::fromUtf8("Identité et scolarité de DUPONT Jean"));
  EXPECT_TRUE(f->PanelEleveIdent->isEnabled());
  EXPECT_EQ(f->CBClasseAC->currentText(), "6A");
  EXPECT_EQ(f->CBClasseAC->count(), 2);
  EXPECT_EQ(f->CBLieuNaissance->currentIndex(), 0);
  EXPECT_EQ(f->ListeOptions->RowCount(), 7);
  EXPECT_TRUE(f->RBMasculin->isChecked());
  const QImage image = f->PanelInfosEleveIdent->grab().toImage();
  EXPECT_FALSE(image.isNull());
  image.save(QStringLiteral("/tmp/page-identite.png"));

  // No student: the red call to choose, the fields disabled and empty.
  ViderEnsemble(DescripteursListesRessources[5].Selection);
  f->RafraichirInfosEleveIdent();
  EXPECT_EQ(f->PanelTitreEleveIdent->text(), QString::fromUtf8("Sélectionnez un élève"));
  EXPECT_FALSE(f->PanelEleveIdent->isEnabled());
  EXPECT_EQ(f->CBClasseAC->currentIndex(), -1);
  EXPECT_EQ(f->ListeOptions->RowCount(), 1);
  // The class list current with none selected.
  ListeRessourceCourante = 3;
  f->RafraichirInfosEleveIdent();
  EXPECT_EQ(f->PanelTitreEleveIdent->text(), QString::fromUtf8("Sélectionnez une classe"));
}

TEST_F(PageIdentite, UnDoubleClicSurLeNomLaSaisieEtEntree) {
  TFicheAffichageInfosEleveIdent* f = Fiche();
  {
    Saisies s({"DURAND"});
    DoubleClic(f->VekPanelNom);
    EXPECT_EQ(s.Ouverts, QStringList{"DUPONT"});
  }
  EXPECT_EQ(Lu(Dupont).Nom.EnQString(), "DURAND");
  EXPECT_EQ(f->VekPanelNom->Caption(), "DURAND");
  EXPECT_EQ(f->PanelTitreEleveIdent->text(), QString::fromUtf8("Identité et scolarité de DURAND Jean"));
  EXPECT_TRUE(Interaction.Messages.empty());

  // The same name, first names and birth date as another student: refused, nothing stored.
  {
    Saisies s({"MARTIN"});
    DoubleClic(f->VekPanelNom);
  }
  EXPECT_EQ(Lu(Dupont).Nom.EnQString(), "DURAND");
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{QString::fromUtf8("Cet élève existe déjà !")});
  EXPECT_EQ(f->VekPanelNom->Caption(), "DURAND");
}

TEST_F(PageIdentite, AnnulerLaDateDeNaissanceNeLaiessePasDeDate) {
  TFicheAffichageInfosEleveIdent* f = Fiche();
  QTimer pilote;
  bool ouvert = false;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (!DateEnCours) return;
    ouvert = true;
    QTest::keyClick(DateEnCours, Qt::Key_Escape);
  });
  pilote.start(5);
  DoubleClic(f->VekPanelDateNaissance);
  pilote.stop();
  EXPECT_TRUE(ouvert);
  EXPECT_EQ(Lu(Dupont).DateNaissance, 0.0);
  EXPECT_EQ(f->VekPanelDateNaissance->Caption(), QString());
}

// A single click on another white panel (the field keeps the focus: a panel takes none) ends
// the running entry as left: nothing stored, for a text and for a date alike.
TEST_F(PageIdentite, UnClicSurUnAutrePanneauAnnuleLaSaisie) {
  TFicheAffichageInfosEleveIdent* f = Fiche();
  for (TVekPanel* edite : {f->VekPanelNom, f->VekPanelDateNaissance}) {
    QTimer pilote;
    bool ouvert = false;
    QObject::connect(&pilote, &QTimer::timeout, [&] {
      QWidget* champ = ChampSimpleEnCours ? static_cast<QWidget*>(ChampSimpleEnCours.data())
                                          : static_cast<QWidget*>(DateEnCours.data());
      if (champ == nullptr || ouvert) return;
      ouvert = true;
      if (ChampSimpleEnCours) QTest::keyClicks(champ, QStringLiteral("DURAND"));
      QTest::mouseClick(f->VekPanelNumeroNational, Qt::LeftButton, {}, QPoint(5, 5));
    });
    pilote.start(5);
    DoubleClic(edite);
    pilote.stop();
    EXPECT_TRUE(ouvert);
    EXPECT_FALSE(ChampSimpleEnCours);
    EXPECT_FALSE(DateEnCours);
    EXPECT_EQ(Lu(Dupont).Nom.EnQString(), "DUPONT");
    EXPECT_EQ(Lu(Dupont).DateNaissance, 0.0);
    EXPECT_EQ(Lu(Dupont).NumeroNational.EnQString(), QString());
  }
}

TEST_F(PageIdentite, UnEleveNoteNeChangePasDeClasse) {
  TFicheAffichageInfosEleveIdent* f = Fiche();
  ASSERT_NO_FATAL_FAILURE(NoterDupont());

  // From the combo: put back, the message posted as the deferred action.
  f->CBClasseAC->setCurrentIndex(0);
  EXPECT_EQ(f->CBClasseAC->currentText(), "6A");
  EXPECT_EQ(Lu(Dupont).Annees[1].Classe, C6A);
  EXPECT_TRUE(Interaction.Messages.empty());
  ASSERT_TRUE(static_cast<bool>(ActionDifferee.Methode));
  ActionDifferee.Methode(nullptr);
  const QString message = QString::fromUtf8("Cet élève ne peut changer de classe car il a déjà des notes.");
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{message});

  // From the button: at once, and no dialog.
  f->BtnClasseAC->click();
  EXPECT_EQ(Interaction.Messages, (std::vector<QString>{message, message}));
  EXPECT_EQ(FicheListeSelection, nullptr);
}

// The combo opened with a click, the item of that text reached with the arrow keys and taken
// with Entrée, as a user does in the open list.
void ChoisirDansCombo(QComboBox* Combo, const QString& Texte) {
  const int cible = Combo->findText(Texte);
  ASSERT_GE(cible, 0) << Texte.toStdString();
  Combo->window()->activateWindow();
  QTest::mouseClick(Combo, Qt::LeftButton, Qt::NoModifier, Combo->rect().center());
  QAbstractItemView* vue = Combo->view();
  ASSERT_TRUE(vue->isVisible()) << "la liste du choix ne s'est pas ouverte";
  const int depart = vue->currentIndex().isValid() ? vue->currentIndex().row() : Combo->currentIndex();
  for (int i = depart; i < cible; ++i) QTest::keyClick(vue, Qt::Key_Down);
  for (int i = depart; i > cible; --i) QTest::keyClick(vue, Qt::Key_Up);
  QTest::keyClick(vue, Qt::Key_Return);
  EXPECT_FALSE(vue->isVisible());
}

// Another class picked for a student with grades: the alert shows once, at the idle pass after
// the pick, and is gone after its OK; the box shows the student's class again and nothing is
// stored. The screen then goes on answering.
TEST_F(PageIdentite, LAlerteDUnEleveNoteNeRevientPas) {
  TFicheAffichageInfosEleveIdent* f = Fiche();
  Hote.show();
  ASSERT_NO_FATAL_FAILURE(NoterDupont());

  ASSERT_NO_FATAL_FAILURE(ChoisirDansCombo(f->CBClasseAC, "5B"));
  EXPECT_EQ(f->CBClasseAC->currentText(), "6A");
  EXPECT_TRUE(Interaction.Messages.empty()) << "l'alerte attend la fin du choix";
  Interaction.Reponses = {mrOk};
  EXPECT_TRUE(ExecuterActionDiffereeUneFois());
  // The passes that follow, the message box's own among them, run nothing.
  for (int passe = 0; passe < 3; ++passe) EXPECT_FALSE(ExecuterActionDifferee()) << passe;
  const QString message = QString::fromUtf8("Cet élève ne peut changer de classe car il a déjà des notes.");
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{message});
  EXPECT_EQ(Lu(Dupont).Annees[1].Classe, C6A);
  EXPECT_EQ(f->CBClasseAC->currentText(), "6A");

  // The screen still answers: a place of birth picked the same way is stored at once.
  ASSERT_NO_FATAL_FAILURE(ChoisirDansCombo(f->CBLieuNaissance, "Arras"));
  EXPECT_EQ(Lu(Dupont).LieuNaissance, Arras);
  EXPECT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_FALSE(ActionDifferee.Methode);
}

// A class chosen gives its formation; a formation chosen leaves the class.
TEST_F(PageIdentite, UnEleveSansNoteChangeDeClasse) {
  ASSERT_TRUE(CreerEnregistrementIdent(TableIdentMEF, {"Cinquième"}));
  const uint32_t cinquieme = NumeroEnregistrement(TableMEF);
  ASSERT_TRUE(CreerEnregistrementIdent(TableIdentMEF, {"Autre"}));
  const uint32_t autre = NumeroEnregistrement(TableMEF);
  ASSERT_TRUE(AjouterRelationClasseMEF(C5B, cinquieme));
  // The combos are filled when the form is made.
  MasquerInfosEleveIdent();
  LibererFichesDifferees();
  AfficherInfosEleveIdent(&Hote);
  TFicheAffichageInfosEleveIdent* f = Fiche();
  ASSERT_NE(f, nullptr);
  f->CBClasseAC->setCurrentIndex(0);
  EXPECT_EQ(Lu(Dupont).Annees[1].Classe, C5B);
  EXPECT_EQ(Lu(Dupont).Annees[1].MEF, cinquieme);
  EXPECT_EQ(f->CBClasseAC->currentText(), "5B");
  EXPECT_EQ(f->CBFormationAC->currentText(), QString::fromUtf8("Cinquième"));
  f->CBFormationAC->setCurrentIndex(ItemComboIdent({ComboMEF}, autre));
  EXPECT_EQ(Lu(Dupont).Annees[1].MEF, autre);
  EXPECT_EQ(Lu(Dupont).Annees[1].Classe, C5B);
  f->CBFormationAC->setCurrentIndex(0);
  EXPECT_EQ(Lu(Dupont).Annees[1].MEF, 0u);
}

TEST_F(PageIdentite, UnEnseignantVoitLaPageDesactivee) {
  TFicheAffichageInfosEleveIdent* f = Fiche();
  ProfesseurCourant = 2;
  f->RafraichirInfosEleveIdent();
  for (QWidget* w : std::initializer_list<QWidget*>{f->VekPanelNom, f->VekPanelDateNaissance, f->CBDernierEtablissement,
                                                    f->BtnDernierEtablissement, f->CBClasseAC, f->ListeOptions})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  for (QWidget* w : std::initializer_list<QWidget*>{f->CBLieuNaissance, f->BtnNationalite, f->CBQualite, f->CBStatutEleve})
    EXPECT_FALSE(w->isVisibleTo(f->PanelInfosEleveIdent)) << w->objectName().toStdString();
  EXPECT_TRUE(f->VekPanelNom->isVisibleTo(f->PanelInfosEleveIdent));
  // A double click opens nothing.
  Saisies s({"X"});
  DoubleClic(f->VekPanelNom);
  QTest::qWait(20);
  EXPECT_TRUE(s.Ouverts.isEmpty());
  EXPECT_EQ(Lu(Dupont).Nom.EnQString(), "DUPONT");
  f->PanelInfosEleveIdent->grab().save(QStringLiteral("/tmp/page-identite-enseignant.png"));
}

TEST_F(PageIdentite, LeDialogueDesLieuxChoisitEtLeComboSeRemplitMemeAnnule) {
  TFicheAffichageInfosEleveIdent* f = Fiche();
  QString titre;
  QuandListe([&titre](TFicheListeSelection& d) {
    titre = d.windowTitle();
    EXPECT_EQ(d.ListeSelection->Liste()->RowCount(), 2 + 1);
    d.ListeSelection->SelectionnerLigne(1);
    d.ListeSelection->Liste()->NotifierSelection();
    d.BtnValider->click();
  });
  f->BtnLieuNaissance->click();
  EXPECT_EQ(titre, QString::fromUtf8("Sélectionner ou éditer un lieu"));
  EXPECT_EQ(Lu(Dupont).LieuNaissance, Arras);
  EXPECT_EQ(f->CBLieuNaissance->currentText(), "Arras");

  // Cancelled after a creation: the student keeps his place, the combo lists the new one.
  QuandListe([](TFicheListeSelection& d) {
    EXPECT_TRUE(CreerEnregistrementIdent(TableIdentLieux, {"Lens"}));
    d.BtnAnnuler->click();
  });
  f->BtnLieuNaissance->click();
  EXPECT_EQ(Lu(Dupont).LieuNaissance, Arras);
  EXPECT_EQ(f->CBLieuNaissance->count(), 3);
  EXPECT_EQ(f->CBLieuNaissance->currentText(), "Arras");
}

// The name and first names typed are kept without the blanks around them, as an import takes
// them; a name of blanks is refused with its own message, a first name of blanks is none.
TEST_F(PageIdentite, LesNomsSaisisSansLesBlancsAutour) {
  TFicheAffichageInfosEleveIdent* f = Fiche();
  struct Cas {
    TVekPanel* TFicheAffichageInfosEleveIdent::*Panneau;
    const char* Tape;
    const char* Nom;
    const char* Prenoms;
    std::vector<QString> Messages;
  } cas[] = {
      {&TFicheAffichageInfosEleveIdent::VekPanelNom, "  L’ŒUVRE  ", "L’ŒUVRE", "Jean", {}},
      {&TFicheAffichageInfosEleveIdent::VekPanelNom, "   ", "L’ŒUVRE", "Jean", {QString::fromUtf8("Le nom ne peut pas être vide !")}},
      {&TFicheAffichageInfosEleveIdent::VekPanelPrenoms, "  Anne  ", "L’ŒUVRE", "Anne", {}},
      {&TFicheAffichageInfosEleveIdent::VekPanelPrenoms, "   ", "L’ŒUVRE", "", {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Tape);
    Interaction.Messages.clear();
    {
      Saisies s({QStringLiteral("<Azerty>") + QString::fromUtf8(c.Tape)});
      DoubleClic(f->*c.Panneau);
      ASSERT_EQ(s.Ouverts.size(), 1);
    }
    EXPECT_EQ(Lu(Dupont).Nom.EnQString(), QString::fromUtf8(c.Nom));
    EXPECT_EQ(Lu(Dupont).Prenoms.EnQString(), QString::fromUtf8(c.Prenoms));
    EXPECT_EQ(Interaction.Messages, c.Messages);
  }
}

// A place typed in the places' dialog is stored without the blanks around it; blanks alone are
// refused with their own message and the cell is edited again.
TEST_F(PageIdentite, UnLieuSaisiSansLesBlancsAutour) {
  QStringList ouverts;
  QuandListe([&ouverts](TFicheListeSelection& d) {
    TVekStringList* l = d.ListeSelection->Liste();
    {
      Saisies s({QStringLiteral("<Azerty>   "), QStringLiteral("<Azerty>  Lille  ")});
      l->SaisirLigneCreation({0, l->FixedRows() - 1});
      ouverts = s.Ouverts;
    }
    d.BtnAnnuler->click();
  });
  EXPECT_FALSE(ChoisirLieu());
  EXPECT_EQ(ouverts.size(), 2);
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{QString::fromUtf8("Le nom ne peut pas être vide !")});
  QStringList lieux;
  for (PremierEnregistrement(TableLieux, 1); StatutTable > 0; EnregistrementSuivant(TableLieux, 1))
    lieux << TableLieux->Nom.EnQString();
  lieux.sort();
  EXPECT_EQ(lieux, (QStringList{"Arras", "Lille"}));
}

// The establishment's creation walks type, name and town; Escape in any of them inserts nothing.
TEST_F(PageIdentite, CreationDUnEtablissementEnTroisChamps) {
  struct Cas {
    QStringList Reponses;
    uint32_t Nombre;
  } cas[] = {
      {{"LYC", "Pasteur", "Lille"}, 1},
      {{"CLG", "", ""}, 1},
      {{"CLG", "Hugo", ""}, 1},
      {{"lyc", "pasteur", "lille"}, 1},
  };
  int k = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(k++);
    Interaction.Messages.clear();
    QStringList ouverts;
    QuandListe([&c, &ouverts](TFicheListeSelection& d) {
      TVekStringList* l = d.ListeSelection->Liste();
      {
        Saisies s(c.Reponses);
        l->SaisirLigneCreation({1, l->FixedRows() - 1});
        ouverts = s.Ouverts;
      }
      d.BtnAnnuler->click();
    });
    EXPECT_FALSE(ChoisirEtablissement());
    EXPECT_EQ(NombreEtablissements(), c.Nombre);
    EXPECT_EQ(ouverts.size(), std::min<qsizetype>(3, c.Reponses.indexOf(QString()) < 0 ? 3 : c.Reponses.indexOf(QString()) + 1));
  }
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{QString::fromUtf8("Ce nom est déjà dans la liste.")});
  // The page's combo lists it after the dialog.
  QuandListe([](TFicheListeSelection& d) { d.BtnAnnuler->click(); });
  Fiche()->BtnDernierEtablissement->click();
  EXPECT_EQ(Fiche()->CBDernierEtablissement->itemText(1), "LYC Pasteur - Lille");
}

}  // namespace

namespace {

// Field heights shrink one step at least, then while the page is too low, down to 16; a label's
// line stays as high as its letters, so that they never run under the field below.
TEST_F(PageIdentite, LesHauteursRetrecissentSelonLaPlace) {
  TFicheAffichageInfosEleveIdent* f = Fiche();
  const int ligne = 16;
  const int lettres = f->LabelIdentite->fontMetrics().height();
  ASSERT_GE(lettres, 13);
  struct Cas {
    int Hauteur;
    int Champ;
    int Label;
  } cas[] = {
      {1000, 21, lettres},
      {11 * lettres + 7 * 21 + 4 * ligne + 54 + 1, 21, lettres},
      {11 * lettres + 7 * 21 + 4 * ligne + 54, 20, lettres},
      {11 * lettres + 7 * 20 + 4 * ligne + 54, 19, lettres},
      {100, 16, lettres},
  };
  for (const Cas& c : cas) {
    f->PanelEleveIdent->resize(600, c.Hauteur);
    f->PanelEleveIdentPreResize();
    EXPECT_EQ(f->HauteurChamp, c.Champ) << c.Hauteur;
    EXPECT_EQ(f->HauteurLabel, c.Label) << c.Hauteur;
    EXPECT_EQ(f->VekPanelNom->height(), c.Champ);
    EXPECT_EQ(f->VekPanelIdentite->height(), 4 * c.Label + 4 * c.Champ + 12);
  }
}

// While the program fills the controls, a change stores nothing.
TEST_F(PageIdentite, LeRemplissageRendLesChangementsMuets) {
  TFicheAffichageInfosEleveIdent* f = Fiche();
  f->Remplissage = 1;
  f->CBLieuNaissance->setCurrentIndex(1);
  f->CBClasseAC->setCurrentIndex(0);
  f->Remplissage = 0;
  EXPECT_EQ(Lu(Dupont).LieuNaissance, 0u);
  EXPECT_EQ(Lu(Dupont).Annees[1].Classe, C6A);
  // The refresh shows the stored values again.
  f->RafraichirInfosEleveIdent();
  EXPECT_EQ(f->CBLieuNaissance->currentIndex(), 0);
  EXPECT_EQ(f->CBClasseAC->currentText(), "6A");
  f->CBLieuNaissance->setCurrentIndex(1);
  EXPECT_EQ(Lu(Dupont).LieuNaissance, Arras);
  f->CBLieuNaissance->setCurrentIndex(0);
  EXPECT_EQ(Lu(Dupont).LieuNaissance, 0u);
}

// The class dialog: creation and renaming only, every class but the reserved one, no blank row.
TEST_F(PageIdentite, LeDialogueDesClasses) {
  TVekOptions options = 0;
  int32_t lignes = 0;
  QStringList ouverts;
  QuandListe([&](TFicheListeSelection& d) {
    TVekStringList* l = d.ListeSelection->Liste();
    options = l->VekOptions();
    lignes = l->RowCount() - l->FixedRows();
    {
      // 6A renamed onto 5B: refused without a message.
      Saisies s({"5B"});
      l->ModifierLigne({0, l->FixedRows() + 1});
      ouverts = s.Ouverts;
    }
    d.BtnAnnuler->click();
  });
  EXPECT_FALSE(ChoisirClasse());
  EXPECT_EQ(options & (AvecCreation | AvecSuppression | AvecModification), AvecCreation | AvecModification);
  EXPECT_EQ(lignes, 2);
  EXPECT_EQ(ouverts, QStringList{"6A"});
  AllerAEnregistrement(TableClasses, C6A);
  EXPECT_EQ(TableClasses->Nom.EnQString(), "6A");
  EXPECT_TRUE(Interaction.Messages.empty());
}

// The regime dialog creates a value of kind 2 and chooses it for the student.
TEST_F(PageIdentite, LeRegimeCreeEtChoisi) {
  TFicheAffichageInfosEleveIdent* f = Fiche();
  QuandListe([](TFicheListeSelection& d) {
    TVekStringList* l = d.ListeSelection->Liste();
    {
      Saisies s({"Interne"});
      l->SaisirLigneCreation({0, l->FixedRows() - 1});
    }
    {
      // A second "INTERNE" is refused with the message.
      Saisies s({"INTERNE"});
      l->SaisirLigneCreation({0, l->FixedRows() - 1});
    }
    EXPECT_EQ(l->RowCount() - l->FixedRows(), 1);
    d.ListeSelection->SelectionnerLigne(1);
    l->NotifierSelection();
    d.BtnValider->click();
  });
  f->BtnQualite->click();
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{QString::fromUtf8("Ce nom est déjà dans la liste.")});
  const TypeEleve e = Lu(Dupont);
  ASSERT_NE(e.Annees[1].Regime, 0u);
  AllerAEnregistrement(TableEnumerations, e.Annees[1].Regime);
  EXPECT_EQ(TableEnumerations->Genre, 2);
  EXPECT_EQ(f->CBQualite->currentText(), "Interne");
  EXPECT_EQ(f->CBQualite->count(), 2);
}

}  // namespace

namespace {

// The subject pick list sets or removes the option of a rank ("Aucune" is the reserved subject).
TEST_F(PageIdentite, OptionChoisieDansLaListeDesMatieres) {
  TFicheAffichageInfosEleveIdent* f = Fiche();
  ViderMatiere(*TableMatieres);
  TableMatieres->Code = "ESP";
  TableMatieres->Libelle = "Espagnol";
  ASSERT_TRUE(AjouterMatiere(0, false));
  const uint32_t esp = NumeroEnregistrement(TableMatieres);
  FicheSelection = new TFicheSelection;
  for (uint32_t choix : {esp, 1u}) {
    QTimer pilote;
    QObject::connect(&pilote, &QTimer::timeout, [choix] {
      if (FicheSelection == nullptr || !FicheSelection->isVisible()) return;
      ValiderLigneDeSelection(static_cast<int32_t>(choix));
    });
    pilote.start(5);
    f->ModifierOptionEleve(2);
    pilote.stop();
    EXPECT_EQ(MatiereOptionEleve(Dupont, 2), choix == 1 ? 0u : esp);
  }
  delete FicheSelection;
  FicheSelection = nullptr;
}

// The user's way to an option: a double click on the code cell of rank 3 opens the subjects;
// the subject chosen there becomes the option of that rank.
TEST_F(PageIdentite, UnDoubleClicSurUneOptionOuvreLesMatieres) {
  Hote.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Hote));
  TFicheAffichageInfosEleveIdent* f = Fiche();
  ViderMatiere(*TableMatieres);
  TableMatieres->Code = "LAT";
  TableMatieres->Libelle = "Latin";
  ASSERT_TRUE(AjouterMatiere(0, false));
  const int32_t latin = static_cast<int32_t>(NumeroEnregistrement(TableMatieres));
  FicheSelection = new TFicheSelection;
  int ouvertures = 0;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [latin, &ouvertures] {
    if (FicheSelection == nullptr || !FicheSelection->isVisible()) return;
    ++ouvertures;
    ValiderLigneDeSelection(latin);
  });
  pilote.start(5);
  TVekStringList* l = f->ListeOptions;
  const QPoint cellule = l->CellRect(1, l->FixedRows() + 2).center();
  QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
  QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
  pilote.stop();
  EXPECT_EQ(ouvertures, 1);
  EXPECT_EQ(MatiereOptionEleve(Dupont, 3), static_cast<uint32_t>(latin));
  delete FicheSelection;
  FicheSelection = nullptr;
}

}  // namespace

namespace {

// Page 0 of the record docks the form, another page releases it; a teacher's record has it alone.
TEST_F(PageIdentite, DansLaFicheEtDansCelleDuProfesseur) {
  MasquerInfosEleveIdent();
  LibererFichesDifferees();
  OngletCourant = OngletRessources;
  InitialiserVuesDonneeClasse();
  InitialiserVuesDonneeGroupe();
  InitialiserVuesDonneeEleve();
  TVekPanel hote(&Hote);
  hote.resize(Hote.size());
  AfficherInfosEleve(&hote, 0);
  ASSERT_NE(FicheAffichageInfosEleve, nullptr);
  ASSERT_NE(Fiche(), nullptr);
  EXPECT_TRUE(Fiche()->Affichee);
  EXPECT_EQ(Fiche()->PanelInfosEleveIdent->parentWidget(), FicheAffichageInfosEleve->Pages[0]->Panel);
  EXPECT_EQ(Fiche()->PanelTitreEleveIdent->text(), QString::fromUtf8("Identité et scolarité de DUPONT Jean"));
  QTabWidget* o = FicheAffichageInfosEleve->OngletInfosEleve;
  o->setCurrentIndex(1);
  EXPECT_TRUE(Fiche() == nullptr || !Fiche()->Affichee);
  o->setCurrentIndex(0);
  ASSERT_NE(Fiche(), nullptr);
  EXPECT_TRUE(Fiche()->Affichee);
  MasquerInfosEleve();
  EXPECT_TRUE(Fiche() == nullptr || !Fiche()->Affichee);
  LibererFichesDifferees();

  ProfesseurCourant = 2;
  AfficherInfosEleveClient(&hote, 1);
  ASSERT_NE(Fiche(), nullptr);
  EXPECT_EQ(Fiche()->PanelInfosEleveIdent->parentWidget(), FicheAffichageInfosEleveClient->PageIdentite->Panel);
  EXPECT_FALSE(Fiche()->VekPanelNom->isEnabled());
  MasquerInfosEleveClient();
  EXPECT_TRUE(Fiche() == nullptr || !Fiche()->Affichee);
  LibererFichesDifferees();
  OngletCourant = 0;
}

}  // namespace

namespace {

// Sex and repeater are stored at the click; the adult box always shows the computed value.
TEST_F(PageIdentite, SexeRedoublantEtMajeur) {
  TFicheAffichageInfosEleveIdent* f = Fiche();
  QTest::mouseClick(f->RBFeminin, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Lu(Dupont).Sexe, 1);
  QTest::mouseClick(f->RBMasculin, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Lu(Dupont).Sexe, 0);
  f->CBEleveRedoublant->click();
  EXPECT_EQ(Lu(Dupont).Annees[1].Redoublant, 1);
  EXPECT_FALSE(f->CBEleveMajeur->isChecked());
  f->CBEleveMajeur->click();
  EXPECT_FALSE(f->CBEleveMajeur->isChecked());
}

}  // namespace
