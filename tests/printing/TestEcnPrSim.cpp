/*
 * These tests drive the print dialog for the simulation list, and the print command that opens it,
 * through global state. A test fills the class selection, ChoixDocuments or the settings records,
 * then builds and shows a dialog and compares its widgets, or the record it writes back, with the
 * expected values. Slot 3 of the arrays is the one used for classes. The last test goes the whole
 * way: it picks the kind of print, validates the modal dialog from a timer and reads the resulting
 * PDF back.
 */
#include "EcnPrSim.h"

#include "EcoleSimulations.h"
#include "EcnImprimerAffichage.h"

#include "EcnMenus.h"
#include "EcnOnglets.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class DialogueSimulations : public SimulationsImprimees {
 protected:
  // One letter stands for the checked scope button, "-" for neither, so that a table row can state
  // the expected state as plain text.
  static QString Coche(const TFicheParamImpListeSimulation& f) {
    return f.RadioBtnSelection->isChecked() ? u"S"_s : f.RadioBtnTotalite->isChecked() ? u"T"_s : u"-"_s;
  }
  // Letters are appended in a fixed order, S before T, so both buttons enabled always reads "ST".
  static QString Actifs(const TFicheParamImpListeSimulation& f) {
    QString a;
    if (f.RadioBtnSelection->isEnabled()) a += u'S';
    if (f.RadioBtnTotalite->isEnabled()) a += u'T';
    return a;
  }
};

// The expected scope depends on how many of the three classes are selected. With none, a requested
// ChoixSelection falls back to ChoixTout and only "Tout" stays enabled. With one, the request is
// kept. With all three, the option group replaces the scope group and ChoixTout becomes
// ChoixSelection.
TEST_F(DialogueSimulations, GroupesEtBoutonsSelonLesClassesChoisies) {
  struct Cas {
    std::vector<uint32_t> Choisies;
    uint8_t Choix;
    bool Options;  // the layout choice instead of the scope
    const char* Coche;
    const char* Actifs;
    uint8_t ChoixApres;
    // Null in the row that shows the options, where the button texts are not compared.
    const char* Selection;
  } cas[] = {
      {{}, ChoixSelection, false, "T", "T", ChoixTout, "Sélection (0)"},
      {{ClasseB}, ChoixSelection, false, "S", "ST", ChoixSelection, "Sélection (1)"},
      {{ClasseB}, ChoixTout, false, "T", "ST", ChoixTout, "Sélection (1)"},
      {{ClasseA, ClasseB, ClasseC}, ChoixTout, true, "S", "ST", ChoixSelection, nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << c.Choisies.size() << " " << int(c.Choix));
    // The selection is global, so without this each row would add its classes to those of the row
    // before.
    ViderEnsemble(DescripteursListesRessources[3].Selection);
    for (uint32_t k : c.Choisies) AjouterElement(k, DescripteursListesRessources[3].Selection);
    ChoixDocuments = c.Choix;
    TFicheParamImpListeSimulation f;
    f.show();
    EXPECT_EQ(f.LabelTitre->text(), u"Liste des Simulations"_s);
    // isVisibleTo reports what the group's own show or hide setting gives inside the dialog,
    // whatever the state of the window on screen.
    EXPECT_EQ(f.GroupBoxChoix->isVisibleTo(&f), !c.Options);
    EXPECT_EQ(f.GroupBoxOption->isVisibleTo(&f), c.Options);
    EXPECT_FALSE(f.RadioBtnExtraction->isVisibleTo(&f));
    EXPECT_EQ(Coche(f), QString::fromUtf8(c.Coche));
    // Nothing has been clicked yet: opening the dialog is enough to write the corrected choice
    // back.
    EXPECT_EQ(ChoixDocuments, c.ChoixApres);
    if (!c.Options) {
      EXPECT_EQ(Actifs(f), QString::fromUtf8(c.Actifs));
      EXPECT_EQ(f.RadioBtnSelection->text(), QString::fromUtf8(c.Selection));
      EXPECT_EQ(f.RadioBtnTotalite->text(), u"Tout (3)"_s);
    }
  }
}

