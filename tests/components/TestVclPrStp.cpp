/*
 * Opens the printer setup form for real and drives it from a timer, because Execute shows the form
 * modally and does not return before it closes. Such a test arms QuandAffichee first and then
 * calls Execute; the action runs in the form's event loop, where it reads texts, clicks buttons
 * and closes the form. What it saw goes into local variables that are checked afterwards. One test
 * expects an error from Execute instead, and another builds the form and reads its texts without
 * showing it.
 */
#include "VclPrStp.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Both callbacks hold their own copy of the arguments, so the source can outlive this call. With
// an empty list the printer still offers its PDF printer.
TSourceImprimantes Source(QStringList Noms, QString Defaut) {
  return {[Noms] { return Noms; }, [Defaut] { return Defaut; }};
}

// Runs Action once on the first modal dialog that Choix accepts.
void QuandModal(std::function<bool(QWidget*)> Choix, std::function<void(QWidget*)> Action) {
  auto* minuterie = new QTimer;
  minuterie->setInterval(10);
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, Choix, Action] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !Choix(w)) return;
    // Stopped before Action runs: Action may open another dialog, whose event loop would otherwise
    // fire this timer again.
    minuterie->stop();
    minuterie->deleteLater();
    Action(w);
  });
  minuterie->start();
}

// Runs Action on the form once it is shown modally.
void QuandAffichee(std::function<void(TFicheCnfImpression&)> Action) {
  QuandModal([](QWidget* w) { return qobject_cast<TFicheCnfImpression*>(w) != nullptr; },
             [Action](QWidget* w) { Action(*qobject_cast<TFicheCnfImpression*>(w)); });
}

}  // namespace

TEST(VclPrStp, OuvrirEtFermerSansRienChangerLaisseLImprimante) {
  TVekPrinter i(Source({}, {}));
  i.SetOrientation(1);
  i.SetCopies(2);
  const auto avant = i.Reglages();
  TVekPrinterSetup s(i);
  QString libelle, bouton;
  int lignes = -1, choisie = -1;
  int resultat = -1;
  QuandAffichee([&](TFicheCnfImpression& f) {
    libelle = f.LabelImprimanteSelection->text();
    bouton = f.BoutonFermer->text();
    lignes = f.ListeImprimantes->count();
    choisie = f.ListeImprimantes->currentRow();
    // The form is gone once Execute returns, so its result is caught here, before the click that
    // closes it.
    QObject::connect(&f, &QDialog::finished, [&](int r) { resultat = r; });
    f.BoutonFermer->click();
  });
  s.Execute();
  EXPECT_EQ(libelle, TVekPrinter::NomImprimantePdf());
  EXPECT_EQ(bouton, u"Annuler"_s);
  EXPECT_EQ(lignes, 1);
  EXPECT_EQ(choisie, 0);
  EXPECT_EQ(resultat, QDialog::Rejected);
  EXPECT_EQ(i.Reglages(), avant);
  EXPECT_EQ(i.Orientation(), 1);
  EXPECT_EQ(i.Copies(), 2);
  EXPECT_EQ(s.Fiche(), nullptr);
}

TEST(VclPrStp, ChoisirLImprimanteCouranteRevientAuxReglagesDuPilote) {
  TVekPrinter i(Source({}, {}));
  i.SetOrientation(1);
  TVekPrinterSetup s(i);
  QString bouton;
  int resultat = -1;
  QuandAffichee([&](TFicheCnfImpression& f) {
    f.ListeImprimantes->setCurrentRow(0);
    f.BoutonDefaut->click();
    bouton = f.BoutonFermer->text();
    QObject::connect(&f, &QDialog::finished, [&](int r) { resultat = r; });
    // Escape closes as the button does.
    f.reject();
  });
  s.Execute();
  EXPECT_EQ(bouton, u"Fermer"_s);
  EXPECT_EQ(resultat, QDialog::Accepted);
  EXPECT_EQ(i.Orientation(), 0);
}

TEST(VclPrStp, SansImprimanteParDefautLAffichageEchoue) {
  // The default name is not in the list, which makes Execute fail.
  TVekPrinter i(Source({u"Laser"_s}, u"Disparue"_s));
  TVekPrinterSetup s(i);
  try {
    s.Execute();
    ADD_FAILURE() << "no error";
  } catch (const EVekPrinter& e) {
    EXPECT_EQ(e.Texte(), u"Aucune imprimante par défaut sélectionnée"_s);
  }
}

TEST(VclPrStp, ConfigurerOuvreLeDialogueDeLImprimante) {
  TVekPrinter i(Source({}, {}));
  TVekPrinterSetup s(i);
  bool dialogueVu = false;
  QString bouton;
  QuandAffichee([&](TFicheCnfImpression& f) {
    // Armed before the click, which may not return while the printer's dialog is up. The form
    // itself is excluded because it is a QDialog too and would be rejected in its place.
    QuandModal([&f](QWidget* w) { return w != &f && qobject_cast<QDialog*>(w); },
               [&](QWidget* w) {
                 dialogueVu = true;
                 qobject_cast<QDialog*>(w)->reject();
               });
    f.BoutonConfigurer->click();
    bouton = f.BoutonFermer->text();
    f.BoutonFermer->click();
  });
  s.Execute();
  EXPECT_TRUE(dialogueVu);
  // Opening the printer's dialog is enough to turn Annuler into Fermer, even when that dialog is
  // cancelled.
  EXPECT_EQ(bouton, u"Fermer"_s);
  EXPECT_EQ(i.Orientation(), 0);
}

TEST(VclPrStp, TextesDeLaFiche) {
  TVekPrinter i(Source({}, {}));
  TFicheCnfImpression f(i);
  EXPECT_EQ(f.windowTitle(), u"Sélectionner une imprimante"_s);
  EXPECT_EQ(f.BoutonConfigurer->text(), u"&Configurer..."_s);
  EXPECT_EQ(f.BoutonFermer->text(), u"Fermer"_s);
  EXPECT_EQ(f.GroupBox1->title(), u"Imprimante sélectionnée"_s);
  EXPECT_EQ(f.GroupBox2->title(), u"Imprimantes installées"_s);
  EXPECT_EQ(f.BoutonDefaut->text(), u"&Sélectionner l'imprimante"_s);
  EXPECT_EQ(f.size(), QSize(500, 316));
  EXPECT_EQ(TexteCnfImpression(60016), u"Non connecté"_s);
}
