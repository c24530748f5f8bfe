/*
 * Builds and runs a student's guardian page: two guardian blocks, three family counts and three
 * emergency contacts. AfficherInfosEleveResp creates the form and docks its inner panel in a host;
 * a refresh finds the student, keeps the record number in FEleve, then clears and refills the
 * controls from storage. Edits go the other way: a double click, combo, button or check box ends
 * in a Modifier function keyed by FEleve. Field panels carry a packed code naming the stored value
 * they show, so one editor serves them all. Remplissage counts fills in progress, which keeps
 * program changes from being stored as user input.
 */
#include "EcnAffInfosEleveResp.h"

#include "EcnCivilite.h"
#include "EcnEnumeration.h"
#include "EcnInactivite.h"
#include "EcnLstEleve.h"
#include "EcnLstSelection.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalAffInfosEleveIdent.h"
#include "KalCivilite.h"
#include "KalEleve.h"
#include "KalEnumeration.h"
#include "KalProfesseur.h"
#include "KalSituation.h"
#include "Saisies.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace {

// True up to 1; a higher ProfesseurCourant only reads. The refresh disables the controls from it,
// and EditerChamp, BoutonClick and DestinataireClick test it again before they act.
bool PeutEditer() { return ProfesseurCourant <= 1; }

// What a field panel shows: a guardian's text, a count or a contact's field.
enum GenreChamp : uint8_t { ChampResponsable, ChampNombre, ChampTelephone };

// Tells which stored value a panel shows. The meaning of Partie and Sorte depends on Genre, so
// Genre has to be looked at first.
struct Champ {
  GenreChamp Genre;
  uint8_t Partie;  // guardian 0 or 1; count 0 to 2; contact rank 1 to 3
  uint8_t Sorte;   // ChampTexteResponsable or ChampTelephoneEleve
};

// The property also serves as a marker: the constructor and EffacerChampsResponsables treat a
// panel as a field only when it is valid, which leaves the container panels out.
const char* const ProprieteChamp = "champResponsable";

TVekPanel* PanelBlanc(QWidget* Parent, const QString& Nom, Champ c) {
  auto* p = new TVekPanel(Parent);
  p->setObjectName(Nom);
  p->SetColor(clWhite);
  p->SetBevelOuter(bvLowered);
  p->SetAlignment(taLeftJustify);
  // Genre goes to bits 16 and up, Partie to bits 8 to 15 and Sorte to bits 0 to 7. ChampTelephone
  // (2) with rank 3 gives 0x20300 plus Sorte. ChampDe undoes this with the same shifts, so both
  // must change together.
  p->setProperty(ProprieteChamp, (c.Genre << 16) | (c.Partie << 8) | c.Sorte);
  return p;
}

// A panel without the property would come back as zero in all three members, which reads as a real
// guardian field, so pass only panels made by PanelBlanc.
Champ ChampDe(const QWidget* Panel) {
  const int v = Panel->property(ProprieteChamp).toInt();
  return {static_cast<GenreChamp>((v >> 16) & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF), static_cast<uint8_t>(v & 0xFF)};
}

QLabel* Libelle(QWidget* Parent, const QString& Texte_) {
  auto* l = new QLabel(Texte_, Parent);
  l->adjustSize();
  return l;
}

QComboBox* Combo(QWidget* Parent, const QString& Nom) {
  auto* c = new QComboBox(Parent);
  c->setObjectName(Nom);
  return c;
}

QToolButton* Bouton(QWidget* Parent, const QString& Nom) {
  auto* b = new QToolButton(Parent);
  b->setObjectName(Nom);
  b->setText(QStringLiteral("..."));
  return b;
}

QString Nombre(int32_t n) { return QString::number(n); }

}  // namespace

