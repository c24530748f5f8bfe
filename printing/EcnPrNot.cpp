/*
 * Runs the settings dialog of the grade lists and prints from the choices made in it.
 * ParametrerImpressionNotes derives the variant from the current resource list, then gives a loop
 * its dialog step and its print step, which share one request. The dialog's option handlers write
 * straight into ParametresImpressionNotes at the variant's index, so the variant must be set
 * before a dialog is built. The document counts are taken again whenever the form is shown, and
 * they decide which scopes and buttons can be used.
 */
#include "EcnPrNot.h"

#include "DemandeEcrans.h"

#include "EcnPrBul.h"
#include "EcnImprimerAffichage.h"
#include "KalPrChoix.h"
#include "KalPrNot.h"
#include "EcnPrUtl.h"
#include "Kalprutl.h"
#include "SortieImpression.h"

#include "EcnAffNote.h"
#include "EcnOnglets.h"
#include "Traduc.h"

#include <QGridLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Codes compared with ListeRessourceCourante. They are not variant indexes: groups are 4 here but
// variant 2, as VarianteNotesDeListe maps them.
enum : uint8_t { ListeMatieres = 1, ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4 };

// Index into the per-variant arrays, capped so that a VarianteNotes of 5, say, uses entry 3
// instead of reading further.
uint8_t V() { return std::min<uint8_t>(VarianteNotes, 3); }

}  // namespace

TFicheParamImpListeNote::TFicheParamImpListeNote(QWidget* Parent) : TFicheParamImpSimple("EcnPrNot", Parent) {
  LabelTitre->setText(Texte("Titre", u"Liste des Notes"_s));
  Option->setTitle(u"Options"_s);
  UneParPage->setVisible(false);
  // The cast is unchecked: it relies on the base giving Option a QVBoxLayout, which addLayout
  // below needs.
  auto* options = static_cast<QVBoxLayout*>(Option->layout());
  auto* ligne = new QGridLayout;
  LabelMinColonne = new QLabel(u"Minimum de colonnes de devoir"_s, Option);
  MinColonneDeDevoir = new QComboBox(Option);
  MinColonneDeDevoir->setObjectName(u"MinColonneDeDevoir"_s);
  // Filled before the handler below is connected, because adding the first item makes it current
  // and emits currentIndexChanged. Index 0 is "10" and index 20 is "30".
  for (int i = 10; i <= 30; ++i) MinColonneDeDevoir->addItem(QString::number(i));
  ligne->addWidget(LabelMinColonne, 0, 0);
  ligne->addWidget(MinColonneDeDevoir, 0, 1);
  options->addLayout(ligne);
  NePasImprimerSansNote = new QCheckBox(u"Ne pas imprimer les services sans devoirs"_s, Option);
  NePasImprimerSansNote->setObjectName(u"NePasImprimerSansNote"_s);
  options->addWidget(NePasImprimerSansNote);
  FondDeLigneAlternee = new QCheckBox(Texte("FondDeLigneAlternee", u"Fond de ligne alternée"_s), Option);
  FondDeLigneAlternee->setObjectName(u"FondDeLigneAlternee"_s);
  options->addWidget(FondDeLigneAlternee);

  // This signal also fires when code moves the index, hence the Chargement() test. An index of -1
  // means that no entry is current.
  connect(MinColonneDeDevoir, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!Chargement() && i >= 0) ParametresImpressionNotes.MinimumColonnesDevoir[V()] = MinColonneDeDevoir->itemText(i).toInt();
  });
  // clicked follows user actions and not setChecked, so loading the options doesn't write back
  // through this handler. The record is the inverse of the box: ticked stores 0.
  connect(FondDeLigneAlternee, &QCheckBox::clicked, this,
          [](bool Coche) { ParametresImpressionNotes.SansFondAlterne[V()] = Coche ? 0 : 1; });
  connect(NePasImprimerSansNote, &QCheckBox::clicked, this, [this] { NePasImprimerSansNoteClick(); });
}

ChampsParametresImpression TFicheParamImpListeNote::Champs() {
  TypeParametresImpressionNotes& r = ParametresImpressionNotes;
  const uint8_t v = V();
  return ChampsDeVariante(r, v);
}

void TFicheParamImpListeNote::showEvent(QShowEvent* e) {
  TFicheParamImpSimple::showEvent(e);
  ChoisirDocuments();
}

void TFicheParamImpListeNote::ChargerOptions() {
  const TypeParametresImpressionNotes& r = ParametresImpressionNotes;
  const uint8_t v = V();
  // A number out of the list shows "30" and leaves the record as it is.
  SelectionnerDansCombo(MinColonneDeDevoir, QString::number(r.MinimumColonnesDevoir[v]), 20);
  FondDeLigneAlternee->setChecked(r.SansFondAlterne[v] == 0);
  NePasImprimerSansNote->setChecked(r.ImprimerServicesSansDevoir[v] == 0);
}

