#include "EcnPrSer.h"

#include "DemandeEcrans.h"

#include "FichePrevoir.h"
#include "KalPrChoix.h"
#include "KalPrSer.h"
#include "Kalprutl.h"
#include "SortieImpression.h"

#include "EcnOnglets.h"
#include "Traduc.h"
#include "VclPrStp.h"
#include "VclPrint.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;

namespace {

enum : uint8_t { ListeMatieres = 1, ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4, ListeEleves = 5 };

}  // namespace

TFicheParamImpSimple::TFicheParamImpSimple(const char* Prefixe, QWidget* Parent) : QDialog(Parent), FPrefixe(Prefixe) {
  setObjectName(u"FicheParamImp"_s + QString::fromLatin1(Prefixe));
  setWindowTitle(Texte("IMPRESSION", u"IMPRESSION"_s));
  setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint) & ~Qt::WindowCloseButtonHint);
  auto* principal = new QVBoxLayout(this);
  LabelTitre = new QLabel(this);
  LabelTitre->setObjectName(u"LabelTitre"_s);
  QFont grand = LabelTitre->font();
  grand.setBold(true);
  grand.setPointSize(grand.pointSize() + 4);
  LabelTitre->setFont(grand);
  principal->addWidget(LabelTitre);

  OngletMiseEnPage = new TOngletMiseEnPage(
      GenreMiseEnPage::Services,
      {Texte("MiseEnPage", u"Mise en page"_s), Texte("LabelPortrait", u"Portrait"_s), Texte("LabelPaysage", u"Paysage"_s),
       Texte("Polices", u"Police"_s), Texte("TaileSt", u"Taille standard"_s), Texte("Marges", u"Marges (cm)"_s),
       Texte("LabelHaut", u"Haut"_s), Texte("LabelBas", u"Bas"_s), Texte("LabelGauche", u"Gauche"_s),
       Texte("LabelDroite", u"Droite"_s), Texte("Imprimante", u"Imprimante :"_s), Texte("Format", u"Format :"_s),
       Texte("Config", u"&Configurer"_s), Texte("LabelTitreDePage", u"Titre de page"_s),
       Texte("LabelPiedDePage", u"Pied de page"_s)},
      [this] { return Champs(); }, this);
  principal->addWidget(OngletMiseEnPage);
  const TOngletMiseEnPage& o = *OngletMiseEnPage;
  BtnPortrait = o.BtnPortrait;
  BtnPaysage = o.BtnPaysage;
  Polices = o.Polices;
  LabelTailleStandard = o.LabelTailleStandard;
  TailleStandard = o.TailleStandard;
  Marges = o.Marges;
  MaskEditHaut = o.MaskEditHaut;
  MaskEditBas = o.MaskEditBas;
  MaskEditGauche = o.MaskEditGauche;
  MaskEditDroite = o.MaskEditDroite;
  LabelTitreDePage = o.LabelTitreDePage;
  TitreDePage = o.TitreDePage;
  LabelPiedDePage = o.LabelPiedDePage;
  PieddePage = o.PiedDePage;

  auto* bas = new QHBoxLayout;
  GroupBoxChoix = new QGroupBox(Texte("Choix", u"Choix des documents à imprimer"_s), this);
  GroupBoxChoix->setObjectName(u"GroupBoxChoix"_s);
  auto* choix = new QVBoxLayout(GroupBoxChoix);
  RadioBtnSelection = new QRadioButton(GroupBoxChoix);
  RadioBtnSelection->setObjectName(u"RadioBtnSelection"_s);
  RadioBtnExtraction = new QRadioButton(GroupBoxChoix);
  RadioBtnExtraction->setObjectName(u"RadioBtnExtraction"_s);
  RadioBtnTotalite = new QRadioButton(GroupBoxChoix);
  RadioBtnTotalite->setObjectName(u"RadioBtnTotalite"_s);
  choix->addWidget(RadioBtnSelection);
  choix->addWidget(RadioBtnExtraction);
  choix->addWidget(RadioBtnTotalite);
  bas->addWidget(GroupBoxChoix);
  auto* milieu = new QVBoxLayout;
  LabelCopies = new QLabel(Texte("NbCopies", u"Nb. de copies"_s), this);
  ComboBoxNumCopies = new QComboBox(this);
  ComboBoxNumCopies->setObjectName(u"ComboBoxNumCopies"_s);
  Option = new QGroupBox(Texte("Option", u"Option"_s), this);
  Option->setObjectName(u"Option"_s);
  auto* option = new QVBoxLayout(Option);
  UneParPage = new QCheckBox(Texte("UneParPage", u"Impression séparée"_s), Option);
  UneParPage->setObjectName(u"UneParPage"_s);
  option->addWidget(UneParPage);
  milieu->addWidget(LabelCopies);
  milieu->addWidget(ComboBoxNumCopies);
  milieu->addWidget(Option);
  bas->addLayout(milieu);
  auto* boutons = new QVBoxLayout;
  BtnValider = new QPushButton(Texte("BtnValider", u"&Imprimer"_s), this);
  BtnValider->setObjectName(u"BtnValider"_s);
  BtnPrevoir = new QPushButton(Texte("BtnPrevoir", u"&Aperçu avant l'impression"_s), this);
  BtnPrevoir->setObjectName(u"BtnPrevoir"_s);
  BtnAnnuler = new QPushButton(Texte("Annuler", u"&Fermer"_s), this);
  BtnAnnuler->setObjectName(u"BtnAnnuler"_s);
  boutons->addWidget(BtnValider);
  boutons->addWidget(BtnPrevoir);
  boutons->addWidget(BtnAnnuler);
  bas->addLayout(boutons);
  principal->addLayout(bas);

  const QScreen* ecran = QGuiApplication::primaryScreen();
  if (ecran != nullptr && ecran->geometry().width() == 640) move((640 - sizeHint().width()) / 2, 0);

  connect(OngletMiseEnPage->BtnConfig, &QPushButton::clicked, this, [this] { BtnConfigClick(); });
  connect(UneParPage, &QCheckBox::clicked, this, [this](bool Coche) {
    if (uint8_t* s = Champs().ImpressionSeparee) *s = Coche ? 1 : 0;
  });
  connect(ComboBoxNumCopies, &QComboBox::currentIndexChanged, this, [this](int i) { ComboBoxNumCopiesChange(i); });
  connect(RadioBtnSelection, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixSelection; });
  connect(RadioBtnExtraction, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixExtraction; });
  connect(RadioBtnTotalite, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixTout; });
  connect(BtnValider, &QPushButton::clicked, this, [this] {
    ReglerSelonBoutonImpression(1);
    done(1);
  });
  connect(BtnPrevoir, &QPushButton::clicked, this, [this] {
    ReglerSelonBoutonImpression(6);
    done(6);
  });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { done(2); });
}

