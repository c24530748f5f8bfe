/*
 * Adapts the common simple print dialog to the comment sheets and runs it in the print loop. The
 * constructor relabels the inherited controls, hides those that do not apply and adds a second
 * font size; the overrides then supply the record to edit, load the extra size and settle the
 * scope when the dialog is shown. The scope rule is the one of the report cards, and the engine
 * gets the request as updated after the last dialog, with the current service line.
 */
#include "EcnPrBulletinClient.h"

#include "DemandeEcrans.h"

#include "EcnPrBul.h"
#include "EcnImprimerAffichage.h"
#include "KalPrBulletinClient.h"
#include "KalPrChoix.h"
#include "Kalprutl.h"
#include "SortieImpression.h"

#include "EcnLstService.h"
#include "Traduc.h"

#include <QGridLayout>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace {

TypeParametresImpressionAppreciations& R() { return ParametresImpressionAppreciations; }

}  // namespace

TFicheParamImpBulletinClient::TFicheParamImpBulletinClient(QWidget* Parent)
    : TFicheParamImpSimple("EcnPrBulletinClient", Parent) {
  LabelTitre->setText(Texte("Titre", u"Liste des appréciations"_s));
  GroupBoxChoix->setTitle(Texte("ImprimerLesAppreciations", u"Imprimer les appréciations"_s));
  RadioBtnSelection->setText(Texte("ServicesSelectionnes", u"des services sélectionnés"_s));
  RadioBtnExtraction->setText(Texte("ClassesSelectionnees", u"des classes sélectionnées"_s));
  RadioBtnTotalite->setText(Texte("ToutesLesClasses", u"de toutes les classes"_s));
  for (QWidget* w : std::initializer_list<QWidget*>{Marges, LabelTitreDePage, TitreDePage, LabelPiedDePage, PieddePage, Option})
    w->setVisible(false);
  {
    // Refilled quietly: the record keeps its size until the user picks one.
    const QSignalBlocker silence(TailleStandard);
    // Clearing and refilling both move the current index. The blocker covers this block only, so
    // later choices are signalled normally.
    TailleStandard->clear();
    for (int i = 5; i <= 8; ++i) TailleStandard->addItem(QString::number(i));
  }
  // Unchecked cast: the base form must have laid out Polices as a QGridLayout, and row 2 must be
  // free for the added label and list.
  auto* polices = static_cast<QGridLayout*>(Polices->layout());
  LabelTailleStandard->setText(Texte("TailleStandard", u"Taille des notes et des disciplines"_s));
  LabelTailleCommentaire =
      new QLabel(Texte("TailleCommentaire", u"Taille des observations et appréciations"_s), Polices);
  TailleCommentaire = new QComboBox(Polices);
  TailleCommentaire->setObjectName(u"TailleCommentaire"_s);
  for (int i = 5; i <= 8; ++i) TailleCommentaire->addItem(QString::number(i));
  polices->addWidget(LabelTailleCommentaire, 2, 0);
  polices->addWidget(TailleCommentaire, 2, 1);
  // Connected once the list is filled, so the first entry is not stored by accident. An index of
  // -1 means that nothing is selected, and its empty text would be stored as 0.
  connect(TailleCommentaire, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!Chargement() && i >= 0) R().TailleCommentaires[0] = TailleCommentaire->itemText(i).toInt();
  });
}

// This record is used with a single variant, so index 0 is fixed here and in the comment size
// code.
ChampsParametresImpression TFicheParamImpBulletinClient::Champs() {
  TypeParametresImpressionAppreciations& r = R();
  return ChampsDeVariante(r, 0);
}

// A stored size outside 5 to 8 is not found and gives -1, which empties the box; the handler
// ignores that index, so a stored 10 stays 10 until the user picks a size.
void TFicheParamImpBulletinClient::ChargerOptions() {
  const int i = TailleCommentaire->findText(QString::number(R().TailleCommentaires[0]));
  TailleCommentaire->setCurrentIndex(i);
}

void TFicheParamImpBulletinClient::showEvent(QShowEvent* e) {
  TFicheParamImpSimple::showEvent(e);
  // Run after the base class has handled the event, so the button states set here are the last
  // ones applied on each show.
  ChoisirDocuments();
}

// Passes 1 or 0 as the selection count, since at most one service can be chosen. Without a service
// but with 4 documents in the selected classes, a remembered ChoixSelection becomes
// ChoixExtraction.
void TFicheParamImpBulletinClient::ChoisirDocuments() {
  const TDemandeImpression demande = DemandeImpressionEcrans();
  // The selection is the service highlighted in the service pick list, as the engine prints it.
  const uint32_t selection = ServiceChoisiAImprimer(demande, LigneServiceCourantSelection) ? 1 : 0;
  const EtatChoixBulletins e = ChoisirDocumentsBulletins(ChoixDocuments, selection, NombreDocumentsAImprimer(demande, ChoixExtraction),
                                                         NombreDocumentsAImprimer(demande, ChoixTout));
  ChoixDocuments = e.Choix;
  RadioBtnSelection->setEnabled(e.Selection);
  RadioBtnExtraction->setEnabled(e.Extraction);
  RadioBtnTotalite->setEnabled(e.Totalite);
  (e.Choix == ChoixSelection ? RadioBtnSelection : e.Choix == ChoixExtraction ? RadioBtnExtraction : RadioBtnTotalite)
      ->setChecked(true);
}

// Demande is a private copy: each pass updates it from the dialog's choices before the engine
// lambda reads it.
void ParametrerImpressionAppreciations(int Tag, TDemandeImpression Demande) {
  ReinitialiserChoixDocuments();
  VekCanvasDestination.SetZoom(90);
  BouclerParametresImpression(
      [Tag, &Demande] {
        TFicheParamImpBulletinClient fiche;
        fiche.Tag = Tag;
        const int resultat = fiche.Executer();
        PrendreChoixImpression(Demande);
        return resultat;
      },
      [&Demande] { ImprimerAppreciations(Demande, LigneServiceCourantSelection); },
      {}, [] { return NomDocumentImpression(Traduire("EcnPrBulletinClientNomDocument", u"Appréciations"_s), true); });
}