void TFicheParamImpListeNote::NePasImprimerSansNoteClick() {
  // Shown again, the form counts the documents with the new option.
  Reprendre();
  // The box says "do not print" while the record says "print", so a ticked box stores 0. The
  // global gets the same value, keeping both in step.
  const uint8_t avec = NePasImprimerSansNote->isChecked() ? 0 : 1;
  ParametresImpressionNotes.ImprimerServicesSansDevoir[V()] = avec;
  AvecServicesSansNote = avec;
}

void TFicheParamImpListeNote::ChoisirDocuments() {
  // Set before the three counts, so that they are taken with this variant's option.
  AvecServicesSansNote = ParametresImpressionNotes.ImprimerServicesSansDevoir[V()];
  const TDemandeImpression demande = DemandeImpressionEcrans();
  const uint32_t selection = NombreDocumentsAImprimer(demande, ChoixSelection);
  const uint32_t extraction = NombreDocumentsAImprimer(demande, ChoixExtraction);
  const uint32_t tout = NombreDocumentsAImprimer(demande, ChoixTout);
  // Only the total matters here: an empty selection still leaves both buttons usable if the full
  // scope has documents.
  BtnValider->setEnabled(tout != 0);
  BtnPrevoir->setEnabled(tout != 0);
  GroupBoxChoix->setTitle(Traduire("EcnPrNotImprimerLesServices", u"Imprimer les notes des services"_s));
  RadioBtnSelection->setText(Traduire("EcnPrNotSelection", u"sélectionnés"_s));
  // The subject list has no case of its own and takes the class wording.
  switch (ListeRessourceCourante) {
    case ListeProfesseurs:
      RadioBtnExtraction->setText(Traduire("EcnPrNotDesprofesseursSelectionnees", u"des professeurs sélectionnés"_s));
      RadioBtnTotalite->setText(Traduire("EcnPrNotDesToutesLesprofesseurs", u"de tous les professeurs"_s));
      break;
    case ListeGroupes:
      RadioBtnExtraction->setText(Traduire("EcnPrNotDesgroupesSelectionnees", u"des groupes sélectionnés"_s));
      RadioBtnTotalite->setText(Traduire("EcnPrNotDesToutesLesgroupes", u"de tous les groupes"_s));
      break;
    default:
      RadioBtnExtraction->setText(Traduire("EcnPrNotDesClassesSelectionnees", u"des classes sélectionnées"_s));
      RadioBtnTotalite->setText(Traduire("EcnPrNotDesToutesLesClasses", u"de toutes les classes"_s));
      break;
  }
  // The choice handed back may differ from the one passed in, so it is stored again before the
  // matching radio button is checked.
  const EtatChoixBulletins e = ChoisirDocumentsBulletins(ChoixDocuments, selection, extraction, tout);
  ChoixDocuments = e.Choix;
  RadioBtnSelection->setEnabled(e.Selection);
  RadioBtnExtraction->setEnabled(e.Extraction);
  RadioBtnTotalite->setEnabled(e.Totalite);
  (e.Choix == ChoixSelection ? RadioBtnSelection : e.Choix == ChoixExtraction ? RadioBtnExtraction : RadioBtnTotalite)
      ->setChecked(true);
}

uint8_t VarianteNotesDeListe(uint8_t Liste, uint8_t Variante) {
  switch (Liste) {
    case ListeMatieres: return 0;
    case ListeProfesseurs: return 1;
    case ListeGroupes: return 2;
    case ListeClasses: return 3;
    default: return Variante;
  }
}

void ParametrerImpressionNotes(int Tag, TDemandeImpression Demande) {
  ReinitialiserChoixDocuments();
  VekCanvasDestination.SetZoom(100);
  // Must come before the loop, since the dialog and its handlers find their entries through
  // VarianteNotes.
  VarianteNotes = VarianteNotesDeListe(ListeRessourceCourante, VarianteNotes);
  BouclerParametresImpression(
      [Tag, &Demande] {
        TFicheParamImpListeNote fiche;
        fiche.Tag = Tag;
        const int resultat = fiche.Executer();
        // Called while the dialog still exists, on the same request that the print step below uses
        // by reference.
        PrendreChoixImpression(Demande);
        return resultat;
      },
      [&Demande] { ImprimerListeNotes(Demande, OrdreChronologique); },
      {}, [] { return NomDocumentImpression(Traduire("EcnPrNotNomDocument", u"Notes"_s), true); });
}
