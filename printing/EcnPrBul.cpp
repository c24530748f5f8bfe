/*
 * Builds the report-card print dialog, keeps its controls in step with the stored settings, and
 * runs the loop that turns its result into a preview or a print. User changes go from the signal
 * handlers straight into ParametresImpressionBulletins, under the current variant where a setting
 * has one value per variant, and showing the dialog reloads the controls from there. FChargement
 * separates the two directions: while it is true, the handlers that store settings return without
 * writing. The scope and the number of copies live outside the dialog, so they pass from one
 * dialog object to the next.
 */
#include "EcnPrBul.h"
#include "EtiquetteAjustee.h"

#include "DemandeEcrans.h"
#include "DemandeImpression.h"
#include "EcnOngletMiseEnPage.h"
#include "FichePrevoir.h"
#include "EcnImprimerAffichage.h"
#include "KalPrBul.h"
#include "KalPrChoix.h"
#include "EcnPrUtl.h"
#include "Kalprutl.h"
#include "SortieImpression.h"

#include "KalParametresImpression.h"
#include "Traduc.h"
#include "VclPrStp.h"
#include "VclPrint.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Returns a reference, so a write through R() changes the stored settings at once; there is no
// copy to apply when the dialog closes.
TypeParametresImpressionBulletins& R() { return ParametresImpressionBulletins; }
// Index into the per-variant arrays, kept within 0 to 3: a VarianteBulletins of 7 would give 3.
uint8_t V() { return std::min<uint8_t>(VarianteBulletins, 3); }

}  // namespace

// Starts with the three buttons enabled and narrows that state from the remembered choice and the
// counts. Totalite stays true on every path, so printing everything is the last resort and its
// count is not consulted. A remembered ChoixSelection with counts 0 and 12 becomes ChoixExtraction
// with the selection button disabled; with 0 and 0 it becomes ChoixTout with the other two
// disabled.
EtatChoixBulletins ChoisirDocumentsBulletins(uint8_t Choix, uint32_t Selection, uint32_t Extraction, uint32_t Tout) {
  (void)Tout;
  EtatChoixBulletins e;
  auto toutSeul = [&e] {
    e.Choix = ChoixTout;
    e.Selection = e.Extraction = false;
  };
  switch (Choix) {
    case ChoixExtraction:
      if (Extraction > 0) {
        e.Choix = ChoixExtraction;
        e.Selection = Selection > 0;
      } else {
        toutSeul();
      }
      break;
    case ChoixTout:
      e.Choix = ChoixTout;
      e.Selection = Selection > 0;
      e.Extraction = Extraction > 0;
      break;
    // Takes ChoixSelection and any value that is neither of the two cases above, so an unexpected
    // choice still ends on a valid one.
    default:
      if (Selection > 0) {
        e.Choix = ChoixSelection;
      } else if (Extraction > 0) {
        e.Choix = ChoixExtraction;
        e.Selection = false;
      } else {
        toutSeul();
      }
      break;
  }
  return e;
}

// Adds a quarter of the minimum, in integer divisions, and rounds an odd result up because the
// list of maxima holds even heights only. 6 gives 6 + 1 = 7, hence 8; 30 gives 30 + 7 = 37, hence
// 38, still inside the 8 to 40 list.
int32_t MaximumMinimalCellule(int32_t Minimum) {
  int32_t m = Minimum + (Minimum / 2) / 2;
  return m % 2 != 0 ? m + 1 : m;
}

// Takes a quarter off and rounds an odd result down: 14 gives 14 - 3 = 11, hence 10, and 40 gives
// 30. It is not the exact inverse of MaximumMinimalCellule: a minimum of 10 allows a maximum of
// 12, while a maximum of 12 gives a minimum of 8.
int32_t MinimumMaximalCellule(int32_t Maximum) {
  int32_t m = Maximum - (Maximum / 2) / 2;
  return m % 2 != 0 ? m - 1 : m;
}

