/*
 * Edits the settings of the results prints in place and starts the engine handed in by the caller.
 * The constructor adapts the shared form and wires its extra controls straight to
 * ParametresImpressionResultats, at the index given by Variante(). ChargerOptions goes the other
 * way, from record to controls, under FChargementOptions so that loading stores nothing. The scope
 * and the copies reach the engine through Demande, filled in after the form has run.
 */
#include "EcnPrRes.h"

#include "DemandeEcrans.h"

#include "EcnImprimerAffichage.h"
#include "KalPrChoix.h"
#include "Kalprutl.h"
#include "SortieImpression.h"

#include "EcnOnglets.h"
#include "Traduc.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Caps the index into the per-variant arrays at 3: a VarianteResultats of 7 reads and writes entry
// 3.
uint8_t Variante() { return std::min<uint8_t>(VarianteResultats, 3); }

}  // namespace

TFicheParamImpListeResult::TFicheParamImpListeResult(QWidget* Parent) : TFicheParamImpResultats("EcnPrRes", Parent) {
  LabelTitre->setText(Texte("Titre", u"Liste des Résultats"_s));
  TitreDePage->setVisible(false);
  LabelTitreDePage->setVisible(false);
  RadioBtnExtraction->setVisible(false);
  CreerCasesOptions();
  CreerChoixNotes(Texte("AImprimer", u"Choix des documents à imprimer"_s),
                  Texte("NoteDesEleves", u"Note des élèves"_s), Texte("NoteDesClasses", u"Note des classes"_s));

  // The record follows the boxes however they are toggled (mouse or keyboard).
  for (QRadioButton* b : {RadioButtonEleve, RadioButtonClasse})
    connect(b, &QRadioButton::toggled, this, [this, b](bool Coche) {
      // Switching the pair emits two signals, and the button being unchecked is ignored. With
      // fewer than two classes selected the layout box is hidden and the stored layout stays
      // untouched.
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
  return ChampsDeVariante(r, v);
}

void TFicheParamImpListeResult::ChargerOptions() {
  const TypeParametresImpressionResultats& r = ParametresImpressionResultats;
  const uint8_t v = Variante();
  FChargementOptions = true;
  if (r.NoteDesEleves[v] == 1) RadioButtonEleve->setChecked(true);
  if (r.NoteDesEleves[v] == 0) RadioButtonClasse->setChecked(true);
  // The record holds the opposite of the box: SansFondAlterne 0 shows it checked.
  FondDeLigneAlternee->setChecked(r.SansFondAlterne[v] == 0);
  AvecNomProf->setChecked(r.AvecNomProfesseur[v] != 0);
  FChargementOptions = false;
  // Needed here because the toggled handlers returned early during loading.
  MontrerAvecNomProf();
}

// Variant 1 hides the box whatever the layout; otherwise it disappears when the classes layout is
// chosen with two or more classes selected.
void TFicheParamImpListeResult::MontrerAvecNomProf() {
  AvecNomProf->setVisible(VarianteResultats != 1 &&
                          (RadioButtonEleve->isChecked() || NombreClassesSelectionnees() < 2));
}

void ParametrerImpressionResultats(int Tag, TDemandeImpression Demande,
                                   const std::function<void(const TDemandeImpression&)>& Moteur) {
  ReinitialiserChoixDocuments();
  VekCanvasDestination.SetZoom(100);
  ChoisirVarianteListe(VarianteResultats);
  BouclerParametresImpression(
      [Tag, &Demande] {
        TFicheParamImpListeResult fiche;
        fiche.Tag = Tag;
        const int resultat = fiche.Executer();
        // Read after the form has run, so that the engine gets the user's last scope and copies.
        Demande.Choix = ChoixDocuments;
        Demande.Copies = NombreCopies;
        return resultat;
      },
      [&Moteur, &Demande] {
        if (Moteur) Moteur(Demande);
      },
      {}, [] { return NomDocumentImpression(Traduire("EcnPrResNomDocument", u"Résultats"_s), true); });
}