// The order matters: the controls are created, each combo is filled, and only then is its signal
// connected. What the user sees hangs under PanelInfosEleveResp, which can move into a host while
// this object stays behind and receives the signals.
TFicheAffichageInfosEleveResp::TFicheAffichageInfosEleveResp(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageInfosEleveResp"));
  Remplissage = 1;
  PanelInfosEleveResp = new TVekPanel(this);
  PanelInfosEleveResp->setObjectName(QStringLiteral("PanelInfosEleveResp"));
  PanelInfosEleveResp->SetColor(clSilver);
  PanelInfosEleveResp->SetBevelOuter(bvNone);
  PanelTitreEleveResp = new QLabel(PanelInfosEleveResp);
  PanelTitreEleveResp->setObjectName(QStringLiteral("PanelTitreEleveResp"));
  PanelTitreEleveResp->setAlignment(Qt::AlignCenter);
  QFont gras = PanelTitreEleveResp->font();
  gras.setBold(true);
  PanelTitreEleveResp->setFont(gras);
  PanelEleveResp = new TVekPanel(PanelInfosEleveResp);
  PanelEleveResp->setObjectName(QStringLiteral("PanelEleveResp"));
  PanelEleveResp->SetColor(clSilver);
  PanelEleveResp->SetBevelOuter(bvNone);
  PanelInfosEleveResp->hide();

  QWidget* e = PanelEleveResp;
  LabelResp1 = Libelle(e, Traduire("EcnAffInfosEleveRespPremier", "Premier responsable "));
  LabelResp2 = Libelle(e, Traduire("EcnAffInfosEleveRespSecond", "Second responsable "));
  LabelChargesFamiliales = Libelle(e, Traduire("EcnAffInfosEleveRespCharges", "Charges familiales"));
  LabelPersonnesUrgence = Libelle(e, Traduire("EcnAffInfosEleveRespUrgence", "Personnes à contacter en cas d'urgence"));
  VekPanelResp1 = new TVekPanel(e);
  VekPanelResp1->setObjectName(QStringLiteral("VekPanelResp1"));
  VekPanelResp2 = new TVekPanel(e);
  VekPanelResp2->setObjectName(QStringLiteral("VekPanelResp2"));
  VekPanelEnfantsACharge = new TVekPanel(e);
  VekPanelEnfantsACharge->setObjectName(QStringLiteral("VekPanelEnfantsACharge"));
  VekPanelPersonneUrgence = new TVekPanel(e);
  VekPanelPersonneUrgence->setObjectName(QStringLiteral("VekPanelPersonneUrgence"));
  for (TVekPanel* p : {VekPanelResp1, VekPanelResp2, VekPanelEnfantsACharge, VekPanelPersonneUrgence}) p->SetColor(clSilver);

  // The guardians' panels; the second one's address panels keep their historical names.
  const char* const adresses1[2] = {"VekPanelAdresse1", "VekPanelAdresse12"};
  const char* const adresses2[2] = {"VekPanelAdresse2", "VekPanelAdresse22"};
  // One pass builds both guardians. The index i is stored in each panel's Champ, so a later edit
  // knows its guardian, while object names use i + 1: index 0 gives VekPanelNomResp1.
  for (uint8_t i = 0; i < 2; ++i) {
    TVekPanel* r = i == 0 ? VekPanelResp1 : VekPanelResp2;
    const QString n = QString::number(i + 1);
    Partie& p = Parties[i];
    p.CBCivilite = Combo(r, QStringLiteral("CBCivilite") + n);
    p.BtnCivilite = Bouton(r, QStringLiteral("BtnCivilite") + n);
    p.VekPanelNom = PanelBlanc(r, QStringLiteral("VekPanelNomResp") + n, {ChampResponsable, i, RespNom});
    p.VekPanelPrenoms = PanelBlanc(r, QStringLiteral("VekPanelPrenoms") + n, {ChampResponsable, i, RespPrenoms});
    p.VekPanelAdresse1 = PanelBlanc(r, QString::fromLatin1(adresses1[i]), {ChampResponsable, i, RespAdresse1});
    p.VekPanelAdresse2 = PanelBlanc(r, QString::fromLatin1(adresses2[i]), {ChampResponsable, i, RespAdresse2});
    p.VekPanelCP = PanelBlanc(r, QStringLiteral("VekPanelCP") + n, {ChampResponsable, i, RespCodePostal});
    p.VekPanelVille = PanelBlanc(r, QStringLiteral("VekPanelVille") + n, {ChampResponsable, i, RespVille});
    p.CBSituation = Combo(r, QStringLiteral("CBSituation") + n);
    p.BtnSituation = Bouton(r, QStringLiteral("BtnSituation") + n);
    p.CBCategorieSociale = Combo(r, QStringLiteral("CBCategorieSociale") + n);
    p.BtnCategorieSociale = Bouton(r, QStringLiteral("BtnCategorieSociale") + n);
    p.CheckBoxDestinataire =
        new QCheckBox(Traduire("EcnAffInfosEleveRespDestinataire", "Destinataire des bulletins et relevés de notes"), r);
    p.CheckBoxDestinataire->setObjectName(QStringLiteral("CheckBoxDestinataire") + n);
    const struct {
      QWidget* Controle;
      const char* Cle;
      const char* Texte;
    } etiquettes[] = {
        {p.VekPanelNom, "EcnAffInfosEleveRespNom", "Nom"},
        {p.VekPanelPrenoms, "EcnAffInfosEleveRespPrenoms", "Prénoms"},
        {p.VekPanelAdresse1, "EcnAffInfosEleveRespAdresse", "Adresse"},
        {p.VekPanelCP, "EcnAffInfosEleveRespCodePostal", "Code Postal"},
        {p.VekPanelVille, "EcnAffInfosEleveRespVille", "Ville"},
        {p.CBSituation, "EcnAffInfosEleveRespSituation", "Situation"},
        {p.CBCategorieSociale, "EcnAffInfosEleveRespCategorie", "Catégorie Socio-Professionnelle"},
    };
    // The form has no member for these labels, so each one is attached to its control as a
    // property, and PanelEleveRespPreResize reads it back to place the two together. It is stored
    // as QObject* and has to be read as that same type.
    for (const auto& et : etiquettes) {
      QLabel* l = Libelle(r, Traduire(et.Cle, et.Texte));
      et.Controle->setProperty("etiquette", QVariant::fromValue(static_cast<QObject*>(l)));
    }
  }

  QWidget* c = VekPanelEnfantsACharge;
  VekPanelNbACharge = PanelBlanc(c, QStringLiteral("VekPanelNbACharge"), {ChampNombre, 0, 0});
  VekPanelEnfantsDansSecondDegre = PanelBlanc(c, QStringLiteral("VekPanelEnfantsDansSecondDegre"), {ChampNombre, 1, 0});
  VekPanelEnfantsDansEts = PanelBlanc(c, QStringLiteral("VekPanelEnfantsDansEts"), {ChampNombre, 2, 0});
  // The layout uses the labels of these three panels unconditionally, so each count panel needs
  // its entry here.
  const struct {
    QWidget* Controle;
    const char* Cle;
    const char* Texte;
  } comptes[] = {
      {VekPanelNbACharge, "EcnAffInfosEleveRespEnfantsACharge", "Enfants à charge"},
      {VekPanelEnfantsDansSecondDegre, "EcnAffInfosEleveRespSecondDegre", "Enfants scolarisés dans le second degré"},
      {VekPanelEnfantsDansEts, "EcnAffInfosEleveRespEtablissement", "Enfants scolarisés dans l'établissement"},
  };
  for (const auto& et : comptes)
    et.Controle->setProperty("etiquette", QVariant::fromValue(static_cast<QObject*>(Libelle(c, Traduire(et.Cle, et.Texte)))));

  QWidget* u = VekPanelPersonneUrgence;
  const struct {
    const char* Nom;
    const char* Cle;
    const char* Texte;
  } colonnes[] = {
      {"LabelIdentite", "EcnAffInfosEleveRespIdentite", "Identité"},
      {"LabelTelPersonnel", "EcnAffInfosEleveRespTelPersonnel", "Tél. personnel"},
      {"LabelTelProfession", "EcnAffInfosEleveRespTelProfession", "Tél. professionnel"},
  };
  // The layout finds these headings again by object name, so the names here must match its noms
  // array.
  for (const auto& et : colonnes) Libelle(u, Traduire(et.Cle, et.Texte))->setObjectName(QString::fromLatin1(et.Nom));
  for (uint8_t k = 0; k < 3; ++k) {
    const QString n = QString::number(k + 1);
    // The storage calls rank contacts from 1 while the arrays count from 0: rank 1 is at index 0.
    const auto rang = static_cast<uint8_t>(k + 1);
    VekPanelPersonne[k] = PanelBlanc(u, QStringLiteral("VekPanelPersonne") + n, {ChampTelephone, rang, TelIdentite});
    VekPanelTelPersonnel[k] = PanelBlanc(u, QStringLiteral("VekPanelTelPersonnel") + n, {ChampTelephone, rang, TelPersonnel});
    VekPanelTelProfession[k] =
        PanelBlanc(u, QStringLiteral("VekPanelTelProfession") + n, {ChampTelephone, rang, TelProfessionnel});
  }

  // findChildren descends into the sub-panels, so this single loop reaches the guardian, count and
  // contact fields alike.
  for (TVekPanel* p : PanelEleveResp->findChildren<TVekPanel*>())
    if (p->property(ProprieteChamp).isValid()) p->installEventFilter(this);
  for (Partie& p : Parties) {
    for (QComboBox* cb : {p.CBCivilite, p.CBSituation, p.CBCategorieSociale}) {
      RemplirCombo(cb);
      connect(cb, &QComboBox::currentIndexChanged, this, [this, cb] { ComboChange(cb); });
    }
    for (QToolButton* b : {p.BtnCivilite, p.BtnSituation, p.BtnCategorieSociale})
      connect(b, &QToolButton::clicked, this, [this, b] { BoutonClick(b); });
  }
  // Qt emits clicked for a user's action and not for setChecked, so filling the box does not come
  // back through DestinataireClick.
  for (int32_t i = 0; i < 2; ++i)
    connect(Parties[static_cast<std::size_t>(i)].CheckBoxDestinataire, &QCheckBox::clicked, this,
            [this, i](bool Coche) { DestinataireClick(i, Coche); });
  // A new size of the inner panel lays out the fields alone; one of the outer panel places the
  // title and the inner panel first, then the fields.
  PanelEleveResp->OnPreResize = [this](TVekCustomPanel*) { PanelEleveRespPreResize(); };
  PanelInfosEleveResp->OnPreResize = [this](TVekCustomPanel*) { RetaillerInfosEleveResp(); };
  Remplissage = 0;
}

