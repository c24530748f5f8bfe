/*
 * Drives the list-printing dialog as a user would, then checks its widgets, the shared print
 * settings and the PDF. Some tests set the current list and the Tag, then show the dialog
 * themselves. The others call ParametrerImpressionListes, which runs it modally, so a Scenario
 * must already exist to press the buttons from its timer. State is global: ListeRessourceCourante,
 * ChoixDocuments, ParametresImpressionListes and the current record of TableColonnes, which each
 * column lookup moves. A settings slot is the tag less ten: tag 14 uses slot 4.
 */
#include "EcnOngletMiseEnPage.h"
#include "EcoleListes.h"

#include "FichePrevoir.h"
#include "KalAnnexes.h"
#include "VclPrStp.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <deque>
#include <functional>
#include <map>

namespace {

// Helpers that read the column catalogue through TableColonnes. They leave its current record
// moved, so a caller has to look its own column up again before reading the table.
class DialogueListes : public ListesImprimees {
 protected:
  // The print widths of the kind's printed columns, by name.
  static std::map<QString, int32_t> Largeurs(uint8_t Genre) {
    std::map<QString, int32_t> l;
    // The lookup comes first in the condition because it places TableColonnes on the column; the
    // flags and the width are then read from that record. A column must be both shown and allowed
    // to be counted.
    for (const QString& n : NomsColonnesGenre(Genre))
      if (ChercherColonneCatalogue(Genre, n) && (TableColonnes->Drapeaux & ColonneAffichee) != 0 &&
          (TableColonnes->Drapeaux & ColonneAutorisee) != 0)
        l[n] = TableColonnes->Largeurs[IndiceLargeurImpression];
    return l;
  }
  // The millimetres the width row shows for each of them.
  static std::map<QString, int32_t> Millimetres(const TFicheParamImpListe& f, uint8_t Genre) {
    std::map<QString, int32_t> mm;
    // The text has the form "25 mm": the part before the space is the number. Keys are the same as
    // those of Largeurs, so two readings can be compared name by name.
    for (const auto& [nom, w] : Largeurs(Genre)) mm[nom] = f.TexteLargeurColonne(w, 1000).split(u' ')[0].toInt();
    return mm;
  }
  // Returns a copy, which stays valid when a later lookup moves the table. An unknown name fails
  // the test but does not stop it, and the record returned is then whichever one is current.
  static TypeColonne Colonne(uint8_t Genre, const QString& Nom) {
    EXPECT_TRUE(ChercherColonneCatalogue(Genre, Nom)) << Nom.toStdString();
    return *TableColonnes;
  }
  // Gives the catalogue names, such as ColEleveNom, in list order. The indices count from 1 up to
  // Nombre inclusive.
  static QStringList Titres(const TypeTableauIndices& Elements) {
    QStringList t;
    for (uint32_t i = 1; i <= Elements.Nombre; ++i) {
      AllerAEnregistrement(TableColonnes, Elements[i]);
      t << TableColonnes->Nom.EnQString();
    }
    return t;
  }
  // Leaves Ligne, counted from 1, as the one selected row: earlier selections are cleared first,
  // since Enlever, Ajouter, Monter and Descendre are called right after this and act on the
  // selection.
  static void Selectionner(TVekSelection* s, TVekStringList* l, uint32_t Ligne) {
    l->ViderSelection();
    l->SelectionnerLigne(Ligne);
    s->Actualiser();
  }
};

// Runs the actions in turn, each on the next lists dialog shown modally.
class Scenario {
 public:
  // Consumed from the front, one for each new dialog. Tests check that it ends empty to prove that
  // all the expected dialogs appeared.
  std::deque<std::function<void(TFicheParamImpListe&)>> Actions;
  // Clicked on each preview page shown.
  std::function<QPushButton*(TFichePrevoir&)> BoutonApercu;
  int PagesMontrees = 0;
  // A modal call does not return until its dialog closes, so the clicks have to come from a timer
  // served by the dialog's own event loop. The Scenario must be built before that call and outlive
  // it.
  Scenario() {
    QObject::connect(&Minuterie, &QTimer::timeout, [this] {
      // A preview is clicked once: on later ticks it equals Apercu and falls through to a cast
      // that gives null. BoutonApercu is tested before use because calling an empty std::function
      // throws.
      if (auto* a = qobject_cast<TFichePrevoir*>(QApplication::activeModalWidget()); a && BoutonApercu && a != Apercu) {
        Apercu = a;
        ++PagesMontrees;
        BoutonApercu(*a)->click();
        return;
      }
      auto* f = qobject_cast<TFicheParamImpListe*>(QApplication::activeModalWidget());
      // A dialog still open at the next tick gets no second action. With no action left, a new
      // dialog is left open and the modal call never returns, so the last action must lead to its
      // closing.
      if (f == nullptr || f == Dernier || Actions.empty()) return;
      Dernier = f;
      // Copied before pop_front, which destroys the stored function.
      auto action = Actions.front();
      Actions.pop_front();
      action(*f);
    });
    Minuterie.start(5);
  }

