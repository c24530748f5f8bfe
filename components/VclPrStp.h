// The "&Configurer" action of the print-settings dialogs: a modal form that picks one of the
// installed printers and opens its settings dialog. Everything it changes is the printer object's.
#pragma once

#include "VclPrint.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// The form's texts, by their number in the program's string table.
QString TexteCnfImpression(int Numero);

class TFicheCnfImpression : public QDialog {
  Q_OBJECT

 public:
  explicit TFicheCnfImpression(TVekPrinter& AImprimante = Imprimante, QWidget* Parent = nullptr);
  // What showing the form does: nothing changed yet, then a refresh (raises the printer's errors).
  void Preparer();
  void Rafraichir();
  void SelectionnerImprimante();
  void Configurer();
  bool ReglagesModifies = false;

  QPushButton* BoutonFermer;
  QPushButton* BoutonConfigurer;
  QGroupBox* GroupBox1;
  QLabel* LabelImprimanteSelection;
  QGroupBox* GroupBox2;
  QListWidget* ListeImprimantes;
  QPushButton* BoutonDefaut;

 public slots:
  void reject() override;

 private:
  // Runs an action of a button; a printer error is shown, not passed to the event loop.
  template <typename F>
  void Executer(F&& Action);
  TVekPrinter& FImprimante;
};

class TVekPrinterSetup {
 public:
  explicit TVekPrinterSetup(TVekPrinter& AImprimante = Imprimante) : FImprimante(AImprimante) {}
  void Execute();
  // The form while it is shown.
  TFicheCnfImpression* Fiche() const { return FFiche; }

 private:
  TVekPrinter& FImprimante;
  TFicheCnfImpression* FFiche = nullptr;
};
