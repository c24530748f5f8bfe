// A small print engine for the tests: N pages, each with "Page n" at the inner corner, the
// product mark and a footer; hooks let a test act at each page end or make it fail.
#pragma once

#include "FichePrevoir.h"
#include "Kalprutl.h"
#include "PatienterImp.h"

#include "Messages.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace Kalprutl;

// The preview dialog and the wait window, as the program installs them.
inline const bool FenetresImpressionInstallees = (InstallerFenetresImpression(), true);

// The global printer on its PDF file printer, writing to Fichier.
inline void ImprimerVersPdf(const QString& Fichier) {
  const QStringList& noms = Imprimante.Printers();
  Imprimante.SetPrinterIndex(static_cast<int>(noms.indexOf(TVekPrinter::NomImprimantePdf())));
  Imprimante.FichierPdf = Fichier;
  Imprimante.SetOrientation(0);
}

// Runs Imprimer over a shown window and clicks "Interrompre" of the wait window the first time
// Quand holds while it is up; whether it was clicked.
inline bool InterrompreQuand(const std::function<bool()>& Quand, const std::function<void()>& Imprimer) {
  QTimer minuterie;
  bool interrompu = false;
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    if (!interrompu && PatienterImp != nullptr && Quand()) {
      interrompu = true;
      PatienterImp->Interrompre->click();
    }
  });
  minuterie.start(0);
  QWidget fenetre;
  fenetre.show();
  Imprimer();
  minuterie.stop();
  return interrompu;
}

struct MoteurEssai {
  int Pages = 5;
  int PagesDessinees = 0;
  int PageEnErreur = 0;
  // Called once a page is drawn, before it is ended.
  std::function<void(int)> AvantFin;
  // Ends the final page with TerminerPageImpression (1) rather than leaving it to the job's end.
  bool FinParDernierePage = false;

  void operator()() {
    CommencerImpression();
    struct Fin {
      ~Fin() { TerminerImpression(1); }
    } fin;
    PreparerPage(10, 10, 10, 10, 6, u"Arial"_s, u"Pied de page d'essai"_s);
    ImprimerMarqueProduit();
    for (int p = 1; p <= Pages; ++p) {
      if (!ImpressionAPoursuivre()) break;
      if (p > 1) {
        TerminerPageImpression(0);
        ImprimerMarqueProduit();
      }
      if (p == PageEnErreur) throw std::runtime_error("panne du moteur");
      ImprimerTexte(0, 0, u"Page %1"_s.arg(p));
      // Far left and above the page: clamped at the printable area's corner.
      if (p == 1) ImprimerTexte(-100000, 3 * TaillePolice, u"Rabattu"_s);
      ImprimerPiedDePage(u"Pied de page d'essai"_s, 0, LargeurUtile);
      ++PagesDessinees;
      if (AvantFin) AvantFin(p);
      TraiterMessagesEnAttente();
    }
    if (FinParDernierePage && ImpressionAPoursuivre()) TerminerPageImpression(1);
    DernierePageImprimee();
    MontrerDernierApercu();
  }
};