// Creates the controls, fills their lists and only then connects them. The settings are not loaded
// here but in showEvent; only the scope buttons get their state at the end of construction.
TFicheParamImpListeBulletin::TFicheParamImpListeBulletin(QWidget* Parent) : QDialog(Parent), Moteur(ImprimerBulletins) {
  setObjectName(u"FicheParamImpListeBulletin"_s);
  setWindowTitle(Traduire("EcnPrBulIMPRESSION", u"IMPRESSION"));
  setWindowFlags((windowFlags() & ~Qt::WindowCloseButtonHint) | Qt::WindowStaysOnTopHint);
  auto* principal = new QVBoxLayout(this);

  auto* haut = new QGridLayout;
  LabelTitre = new QLabel(Traduire("EcnPrBulListedesBulletins", u"Liste des Bulletins"), this);
  LabelImprimante = new QLabel(Traduire("EcnPrBulImprimante", u"Imprimante :"), this);
  LabelImprimante1 = new QLabel(this);
  LabelFormat = new QLabel(Traduire("EcnPrBulFormat", u"Format :"), this);
  LabelFormat1 = new QLabel(this);
  SuivreEtiquette(LabelImprimante1);
  SuivreEtiquette(LabelFormat1);
  BtnConfig = new QPushButton(Traduire("EcnPrBulConfigurer", u"&Configurer"), this);
  Label1 = new QLabel(Traduire("EcnPrBulNbdecopies", u"Nb. de copies"), this);
  ComboBoxNumCopies = new QComboBox(this);
  // Entry i holds i + 1 copies; the handler and the loading code both rely on this offset.
  for (int i = 1; i <= 50; ++i) ComboBoxNumCopies->addItem(QString::number(i));
  haut->addWidget(LabelTitre, 0, 0, 1, 3);
  haut->addWidget(LabelImprimante, 1, 0);
  haut->addWidget(LabelImprimante1, 1, 1);
  haut->addWidget(BtnConfig, 1, 2);
  haut->addWidget(LabelFormat, 2, 0);
  haut->addWidget(LabelFormat1, 2, 1);
  haut->addWidget(Label1, 3, 0);
  haut->addWidget(ComboBoxNumCopies, 3, 1);
  principal->addLayout(haut);

  GroupBoxChoix = new QGroupBox(Traduire("EcnPrBulImprimerleseleves", u"Imprimer les élèves"), this);
  auto* choix = new QVBoxLayout(GroupBoxChoix);
  RadioBtnSelection = new QRadioButton(GroupBoxChoix);
  RadioBtnExtraction = new QRadioButton(GroupBoxChoix);
  RadioBtnTotalite = new QRadioButton(GroupBoxChoix);
  for (QRadioButton* b : {RadioBtnSelection, RadioBtnExtraction, RadioBtnTotalite}) choix->addWidget(b);
  principal->addWidget(GroupBoxChoix);

  TabbedNoteBook = new QTabWidget(this);
  // "Mise en page", with the comment size, the bold average and the cell heights.
  OngletMiseEnPage = new TOngletMiseEnPage(
      GenreMiseEnPage::Bulletins,
      {Traduire("EcnPrBulMiseenpage", u"Mise en page"), Traduire("EcnPrBulPortrait", u"Portrait"), Traduire("EcnPrBulPaysage", u"Paysage"),
       Traduire("EcnPrBulPolice", u"Police"), Traduire("EcnPrBulTaillestandard", u"Taille des notes et des disciplines"),
       Traduire("EcnPrBulMarges", u"Marges (cm)"), Traduire("EcnPrBulHaut", u"Haut"), Traduire("EcnPrBulBas", u"Bas"),
       Traduire("EcnPrBulGauche", u"Gauche"), Traduire("EcnPrBulDroite", u"Droite")},
      [] { return ChampsDeVariante(R(), V()); });
  // The font group belongs to the page tab; this dialog adds its own rows to it. The cast below is
  // unchecked, so the tab must have given that group a QFormLayout.
  QGroupBox* polices = OngletMiseEnPage->Polices;
  TailleCommentaire = new QComboBox(polices);
  for (int i = 5; i <= 10; ++i) TailleCommentaire->addItem(QString::number(i));
  CBMoyenneGeneraleEnGras = new QCheckBox(Traduire("EcnPrBulMoyenneEnGras", u"Imprimer la moyenne générale en gras"), polices);
  auto* po = static_cast<QFormLayout*>(polices->layout());
  po->addRow(Traduire("EcnPrBulTailleobservations", u"Taille des observations et appréciations"), TailleCommentaire);
  po->addRow(CBMoyenneGeneraleEnGras);
  GroupBoxTailles = new QGroupBox(Traduire("EcnPrBulHauteurCellule", u"Hauteur d'une cellule de base (en mm)"), OngletMiseEnPage);
  auto* ta = new QFormLayout(GroupBoxTailles);
  ComboBoxTailleMin = new QComboBox(GroupBoxTailles);
  // Both lists must contain whatever MaximumMinimalCellule and MinimumMaximalCellule return for
  // the other one, since the result is looked up by its text. Minima 6 to 30 lead to maxima 8 to
  // 38, and maxima 8 to 40 lead to minima 6 to 30; changing a bound or the step means checking
  // this again.
  for (int i = 6; i <= 30; i += 2) ComboBoxTailleMin->addItem(QString::number(i));
  ComboBoxTailleMax = new QComboBox(GroupBoxTailles);
  for (int i = 8; i <= 40; i += 2) ComboBoxTailleMax->addItem(QString::number(i));
  ta->addRow(Traduire("EcnPrBulHauteurMinimale", u"Hauteur minimale"), ComboBoxTailleMin);
  ta->addRow(Traduire("EcnPrBulHauteurMaximale", u"Hauteur maximale"), ComboBoxTailleMax);
  ImageCellule = new QLabel(GroupBoxTailles);
  ImageCellule->setObjectName(u"ImageCellule"_s);
  ImageCellule->setPixmap(ImageCelluleBulletin());
  ta->addRow(ImageCellule);
  OngletMiseEnPage->Colonne()->insertWidget(2, GroupBoxTailles);
  {
    // The tab key goes through the sizes, the font, the bold average and the heights before the margins.
    const TOngletMiseEnPage& o = *OngletMiseEnPage;
    QWidget* const ordre[] = {o.TailleStandard, TailleCommentaire, o.NomDuFont, CBMoyenneGeneraleEnGras,
                              ComboBoxTailleMin, ComboBoxTailleMax, o.MaskEditHaut, o.MaskEditBas,
                              o.MaskEditGauche, o.MaskEditDroite};
    // Each call links one pair, so the chain holds only if the pairs are set from first to last.
    for (size_t i = 1; i < std::size(ordre); ++i) QWidget::setTabOrder(ordre[i - 1], ordre[i]);
  }
  TabbedNoteBook->addTab(OngletMiseEnPage, Traduire("EcnPrBulOngletMiseenpage", u"Mise en page"));

  // "Services sans note"
  static const char16_t* const Options[5] = {u"Absent (Abs)", u"Non noté (N.not)", u"Dispensé",
                                             u"les services qui n'ont aucune annotation.", u"les services sans devoir."};
  auto* page2 = new QWidget;
  auto* l2 = new QVBoxLayout(page2);
  // Creates the five boxes of one group and stores them in Cases[0] to Cases[4]. Entry 5 of each
  // array is created on the next page, so both pages must be built before the loop that connects
  // six boxes per array.
  auto groupeOptions = [&](const char16_t* Titre, QCheckBox** Cases) {
    auto* g = new QGroupBox(QString::fromUtf16(Titre), page2);
    auto* gl = new QVBoxLayout(g);
    gl->addWidget(new QLabel(Traduire("EcnPrBulParDefaut", u"Par défaut, Eskolan imprime uniquement les services pour lesquels un élève a été noté."), g));
    gl->addWidget(new QLabel(Traduire("EcnPrBulEgalement", u"Vous pouvez également choisir d'imprimer en plus :"), g));
    gl->addWidget(new QLabel(Traduire("EcnPrBulAnnotes", u"les services où l'élève n'a pas de notes, mais des devoirs annotés :"), g));
    for (int j = 0; j < 5; ++j) {
      Cases[j] = new QCheckBox(Traduire("EcnPrBulOption", QString::fromUtf16(Options[j])), g);
      gl->addWidget(Cases[j]);
    }
    l2->addWidget(g);
  };
  groupeOptions(u"Impression des services sans note sur le bulletin d'un élève", CBServices);
  groupeOptions(u"Impression des sous services sans note d'un service noté", CBSousServices);
  auto* annotations = new QGroupBox(Traduire("EcnPrBulAnnotations", u"Annotations"), page2);
  auto* al = new QVBoxLayout(annotations);
  RBAnnotation = new QRadioButton(Traduire("EcnPrBulImprimerAnnotations", u"Imprimer les annotations"), annotations);
  RBSansAnnotation = new QRadioButton(Traduire("EcnPrBulSansAnnotations", u"Ne pas imprimer les annotations"), annotations);
  al->addWidget(RBAnnotation);
  al->addWidget(RBSansAnnotation);
  al->addWidget(new QLabel(Traduire("EcnPrBulAnnotation1", u"Si tous les devoirs du service (ou sous-service) ont la"), annotations));
  al->addWidget(new QLabel(Traduire("EcnPrBulAnnotation2", u" même annotation (Abs, N.not ou Disp),  elle est imprimée"), annotations));
  al->addWidget(new QLabel(Traduire("EcnPrBulAnnotation3", u" dans la case \"Moyenne\", sinon la case reste vide."), annotations));
  l2->addWidget(annotations);
  TabbedNoteBook->addTab(page2, Traduire("EcnPrBulServicessansnote", u"Services sans note"));

  // "Autres Services"
  auto* page3 = new QWidget;
  auto* l3 = new QVBoxLayout(page3);
  auto* nuls = new QGroupBox(Traduire("EcnPrBulCoeffNul", u"Services et sous services de coefficient nul"), page3);
  auto* nl = new QVBoxLayout(nuls);
  CBServices[5] = new QCheckBox(Traduire("EcnPrBulServicesCoeffNul", u"Imprimer les services de coefficient nul"), nuls);
  CBSousServices[5] = new QCheckBox(Traduire("EcnPrBulSousServicesCoeffNul", u"Imprimer les sous services de coefficient nul"), nuls);
  nl->addWidget(CBServices[5]);
  nl->addWidget(CBSousServices[5]);
  nl->addWidget(new QLabel(Traduire("EcnPrBulItalique1", u"Le service (ou sous-service) sera imprimé"), nuls));
  nl->addWidget(new QLabel(Traduire("EcnPrBulItalique2", u"en italique, et la moyenne sera indiquée"), nuls));
  nl->addWidget(new QLabel(Traduire("EcnPrBulItalique3", u"entre parenthèses"), nuls));
  l3->addWidget(nuls);
  l3->addStretch();
  TabbedNoteBook->addTab(page3, Traduire("EcnPrBulAutresServices", u"Autres Services"));
  principal->addWidget(TabbedNoteBook);

  auto* boutons = new QHBoxLayout;
  BtnValider = new QPushButton(Traduire("EcnPrBulImprimer", u"&Imprimer"), this);
  BtnPrevoir = new QPushButton(Traduire("EcnPrBulApercu", u"&Aperçu avant l'impression"), this);
  BtnAnnuler = new QPushButton(Traduire("EcnPrBulFermer", u"&Fermer"), this);
  for (QPushButton* b : {BtnValider, BtnPrevoir, BtnAnnuler}) boutons->addWidget(b);
  principal->addLayout(boutons);

  // The connections come after the lists are filled: adding the first item to an empty QComboBox
  // selects it and emits currentIndexChanged, which would otherwise write that first entry into
  // the settings.
  connect(BtnValider, &QPushButton::clicked, this, [this] { BtnImprimerClick(); });
  connect(BtnPrevoir, &QPushButton::clicked, this, [this] { BtnPrevoirClick(); });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { done(2); });
  connect(BtnConfig, &QPushButton::clicked, this, [this] { BtnConfigClick(); });
  connect(ComboBoxTailleMin, &QComboBox::currentIndexChanged, this, [this] { TailleMinChangee(); });
  connect(ComboBoxTailleMax, &QComboBox::currentIndexChanged, this, [this] { TailleMaxChangee(); });
  // V() is evaluated when the signal arrives, not when it is connected, so the value goes to the
  // variant current at that moment.
  connect(TailleCommentaire, &QComboBox::currentIndexChanged, this, [this] {
    if (!FChargement) R().TailleCommentaires[V()] = TailleCommentaire->currentText().toInt();
  });
  // OptionsServices interleaves the two arrays: even positions for the services, odd ones for the
  // sub-services. Box 3 of each uses positions 6 and 7, box 5 uses 10 and 11, and position 12 is
  // left for the bold average. The index j is captured by value because the loop variable is gone
  // when the handler runs.
  for (int j = 0; j < 6; ++j) {
    connect(CBServices[j], &QCheckBox::toggled, this, [this, j](bool b) {
      if (!FChargement) R().OptionsServices[2 * j] = b ? 1 : 0;
    });
    connect(CBSousServices[j], &QCheckBox::toggled, this, [this, j](bool b) {
      if (!FChargement) R().OptionsServices[2 * j + 1] = b ? 1 : 0;
    });
  }
  connect(CBMoyenneGeneraleEnGras, &QCheckBox::toggled, this, [this](bool b) {
    if (!FChargement) R().OptionsServices[12] = b ? 1 : 0;
  });
  // One connection serves both buttons: they exclude each other, so choosing RBSansAnnotation
  // toggles this one off and stores 0.
  connect(RBAnnotation, &QRadioButton::toggled, this, [this](bool b) {
    if (!FChargement) R().ImprimerAnnotations = b ? 1 : 0;
  });
  connect(ComboBoxNumCopies, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (FChargement) return;
    NombreCopies = i + 1;
    ProtegerImpression([] { Imprimante.SetCopies(NombreCopies); });
  });
  // These use clicked, which setChecked does not emit, so only a user's action changes
  // ChoixDocuments here and ChoisirDocuments can check a button without coming back through them.
  connect(RadioBtnSelection, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixSelection; });
  connect(RadioBtnExtraction, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixExtraction; });
  connect(RadioBtnTotalite, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixTout; });
  ChoisirDocuments();
}

