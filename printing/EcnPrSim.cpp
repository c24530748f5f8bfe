/*
 * Builds the settings dialog for printing the coefficient simulations and runs the loop around it.
 * The constructor reshapes the controls inherited from TFicheParamImpResultats, and an option
 * clicked is written at once into ParametresImpressionSimulations, at the rank given by Variante.
 * Champs hands out pointers into that same record, while ChargerOptions copies the record back to
 * the boxes. The variant must be set before the dialog is built, which is the order
 * ParametrerImpressionSimulations follows.
 */
#include "EcnPrSim.h"

#include "DemandeEcrans.h"

#include "KalPrChoix.h"
#include "KalPrSim.h"
#include "Kalprutl.h"
#include "SortieImpression.h"

#include "EcnOnglets.h"
#include "KalEntite.h"
#include "Traduc.h"

#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>

using namespace Qt::StringLiterals;

TFicheParamImpListeSimulation::TFicheParamImpListeSimulation(QWidget* Parent)
    : TFicheParamImpResultats("EcnPrSim", Parent) {
  LabelTitre->setText(Texte("Titre", u"Liste des Simulations"_s));
  RadioBtnExtraction->setVisible(false);
  {
    // Sizes 1 to 8 here; refilling the list must not write the record.
    const QSignalBlocker bloque(TailleStandard);
    TailleStandard->clear();
    for (int i = 1; i <= 8; ++i) TailleStandard->addItem(QString::number(i));
  }
  // The title is one line of at most 100 characters.
  TitreDePage->setFixedHeight(TitreDePage->fontMetrics().height() + 12);
  connect(TitreDePage, &QPlainTextEdit::textChanged, this, [this] {
    const QString t = TitreDePage->toPlainText();
    // Cuts at the first line break or at 100 characters, whichever comes first: a break at 5 keeps
    // 5 characters, a break at 140 keeps 100.
    const QString ligne = t.left(t.indexOf(u'\n') < 0 ? 100 : std::min<qsizetype>(t.indexOf(u'\n'), 100));
    // setPlainText below fires textChanged again; that second pass finds the text already cut and
    // stops here.
    if (ligne == t) return;
    TitreDePage->setPlainText(ligne);
    // setPlainText leaves the cursor at the start, where the next typed letter would otherwise go.
    TitreDePage->moveCursor(QTextCursor::End);
  });

  // The layout choice takes the scope's place; the shading and teacher boxes the option's.
  CreerChoixNotes(Texte("Choix", u"Choix des documents à imprimer"_s), u"Note des élèves"_s, u"Note des classes"_s);
  CreerCasesOptions();

  // clicked answers the user only, so the setChecked calls of ChargerOptions do not write the
  // record back.
  connect(RadioButtonEleve, &QRadioButton::clicked, this,
          [this] { R().NoteDesEleves[Variante()] = RadioButtonEleve->isChecked() ? 1 : 0; });
  connect(RadioButtonClasse, &QRadioButton::clicked, this,
          [this] { R().NoteDesEleves[Variante()] = RadioButtonClasse->isChecked() ? 0 : 1; });
  // The field says the opposite of the box: ticked is stored as 0.
  connect(FondDeLigneAlternee, &QCheckBox::clicked, this,
          [this](bool Coche) { R().SansFondAlterne[Variante()] = Coche ? 0 : 1; });
  connect(AvecNomProf, &QCheckBox::clicked, this,
          [this](bool Coche) { R().AvecNomProfesseur[Variante()] = Coche ? 1 : 0; });
  ChoisirDocuments();
}

// Caps the rank used in the record's arrays: a variant of 5 reads and writes entry 3.
uint8_t TFicheParamImpListeSimulation::Variante() const { return std::min<uint8_t>(VarianteSimulations, 3); }

ChampsParametresImpression TFicheParamImpListeSimulation::Champs() {
  TypeParametresImpressionResultats& r = R();
  const uint8_t v = Variante();
  return {&r.Portrait[v],       &r.MargeGauche[v], &r.MargeHaut[v],  &r.MargeDroite[v], &r.MargeBas[v],
          &r.TailleStandard[v], &r.TitreDePage[v], &r.PiedDePage[v], &r.NomDuFont[v],   nullptr};
}

void TFicheParamImpListeSimulation::ChargerOptions() {
  const TypeParametresImpressionResultats& r = R();
  const uint8_t v = Variante();
  RadioButtonEleve->setChecked(r.NoteDesEleves[v] == 1);
  RadioButtonClasse->setChecked(r.NoteDesEleves[v] != 1);
  FondDeLigneAlternee->setChecked(r.SansFondAlterne[v] == 0);
  AvecNomProf->setChecked(r.AvecNomProfesseur[v] == 1);
}

void ParametrerImpressionSimulations(int Tag) {
  ReinitialiserChoixDocuments();
  VekCanvasDestination.SetZoom(100);
  ChoisirVarianteListe(VarianteSimulations);
  BouclerParametresImpression(
      [Tag] {
        // A new dialog on each call, so the boxes start from what the record holds by then.
        TFicheParamImpListeSimulation fiche;
        fiche.Tag = Tag;
        return fiche.Executer();
      },
      [] { ImprimerSimulations(DemandeImpressionEcrans()); },
      {}, [] { return NomDocumentImpression(Traduire("EcnPrSimNomDocument", u"Simulations"_s), true); });
}