 private:
  QTimer Minuterie;
  // Null once that dialog is gone: the next one may take its address.
  QPointer<TFicheParamImpListe> Dernier;
  // Also null once its preview is gone, so a later preview at the same address is still clicked
  // and counted.
  QPointer<TFichePrevoir> Apercu;
};

// Checks which of selection, extraction and all is ticked when the dialog opens, and that an
// impossible choice is replaced in ChoixDocuments.
TEST_F(DialogueListes, BoutonsDeChoixSelonLesNombres) {
  AllerAEnregistrement(TableProfesseurs, Durand);
  TableProfesseurs->Extrait = 1;
  ModifierEnregistrement(TableProfesseurs);
  struct Cas {
    uint8_t Liste;
    std::vector<uint32_t> Choisis;
    bool AvecExtrait;  // Durand's extraction flag
    // ChoixDocuments before the dialog is shown: 0 for the selection, 1 for the extraction, 2 for
    // all. ChoixApres is the same variable afterwards.
    uint8_t Choix;
    const char* Coche;  // S, E or T
    bool Selection, Extraction;  // enabled
    uint8_t ChoixApres;
  };
  // Third row: choice 0 asks for a selection, but none is made; Durand is extracted, so "E" is
  // ticked and the choice becomes 1. In the first row neither exists, so it falls to "T" and 2.
  // The last row shows that an available selection does not displace a choice of all.
  const Cas cas[] = {
      {5, {}, false, 0, "T", false, false, 2},
      {5, {Yann}, false, 0, "S", true, true, 0},
      {2, {}, true, 0, "E", false, true, 1},
      {2, {Martin}, true, 1, "E", true, true, 1},
      {2, {}, false, 1, "T", false, false, 2},
      {3, {}, false, 2, "T", false, false, 2},
      {3, {ClasseA}, false, 2, "T", true, false, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Liste) + " choix " + std::to_string(c.Choix));
    AllerAEnregistrement(TableProfesseurs, Durand);
    TableProfesseurs->Extrait = c.AvecExtrait ? 1 : 0;
    ModifierEnregistrement(TableProfesseurs);
    ListeRessourceCourante = c.Liste;
    // Every list is emptied, not just the current one, so that no row inherits the choice of the
    // row before it.
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    for (uint32_t r : c.Choisis) AjouterElement(r, DescripteursListesRessources[c.Liste].Selection);
    ChoixDocuments = c.Choix;
    TFicheParamImpListe f;
    f.Tag = TagImpressionListes();
    f.show();
    const QString coche = f.RadioBtnSelection->isChecked() ? u"S"_s : f.RadioBtnExtraction->isChecked() ? u"E"_s : u"T"_s;
    EXPECT_EQ(coche, QString::fromLatin1(c.Coche));
    EXPECT_EQ(f.RadioBtnSelection->isEnabled(), c.Selection);
    // List 5 does not show the extraction button, so its enabled state is left out of the check.
    if (c.Liste != 5) { EXPECT_EQ(f.RadioBtnExtraction->isEnabled(), c.Extraction); }
    EXPECT_EQ(ChoixDocuments, c.ChoixApres);
    EXPECT_EQ(f.RadioBtnExtraction->isVisibleTo(&f), c.Liste != 5);
    EXPECT_EQ(f.CheckBoxAvecEleve->isVisibleTo(&f), c.Liste == 3);
    EXPECT_EQ(f.RadioBtnSelection->text(), u"Sélection (%1)"_s.arg(c.Choisis.size()));
    f.close();
  }
  ListeRessourceCourante = 2;
  TFicheParamImpListe f;
  f.Tag = 11;
  f.show();
  EXPECT_EQ(f.LabelTitre->text(), u"Liste des professeurs"_s);
  EXPECT_EQ(f.GroupBoxChoix->title(), u"Nombre de professeurs à imprimer"_s);
  EXPECT_EQ(f.RadioBtnTotalite->text(), u"Tout (2)"_s);
  EXPECT_EQ(f.Panel3->text(), u"Rubriques"_s);
  EXPECT_EQ(f.EditZoneImprimee->text(), u"Zone imprimée : 190 mm"_s);
  EXPECT_EQ(f.OngletMiseEnPage->LabelTailleStandard->text(), u"Taille standard"_s);  // a caption, never the record field's name
  f.close();
}