// Counts the documents of each scope from one and the same request, shows the counts in the
// labels, then lets ChoisirDocumentsBulletins settle the choice.
void TFicheParamImpListeBulletin::ChoisirDocuments() {
  const TDemandeImpression demande = DemandeImpressionEcrans();
  const uint32_t selection = NombreDocumentsAImprimer(demande, ChoixSelection);
  const uint32_t extraction = NombreDocumentsAImprimer(demande, ChoixExtraction);
  const uint32_t tout = NombreDocumentsAImprimer(demande, ChoixTout);
  auto texte = [](const char* Cle, const char16_t* Texte, uint32_t n) {
    return Traduire(Cle, Texte) + u" ("_s + QString::number(n) + u')';
  };
  RadioBtnSelection->setText(texte("EcnPrBulselectionnes", u"sélectionnés", selection));
  RadioBtnExtraction->setText(texte("EcnPrBulclassesselectionnees", u"des classes sélectionnées", extraction));
  RadioBtnTotalite->setText(texte("EcnPrBultouteslesclasses", u"de toutes les classes", tout));
  const EtatChoixBulletins e = ChoisirDocumentsBulletins(ChoixDocuments, selection, extraction, tout);
  // Stored back because the choice may have been replaced; without this the checked button and the
  // scope used for printing could differ.
  ChoixDocuments = e.Choix;
  RadioBtnSelection->setEnabled(e.Selection);
  RadioBtnExtraction->setEnabled(e.Extraction);
  RadioBtnTotalite->setEnabled(e.Totalite);
  (e.Choix == ChoixSelection ? RadioBtnSelection : e.Choix == ChoixExtraction ? RadioBtnExtraction : RadioBtnTotalite)
      ->setChecked(true);
}

