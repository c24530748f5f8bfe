/*
 * Adapts the common simple print dialog to the student sheets and runs it in the print loop. The
 * kind of list currently shown, of classes, groups or students, decides the wording of the scope
 * buttons and whether the extraction is offered. The scope is settled when the dialog is built and
 * kept in ChoixDocuments; the engine receives a request read afresh from the screens at the moment
 * it runs.
 */
#include "EcnPrEle.h"

#include "DemandeEcrans.h"

#include "KalPrChoix.h"
#include "KalPrEle.h"
#include "Kalprutl.h"
#include "SortieImpression.h"

#include "EcnOnglets.h"
#include "Traduc.h"

using namespace Qt::StringLiterals;

namespace {

enum : uint8_t { ListeClasses = 3, ListeGroupes = 4, ListeEleves = 5 };

}  // namespace

TFicheParamImpListeEle::TFicheParamImpListeEle(QWidget* Parent) : TFicheParamImpSimple("EcnPrEle", Parent) {
  LabelTitre->setText(Texte("Titre", u"Liste des Elèves"_s));
  GroupBoxChoix->setTitle(Traduire("EcnPrEleChoix", u"Imprimer les fichiers des élèves"_s));
  Option->setVisible(false);
  // In the list of students there is no class or group to extract from, so the button disappears;
  // ChoisirDocuments refuses that choice as well.
  RadioBtnExtraction->setVisible(ListeRessourceCourante != ListeEleves);
  // Called here because a virtual call made while the base class is being constructed would not
  // reach this override.
  ChoisirDocuments();
}

// The pointers are matched by position, so their order must follow the members of
// ChampsParametresImpression. They lead into the global record, so writing through them changes
// the stored settings; the last one is null because this record supplies nothing for it.
ChampsParametresImpression TFicheParamImpListeEle::Champs() {
  TypeParametresImpressionEleves& r = ParametresImpressionEleves;
  return {&r.Portrait,       &r.MargeGauche, &r.MargeHaut,  &r.MargeDroite, &r.MargeBas,
          &r.TailleStandard, &r.TitreDePage, &r.PiedDePage, &r.NomDuFont,   nullptr};
}

void TFicheParamImpListeEle::ChoisirDocuments() {
  const uint8_t liste = ListeRessourceCourante;
  const TDemandeImpression demande = DemandeImpressionEcrans();
  const uint32_t selection = NombreDocumentsAImprimer(demande, ChoixSelection);
  const uint32_t extraction = NombreDocumentsAImprimer(demande, ChoixExtraction);
  const uint32_t tout = NombreDocumentsAImprimer(demande, ChoixTout);
  auto compte = [](const QString& Texte, uint32_t n) { return Texte + u" ("_s + QString::number(n) + u')'; };
  RadioBtnSelection->setText(compte(Traduire("EcnPrEleSelection", u"sélectionnés"_s), selection));
  RadioBtnExtraction->setText(compte(Traduire("EcnPrEleDesClassesSelectionnees", liste == ListeGroupes
                                                                                      ? u"des groupes sélectionnés"_s
                                                                                      : u"des classes sélectionnées"_s),
                                     extraction));
  const QString totalite = liste == ListeEleves    ? Traduire("EcnPrEleDesTousLesEleves", u"de tous les élèves"_s)
                           : liste == ListeGroupes ? Traduire("EcnPrEleDesToutesLesClasses", u"de tous les groupes"_s)
                                                   : Traduire("EcnPrEleDesToutesLesClasses", u"de toutes les classes"_s);
  RadioBtnTotalite->setText(compte(totalite, tout));
  // One condition for every branch below, so a choice of extraction left over from another list
  // cannot stay active in the list of students.
  const bool extractionPossible = extraction > 0 && liste != ListeEleves;
  auto etats = [this](bool Selection, bool Extraction, bool Tout) {
    RadioBtnSelection->setEnabled(Selection);
    RadioBtnExtraction->setEnabled(Extraction);
    RadioBtnTotalite->setEnabled(Tout);
  };
  // Fallback when no narrower scope can be used: it changes the remembered choice as well as the
  // buttons.
  auto toutSeul = [&] {
    ChoixDocuments = ChoixTout;
    RadioBtnTotalite->setChecked(true);
    etats(false, false, true);
  };
  switch (ChoixDocuments) {
    case ChoixExtraction:
      if (extractionPossible) {
        RadioBtnExtraction->setChecked(true);
        etats(selection > 0, true, true);
      } else {
        toutSeul();
      }
      break;
    case ChoixTout:
      RadioBtnTotalite->setChecked(true);
      etats(selection > 0, extractionPossible, true);
      break;
    default:
      // The selection comes first, then the extraction, then everything. With no student selected
      // and 30 in the selected groups, the choice becomes ChoixExtraction and the selection button
      // is disabled; in the list of students the same counts lead to ChoixTout.
      if (selection > 0) {
        ChoixDocuments = ChoixSelection;
        RadioBtnSelection->setChecked(true);
        etats(true, true, true);
      } else if (extractionPossible) {
        ChoixDocuments = ChoixExtraction;
        RadioBtnExtraction->setChecked(true);
        etats(false, true, true);
      } else {
        toutSeul();
      }
      break;
  }
}

// Resets the scope once, before the loop, so a choice made in one dialog is still there when the
// next one is built. Tag is only handed to the dialog.
void ParametrerImpressionEleves(int Tag) {
  ReinitialiserChoixDocuments();
  VekCanvasDestination.SetZoom(100);
  BouclerParametresImpression(
      [Tag] {
        TFicheParamImpListeEle fiche;
        fiche.Tag = Tag;
        return fiche.Executer();
      },
      [] { ImprimerFichesEleves(DemandeImpressionEcrans()); },
      {}, [] { return NomDocumentImpression(Traduire("EcnPrEleNomDocument", u"Fiches des élèves"_s), false); });
}
