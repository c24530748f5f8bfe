/*
 * A preview is run here without a user: the engine shows each page in a modal form, and a callback
 * queued from the engine's AvantFin hook presses one of its buttons. The hook has to be set before
 * Executer, which runs the preview and then, if printing was requested from it, a second engine on
 * the printer. The two phases communicate through globals such as ImpressionDepuisApercu,
 * PoursuivreApercu and VekCanvasDestination, which the fixture sets before each test and puts back
 * afterwards. Results are read from the recorded pages and from the PDF, which exists only if
 * something was really printed.
 */
#include "MoteurEssai.h"
#include "OutilsPdf.h"
#include "PatienterImp.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

enum class Bouton { Suivant, Lancer, Fermer };

// A preview run as the dialog loop drives it: the backdrop, the engine in preview, then the
// whole document on the printer when "Lancer l'impression" was pressed.
class Apercu : public ::testing::Test {
 protected:
  void SetUp() override {
    Fichier = Dossier.filePath(u"apercu.pdf"_s);
    ImprimerVersPdf(Fichier);
    Imprimante.Title = u"Aperçu"_s;
    ImpressionDepuisApercu = 0;
    // Button 6 selects the preview: the destination leaves the printer and PoursuivreApercu is
    // raised, as the two checks confirm.
    ReglerSelonBoutonImpression(6);
    EXPECT_FALSE(VekCanvasDestination.SurImprimante());
    EXPECT_EQ(PoursuivreApercu, 1);
  }
  // These globals outlive the fixture, so the printer destination is restored for whatever test
  // runs next.
  void TearDown() override {
    PoursuivreApercu = 1;
    ImpressionDepuisApercu = 0;
    ReglerSelonBoutonImpression(1);
  }

  // Runs Action on the form once its modal showing has begun; nothing when it is never shown.
  static void QuandMontree(QPointer<TFichePrevoir> f, std::function<void(TFichePrevoir*)> Action) {
    // A zero timer fires only when an event loop runs, which lets the caller return first and the
    // form enter its modal loop before Action is called.
    QTimer::singleShot(0, [f, Action] {
      // The QPointer becomes null once the form is deleted, which ends the polling.
      if (!f) return;
      if (!f->isVisible()) {
        QuandMontree(f, Action);
        return;
      }
      Action(f);
    });
  }

  // Answers each shown page with the button chosen for it.
  void Repondre(const std::function<Bouton(int)>& Choix) {
    // The hook only queues the answer, since the page is not shown yet at that point. Choix is
    // captured by value because the callback outlives this call and the reference passed to it.
    Moteur.AvantFin = [this, Choix](int Page) {
      QuandMontree(FichePrevoir, [this, Page, Choix](TFichePrevoir* f) {
        Montrees.push_back(Page);
        // Read before the click, while the form is still showing this page.
        SuivantActif.push_back(f->BtnSuivant->isEnabled());
        EXPECT_EQ(f->windowTitle(), u"Aperçu"_s);
        Bouton b = Choix(Page);
        // On the last page only "Fermer" or "Lancer l'impression" remain.
        if (b == Bouton::Suivant && !f->BtnSuivant->isEnabled()) b = Bouton::Fermer;
        (b == Bouton::Suivant ? f->BtnSuivant : b == Bouton::Lancer ? f->BtnLancerImpression : f->BtnTerminer)->click();
      });
    };
  }

  // ApercuSansZoom is set after SetUp's call for button 6, which leaves it at 0. The backdrop is
  // deleted before any printing starts.
  void Executer() {
    FichePrevoirPanel = new TFichePrevoirPanel();
    FichePrevoirPanel->show();
    ApercuSansZoom = 1;
    PatienterImpression(u"Traitement en cours ..."_s, [this] { Moteur(); });
    delete FichePrevoirPanel;
    FichePrevoirPanel = nullptr;
    // The request is consumed here, and PoursuivreApercu is raised again so that the printing run
    // starts afresh.
    if (ImpressionDepuisApercu == 1) {
      VekCanvasDestination.SetSurImprimante(true);
      VekCanvasDestination.SetAvecZoom(false);
      PoursuivreApercu = 1;
      ImpressionDepuisApercu = 0;
      // A new engine carries no AvantFin hook, so the printed pages wait for no button and are not
      // added to Montrees.
      MoteurEssai surPapier;
      PatienterImpression(u"Impression en cours ..."_s, [&] { surPapier(); });
    }
  }

  QTemporaryDir Dossier;
  QString Fichier;
  MoteurEssai Moteur;
  std::vector<int> Montrees;
  // Runs parallel to Montrees: entry i tells whether "Suivant" was enabled on the page in
  // Montrees[i].
  std::vector<bool> SuivantActif;
};

TEST_F(Apercu, FermerSurLaDeuxiemePage) {
  Repondre([](int Page) { return Page == 2 ? Bouton::Fermer : Bouton::Suivant; });
  Executer();
  EXPECT_EQ(Montrees, (std::vector<int>{1, 2}));
  EXPECT_EQ(PoursuivreApercu, 0);
  // Closing leaves ImpressionDepuisApercu at 0, so the printing phase is skipped and no file is
  // written.
  EXPECT_FALSE(QFile::exists(Fichier));
  EXPECT_EQ(FichePrevoir, nullptr);
}