// The printer and paper labels are filled on the first show only, while the settings are reloaded
// on every show, including the one that ends BtnConfigClick.
void TFicheParamImpListeBulletin::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!FMontre) {
    FMontre = true;
    ProtegerImpression([this] {
      const int i = Imprimante.PrinterIndex();
      const QStringList& noms = Imprimante.Printers();
      // An index outside the printer list leaves the label empty instead of reading past the list.
      LabelImprimante1->setText(i >= 0 && i < noms.size() ? noms[i] : QString());
      AjusterEtiquette(LabelImprimante1);
      int32_t largeur = 0, longueur = 0;
      QString nom;
      Imprimante.InfosPapier(largeur, longueur, nom);
      LabelFormat1->setText(nom);
      AjusterEtiquette(LabelFormat1);
    });
  }
  AffecterLesValeurs();
}

// Copies the stored settings into the controls without changing the settings themselves.
void TFicheParamImpListeBulletin::AffecterLesValeurs() {
  const TypeParametresImpressionBulletins& r = R();
  const uint8_t v = V();
  OngletMiseEnPage->Charger();
  // Raised before any control moves. Otherwise each assignment would count as a user's choice, and
  // the linked heights could alter each other: loading a maximum of 12 could pull a stored minimum
  // of 10 down to 8.
  FChargement = true;
  // A value that is not in the list selects nothing (the stored bytes stay).
  for (auto [c, Valeur] : {std::pair{TailleCommentaire, r.TailleCommentaires[v]},
                           std::pair{ComboBoxTailleMin, r.HauteurCelluleMin[v]},
                           std::pair{ComboBoxTailleMax, r.HauteurCelluleMax[v]}})
    SelectionnerDansCombo(c, QString::number(Valeur), -1);
  for (int j = 0; j < 6; ++j) {
    CBServices[j]->setChecked(r.OptionsServices[2 * j] != 0);
    CBSousServices[j]->setChecked(r.OptionsServices[2 * j + 1] != 0);
  }
  CBMoyenneGeneraleEnGras->setChecked(r.OptionsServices[12] != 0);
  RBAnnotation->setChecked(r.ImprimerAnnotations != 0);
  // Qt does not let the checked button of an exclusive group be unchecked directly, so when the
  // stored value is 0 it is this line that clears RBAnnotation.
  RBSansAnnotation->setChecked(r.ImprimerAnnotations == 0);
  // The clamp applies to the displayed entry only: a NombreCopies of 80 shows 50 and keeps its
  // value.
  ComboBoxNumCopies->setCurrentIndex(std::clamp(NombreCopies, 1, 50) - 1);
  FChargement = false;
  OngletMiseEnPage->NomDuFontRemplir();
}

