/*
 * Runs the settings dialog of the grade reports and prints from the choices made in it. The layout
 * fields depend on the variant, whereas the four optional sections are single flags in
 * ParametresImpressionReleves, shared by the variants. Each box writes its flag when toggled, and
 * ChargerOptions copies the flags back to the boxes with their signals blocked.
 * ParametrerImpressionReleves sets the variant first, then lets the loop alternate between a newly
 * built dialog and the engine, both working on one request.
 */
#include "EcnPrRel.h"

#include "DemandeEcrans.h"

#include "EcnPrBul.h"
#include "EcnImprimerAffichage.h"
#include "KalPrChoix.h"
#include "KalPrRel.h"
#include "Kalprutl.h"
#include "SortieImpression.h"

#include "EcnOnglets.h"
#include "Traduc.h"

#include <QLayout>
#include <QSignalBlocker>

#include <algorithm>

using namespace Qt::StringLiterals;

TFicheParamImpListeReleve::TFicheParamImpListeReleve(QWidget* Parent) : TFicheParamImpSimple("EcnPrRel", Parent) {
  LabelTitre->setText(Texte("Titre", u"Relevé de note"_s));
  GroupBoxChoix->setTitle(Texte("ImprimerLesEleves", u"Imprimer les relevés de note des élèves"_s));
  {
    // The sizes offered here; a stored size outside them selects nothing.
    const QSignalBlocker bloque(TailleStandard);
    // Clearing the list and adding its first item both move the current index; with signals
    // blocked, no handler takes that for a choice of size.
    TailleStandard->clear();
    for (int i = 5; i <= 8; ++i) TailleStandard->addItem(QString::number(i));
  }
  Option->setTitle(u"Rubriques optionnelles"_s);
  UneParPage->setVisible(false);
  auto* options = Option->layout();
  // Builds one option box tied to one flag of the record through a member pointer: ticking
  // "Coefficient" sets ImprimerCoefficients to 1, unticking sets it to 0. Champ is captured by
  // value because the handler outlives this constructor.
  auto case_ = [this, options](const QString& Nom, const QString& Libelle, uint8_t TypeParametresImpressionReleves::*Champ) {
    auto* c = new QCheckBox(Libelle, Option);
    c->setObjectName(Nom);
    options->addWidget(c);
    // The record follows the box however it is toggled (mouse or keyboard).
    connect(c, &QCheckBox::toggled, this, [Champ](bool Coche) { ParametresImpressionReleves.*Champ = Coche ? 1 : 0; });
    return c;
  };
  CheckBoxAppreciation = case_(u"CheckBoxAppreciation"_s, u"Appréciation"_s,
                               &TypeParametresImpressionReleves::ImprimerAppreciation);
  CheckBoxEnTete = case_(u"CheckBoxEnTete"_s, u"Entête de l'établissement"_s,
                         &TypeParametresImpressionReleves::ImprimerEnTeteEtablissement);
  CheckBoxAdresse = case_(u"CheckBoxAdresse"_s, u"Adresse du responsable"_s,
                          &TypeParametresImpressionReleves::ImprimerAdresseResponsable);
  CheckBoxCoeff = case_(u"CheckBoxCoeff"_s, u"Coefficient"_s, &TypeParametresImpressionReleves::ImprimerCoefficients);
  // After the base's own handlers: the address box shows the record again.
  for (QToolButton* b : {BtnPortrait, BtnPaysage})
    connect(b, &QToolButton::clicked, this, [this] {
      // If this changes the box, toggled fires and stores the same state back as 0 or 1, so the
      // record keeps its meaning.
      CheckBoxAdresse->setChecked(ParametresImpressionReleves.ImprimerAdresseResponsable != 0);
    });
  // Both calls need the boxes created above. They are made here because a virtual call from the
  // base constructor would not reach this class's overrides.
  ChoisirDocuments();
  ChargerOptions();
}