QString TFicheParamImpSimple::Texte(const char* Role, const QString& Defaut) const {
  return Traduire(std::string(FPrefixe) + Role, Defaut);
}

void TFicheParamImpSimple::Proteger(const std::function<void()>& Action) { ProtegerImpression(Action); }

int TFicheParamImpSimple::Executer() {
  int r = 0;
  do {
    FReprendre = false;
    r = exec();
  } while (FReprendre);
  return r;
}

void TFicheParamImpSimple::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
  FormActivate();
}

void TFicheParamImpSimple::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  auto active = [this, e] { return e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible(); };
  if (active()) FormActivate();
}

void TFicheParamImpSimple::done(int r) { QDialog::done(r == QDialog::Rejected ? 2 : r); }

void TFicheParamImpSimple::FormShow() {
  OngletMiseEnPage->MontrerImprimante();
  OngletMiseEnPage->MontrerFormat();
  Proteger([this] {
    FChargement = true;
    BtnPaysage->setChecked(Imprimante.Orientation() != 0);
    BtnPortrait->setChecked(Imprimante.Orientation() == 0);
    FChargement = false;
  });
}

void TFicheParamImpSimple::FormActivate() {
  OngletMiseEnPage->Charger();
  const ChampsParametresImpression c = Champs();
  FChargement = true;
  UneParPage->setChecked(c.ImpressionSeparee != nullptr && *c.ImpressionSeparee != 0);
  ChargerOptions();
  FChargement = false;
  OngletMiseEnPage->NomDuFontRemplir();
  SelectionnerCopies();
}