// Stores the chosen minimum and raises the maximum if it is now too low. With a maximum of 24,
// choosing 20 gives 20 + 5 = 25, hence 26, which becomes the new maximum; a maximum of 30 would
// stay.
void TFicheParamImpListeBulletin::TailleMinChangee() {
  if (FChargement || ComboBoxTailleMin->currentIndex() < 0) return;
  const int32_t m = ComboBoxTailleMin->currentText().toInt();
  R().HauteurCelluleMin[V()] = m;
  const int32_t maximum = MaximumMinimalCellule(m);
  // A maximum box with nothing selected has an empty text, which reads as 0, so it also receives
  // the computed height.
  if (ComboBoxTailleMax->currentText().toInt() < maximum) {
    R().HauteurCelluleMax[V()] = maximum;
    // Keeps TailleMaxChangee from answering this change. Choosing a minimum of 10 may set the
    // maximum to 12, and that handler would then lower the minimum to 8, undoing the user's
    // choice.
    FChargement = true;
    ComboBoxTailleMax->setCurrentIndex(ComboBoxTailleMax->findText(QString::number(maximum)));
    FChargement = false;
  }
}

// Stores the chosen maximum and lowers the minimum if it is now too high: with a minimum of 12,
// choosing 14 brings the minimum down to 10.
void TFicheParamImpListeBulletin::TailleMaxChangee() {
  if (FChargement || ComboBoxTailleMax->currentIndex() < 0) return;
  const int32_t m = ComboBoxTailleMax->currentText().toInt();
  R().HauteurCelluleMax[V()] = m;
  const int32_t minimum = MinimumMaximalCellule(m);
  // The index needs its own test here: an empty minimum box reads as 0, which is never above the
  // computed height.
  if (ComboBoxTailleMin->currentText().toInt() > minimum || ComboBoxTailleMin->currentIndex() < 0) {
    R().HauteurCelluleMin[V()] = minimum;
    FChargement = true;
    ComboBoxTailleMin->setCurrentIndex(ComboBoxTailleMin->findText(QString::number(minimum)));
    FChargement = false;
  }
}