// Clicking the box replaces the dialog by the one for the other tag, 12 without students and 15
// with them. The second action therefore runs on a new dialog within the same print command.
TEST_F(DialogueListes, AvecLesElevesGardeDUneCommandeALAutre) {
  ListeRessourceCourante = 4;
  ASSERT_EQ(TagImpressionListes(), 12);
  QStringList titres;
  {
    Scenario s;
    s.Actions = {[&](TFicheParamImpListe& f) {
                   titres << f.LabelTitre->text();
                   EXPECT_FALSE(f.CheckBoxAvecEleve->isChecked());
                   f.CheckBoxAvecEleve->click();
                 },
                 [&](TFicheParamImpListe& f) {
                   titres << f.LabelTitre->text();
                   EXPECT_EQ(f.Panel3->text(), u"Rubriques d'élève"_s);
                   f.BtnAnnuler->click();
                 }};
    ParametrerImpressionListes(TagImpressionListes());
    EXPECT_TRUE(s.Actions.empty());
  }
  EXPECT_EQ(titres, (QStringList{u"Liste des groupes"_s, u"Liste des élèves du groupe"_s}));
  // Both slots, for tags 12 and 15, hold the choice, and cancelling the second dialog has not
  // undone it.
  EXPECT_EQ(ParametresImpressionListes.AvecEleves[2], 1);
  EXPECT_EQ(ParametresImpressionListes.AvecEleves[5], 1);
  // The next print command opens with the students; clearing the box there goes back.
  ASSERT_EQ(TagImpressionListes(), 15);
  titres.clear();
  {
    Scenario s;
    s.Actions = {[&](TFicheParamImpListe& f) {
                   titres << f.LabelTitre->text();
                   EXPECT_TRUE(f.CheckBoxAvecEleve->isChecked());
                   f.CheckBoxAvecEleve->click();
                 },
                 [&](TFicheParamImpListe& f) {
                   titres << f.LabelTitre->text();
                   f.BtnAnnuler->click();
                 }};
    ParametrerImpressionListes(TagImpressionListes());
  }
  EXPECT_EQ(titres, (QStringList{u"Liste des élèves du groupe"_s, u"Liste des groupes"_s}));
  EXPECT_EQ(TagImpressionListes(), 12);
  EXPECT_EQ(LargeurReference, 461);
}

TEST_F(DialogueListes, ImprimerDepuisLeDialogueDonneLePdf) {
  ListeRessourceCourante = 3;
  {
    Scenario s;
    s.Actions = {[](TFicheParamImpListe& f) {
      f.RadioBtnTotalite->click();
      f.BtnValider->click();
    }};
    ParametrerImpressionListes(TagImpressionListes());
  }
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"1"_s);
  EXPECT_TRUE(TextePdf(Fichier).contains(u"2nde B"_s));
}

// Alt+I presses "Imprimer", as in the other print dialogs.
TEST_F(DialogueListes, AltIImprime) {
  ListeRessourceCourante = 3;
  {
    Scenario s;
    s.Actions = {[](TFicheParamImpListe& f) {
      // Clicks near the left edge, on the button's indicator: a radio button ignores clicks beyond
      // its indicator and text, so the centre of a wide one could miss.
      QTest::mouseClick(f.RadioBtnTotalite, Qt::LeftButton, {}, QPoint(5, f.RadioBtnTotalite->height() / 2));
      f.activateWindow();
      // A shortcut fires only in the active window, so the key must wait for the activation.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
      QTest::keyClick(&f, Qt::Key_I, Qt::AltModifier);
      // The button shows itself pressed, then acts; not pressed: closed, so the test ends.
      (void)QTest::qWaitFor([&f] { return !f.isVisible(); }, 2000);
      if (f.isVisible()) f.BtnAnnuler->click();
    }};
    ParametrerImpressionListes(TagImpressionListes());
  }
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"1"_s);
}