void TFicheParamImpSimple::SelectionnerCopies() {
  FChargement = true;
  ComboBoxNumCopies->clear();
  for (int i = 1; i <= 50; ++i) ComboBoxNumCopies->addItem(QString::number(i));
  ComboBoxNumCopies->setCurrentIndex(std::clamp(NombreCopies, 1, 50) - 1);
  FChargement = false;
}

void TFicheParamImpSimple::ComboBoxNumCopiesChange(int Rang) {
  if (FChargement || Rang < 0) return;
  Proteger([this, Rang] {
    try {
      Imprimante.SetCopies(Rang + 1);
      NombreCopies = Rang + 1;
    } catch (const EVekPrinter&) {
      // The copies shown stay those in use.
      FChargement = true;
      ComboBoxNumCopies->setCurrentIndex(std::clamp(NombreCopies, 1, 50) - 1);
      FChargement = false;
      throw;
    }
  });
}

void TFicheParamImpSimple::Reprendre() {
  FReprendre = true;
  hide();
}

void TFicheParamImpSimple::BtnConfigClick() {
  // Hiding the form ends its exec(): Executer shows it again once the handler is done.
  Reprendre();
  Proteger([this] {
    TVekPrinterSetup().Execute();
    if (Imprimante.Orientation() == 0)
      OngletMiseEnPage->BtnPortraitClick();
    else
      OngletMiseEnPage->BtnPaysageClick();
    OngletMiseEnPage->NomDuFontRemplir();
    NombreCopies = std::clamp(Imprimante.Copies(), 1, 50);
    SelectionnerCopies();
  });
}

void TFicheParamImpSimple::ChoisirSelectionOuTout() {
  const TDemandeImpression demande = DemandeImpressionEcrans();
  const uint32_t selection = NombreDocumentsAImprimer(demande, ChoixSelection);
  const uint32_t tout = NombreDocumentsAImprimer(demande, ChoixTout);
  RadioBtnSelection->setText(Texte("tSelection", u"Sélection"_s) + u" ("_s + QString::number(selection) + u')');
  RadioBtnTotalite->setText(Texte("Tout", u"Tout"_s) + u" ("_s + QString::number(tout) + u')');
  RadioBtnSelection->setEnabled(true);
  RadioBtnTotalite->setEnabled(true);
  if (ChoixDocuments == ChoixTout) {
    RadioBtnTotalite->setChecked(true);
    RadioBtnSelection->setEnabled(selection > 0);
  } else if (selection > 0) {
    ChoixDocuments = ChoixSelection;
    RadioBtnSelection->setChecked(true);
  } else {
    ChoixDocuments = ChoixTout;
    RadioBtnTotalite->setChecked(true);
    RadioBtnSelection->setEnabled(false);
  }
}

uint32_t NombreClassesSelectionnees() { return DescripteursListesRessources[ListeClasses].Selection.Nombre; }

void ChoisirVarianteListe(uint8_t& Variante) {
  switch (ListeRessourceCourante) {
    case ListeMatieres: Variante = 0; break;
    case ListeProfesseurs: Variante = 1; break;
    case ListeGroupes: Variante = 2; break;
    case ListeClasses: Variante = 3; break;
    default: break;
  }
}

// ---- Results and simulations ----