ChampsParametresImpression TFicheParamImpListeReleve::Champs() {
  TypeParametresImpressionReleves& r = ParametresImpressionReleves;
  // Capped at 3, the last variant entry used, so a larger VarianteReleves falls back on it.
  const uint8_t v = std::min<uint8_t>(VarianteReleves, 3);
  return ChampsDeVariante(r, v);
}

void TFicheParamImpListeReleve::ChoisirDocuments() {
  const TDemandeImpression demande = DemandeImpressionEcrans();
  const uint32_t a = NombreDocumentsAImprimer(demande, ChoixSelection);
  const uint32_t b = NombreDocumentsAImprimer(demande, ChoixExtraction);
  const uint32_t c = NombreDocumentsAImprimer(demande, ChoixTout);
  // Appends the count to a label: "...sélectionnés" with 12 documents becomes "...sélectionnés
  // (12)". The parameter Texte hides the method of that name inside the lambda only.
  auto compte = [](const QString& Texte, uint32_t n) { return Texte + u" ("_s + QString::number(n) + u')'; };
  RadioBtnSelection->setText(compte(Texte("Selection", u"...sélectionnés"_s), a));
  RadioBtnExtraction->setText(compte(Texte("DesClassesSelectionnees", u"...des classes sélectionnées"_s), b));
  RadioBtnTotalite->setText(compte(Texte("DesToutesLesClasses", u"...de toutes les classes"_s), c));
  // Takes the current choice and the three counts; the choice it returns replaces the stored one,
  // so the radio button and ChoixDocuments agree.
  const EtatChoixBulletins e = ChoisirDocumentsBulletins(ChoixDocuments, a, b, c);
  ChoixDocuments = e.Choix;
  (e.Choix == ChoixSelection ? RadioBtnSelection : e.Choix == ChoixExtraction ? RadioBtnExtraction : RadioBtnTotalite)
      ->setChecked(true);
  RadioBtnSelection->setEnabled(e.Selection);
  RadioBtnExtraction->setEnabled(e.Extraction);
  RadioBtnTotalite->setEnabled(e.Totalite);
  // Depends on the full scope alone, so an empty selection doesn't block printing or the preview.
  BtnValider->setEnabled(c != 0);
  BtnPrevoir->setEnabled(c != 0);
}

void TFicheParamImpListeReleve::ChargerOptions() {
  const TypeParametresImpressionReleves& r = ParametresImpressionReleves;
  // Same order as the boxes in the next array, since the loop pairs them by index; a new option
  // has to be added at the same place in both.
  const uint8_t valeurs[4] = {r.ImprimerAppreciation, r.ImprimerEnTeteEtablissement, r.ImprimerAdresseResponsable,
                              r.ImprimerCoefficients};
  QCheckBox* cases[4] = {CheckBoxAppreciation, CheckBoxEnTete, CheckBoxAdresse, CheckBoxCoeff};
  for (int i = 0; i < 4; ++i) {
    // Without the blocker, setChecked would run the toggled handler and write to the record that
    // is being read.
    const QSignalBlocker bloque(cases[i]);
    cases[i]->setChecked(valeurs[i] != 0);
  }
}

void ParametrerImpressionReleves(int Tag, TDemandeImpression Demande) {
  ReinitialiserChoixDocuments();
  VekCanvasDestination.SetZoom(100);
  // Done before the loop because Champs reads VarianteReleves to pick the layout entry.
  ChoisirVarianteListe(VarianteReleves);
  BouclerParametresImpression(
      [Tag, &Demande] {
        TFicheParamImpListeReleve fiche;
        fiche.Tag = Tag;
        const int resultat = fiche.Executer();
        // Runs before the dialog is destroyed and on the request captured by reference, which the
        // print step then passes to the engine.
        PrendreChoixImpression(Demande);
        return resultat;
      },
      [&Demande] { ImprimerRelevesNotes(Demande); },
      {}, [] { return NomDocumentImpression(Traduire("EcnPrRelNomDocument", u"Relevés de notes"_s), true); });
}