TFicheAffichageInfosEleveResp::~TFicheAffichageInfosEleveResp() {
  // The global pointer may already hold another form when this one dies, so it is cleared only if
  // it still points here.
  if (FicheAffichageInfosEleveResp == this) FicheAffichageInfosEleveResp = nullptr;
}

// Finds the list a combo needs by comparing it with the members of both guardians, so callers need
// not know its kind. Selecting the stored value is left to AfficherCombo.
void TFicheAffichageInfosEleveResp::RemplirCombo(QComboBox* Combo) {
  // This is a counter and not a flag because fills nest: AfficherChampsResponsables raises it,
  // then each AfficherCombo call raises it once more and lowers it again. The handlers stay quiet
  // until the outermost fill brings it back to 0.
  ++Remplissage;
  for (const Partie& p : Parties) {
    if (Combo == p.CBCivilite) RemplirComboCivilites(Combo);
    if (Combo == p.CBSituation) RemplirComboSituations(Combo);
    if (Combo == p.CBCategorieSociale) RemplirComboEnumeration(Combo, 0);
  }
  --Remplissage;
}

// The Partie that holds the combo gives the guardian's index, and the same index picks the data in
// r.
void TFicheAffichageInfosEleveResp::AfficherCombo(QComboBox* Combo, const TypeResponsable& r) {
  ++Remplissage;
  for (std::size_t i = 0; i < 2; ++i) {
    const Partie& p = Parties[i];
    const TypePartieResponsable& d = r.Parties[i];
    if (Combo == p.CBCivilite) AfficherCiviliteCombo(d.Civilite, Combo);
    if (Combo == p.CBSituation) AfficherSituationCombo(d.Situation, Combo);
    if (Combo == p.CBCategorieSociale) AfficherEnumerationCombo(d.Categorie, Combo, 0);
  }
  --Remplissage;
}