void TFicheParamImpResultats::CreerCasesOptions() {
  UneParPage->setVisible(false);
  Option->setTitle(QString());
  FondDeLigneAlternee = new QCheckBox(u"Fond de ligne alternée"_s, Option);
  FondDeLigneAlternee->setObjectName(u"FondDeLigneAlternee"_s);
  AvecNomProf = new QCheckBox(u"Avec nom du professeur"_s, Option);
  AvecNomProf->setObjectName(u"AvecNomProf"_s);
  Option->layout()->addWidget(FondDeLigneAlternee);
  Option->layout()->addWidget(AvecNomProf);
}

void TFicheParamImpResultats::CreerChoixNotes(const QString& Titre, const QString& Eleve, const QString& Classe) {
  GroupBoxOption = new QGroupBox(Titre, this);
  GroupBoxOption->setObjectName(u"GroupBoxOption"_s);
  auto* option = new QVBoxLayout(GroupBoxOption);
  RadioButtonEleve = new QRadioButton(Eleve, GroupBoxOption);
  RadioButtonEleve->setObjectName(u"RadioButtonEleve"_s);
  RadioButtonClasse = new QRadioButton(Classe, GroupBoxOption);
  RadioButtonClasse->setObjectName(u"RadioButtonClasse"_s);
  option->addWidget(RadioButtonEleve);
  option->addWidget(RadioButtonClasse);
  for (QBoxLayout* l : findChildren<QBoxLayout*>())
    if (const int i = l->indexOf(GroupBoxChoix); i >= 0) {
      l->insertWidget(i + 1, GroupBoxOption);
      break;
    }
}

void TFicheParamImpResultats::ChoisirDocuments() {
  const bool plusieurs = NombreClassesSelectionnees() >= 2;
  GroupBoxChoix->setVisible(!plusieurs);
  GroupBoxOption->setVisible(plusieurs);
  if (!plusieurs) {
    ChoisirSelectionOuTout();
    return;
  }
  ChoixDocuments = ChoixSelection;
  RadioBtnSelection->setChecked(true);
}

// ---- Services ----

TFicheParamImpListeSer::TFicheParamImpListeSer(QWidget* Parent) : TFicheParamImpSimple("EcnPrSer", Parent) {
  LabelTitre->setText(Texte("Titre", u"Liste des services"_s));
  RadioBtnExtraction->setVisible(false);
  const bool liste = ListeRessourceCourante >= ListeMatieres && ListeRessourceCourante <= ListeEleves;
  GroupBoxChoix->setVisible(liste);
  Option->setVisible(liste);
  ChoisirDocuments();
}

ChampsParametresImpression TFicheParamImpListeSer::Champs() {
  TypeParametresImpressionServices& r = ParametresImpressionServices;
  const uint8_t v = std::min<uint8_t>(VarianteServices, 3);
  ChampsParametresImpression c = ChampsDeVariante(r, v);
  c.ImpressionSeparee = &r.ImpressionSeparee[v];
  return c;
}

void TFicheParamImpListeSer::ChoisirDocuments() { ChoisirSelectionOuTout(); }

int TagImpressionServices() {
  switch (ListeRessourceCourante) {
    case ListeProfesseurs: return 11;
    case ListeGroupes: return 12;
    case ListeClasses: return 13;
    default: return 10;
  }
}

void ParametrerImpressionServices(int Tag) {
  ReinitialiserChoixDocuments();
  VekCanvasDestination.SetZoom(100);
  ChoisirVarianteListe(VarianteServices);
  const bool moteur = ListeRessourceCourante != ListeMatieres;
  BouclerParametresImpression(
      [Tag] {
        TFicheParamImpListeSer fiche;
        fiche.Tag = Tag;
        return fiche.Executer();
      },
      [moteur] {
        if (moteur) ImprimerServices(DemandeImpressionEcrans());
      },
      {}, [] { return NomDocumentImpression(Traduire("EcnPrSerNomDocument", u"Services"_s), false); });
}