TEST_F(DialogueSimulations, LesOptionsEtLaTailleDeLaVariante) {
  TypeParametresImpressionResultats& r = ParametresImpressionSimulations;
  struct Cas {
    // The list holds eight sizes and size n sits at index n - 1, so 8 gives index 7. Sizes 9 and
    // 10 have no entry: nothing is selected, and the record must keep its value rather than take
    // one from the list.
    int32_t Taille;
    int Rang;  // -1: nothing selected
  } tailles[] = {{8, 7}, {1, 0}, {9, -1}, {10, -1}};
  for (const Cas& c : tailles) {
    SCOPED_TRACE(c.Taille);
    r.TailleStandard[3] = c.Taille;
    TFicheParamImpListeSimulation f;
    f.show();
    EXPECT_EQ(f.TailleStandard->count(), 8);
    EXPECT_EQ(f.TailleStandard->currentIndex(), c.Rang);
    EXPECT_EQ(r.TailleStandard[3], c.Taille);
  }
  r.NoteDesEleves[3] = 0;
  // The record stores the negative of the check box: 1 here means unchecked, and checking the box
  // below brings it back to 0.
  r.SansFondAlterne[3] = 1;
  TFicheParamImpListeSimulation f;
  f.show();
  EXPECT_TRUE(f.RadioButtonClasse->isChecked());
  EXPECT_FALSE(f.FondDeLigneAlternee->isChecked());
  EXPECT_FALSE(f.AvecNomProf->isChecked());
  // The space key goes to the focused box, so this toggle takes the keyboard path while the next
  // one uses a click.
  f.FondDeLigneAlternee->setFocus();
  QTest::keyClick(f.FondDeLigneAlternee, Qt::Key_Space);
  EXPECT_EQ(r.SansFondAlterne[3], 0);
  f.AvecNomProf->click();
  EXPECT_EQ(r.AvecNomProfesseur[3], 1);
  f.RadioButtonEleve->click();
  EXPECT_EQ(r.NoteDesEleves[3], 1);
  // The title: one line of at most 100 characters.
  f.TitreDePage->setPlainText(QString(120, u'x'));
  EXPECT_EQ(r.TitreDePage[3].EnQString(), QString(100, u'x'));
  f.TitreDePage->setPlainText(u"Classes\nde seconde"_s);
  // The text is cut at the line break, so only "Classes" reaches the record.
  EXPECT_EQ(r.TitreDePage[3].EnQString(), u"Classes"_s);
  // The other variants keep their defaults.
  for (std::size_t v = 0; v < 3; ++v) {
    EXPECT_EQ(r.SansFondAlterne[v], 0);
    EXPECT_EQ(r.AvecNomProfesseur[v], 0);
  }
}

// The screens as the print command reads them: the simulation view shown.
class EcransSimulations : public TInterfaceEcrans {
 public:
  void LireEtatEcrans(EtatEcrans& Etat) override { Etat.SimulationVisualisation = true; }
};

TEST_F(DialogueSimulations, LaVueDesSimulationsImprimeLesSimulationsQuelleQueSoitLaListe) {
  EtatEcrans simulations;
  simulations.SimulationVisualisation = true;
  const EtatEcrans resultats;
  using G = GenreImpression;
  // With the simulation view shown, lists 1 to 4 all lead to simulations. The values just outside
  // that range, 0 and 5, print nothing, and without the flag list 3 gives the results instead.
  for (uint8_t liste : {1, 2, 3, 4}) EXPECT_EQ(ChoisirImpression(OngletResultats, liste, simulations), G::Simulations);
  EXPECT_EQ(ChoisirImpression(OngletResultats, 5, simulations), G::Rien);
  EXPECT_EQ(ChoisirImpression(OngletResultats, 0, simulations), G::Rien);
  EXPECT_EQ(ChoisirImpression(OngletResultats, 3, resultats), G::Resultats);
  // The tab counts as well: on the marks tab the simulation flag changes nothing.
  EXPECT_EQ(ChoisirImpression(OngletNotes, 3, simulations), G::Notes);

  // The print command: the simulations' dialog for the classes, the results' one for the
  // teachers; both print the simulations of the selected classes, with their own dialog's title.
  EcransSimulations ecrans;
  FixerInterfaceEcrans(&ecrans);
  AjouterElement(ClasseA, DescripteursListesRessources[3].Selection);
  ParametresImpressionSimulations.TitreDePage[3].Affecter(QString(u"Essai des classes"_s));
  ParametresImpressionResultats.TitreDePage[1].Affecter(QString(u"Essai des professeurs"_s));
  struct Cas {
    uint8_t Liste;
    const char* Dialogue;
    int Tag;
    uint8_t Variante;  // of the simulations record
    const char* Titre;
  } cas[] = {{3, "TFicheParamImpListeSimulation", 13, 3, "Essai des classes"},
             {2, "TFicheParamImpListeResult", 11, 0, "Essai des professeurs"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Dialogue);
    ListeRessourceCourante = c.Liste;
    // Starting from 0 means the 3 expected for the class list has to be set by the print itself.
    VarianteSimulations = 0;
    // Removes the previous round's PDF, so the pages read below can only come from this print.
    QFile::remove(Fichier);
    int montrees = 0;
    QTimer minuterie;
    // ImprimerAffichage does not return while its modal dialog is open, so the checks and the
    // click run from this timer, inside the dialog's own event loop.
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
      auto* f = qobject_cast<TFicheParamImpSimple*>(QApplication::activeModalWidget());
      // A tick may come before the dialog is up; it is then ignored and the next one, 5 ms later,
      // tries again.
      if (f == nullptr || !f->isVisible()) return;
      ++montrees;
      EXPECT_STREQ(f->metaObject()->className(), c.Dialogue);
      EXPECT_EQ(f->Tag, c.Tag);
      f->BtnValider->click();
    });
    minuterie.start(5);
    ImprimerAffichage();
    minuterie.stop();
    EXPECT_EQ(montrees, 1);
    EXPECT_EQ(VarianteSimulations, c.Variante);
    const QStringList pages = Pages();
    // Fatal on failure, because the lines below index pages[0].
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8(c.Titre))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(u"de la classe 2nde A"_s));
    EXPECT_TRUE(pages[0].contains(TexteMarqueProduit));
  }
  FixerInterfaceEcrans(nullptr);
}

}  // namespace