void TFicheParamImpListeBulletin::BtnConfigClick() {
  // Out of sight while the printer is chosen; QDialog::hide() would also end this dialog's run.
  QWidget::setVisible(false);
  ProtegerImpression([this] {
    TVekPrinterSetup().Execute();
    // Orientation 0 selects portrait and any other value landscape, so the page tab follows what
    // was chosen in the printer setup.
    if (Imprimante.Orientation() == 0)
      OngletMiseEnPage->BtnPortraitClick();
    else
      OngletMiseEnPage->BtnPaysageClick();
    OngletMiseEnPage->NomDuFontRemplir();
    // The copies go from the printer to the dialog here. The flag raised next stops the combo box
    // handler from sending the same number back to the printer.
    NombreCopies = std::clamp(Imprimante.Copies(), 1, 50);
    FChargement = true;
    ComboBoxNumCopies->setCurrentIndex(NombreCopies - 1);
    FChargement = false;
  });
  // Showing the dialog again runs showEvent, which reloads the controls from the settings just
  // updated.
  show();
}

// The same code, 1 for print and 6 for preview, goes to ReglerSelonBoutonImpression and to done(),
// so the loop receives the action that was prepared.
void TFicheParamImpListeBulletin::BtnImprimerClick() {
  ReglerSelonBoutonImpression(1);
  done(1);
}

