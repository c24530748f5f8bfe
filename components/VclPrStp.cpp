/*
 * Lets the user pick an installed printer and open its settings in a modal form. Execute prepares
 * the form, publishes its pointer while exec runs, then clears it. Button clicks go through
 * Executer to an action that changes the shared printer object, sets ReglagesModifies and calls
 * Rafraichir, which reloads the widgets from that object. The flag finally decides both the close
 * button's caption and the dialog result.
 */
#include "VclPrStp.h"

#include "Interaction.h"
#include "VCLGraphique.h"

#include <QPrintDialog>

#include <memory>

using namespace Qt::StringLiterals;

// A number outside the table gives a null string, so a wrong number shows as an empty caption
// rather than an error.
QString TexteCnfImpression(int Numero) {
  switch (Numero) {
    case 60010: return u"Annuler"_s;
    case 60011: return u"Sélectionner une imprimante"_s;
    case 60012: return u"&Configurer..."_s;
    case 60013: return u"Fermer"_s;
    case 60014: return u"Imprimante sélectionnée"_s;
    case 60015: return u"Imprimantes installées"_s;
    case 60016: return u"Non connecté"_s;
    case 60017: return u"&Sélectionner l'imprimante"_s;
    default: return {};
  }
}

TFicheCnfImpression::TFicheCnfImpression(TVekPrinter& AImprimante, QWidget* Parent)
    : QDialog(Parent), FImprimante(AImprimante) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setFont(PolicePoints(u"MS Sans Serif"_s, 8, true));
  setFixedSize(500, 316);
  setWindowTitle(TexteCnfImpression(60011));

  BoutonFermer = new QPushButton(TexteCnfImpression(60013), this);
  BoutonFermer->setGeometry(406, 13, 80, 27);
  BoutonConfigurer = new QPushButton(TexteCnfImpression(60012), this);
  BoutonConfigurer->setGeometry(406, 59, 80, 26);
  GroupBox1 = new QGroupBox(TexteCnfImpression(60014), this);
  GroupBox1->setGeometry(7, 7, 390, 39);
  LabelImprimanteSelection = new QLabel(GroupBox1);
  LabelImprimanteSelection->setGeometry(20, 20, 357, 13);
  GroupBox2 = new QGroupBox(TexteCnfImpression(60015), this);
  GroupBox2->setGeometry(7, 52, 390, 222);
  ListeImprimantes = new QListWidget(GroupBox2);
  ListeImprimantes->setGeometry(7, 20, 377, 163);
  ListeImprimantes->setSelectionMode(QAbstractItemView::SingleSelection);
  BoutonDefaut = new QPushButton(TexteCnfImpression(60017), GroupBox2);
  BoutonDefaut->setGeometry(46, 189, 299, 26);

  connect(BoutonFermer, &QPushButton::clicked, this, &TFicheCnfImpression::reject);
  connect(BoutonConfigurer, &QPushButton::clicked, this, [this] { Executer([this] { Configurer(); }); });
  connect(BoutonDefaut, &QPushButton::clicked, this, [this] { Executer([this] { SelectionnerImprimante(); }); });
  connect(ListeImprimantes, &QListWidget::itemDoubleClicked, this,
          [this] { Executer([this] { SelectionnerImprimante(); }); });
}

// Catches EVekPrinter alone; another exception type still leaves the slot. An action that throws
// stops before its flag and refresh lines, so the form keeps its earlier state.
template <typename F>
void TFicheCnfImpression::Executer(F&& Action) {
  try {
    Action();
  } catch (const EVekPrinter& e) {
    AfficherMessage(true, e.Texte(), windowTitle(), GenreAlerte, Boutons({BoutonOK}));
  }
}

void TFicheCnfImpression::reject() {
  // The close button (and Escape) ends the form with the result its caption stands for.
  done(ReglagesModifies ? QDialog::Accepted : QDialog::Rejected);
}

void TFicheCnfImpression::Preparer() {
  ReglagesModifies = false;
  Rafraichir();
}

void TFicheCnfImpression::Rafraichir() {
  const int index = FImprimante.PrinterIndex();
  const QStringList& noms = FImprimante.Printers();
  // An index outside the list, such as -1 or 3 with three printers, shows "Non connecté" and
  // leaves no row chosen below.
  LabelImprimanteSelection->setText(index >= 0 && index < noms.size() ? noms[index] : TexteCnfImpression(60016));
  ListeImprimantes->clear();
  ListeImprimantes->addItems(noms);
  if (index >= 0 && index < noms.size()) ListeImprimantes->setCurrentRow(index);
  BoutonFermer->setText(ReglagesModifies ? TexteCnfImpression(60013) : TexteCnfImpression(60010));
}

void TFicheCnfImpression::SelectionnerImprimante() {
  const int choix = ListeImprimantes->currentRow();
  // A list can keep a current row with nothing selected, so both are tested before the printer is
  // changed.
  if (choix < 0 || ListeImprimantes->selectedItems().isEmpty()) return;
  // The row serves directly as printer index because Rafraichir fills the list in the order of
  // Printers(); sorting the list would break this.
  FImprimante.SetPrinterIndex(choix);
  FImprimante.ChoisirImprimante(choix);
  ReglagesModifies = true;
  Rafraichir();
}

void TFicheCnfImpression::Configurer() {
  // Qt's page-setup dialog refuses the PDF printer; the print dialog serves every printer.
  FImprimante.ProprietesImprimante([](QPrinter& p) {
    QPrintDialog dialogue(&p);
    dialogue.exec();
  });
  ReglagesModifies = true;
  Rafraichir();
}

// Preparer runs outside Executer, so a printer error there reaches the caller before FFiche is
// set, and the unique_ptr frees the form.
void TVekPrinterSetup::Execute() {
  auto fiche = std::make_unique<TFicheCnfImpression>(FImprimante);
  fiche->Preparer();
  FFiche = fiche.get();
  fiche->exec();
  FFiche = nullptr;
}
