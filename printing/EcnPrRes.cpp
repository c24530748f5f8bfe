#include "EcnPrRes.h"

#include "KalPrChoix.h"
#include "Kalprutl.h"

#include "EcnOnglets.h"
#include "Traduc.h"

#include <QBoxLayout>
#include <QEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

enum : uint8_t { ListeMatieres = 1, ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4 };

// The box layout that holds Widget, searched from Layout down.
QBoxLayout* LayoutDe(QLayout* Layout, QWidget* Widget) {
  if (Layout == nullptr) return nullptr;
  for (int i = 0; i < Layout->count(); ++i) {
    QLayoutItem* item = Layout->itemAt(i);
    if (item->widget() == Widget) return qobject_cast<QBoxLayout*>(Layout);
    if (QBoxLayout* b = LayoutDe(item->layout(), Widget)) return b;
  }
  return nullptr;
}

uint8_t Variante() { return std::min<uint8_t>(VarianteResultats, 3); }

}  // namespace

uint32_t NombreClassesSelectionnees() { return DescripteursListesRessources[ListeClasses].Selection.Nombre; }

TFicheParamImpListeResult::TFicheParamImpListeResult(QWidget* Parent) : TFicheParamImpSimple("EcnPrRes", Parent) {
  LabelTitre->setText(Texte("Titre", u"Liste des Résultats"_s));
  TitreDePage->setVisible(false);
  LabelTitreDePage->setVisible(false);
  RadioBtnExtraction->setVisible(false);
  UneParPage->setVisible(false);
  Option->setTitle(QString());
  FondDeLigneAlternee = new QCheckBox(u"Fond de ligne alternée"_s, Option);
  FondDeLigneAlternee->setObjectName(u"FondDeLigneAlternee"_s);
  AvecNomProf = new QCheckBox(u"Avec nom du professeur"_s, Option);
  AvecNomProf->setObjectName(u"AvecNomProf"_s);
  Option->layout()->addWidget(FondDeLigneAlternee);
  Option->layout()->addWidget(AvecNomProf);

  GroupBoxOption = new QGroupBox(Texte("AImprimer", u"Choix des documents à imprimer"_s), this);
  GroupBoxOption->setObjectName(u"GroupBoxOption"_s);
  auto* option = new QVBoxLayout(GroupBoxOption);
  RadioButtonEleve = new QRadioButton(Texte("NoteDesEleves", u"Note des élèves"_s), GroupBoxOption);
  RadioButtonEleve->setObjectName(u"RadioButtonEleve"_s);
  RadioButtonClasse = new QRadioButton(Texte("NoteDesClasses", u"Note des classes"_s), GroupBoxOption);
  RadioButtonClasse->setObjectName(u"RadioButtonClasse"_s);
  option->addWidget(RadioButtonEleve);
  option->addWidget(RadioButtonClasse);
  if (QBoxLayout* b = LayoutDe(layout(), GroupBoxChoix)) b->insertWidget(b->indexOf(GroupBoxChoix) + 1, GroupBoxOption);

  // The record follows the boxes however they are toggled (mouse or keyboard).
  for (QRadioButton* b : {RadioButtonEleve, RadioButtonClasse})
    connect(b, &QRadioButton::toggled, this, [this, b](bool Coche) {
      if (!Coche || FChargementOptions || !GroupBoxOption->isVisibleTo(this)) return;
      ParametresImpressionResultats.NoteDesEleves[Variante()] = b == RadioButtonEleve ? 1 : 0;
      MontrerAvecNomProf();
    });
  connect(FondDeLigneAlternee, &QCheckBox::toggled, this, [this](bool Coche) {
    if (!FChargementOptions) ParametresImpressionResultats.SansFondAlterne[Variante()] = Coche ? 0 : 1;
  });
  connect(AvecNomProf, &QCheckBox::toggled, this, [this](bool Coche) {
    if (!FChargementOptions) ParametresImpressionResultats.AvecNomProfesseur[Variante()] = Coche ? 1 : 0;
  });
  ChoisirDocuments();
}