// Closing the preview brings the dialog back, which the second action cancels, and no PDF is
// written. Printing from the preview ends the command: no second action is supplied to close
// another dialog.
TEST_F(DialogueListes, LApercuFermeRameneLeDialogueLancerImprime) {
  ListeRessourceCourante = 3;
  {
    Scenario s;
    s.BoutonApercu = [](TFichePrevoir& a) { return a.BtnTerminer; };
    s.Actions = {[](TFicheParamImpListe& f) { f.BtnPrevoir->click(); },
                 [](TFicheParamImpListe& f) { f.BtnAnnuler->click(); }};
    ParametrerImpressionListes(TagImpressionListes());
    EXPECT_TRUE(s.Actions.empty());
    EXPECT_EQ(s.PagesMontrees, 1);
  }
  EXPECT_FALSE(QFile::exists(Fichier));
  {
    Scenario s;
    s.BoutonApercu = [](TFichePrevoir& a) { return a.BtnLancerImpression; };
    s.Actions = {[](TFicheParamImpListe& f) { f.BtnPrevoir->click(); }};
    ParametrerImpressionListes(TagImpressionListes());
    EXPECT_EQ(s.PagesMontrees, 1);
  }
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"1"_s);
  EXPECT_EQ(FichePrevoirPanel, nullptr);
  EXPECT_EQ(PageNotebookListes, 0);
}