void TFicheParamImpListeBulletin::BtnPrevoirClick() {
  ReglerSelonBoutonImpression(6);
  done(6);
}

// Escape makes QDialog finish with Rejected, which is 0; it is turned into 2, the code of the
// close button, so the loop sees one value for both ways out.
void TFicheParamImpListeBulletin::done(int r) { QDialog::done(r == QDialog::Rejected ? 2 : r); }

// Tags 10 to 13 select variants 0 to 3, and any other tag keeps the current variant. Demande is a
// local copy, updated after each dialog; the lambdas refer to it and to other locals, so they must
// not outlive this call.
void ParametrerImpressionBulletins(int Tag, TDemandeImpression Demande) {
  ReinitialiserChoixDocuments();
  VekCanvasDestination.SetZoom(90);
  switch (Tag) {
    case 10: VarianteBulletins = 0; break;
    case 11: VarianteBulletins = 1; break;
    case 12: VarianteBulletins = 2; break;
    case 13: VarianteBulletins = 3; break;
    default: break;
  }
  // The engine of the last dialog shown runs the preview and the print that follows it.
  std::function<void(const TDemandeImpression&)> moteur;
  BouclerParametresImpression(
      [Tag, &moteur, &Demande] {
        // A new dialog on each pass, so the counts and the printer labels are read again.
        TFicheParamImpListeBulletin fiche;
        fiche.Tag = Tag;
        const int resultat = fiche.exec();
        // Copied out because the dialog is destroyed when this lambda returns, before the engine
        // runs.
        moteur = fiche.Moteur;
        PrendreChoixImpression(Demande);
        return resultat;
      },
      [&moteur, &Demande] {
        // Calling an empty std::function throws, so nothing is printed if no engine was set.
        if (moteur) moteur(Demande);
      },
      {}, [] { return NomDocumentImpression(Traduire("EcnPrBulNomDocument", u"Bulletins"_s), true); });
}