ChampsParametresImpression TFicheParamImpListeResult::Champs() {
  TypeParametresImpressionResultats& r = ParametresImpressionResultats;
  const uint8_t v = Variante();
  return {&r.Portrait[v],       &r.MargeGauche[v], &r.MargeHaut[v],  &r.MargeDroite[v], &r.MargeBas[v],
          &r.TailleStandard[v], &r.TitreDePage[v], &r.PiedDePage[v], &r.NomDuFont[v],   nullptr};
}

void TFicheParamImpListeResult::ChoisirDocuments() {
  if (NombreClassesSelectionnees() >= 2) {
    GroupBoxChoix->setVisible(false);
    GroupBoxOption->setVisible(true);
    ChoixDocuments = ChoixSelection;
    RadioBtnSelection->setChecked(true);
    return;
  }
  GroupBoxChoix->setVisible(true);
  GroupBoxOption->setVisible(false);
  const uint32_t selection = NombreDocumentsAImprimer(ChoixSelection);
  const uint32_t tout = NombreDocumentsAImprimer(ChoixTout);
  RadioBtnSelection->setText(Texte("tSelection", u"Sélection"_s) + u" ("_s + QString::number(selection) + u')');
  RadioBtnTotalite->setText(Texte("Tout", u"Tout"_s) + u" ("_s + QString::number(tout) + u')');
  RadioBtnTotalite->setEnabled(true);
  if (ChoixDocuments == ChoixTout) {
    RadioBtnTotalite->setChecked(true);
    RadioBtnSelection->setEnabled(selection > 0);
  } else if (selection > 0) {
    ChoixDocuments = ChoixSelection;
    RadioBtnSelection->setChecked(true);
    RadioBtnSelection->setEnabled(true);
  } else {
    ChoixDocuments = ChoixTout;
    RadioBtnTotalite->setChecked(true);
    RadioBtnSelection->setEnabled(false);
  }
}

void TFicheParamImpListeResult::showEvent(QShowEvent* e) {
  TFicheParamImpSimple::showEvent(e);
  ChargerOptions();
}

void TFicheParamImpListeResult::changeEvent(QEvent* e) {
  TFicheParamImpSimple::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) ChargerOptions();
}

void TFicheParamImpListeResult::ChargerOptions() {
  const TypeParametresImpressionResultats& r = ParametresImpressionResultats;
  const uint8_t v = Variante();
  FChargementOptions = true;
  if (r.NoteDesEleves[v] == 1) RadioButtonEleve->setChecked(true);
  if (r.NoteDesEleves[v] == 0) RadioButtonClasse->setChecked(true);
  FondDeLigneAlternee->setChecked(r.SansFondAlterne[v] == 0);
  AvecNomProf->setChecked(r.AvecNomProfesseur[v] != 0);
  FChargementOptions = false;
  MontrerAvecNomProf();
}

void TFicheParamImpListeResult::MontrerAvecNomProf() {
  AvecNomProf->setVisible(VarianteResultats != 1 &&
                          (RadioButtonEleve->isChecked() || NombreClassesSelectionnees() < 2));
}

void ParametrerImpressionResultats(int Tag, const std::function<void()>& Moteur) {
  ReinitialiserChoixDocuments();
  VekCanvasDestination.SetZoom(100);
  switch (ListeRessourceCourante) {
    case ListeMatieres: VarianteResultats = 0; break;
    case ListeProfesseurs: VarianteResultats = 1; break;
    case ListeGroupes: VarianteResultats = 2; break;
    case ListeClasses: VarianteResultats = 3; break;
    default: break;
  }
  BouclerParametresImpression(
      [Tag] {
        TFicheParamImpListeResult fiche;
        fiche.Tag = Tag;
        return fiche.Executer();
      },
      [&Moteur] {
        if (Moteur) Moteur();
      });
}