TEST_F(DialogueListes, LesLargeursSuiventMargesEtOrientation) {
  ListeRessourceCourante = 5;
  TFicheParamImpListe f;
  f.Tag = 14;
  f.show();
  const std::map<QString, int32_t> largeurs = Largeurs(GenreElevesImpression);
  const std::map<QString, int32_t> mm = Millimetres(f, GenreElevesImpression);
  ASSERT_EQ(mm.size(), 10u);
  // In whole numbers, 60 * 190 / 463 is 24, and the added 1 gives 25 mm.
  EXPECT_EQ(mm.at(u"ColEleveNom"_s), 60 * 190 / 463 + 1);

  // A left margin 1 cm wider: every column keeps its millimetres.
  f.OngletMiseEnPage->MaskEditGauche->setText(u"2.0"_s);
  // The field is in centimetres, the setting in millimetres: "2.0" is stored as 20. The zone goes
  // from 190 to 180 mm.
  EXPECT_EQ(ParametresImpressionListes.MargeGauche[4], 20);
  EXPECT_EQ(f.EditZoneImprimee->text(), u"Zone imprimée : 180 mm"_s);
  for (const auto& [nom, v] : Millimetres(f, GenreElevesImpression)) EXPECT_NEAR(v, mm.at(nom), 1) << nom.toStdString();
  // Widths are relative to the zone, so keeping the millimetres in a narrower zone takes more
  // units: 60 * 190 / 180 is about 63. Landscape, at 277 mm, goes the other way, to about 41.
  EXPECT_GT(Largeurs(GenreElevesImpression).at(u"ColEleveNom"_s), 60);
  f.OngletMiseEnPage->MaskEditGauche->setText(u"1.0"_s);
  const std::map<QString, int32_t> portrait = Largeurs(GenreElevesImpression);
  // Each change of zone rounds the widths to whole units, hence the tolerance of 1 on the way
  // back.
  for (const auto& [nom, w] : portrait) EXPECT_NEAR(w, largeurs.at(nom), 1) << nom.toStdString();

  // Landscape and back.
  f.OngletMiseEnPage->BtnPaysage->click();
  EXPECT_EQ(ParametresImpressionListes.Portrait[4], 0);
  EXPECT_EQ(f.EditZoneImprimee->text(), u"Zone imprimée : 277 mm"_s);
  EXPECT_LT(Largeurs(GenreElevesImpression).at(u"ColEleveNom"_s), portrait.at(u"ColEleveNom"_s));
  f.OngletMiseEnPage->BtnPortrait->click();
  EXPECT_EQ(ParametresImpressionListes.Portrait[4], 1);
  for (const auto& [nom, w] : Largeurs(GenreElevesImpression))
    EXPECT_NEAR(w, portrait.at(nom), 1) << nom.toStdString();

  // "Configuer" twice, closed without a change: the widths stay.
  const std::map<QString, int32_t> avant = Largeurs(GenreElevesImpression);
  for (int i = 0; i < 2; ++i) {
    // Scheduled before the click, which does not return while the configuration dialog is open.
    QTimer::singleShot(50, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    f.OngletMiseEnPage->BtnConfig->click();
  }
  EXPECT_EQ(Largeurs(GenreElevesImpression), avant);

  // Margins wider than the paper yet under the limit (device units ÷ 20): the zone shows 0 mm
  // and the widths stay.
  f.OngletMiseEnPage->MaskEditDroite->setText(u"10.0"_s);
  EXPECT_EQ(f.EditZoneImprimee->text(), u"Zone imprimée : 100 mm"_s);
  const std::map<QString, int32_t> etroites = Largeurs(GenreElevesImpression);
  f.OngletMiseEnPage->MaskEditGauche->setText(u"12.0"_s);
  ASSERT_EQ(ParametresImpressionListes.MargeGauche[4], 120);
  // 210 mm of paper less 120 and 100 would be -10; the display stops at 0.
  EXPECT_EQ(f.EditZoneImprimee->text(), u"Zone imprimée : 0 mm"_s);
  EXPECT_EQ(Largeurs(GenreElevesImpression), etroites);
  EXPECT_EQ(f.TexteLargeurColonne(60, 1000), u"1 mm"_s);

  // Margins filling the page: the field goes back to 0.
  f.OngletMiseEnPage->MaskEditHaut->setText(u"99.9"_s);
  EXPECT_EQ(f.OngletMiseEnPage->MaskEditHaut->text(), u"0"_s);
  EXPECT_EQ(ParametresImpressionListes.MargeHaut[4], 0);
  f.close();
  EXPECT_EQ(LargeurReference, 461);
}

TEST_F(DialogueListes, LeChoixDesColonnesFixeAfficheeEtRang) {
  ListeRessourceCourante = 5;
  TFicheParamImpListe f;
  f.Tag = 14;
  f.show();
  TVekSelection* s = f.VekSelectionNomDesColonnes;
  const QStringList imprimees = Titres(s->ElementsDestination);
  ASSERT_GE(imprimees.size(), 5);
  EXPECT_EQ(imprimees.mid(0, 3), (QStringList{u"ColEleveNom"_s, u"ColElevePrenom"_s, u"ColEleveNaissance"_s}));
  // indexOf counts from 0 and gives -1 for a missing name; adding 1 gives the list's row number,
  // and 0 then means missing.
  const int ligneClasse = static_cast<int>(imprimees.indexOf(u"ColEleveClasse"_s)) + 1;
  ASSERT_GT(ligneClasse, 0);

  // "Classe" to the left: no longer printed, its grid column hidden.
  Selectionner(s, s->ListeDestination, static_cast<uint32_t>(ligneClasse));
  s->Enlever();
  EXPECT_EQ(Colonne(GenreElevesImpression, u"ColEleveClasse"_s).Drapeaux & ColonneAffichee, 0);
  EXPECT_FALSE(f.ListeImpressionDonnees->ColonneNommeeAffichee(u"ColEleveClasse"_s));
  EXPECT_FALSE(Titres(s->ElementsDestination).contains(u"ColEleveClasse"_s));
  // Back to the right.
  const int ligne = static_cast<int>(Titres(s->ElementsOrigine).indexOf(u"ColEleveClasse"_s)) + 1;
  Selectionner(s, s->ListeOrigine, static_cast<uint32_t>(ligne));
  s->Ajouter();
  EXPECT_NE(Colonne(GenreElevesImpression, u"ColEleveClasse"_s).Drapeaux & ColonneAffichee, 0);
  EXPECT_TRUE(f.ListeImpressionDonnees->ColonneNommeeAffichee(u"ColEleveClasse"_s));

  // The up arrow on "Prénom": it takes the place of "Nom", in the grid and in the ranks.
  const int32_t rangNom = Colonne(GenreElevesImpression, u"ColEleveNom"_s).Rang;
  const int32_t rangPrenom = Colonne(GenreElevesImpression, u"ColElevePrenom"_s).Rang;
  Selectionner(s, s->ListeDestination, 2);
  s->Monter();
  EXPECT_EQ(Colonne(GenreElevesImpression, u"ColElevePrenom"_s).Rang, rangNom);
  EXPECT_EQ(Colonne(GenreElevesImpression, u"ColEleveNom"_s).Rang, rangPrenom);
  EXPECT_LT(f.ListeImpressionDonnees->RangColonneNommee(u"ColElevePrenom"_s),
            f.ListeImpressionDonnees->RangColonneNommee(u"ColEleveNom"_s));
  EXPECT_EQ(Titres(s->ElementsDestination).mid(0, 2), (QStringList{u"ColElevePrenom"_s, u"ColEleveNom"_s}));
  Selectionner(s, s->ListeDestination, 1);
  s->Descendre();
  EXPECT_EQ(Colonne(GenreElevesImpression, u"ColEleveNom"_s).Rang, rangNom);

  // A column widened in the grid becomes its print width.
  TVekStringList* g = f.ListeImpressionDonnees;
  // The column's number is turned into its displayed position, which the moves above may have
  // changed, then lowered by 1 for SetColWidths.
  g->SetColWidths(g->PositionAffichee(g->NumeroColonne(u"ColEleveNom"_s)) - 1, 150);
  EXPECT_EQ(Colonne(GenreElevesImpression, u"ColEleveNom"_s).Largeurs[IndiceLargeurImpression], 150);
  f.close();
}

// Writes the settings, resets them, reads them back and writes them again. Comparing the two byte
// strings also covers the written fields that have no check of their own.
TEST_F(DialogueListes, LeFichierImpRelitLesReglagesALOctetPres) {
  ListeRessourceCourante = 3;
  {
    TFicheParamImpListe f;
    f.Tag = 13;
    f.show();
    f.OngletMiseEnPage->TitreDePage->setPlainText(u"Classes du lycée"_s);
    f.OngletMiseEnPage->PiedDePage->setPlainText(u"Ligne 1\nLigne 2"_s);
    f.OngletMiseEnPage->MaskEditDroite->setText(u"1.5"_s);
    f.OngletMiseEnPage->TailleStandard->setCurrentIndex(11);
    f.OngletMiseEnPage->BtnPaysage->click();
    // Cancelling gives up the printing, not the layout: the values typed above are expected in the
    // settings afterwards.
    f.BtnAnnuler->click();
  }
  EXPECT_EQ(ParametresImpressionListes.TitreDePage[3].EnQString(), u"Classes du lycée"_s);
  // Line breaks are stored as CR LF, although the edit field uses LF alone.
  EXPECT_EQ(ParametresImpressionListes.PiedDePage[3].EnQString(), u"Ligne 1\r\nLigne 2"_s);
  EXPECT_EQ(ParametresImpressionListes.MargeDroite[3], 15);
  // The stored size is the list index plus 1: 11 becomes 12.
  EXPECT_EQ(ParametresImpressionListes.TailleStandard[3], 12);
  EXPECT_EQ(ParametresImpressionListes.Portrait[3], 0);
  std::vector<uint8_t> fichier;
  {
    TFluxEcriture flux(fichier);
    EcrireImpression(flux);
    flux.Vider();
  }
  // Without this reset the old values would still be in memory, and the comparison would pass even
  // if LireImpression restored nothing.
  InitialiserParametresImpression();
  ReinitialiserColonnesImpression();
  TFluxLecture lecture(fichier);
  ASSERT_TRUE(LireImpression(lecture));
  std::vector<uint8_t> relu;
  {
    TFluxEcriture flux(relu);
    EcrireImpression(flux);
    flux.Vider();
  }
  EXPECT_EQ(relu, fichier);
  EXPECT_EQ(ParametresImpressionListes.TitreDePage[3].EnQString(), u"Classes du lycée"_s);
}

}  // namespace