// isEnabled takes the ancestors into account, so a field is inert when no student is shown, or
// when the second guardian's panel is disabled. The event then takes its normal course.
bool TFicheAffichageInfosEleveResp::eventFilter(QObject* o, QEvent* e) {
  auto* panel = qobject_cast<TVekPanel*>(o);
  if (panel != nullptr && panel->isEnabled()) {
    // A click elsewhere ends a running entry as cancelled; a double click starts one.
    if (e->type() == QEvent::MouseButtonPress && ChampSimpleEnCours && ChampSimpleEnCours->parentWidget() != panel) {
      // A press inside the panel being edited does not get here, since the running entry is a
      // child of that panel. Returning true consumes the press, so the click that cancels does
      // nothing else.
      AnnulerSaisieEnCours();
      return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
      EditerChamp(panel);
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

// Ends in one of three states: no class or group selected, a student found, or none found. Only
// the second sets FEleve; the others leave it at 0, which disables the page, turns the title red
// and makes the edit handlers return at once.
void TFicheAffichageInfosEleveResp::RafraichirInfosEleveResp() {
  if (!InfosEleveRespAffichee || TableEleves == nullptr) return;
  ++Remplissage;
  // PositionnerEleveLigne and NumeroEnregistrement work on the current position of the shared
  // student table. The guard brackets that work for the rest of the method, with a push on entry
  // and a pop on leaving.
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  const bool classesOuGroupes = ListeRessourceCourante == 3 || ListeRessourceCourante == 4;
  QString t;
  FEleve = 0;
  // For lists 3 and 4 an empty selection is tested first, so no student is looked for and the
  // title asks for a class or a group.
  if (classesOuGroupes && DescripteursListesRessources[ListeRessourceCourante].Selection.Nombre == 0) {
    t = Traduire("EcnAffInfosEleveRespSelectionnez", "Sélectionnez") + u' ' +
        (ListeRessourceCourante == 3 ? Traduire("EcnAffInfosEleveRespUneClasse", "une classe")
                                     : Traduire("EcnAffInfosEleveRespUnGroupe", "un groupe"));
  } else if (PositionnerEleveLigne(1)) {
    FEleve = NumeroEnregistrement(TableEleves);
    t = Traduire("EcnAffInfosEleveResp", "Responsables de") + u' ' + NomPrenomsEleve();
  } else {
    t = Traduire("EcnAffInfosEleveRespSelectionnezEleve", "Sélectionnez un élève");
  }
  PanelTitreEleveResp->setText(t);
  PanelTitreEleveResp->setStyleSheet(FEleve != 0 ? QStringLiteral("color: black;") : QStringLiteral("color: red;"));
  PanelEleveResp->setEnabled(FEleve != 0);
  const bool editer = PeutEditer();
  // These settings combine with those of the parents: without a student, PanelEleveResp disables
  // the whole page whatever editer says.
  for (const Partie& p : Parties)
    for (QWidget* w : std::initializer_list<QWidget*>{p.CBCivilite, p.BtnCivilite, p.VekPanelNom, p.VekPanelPrenoms,
                                                      p.VekPanelAdresse1, p.VekPanelAdresse2, p.VekPanelCP, p.VekPanelVille,
                                                      p.CBSituation, p.BtnSituation, p.CBCategorieSociale,
                                                      p.BtnCategorieSociale, p.CheckBoxDestinataire})
      w->setEnabled(editer);
  for (QWidget* w : std::initializer_list<QWidget*>{VekPanelNbACharge, VekPanelEnfantsDansSecondDegre, VekPanelEnfantsDansEts})
    w->setEnabled(editer);
  for (std::size_t k = 0; k < 3; ++k)
    for (QWidget* w : std::initializer_list<QWidget*>{VekPanelPersonne[k], VekPanelTelPersonnel[k], VekPanelTelProfession[k]})
      w->setEnabled(editer);
  RafraichirChampsResponsables();
  --Remplissage;
}

// Clearing comes first because the fill skips an absent second guardian and missing contacts;
// without it their controls would keep the previous student's values.
void TFicheAffichageInfosEleveResp::RafraichirChampsResponsables() {
  EffacerChampsResponsables();
  if (FEleve != 0) AfficherChampsResponsables();
}

void TFicheAffichageInfosEleveResp::EffacerChampsResponsables() {
  ++Remplissage;
  // Index -1 shows no selection while the list stays loaded. The blocker stops the signal at its
  // source, in addition to Remplissage.
  for (QComboBox* c : PanelInfosEleveResp->findChildren<QComboBox*>()) {
    const QSignalBlocker b(c);
    c->setCurrentIndex(-1);
  }
  for (QCheckBox* c : PanelInfosEleveResp->findChildren<QCheckBox*>()) {
    const QSignalBlocker b(c);
    c->setChecked(false);
  }
  for (TVekPanel* p : PanelEleveResp->findChildren<TVekPanel*>())
    if (p->property(ProprieteChamp).isValid()) p->SetCaption(QString());
  --Remplissage;
}

// Needs a non-zero FEleve and controls that have just been cleared.
void TFicheAffichageInfosEleveResp::AfficherChampsResponsables() {
  ++Remplissage;
  TypeResponsable r;
  ResponsableEleve(FEleve, r);
  // The absence of a second guardian is recorded in the first one's part. The loop then runs once,
  // and the second block stays blank and disabled.
  const bool second = r.Parties[0].AucunSecondResponsable == 0;
  VekPanelResp2->setEnabled(second);
  for (std::size_t i = 0; i < (second ? 2u : 1u); ++i) {
    const Partie& p = Parties[i];
    const TypePartieResponsable& d = r.Parties[i];
    for (QComboBox* c : {p.CBCivilite, p.CBSituation, p.CBCategorieSociale}) AfficherCombo(c, r);
    p.VekPanelNom->SetCaption(d.Nom.EnQString());
    p.VekPanelPrenoms->SetCaption(d.Prenoms.EnQString());
    p.VekPanelAdresse1->SetCaption(d.Adresse1.EnQString());
    p.VekPanelAdresse2->SetCaption(d.Adresse2.EnQString());
    p.VekPanelCP->SetCaption(d.CodePostal.EnQString());
    p.VekPanelVille->SetCaption(d.Ville.EnQString());
    const QSignalBlocker b(p.CheckBoxDestinataire);
    p.CheckBoxDestinataire->setChecked(d.Destinataire != 0);
  }
  VekPanelNbACharge->SetCaption(Nombre(r.EnfantsACharge));
  VekPanelEnfantsDansSecondDegre->SetCaption(Nombre(r.EnfantsSecondDegre));
  VekPanelEnfantsDansEts->SetCaption(Nombre(r.EnfantsEtablissement));
  // A rank without a contact is skipped, so its three panels keep the blanks left by the clearing.
  for (uint32_t rang = 1; rang <= 3; ++rang) {
    TypeTelephoneEleve t;
    if (!TelephoneEleveRang(FEleve, rang, t)) continue;
    VekPanelPersonne[rang - 1]->SetCaption(t.Identite.EnQString());
    VekPanelTelPersonnel[rang - 1]->SetCaption(t.TelephonePersonnel.EnQString());
    VekPanelTelProfession[rang - 1]->SetCaption(t.TelephoneProfessionnel.EnQString());
  }
  --Remplissage;
}

// Reads the value that the panel's Champ points to, lets the user change it in place over the
// panel, then stores it through the Modifier function of that kind. The text offered comes from
// storage and not from the caption.
void TFicheAffichageInfosEleveResp::EditerChamp(TVekPanel* Panel) {
  if (Remplissage != 0 || !PeutEditer() || FEleve == 0 || Panel == nullptr) return;
  const Champ c = ChampDe(Panel);
  TypeResponsable r;
  ResponsableEleve(FEleve, r);
  QString texte;
  uint16_t longueur = 0;
  bool nonVide = false;
  switch (c.Genre) {
    case ChampResponsable: {
      // The mask keeps the index within the two parts.
      const TypePartieResponsable& d = r.Parties[c.Partie & 1];
      const auto champ = static_cast<ChampTexteResponsable>(c.Sorte);
      longueur = LongueurChampResponsable(champ);
      switch (champ) {
        case RespNom: texte = d.Nom.EnQString(); break;
        case RespPrenoms: texte = d.Prenoms.EnQString(); break;
        case RespAdresse1: texte = d.Adresse1.EnQString(); break;
        case RespAdresse2: texte = d.Adresse2.EnQString(); break;
        case RespCodePostal: texte = d.CodePostal.EnQString(); break;
        case RespVille: texte = d.Ville.EnQString(); break;
      }
      break;
    }
    case ChampNombre:
      texte = Nombre(c.Partie == 0 ? r.EnfantsACharge : c.Partie == 1 ? r.EnfantsSecondDegre : r.EnfantsEtablissement);
      // Count 0 gets an entry length of 4, the other two 21. nonVide is raised for the counts
      // only; texts and contact fields leave it false.
      longueur = c.Partie == 0 ? 4 : 21;
      nonVide = true;
      break;
    case ChampTelephone: {
      TypeTelephoneEleve t;
      TelephoneEleveRang(FEleve, c.Partie, t);
      const auto champ = static_cast<ChampTelephoneEleve>(c.Sorte);
      texte = champ == TelIdentite    ? t.Identite.EnQString()
              : champ == TelPersonnel ? t.TelephonePersonnel.EnQString()
                                      : t.TelephoneProfessionnel.EnQString();
      longueur = LongueurChampTelephone(champ);
      break;
    }
  }
  // texte goes in as the present value and holds the entry afterwards. On false the method leaves
  // before any write, so record and caption stay as they were.
  if (!SaisirChampZone(Panel, 0, Panel->rect(), longueur, true, nonVide, false, texte)) return;
  bool ok = false;
  switch (c.Genre) {
    case ChampResponsable:
      // A guardian's names as the imports take them; either may stay empty.
      if (c.Sorte == RespNom || c.Sorte == RespPrenoms) AccepterNomSaisi(texte, QString(), false);
      ok = ModifierTexteResponsable(FEleve, c.Partie, static_cast<ChampTexteResponsable>(c.Sorte), texte);
      break;
    case ChampNombre:
      ok = ModifierNombreResponsable(FEleve, c.Partie, texte);
      // This is the one refusal reported here. The caption has not been touched, so the old count
      // is still on screen.
      if (!ok) {
        QApplication::beep();
        AfficherMessage(true, Traduire("EcnAffAbsencesFormatNonValide", "Format non valide"), QString(), GenreAlerte,
                        Boutons({BoutonOK}));
      }
      break;
    case ChampTelephone:
      ok = ModifierTelephoneEleveRang(FEleve, c.Partie, static_cast<ChampTelephoneEleve>(c.Sorte), texte);
      break;
  }
  // The captions are set by reading the record again, so the page shows what was stored and not
  // simply what was typed.
  if (ok) RafraichirChampsResponsables();
}

// Stores a choice made directly in a combo. EnregistrementItemComboIdent turns the item index into
// a record number, using the identity of the list shown. The final false is what separates this
// path from BoutonClick, which passes true.
void TFicheAffichageInfosEleveResp::ComboChange(QComboBox* Combo) {
  if (Remplissage != 0 || FEleve == 0) return;
  const int item = Combo->currentIndex();
  for (uint8_t i = 0; i < 2; ++i) {
    const Partie& p = Parties[i];
    // Nothing is stored before the student has a guardian record.
    if (Combo == p.CBCivilite)
      ModifierReferenceResponsable(FEleve, i, RespCivilite, EnregistrementItemComboIdent({ComboCivilites}, item), false);
    else if (Combo == p.CBSituation)
      ModifierReferenceResponsable(FEleve, i, RespSituation, EnregistrementItemComboIdent({ComboSituations}, item), false);
    else if (Combo == p.CBCategorieSociale)
      ModifierReferenceResponsable(FEleve, i, RespCategorie, EnregistrementItemComboIdent({ComboEnumerations, 0}, item),
                                   false);
  }
}

// Opens the editor of the list behind the button and takes the record chosen there as the
// guardian's new value. The loop finds the guardian and the list together; the matching branch
// does the work and returns, so at most one dialog opens per click.
void TFicheAffichageInfosEleveResp::BoutonClick(QToolButton* Bouton) {
  if (FEleve == 0 || !PeutEditer()) return;
  for (uint8_t i = 0; i < 2; ++i) {
    const Partie& p = Parties[i];
    QComboBox* combo = nullptr;
    bool choisi = false;
    uint32_t valeur = 0;
    ReferenceResponsable genre = RespCivilite;
    if (Bouton == p.BtnCivilite) {
      combo = p.CBCivilite;
      choisi = EditerCivilites();
      // The choice is read from the table's current record, so it has to be taken right after the
      // dialog, before another call moves the table. The two other lists work the same way.
      if (choisi) valeur = NumeroEnregistrement(TableCivilites);
    } else if (Bouton == p.BtnSituation) {
      combo = p.CBSituation;
      genre = RespSituation;
      choisi = EditerSituations();
      if (choisi) valeur = NumeroEnregistrement(TableSituations);
    } else if (Bouton == p.BtnCategorieSociale) {
      combo = p.CBCategorieSociale;
      genre = RespCategorie;
      choisi = EditerCategoriesSociales();
      if (choisi) valeur = NumeroEnregistrement(TableEnumerations);
    } else {
      continue;
    }
    // The dialog creates the guardian record when needed.
    if (choisi && valeur != 0) ModifierReferenceResponsable(FEleve, i, genre, valeur, true);
    // The dialog may have added values: the combo is filled again.
    RemplirCombo(combo);
    // After the refill the selection is set again from the stored record, also when the dialog was
    // cancelled and nothing was written.
    TypeResponsable r;
    ResponsableEleve(FEleve, r);
    AfficherCombo(combo, r);
    return;
  }
}

// Partie_ is the guardian's index, 0 or 1, bound when the signal was connected. No refresh
// follows, since the box already shows its new state.
void TFicheAffichageInfosEleveResp::DestinataireClick(int32_t Partie_, bool Coche) {
  if (Remplissage != 0 || FEleve == 0 || !PeutEditer()) return;
  ModifierDestinataireResponsable(FEleve, static_cast<uint8_t>(Partie_), Coche);
}

// Derives the layout from two heights, h for fields and l for labels. They are settled first; the
// blocks are then stacked from the top: the guardians side by side, the family counts, the
// contacts.
void TFicheAffichageInfosEleveResp::PanelEleveRespPreResize() {
  const int H = PanelEleveResp->height(), W = PanelEleveResp->width();
  int h = 21, l = 13;
  // Each pass takes a pixel off both heights until the sum drops below H or the minimums of 16 and
  // 12 are reached. With H = 470, 11 * 13 + 12 * 21 + 88 = 483 is too much; one pass gives h = 20
  // and l = 12, and 460 ends the loop. From H = 412 down the minimums are kept.
  while (11 * l + 12 * h + 88 >= H && (h > 16 || l > 12)) {
    if (h > 16) --h;
    if (l > 12) --l;
  }
  HauteurChamp = h;
  HauteurLabel = l;
  const int demi = W / 2;
  // This is the height of the rows placed below plus 6 spare pixels: with h = 21 and l = 13 the
  // panel is 315 high and the check box ends at 309. A row added to the block must be counted here
  // and in the loop's sum.
  const int hauteurResp = 7 * l + 8 * h + 56;
  LabelResp1->move(8, 2);
  LabelResp2->move(demi + 8, 2);
  VekPanelResp1->setGeometry(8, l + 4, std::max(0, demi - 16), hauteurResp);
  VekPanelResp2->setGeometry(demi + 8, l + 4, std::max(0, demi - 16), hauteurResp);
  for (std::size_t i = 0; i < 2; ++i) {
    const Partie& p = Parties[i];
    const int largeur = (i == 0 ? VekPanelResp1 : VekPanelResp2)->width() - 16;
    // Within 7 l + 8 h + 56: label and field 2 apart, groups 4 apart.
    auto placer = [h, l](QWidget* w, int x, int y, int lw) {
      if (auto* e = qobject_cast<QLabel*>(w->property("etiquette").value<QObject*>())) e->setGeometry(x, y, std::max(0, lw), l);
      w->setGeometry(x, y + l + 2, std::max(0, lw), h);
    };
    // The button is a square of side h, one pixel to the right of its combo, which is why combos
    // that fill a row get largeur - h - 1.
    auto avecBouton = [h](QComboBox* c, QToolButton* b) { b->setGeometry(c->x() + c->width() + 1, c->y(), h, h); };
    const int groupe = l + 2 + h + 4;
    int y = 4;
    p.CBCivilite->setGeometry(8, y, std::max(0, largeur / 2 - h), h);
    avecBouton(p.CBCivilite, p.BtnCivilite);
    y += h + 4;
    placer(p.VekPanelNom, 8, y, largeur);
    y += groupe;
    placer(p.VekPanelPrenoms, 8, y, largeur);
    y += groupe;
    placer(p.VekPanelAdresse1, 8, y, largeur);
    // The second address line has no label, so it sits 2 pixels under the first one, and y then
    // moves h + 2 further than for an ordinary group.
    p.VekPanelAdresse2->setGeometry(8, y + l + 2 + h + 2, std::max(0, largeur), h);
    y += groupe + h + 2;
    // The postal code takes a fifth of the row but at least 40 pixels. For largeur = 268 it gets
    // 53; the town starts at 8 + 53 + 16 = 77 with a width of 199 and ends at 276, level with the
    // full-width fields.
    const int cp = std::max(40, largeur / 5);
    placer(p.VekPanelCP, 8, y, cp);
    placer(p.VekPanelVille, 8 + cp + 16, y, largeur - cp - 16);
    y += groupe;
    placer(p.CBSituation, 8, y, largeur - h - 1);
    avecBouton(p.CBSituation, p.BtnSituation);
    y += groupe;
    placer(p.CBCategorieSociale, 8, y, largeur - h - 1);
    avecBouton(p.CBCategorieSociale, p.BtnCategorieSociale);
    y += groupe;
    p.CheckBoxDestinataire->setGeometry(8, y, std::max(0, largeur), l + 4);
  }
  const int yCharges = l + 4 + hauteurResp + 4;
  LabelChargesFamiliales->move(8, yCharges);
  VekPanelEnfantsACharge->setGeometry(8, yCharges + l + 2, std::max(0, W - 16), h + 16);
  {
    // Each label as wide as its text, shortened alike when the row is too narrow.
    const std::array<TVekPanel*, 3> comptes = {VekPanelNbACharge, VekPanelEnfantsDansSecondDegre, VekPanelEnfantsDansEts};
    std::array<QLabel*, 3> etiquettes{};
    int naturelle = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      etiquettes[k] = qobject_cast<QLabel*>(comptes[k]->property("etiquette").value<QObject*>());
      naturelle += etiquettes[k]->sizeHint().width();
    }
    constexpr int champ = 40, ecart = 4, entre = 10;
    // What remains for the labels after the margins, the three fields with their gaps and the two
    // spaces between groups: a panel 584 wide leaves 584 - 16 - 132 - 20 = 416.
    const int place = std::max(0, VekPanelEnfantsACharge->width() - 16 - 3 * (champ + ecart) - 2 * entre);
    int x = 8;
    for (std::size_t k = 0; k < 3; ++k) {
      const int w = etiquettes[k]->sizeHint().width();
      // Labels too wide together get proportional shares: 100, 200 and 220 in a room of 416 become
      // 80, 160 and 176. The division rounds down, so the shares never add up to more than the
      // room.
      const int le = naturelle <= place ? w : w * place / std::max(1, naturelle);
      etiquettes[k]->setGeometry(x, 8, le, h);
      comptes[k]->setGeometry(x + le + ecart, 8, champ, h);
      x += le + ecart + champ + entre;
    }
  }
  const int yUrgence = VekPanelEnfantsACharge->y() + VekPanelEnfantsACharge->height() + 4;
  LabelPersonnesUrgence->move(8, yUrgence);
  VekPanelPersonneUrgence->setGeometry(8, yUrgence + l + 2, std::max(0, W - 16), l + 3 * h + 16);
  {
    const int largeur = VekPanelPersonneUrgence->width() - 16;
    // The identity takes half and the two phones share the rest, less two gaps of 4. For largeur =
    // 568 the widths are 284, 138 and 138 at x = 8, 296 and 438, ending at 576.
    const int identite = largeur / 2, tel = (largeur - identite - 8) / 2;
    const int xs[3] = {8, 8 + identite + 4, 8 + identite + 8 + tel};
    const int ls[3] = {identite, tel, tel};
    const char* const noms[3] = {"LabelIdentite", "LabelTelPersonnel", "LabelTelProfession"};
    for (int k = 0; k < 3; ++k)
      if (auto* e = VekPanelPersonneUrgence->findChild<QLabel*>(QString::fromLatin1(noms[k]))) e->setGeometry(xs[k], 4, ls[k], l);
    for (std::size_t r = 0; r < 3; ++r) {
      // Rows follow one pixel apart under the headings: with h = 21 and l = 13 they start at 19,
      // 41 and 63.
      const int y = 4 + l + 2 + static_cast<int>(r) * (h + 1);
      VekPanelPersonne[r]->setGeometry(xs[0], y, std::max(0, ls[0]), h);
      VekPanelTelPersonnel[r]->setGeometry(xs[1], y, std::max(0, ls[1]), h);
      VekPanelTelProfession[r]->setGeometry(xs[2], y, std::max(0, ls[2]), h);
    }
  }
}

// The field layout is called directly because setGeometry brings no resize when the size stays the
// same.
void TFicheAffichageInfosEleveResp::RetaillerInfosEleveResp() {
  const int W = PanelInfosEleveResp->width(), H = PanelInfosEleveResp->height();
  PanelTitreEleveResp->setGeometry(0, 1, W, 20);
  PanelEleveResp->setGeometry(0, 26, std::max(0, W - 4), std::max(0, H - 26));
  PanelEleveRespPreResize();
}

// Returns at once while the page is shown, so moving it to another host takes a call to
// MasquerInfosEleveResp first.
void AfficherInfosEleveResp(QWidget* Hote) {
  if (InfosEleveRespAffichee || Hote == nullptr) return;
  // A form hidden earlier may still be waiting for its deferred release. When that can be
  // cancelled, the form is deleted here, before the pointer is given to a new one.
  if (FicheAffichageInfosEleveResp != nullptr && AnnulerLiberationFiche(FicheAffichageInfosEleveResp)) {
    delete FicheAffichageInfosEleveResp;
    FicheAffichageInfosEleveResp = nullptr;
  }
  // Must come before the refresh below, which returns at once while the flag is false.
  InfosEleveRespAffichee = true;
  FicheAffichageInfosEleveResp = new TFicheAffichageInfosEleveResp;
  TVekPanel* p = FicheAffichageInfosEleveResp->PanelInfosEleveResp;
  p->hide();
  AncrerDansHote(p, Hote);
  FixerAlign(p, alClient);
  p->setGeometry(Hote->rect());
  RafraichirInfosEleveResp();
  p->show();
  FicheAffichageInfosEleveResp->RetaillerInfosEleveResp();
}

void MasquerInfosEleveResp() {
  if (!InfosEleveRespAffichee) return;
  if (FicheAffichageInfosEleveResp != nullptr) {
    TVekPanel* p = FicheAffichageInfosEleveResp->PanelInfosEleveResp;
    p->hide();
    FixerAlign(p, alNone);
    // The panel goes back under the form, which then owns it again: Qt deletes children with their
    // parent, so a panel left in the host would share the host's fate.
    p->setParent(FicheAffichageInfosEleveResp);
    p->show();
    // The release is deferred, so the form can outlive this call; AfficherInfosEleveResp deals
    // with that case when the page is opened again.
    LibererFicheDifferee(FicheAffichageInfosEleveResp, &FicheAffichageInfosEleveResp);
  }
  InfosEleveRespAffichee = false;
}

// Callers need not know whether the page is up: nothing happens while it is hidden.
void RafraichirInfosEleveResp() {
  if (!InfosEleveRespAffichee || FicheAffichageInfosEleveResp == nullptr) return;
  FicheAffichageInfosEleveResp->RafraichirInfosEleveResp();
}