// Pressing the print button on page 3 prints the whole document, all 5 pages from page 1, and not
// just those left to preview.
TEST_F(Apercu, LancerLImpressionSurLaTroisiemePage) {
  Repondre([](int Page) { return Page == 3 ? Bouton::Lancer : Bouton::Suivant; });
  Executer();
  EXPECT_EQ(Montrees, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(SuivantActif, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"5"_s);
  // Form feeds separate the pages in the extracted text; empty pieces, such as the one after a
  // final form feed, are dropped.
  const QStringList pages = TextePdf(Fichier).split(u'\f', Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 5);
  EXPECT_TRUE(pages[0].contains(u"Page 1"_s));
}

TEST_F(Apercu, ToutesLesPagesLaDerniereSansSuivant) {
  // The answer is always "Suivant", but on page 5 that button is disabled and Repondre closes the
  // form instead, which ends the run.
  Repondre([](int) { return Bouton::Suivant; });
  Executer();
  EXPECT_EQ(Montrees, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(SuivantActif, (std::vector<bool>{true, true, true, true, false}));
  EXPECT_FALSE(QFile::exists(Fichier));
}

TEST_F(Apercu, UnePageSeuleSansSuivant) {
  Moteur.Pages = 1;
  Repondre([](int) { return Bouton::Fermer; });
  Executer();
  EXPECT_EQ(Montrees, (std::vector<int>{1}));
  EXPECT_EQ(SuivantActif, (std::vector<bool>{false}));
}

// An engine that ends its final page itself: that page is shown once, without "Suivant", and
// nothing empty follows it.
TEST_F(Apercu, LaDernierePageFinieParLeMoteur) {
  for (int pages : {1, 3}) {
    Montrees.clear();
    SuivantActif.clear();
    // Closing the last page of the previous round lowers this to 0; it must be 1 again for the
    // next preview to run.
    PoursuivreApercu = 1;
    Moteur.Pages = pages;
    Moteur.FinParDernierePage = true;
    Repondre([](int) { return Bouton::Suivant; });
    Executer();
    std::vector<int> attendues;
    std::vector<bool> actifs;
    for (int p = 1; p <= pages; ++p) {
      attendues.push_back(p);
      // For 3 pages this gives true, true, false: only the last page has no successor.
      actifs.push_back(p < pages);
    }
    EXPECT_EQ(Montrees, attendues) << pages;
    EXPECT_EQ(SuivantActif, actifs) << pages;
    EXPECT_EQ(FichePrevoir, nullptr);
  }
}

// On the printer the final page ended by the engine is ended once: no blank page before the end.
TEST(ImpressionDirecte, LaDernierePageFinieParLeMoteur) {
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(u"trois.pdf"_s);
  ImprimerVersPdf(fichier);
  ReglerSelonBoutonImpression(1);
  MoteurEssai moteur;
  moteur.Pages = 3;
  moteur.FinParDernierePage = true;
  moteur();
  EXPECT_EQ(InfoPdf(fichier, u"Pages"_s), u"3"_s);
  EXPECT_EQ(TextePdf(fichier).split(u'\f', Qt::SkipEmptyParts).size(), 3);
}

// The backdrop keeps the screen's size whatever asks for another.
TEST(FondDApercu, GardeLaTailleDeLEcran) {
  TFichePrevoirPanel fond;
  fond.show();
  const QSize ecran = fond.size();
  fond.resize(100, 80);
  EXPECT_EQ(fond.size(), ecran);
  // Disabled, the backdrop takes no mouse or keyboard input.
  EXPECT_FALSE(fond.isEnabled());
  EXPECT_EQ(fond.windowTitle(), u"Aperçu"_s);
}

TEST_F(Apercu, LaPageDessineeArriveDansLImage) {
  bool encre = false;
  Moteur.Pages = 1;
  // Takes the place of Repondre, so this test closes the form itself after looking for one dark
  // pixel, a grey level under 128, in the page image.
  Moteur.AvantFin = [&](int) {
    QuandMontree(FichePrevoir, [&](TFichePrevoir* f) {
      const QImage& image = f->ImagePrevoir->Image;
      for (int y = 0; y < image.height() && !encre; ++y)
        for (int x = 0; x < image.width() && !encre; ++x) encre = qGray(image.pixel(x, y)) < 128;
      f->BtnTerminer->click();
    });
  };
  Executer();
  EXPECT_TRUE(encre);
}

TEST(BoutonsDesDialogues, ImprimerEtApercu) {
  ReglerSelonBoutonImpression(6);
  EXPECT_FALSE(VekCanvasDestination.SurImprimante());
  EXPECT_TRUE(VekCanvasDestination.AvecZoom());
  EXPECT_EQ(ApercuSansZoom, 0);
  // Lowered by hand to tell the buttons apart: 2 leaves it at 0, while 1 raises it and sends the
  // output to the printer without zoom.
  PoursuivreApercu = 0;
  ReglerSelonBoutonImpression(2);
  EXPECT_EQ(PoursuivreApercu, 0);
  ReglerSelonBoutonImpression(1);
  EXPECT_TRUE(VekCanvasDestination.SurImprimante());
  EXPECT_FALSE(VekCanvasDestination.AvecZoom());
  EXPECT_EQ(PoursuivreApercu, 1);
  ApercuSansZoom = 1;
}

}  // namespace
