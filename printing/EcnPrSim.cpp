#include "EcnPrSim.h"

#include "KalPrChoix.h"
#include "KalPrSim.h"
#include "Kalprutl.h"

#include "EcnOnglets.h"
#include "KalEntite.h"
#include "Traduc.h"

#include <QBoxLayout>
#include <QEvent>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

enum : uint8_t { ListeMatieres = 1, ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4 };

}  // namespace

TFicheParamImpListeSimulation::TFicheParamImpListeSimulation(QWidget* Parent)
    : TFicheParamImpSimple("EcnPrSim", Parent) {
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
    const QString ligne = t.left(t.indexOf(u'\n') < 0 ? 100 : std::min<qsizetype>(t.indexOf(u'\n'), 100));
    if (ligne == t) return;
    TitreDePage->setPlainText(ligne);
    TitreDePage->moveCursor(QTextCursor::End);
  });

  // The layout choice takes the scope's place; the shading and teacher boxes the option's.
  GroupBoxOption = new QGroupBox(Texte("Choix", u"Choix des documents à imprimer"_s), this);
  GroupBoxOption->setObjectName(u"GroupBoxOption"_s);
  auto* option = new QVBoxLayout(GroupBoxOption);
  RadioButtonEleve = new QRadioButton(u"Note des élèves"_s, GroupBoxOption);
  RadioButtonEleve->setObjectName(u"RadioButtonEleve"_s);
  RadioButtonClasse = new QRadioButton(u"Note des classes"_s, GroupBoxOption);
  RadioButtonClasse->setObjectName(u"RadioButtonClasse"_s);
  option->addWidget(RadioButtonEleve);
  option->addWidget(RadioButtonClasse);
  for (QBoxLayout* l : findChildren<QBoxLayout*>())
    if (const int i = l->indexOf(GroupBoxChoix); i >= 0) {
      l->insertWidget(i + 1, GroupBoxOption);
      break;
    }
  UneParPage->setVisible(false);
  Option->setTitle(QString());
  FondDeLigneAlternee = new QCheckBox(u"Fond de ligne alternée"_s, Option);
  FondDeLigneAlternee->setObjectName(u"FondDeLigneAlternee"_s);
  AvecNomProf = new QCheckBox(u"Avec nom du professeur"_s, Option);
  AvecNomProf->setObjectName(u"AvecNomProf"_s);
  Option->layout()->addWidget(FondDeLigneAlternee);
  Option->layout()->addWidget(AvecNomProf);

  connect(RadioButtonEleve, &QRadioButton::clicked, this,
          [this] { R().NoteDesEleves[Variante()] = RadioButtonEleve->isChecked() ? 1 : 0; });
  connect(RadioButtonClasse, &QRadioButton::clicked, this,
          [this] { R().NoteDesEleves[Variante()] = RadioButtonClasse->isChecked() ? 0 : 1; });
  connect(FondDeLigneAlternee, &QCheckBox::clicked, this,
          [this](bool Coche) { R().SansFondAlterne[Variante()] = Coche ? 0 : 1; });
  connect(AvecNomProf, &QCheckBox::clicked, this,
          [this](bool Coche) { R().AvecNomProfesseur[Variante()] = Coche ? 1 : 0; });
  ChoisirDocuments();
}

uint8_t TFicheParamImpListeSimulation::Variante() const { return std::min<uint8_t>(VarianteSimulations, 3); }

ChampsParametresImpression TFicheParamImpListeSimulation::Champs() {
  TypeParametresImpressionResultats& r = R();
  const uint8_t v = Variante();
  return {&r.Portrait[v],       &r.MargeGauche[v], &r.MargeHaut[v],  &r.MargeDroite[v], &r.MargeBas[v],
          &r.TailleStandard[v], &r.TitreDePage[v], &r.PiedDePage[v], &r.NomDuFont[v],   nullptr};
}

void TFicheParamImpListeSimulation::ChoisirDocuments() {
  const bool plusieurs = DescripteursListesRessources[ListeClasses].Selection.Nombre >= 2;
  GroupBoxChoix->setVisible(!plusieurs);
  GroupBoxOption->setVisible(plusieurs);
  if (plusieurs) {
    ChoixDocuments = ChoixSelection;
    RadioBtnSelection->setChecked(true);
    return;
  }
  const uint32_t selection = NombreDocumentsAImprimer(ChoixSelection);
  RadioBtnSelection->setText(Texte("tSelection", u"Sélection"_s) + u" ("_s + QString::number(selection) + u')');
  RadioBtnTotalite->setText(Texte("Tout", u"Tout"_s) + u" ("_s +
                            QString::number(NombreDocumentsAImprimer(ChoixTout)) + u')');
  if (ChoixDocuments != ChoixTout) ChoixDocuments = selection > 0 ? ChoixSelection : ChoixTout;
  (ChoixDocuments == ChoixTout ? RadioBtnTotalite : RadioBtnSelection)->setChecked(true);
  RadioBtnSelection->setEnabled(selection > 0);
  RadioBtnTotalite->setEnabled(true);
}

void TFicheParamImpListeSimulation::showEvent(QShowEvent* e) {
  TFicheParamImpSimple::showEvent(e);
  ChargerOptions();
}

void TFicheParamImpListeSimulation::changeEvent(QEvent* e) {
  TFicheParamImpSimple::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) ChargerOptions();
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
  switch (ListeRessourceCourante) {
    case ListeMatieres: VarianteSimulations = 0; break;
    case ListeProfesseurs: VarianteSimulations = 1; break;
    case ListeGroupes: VarianteSimulations = 2; break;
    case ListeClasses: VarianteSimulations = 3; break;
    default: break;
  }
  BouclerParametresImpression(
      [Tag] {
        TFicheParamImpListeSimulation fiche;
        fiche.Tag = Tag;
        return fiche.Executer();
      },
      [] { ImprimerSimulations(); });
}
