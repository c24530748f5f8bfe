/*
 * Shows the students of the selected classes or groups in one of two exchangeable views, reached
 * through a table of function pointers. The free Afficher function builds a form and anchors its
 * panels in the host, then ChangerVue starts a view inside PanelDonnee; hiding takes the panels
 * back and schedules the form for release. The tables live outside the forms, so the current view
 * and its sub-tab outlast a form that is freed and built again. Classes and groups run the same
 * code on separate tables and form pointers.
 */
#include "EcnAffDonneeClasse.h"
#include "VCLAlign.h"

#include "EcnAffEleve.h"
#include "EcnAffInfosEleve.h"
#include "EcnLstEleveSelection.h"
#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnLstClasse.h"
#include "EcnLstGroupe.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "Traduc.h"

#include <QPainter>

namespace {

// The three overloads match the three pointer signatures of VueDonnee. Filling entry 0 with them
// lets Retailler call through Vues[Courante] without a null test when no view is open.
void Rien(QWidget*, int32_t) {}
void Rien() {}
void Rien(uint8_t) {}

void RafraichirFiche(uint8_t) { RafraichirInfosEleve(); }
void RafraichirFicheClient(uint8_t) { RafraichirInfosEleveClient(); }

// Refills a table in place, which matters because forms hold a reference to it. Entry 2 reads its
// own DernierSousOnglet before being overwritten: with ProfesseurCourant at 0, a sub-tab of 3 is
// still 3 afterwards, while for a teacher it falls back to 0.
void Initialiser(TableVuesDonnee& t) {
  t.Vues[0] = {clBtnFace, 0, Rien, Rien, Rien, Rien};
  t.Vues[1] = {0x00FFFF, 0, AfficherAffichageEleves, MasquerAffichageEleves, RafraichirAffichageEleves, RetaillerAffichageEleves};
  // View 2 is the student record, reduced to its identity page for a teacher.
  if (ProfesseurCourant == 0)
    t.Vues[2] = {0xFFFF00, t.Vues[2].DernierSousOnglet, AfficherInfosEleve, MasquerInfosEleve, RafraichirFiche, RetaillerInfosEleve};
  else
    t.Vues[2] = {0xFFFF00, 0, AfficherInfosEleveClient, MasquerInfosEleveClient, RafraichirFicheClient, RetaillerInfosEleveClient};
  t.Courante = 0;
}

TableVuesDonnee TableInitiale() {
  TableVuesDonnee t;
  Initialiser(t);
  return t;
}

// "AFFLISTE": lines of a list; "AFFELEVES": a sheet with a face.
QImage Dessin(bool Liste) {
  QImage image(16, 16, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it is cleared before the sheet is painted on it.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(2, 1, 11, 13);
  if (Liste) {
    for (int y : {4, 7, 10}) p.drawLine(4, y, 11, y);
  } else {
    p.setBrush(QColor(0, 0, 128));
    p.drawEllipse(5, 3, 5, 5);
    p.drawRect(4, 9, 7, 3);
  }
  return image;
}

// Each drawn once: the buttons are made again at every display.
const QImage& Image(bool Liste) {
  static const QImage liste = Dessin(true), fiche = Dessin(false);
  return Liste ? liste : fiche;
}

TVekSpeedButton* Bouton(QWidget* Parent, const char* Nom, const QString& Aide, int Tag, bool Liste) {
  auto* b = new TVekSpeedButton(Parent);
  b->setObjectName(QString::fromLatin1(Nom));
  b->setToolTip(Aide);
  b->SetFlat(true);
  b->SetGroupIndex(1);
  b->SetAllowAllUp(true);
  b->SetGlyph(Image(Liste));
  // The tag is the view number that BtnAfficherClick reads back, and it also sets the place: 1
  // sits at x = 2, 2 at x = 31, ending at 56 inside the 59 wide button panel.
  b->setProperty("Tag", Tag);
  b->setGeometry(Tag == 1 ? 2 : 31, 0, 25, 25);
  return b;
}

// Decides whether the two buttons are visible; the view itself is opened either way.
bool DroitInformationEleve() { return DroitsConsultation.DonneesEleves != 0; }

// A form already shown is left alone. One hidden but still awaiting its deferred release has that
// release cancelled and is deleted here, so a fresh form is built each time; what has to persist
// must be in the table, not in the form.
template <class Fiche>
void AfficherVue(Fiche*& Variable, QWidget* Hote) {
  if (Variable != nullptr && Variable->Affichee) return;
  if (Variable != nullptr && AnnulerLiberationFiche(Variable)) {
    delete Variable;
    Variable = nullptr;
  }
  Variable = new Fiche;
  Variable->Afficher(Hote);
}

// Masquer comes before the release because it takes the panels out of the host and puts them back
// under the form.
template <class Fiche>
void MasquerVue(Fiche*& Variable) {
  if (Variable == nullptr || !Variable->Affichee) return;
  Variable->Masquer();
  LibererFicheDifferee(Variable, &Variable);
}

}  // namespace

TableVuesDonnee VuesDonneeClasse = TableInitiale();
TableVuesDonnee VuesDonneeGroupe = TableInitiale();

// The panels start as hidden children of the form; Afficher moves them into the host and shows
// them, not the form itself.
TFicheAffichageDonneeEleves::TFicheAffichageDonneeEleves(const QString& Nom, TableVuesDonnee& Vues,
                                                         void (*RetaillerListe)(), QWidget* Parent)
    : QWidget(Parent), Vues(Vues), FRetaillerListe(RetaillerListe) {
  setObjectName(QStringLiteral("FicheAffichageDonnee") + Nom);
  PanelDonnee = new TVekPanel(this);
  PanelDonnee->setObjectName(QStringLiteral("PanelDonnee") + Nom);
  PanelDonnee->SetColor(clSilver);
  PanelDonnee->SetBevelOuter(bvNone);
  PanelBoutons = new TVekPanel(this);
  PanelBoutons->setObjectName(QStringLiteral("PanelBoutonsDonnee") + Nom);
  PanelBoutons->SetBevelOuter(bvNone);
  PanelBoutons->resize(59, 26);
  // A name other than "Classe" gets the group name here, which is why TFicheAffichageDonneeEleve
  // renames the button afterwards.
  BtnAfficherListe = Bouton(PanelBoutons, Nom == QStringLiteral("Classe") ? "BtnAfficherListeClasses" : "BtnAfficherListeGroupes",
                            Traduire("EcnAffDonneeListe", QStringLiteral("Liste")), 1, true);
  BtnAfficherInfosEleves =
      Bouton(PanelBoutons, "BtnAfficherInfosEleves", Traduire("EcnAffDonneeFiche", QStringLiteral("Fiche")), 2, false);
  for (TVekSpeedButton* b : {BtnAfficherListe, BtnAfficherInfosEleves})
    b->OnClick = [this](TVekSpeedButton* Bouton) { BtnAfficherClick(Bouton); };
  PanelDonnee->hide();
  PanelBoutons->hide();
}

void TFicheAffichageDonneeEleves::Afficher(QWidget* Hote) {
  AncrerDansHote(PanelDonnee, Hote);
  AncrerDansHote(PanelBoutons, Hote);
  Affichee = true;
  // A table with no current view opens on view 1. With Courante at 2 and a sub-tab of 3, the call
  // becomes ChangerVue(2, 3), or ChangerVue(2, 0) when PremierePageAuRetour is set.
  const uint8_t vue = Vues.Courante == 0 ? 1 : Vues.Courante;
  Vues.Courante = 0;
  ChangerVue(vue, PremierePageAuRetour ? 0 : Vues.Vues[vue].DernierSousOnglet);
  PanelDonnee->show();
  PanelBoutons->setVisible(DroitInformationEleve());
}

void TFicheAffichageDonneeEleves::Masquer() {
  PanelDonnee->hide();
  PanelBoutons->hide();
  // The current view is remembered for the next showing.
  const uint8_t courante = Vues.Courante;
  for (uint8_t v = 1; v <= 2; ++v) Vues.Vues[v].Masquer();
  // Written back after both views are hidden, so the remembered number holds even if hiding a view
  // touches the table.
  Vues.Courante = courante;
  // A Qt parent deletes its children: back under the form, the panels go with it and no longer
  // depend on the host's lifetime.
  PanelDonnee->setParent(this);
  PanelBoutons->setParent(this);
  Affichee = false;
}

void TFicheAffichageDonneeEleves::Retailler() {
  if (!Affichee) return;
  // The view is resized before LargeurZoneDroite is read, so a width it sets is the one used
  // below. With a client width of 1000 and a zone of 400, the buttons go to 1000 - 59 - 5 = 936
  // and the data panel to x = 600, under a strip of 30.
  Vues.Vues[Vues.Courante].Retailler();
  PanelBoutons->move(LargeurClient - PanelBoutons->width() - 5, 0);
  PanelBoutons->raise();
  const int32_t x = LargeurClient - LargeurZoneDroite;
  PanelDonnee->setGeometry(x, 30, LargeurVueDroite(PanelDonnee->parentWidget(), x), std::max(0, HauteurUtile - 30));
  AppliquerRegleDisposition(LargeurZoneDroite);
  RetaillerListeElevesSelection();
  FRetaillerListe();
}

// View 0 passes the test while another view is open, and closes it. The remembered sub-tab is used
// here whatever PremierePageAuRetour says.
void TFicheAffichageDonneeEleves::PermuterVue(uint8_t Vue) {
  if (Vue == Vues.Courante || Vue > 2) return;
  ChangerVue(Vue, Vues.Vues[Vue].DernierSousOnglet);
  CalculerTailleEcran(true);
}

// The other view is hidden first because both use PanelDonnee as host. With 0 or a number above 2,
// both views are hidden, Courante ends at 0 and the buttons stay as they were.
void TFicheAffichageDonneeEleves::ChangerVue(uint8_t Vue, int32_t Argument) {
  for (uint8_t v = 1; v <= 2; ++v)
    if (v != Vue) {
      Vues.Vues[v].Masquer();
      if (Vues.Courante == v) Vues.Courante = 0;
    }
  if (Vue == 0 || Vue > 2) return;
  Vues.Courante = Vue;
  (Vue == 1 ? BtnAfficherListe : BtnAfficherInfosEleves)->SetDown(true);
  Vues.Vues[Vue].Afficher(PanelDonnee, Argument);
}

void TFicheAffichageDonneeEleves::BtnAfficherClick(TVekSpeedButton* Bouton) {
  if (AnnulerEditionEnCours()) {
    // The view stays: its button goes down again.
    (Vues.Courante == 2 ? BtnAfficherInfosEleves : BtnAfficherListe)->SetDown(true);
    return;
  }
  // PermuterVue returns at once for the current view, so this line is what keeps its button down
  // after a second click on it.
  Bouton->SetDown(true);
  PermuterVue(static_cast<uint8_t>(Bouton->property("Tag").toInt()));
}

TFicheAffichageDonneeClasse::TFicheAffichageDonneeClasse(QWidget* Parent)
    : TFicheAffichageDonneeEleves(QStringLiteral("Classe"), VuesDonneeClasse, RetaillerListeRessource, Parent) {}

TFicheAffichageDonneeGroupe::TFicheAffichageDonneeGroupe(QWidget* Parent)
    : TFicheAffichageDonneeEleves(QStringLiteral("Groupe"), VuesDonneeGroupe, RetaillerListeGroupes, Parent) {}

void InitialiserVuesDonneeClasse() { Initialiser(VuesDonneeClasse); }
void InitialiserVuesDonneeGroupe() { Initialiser(VuesDonneeGroupe); }

void AfficherDonneeClasse(QWidget* Hote) { AfficherVue(FicheAffichageDonneeClasse, Hote); }
void MasquerDonneeClasse() { MasquerVue(FicheAffichageDonneeClasse); }
// The pick list follows the selected classes; the list view refreshes itself.
void RafraichirDonneeClasse(uint8_t) {
  if (FicheAffichageDonneeClasse != nullptr && FicheAffichageDonneeClasse->Affichee) RafraichirListeElevesSelection(true);
}
// Needs no test of Affichee, since Retailler makes it.
void RetaillerDonneeClasse() {
  if (FicheAffichageDonneeClasse != nullptr) FicheAffichageDonneeClasse->Retailler();
}
void PermuterVueDonneeClasse(uint8_t Vue) {
  if (FicheAffichageDonneeClasse != nullptr && FicheAffichageDonneeClasse->Affichee) FicheAffichageDonneeClasse->PermuterVue(Vue);
}
// Courante is cleared even when the form is hidden, because Masquer keeps the last view; the next
// showing then starts on view 1.
void FermerVuesDonneeClasse() {
  if (FicheAffichageDonneeClasse != nullptr && FicheAffichageDonneeClasse->Affichee)
    FicheAffichageDonneeClasse->ChangerVue(0, 0);
  VuesDonneeClasse.Courante = 0;
}

void AfficherDonneeGroupe(QWidget* Hote) { AfficherVue(FicheAffichageDonneeGroupe, Hote); }
void MasquerDonneeGroupe() { MasquerVue(FicheAffichageDonneeGroupe); }
void RafraichirDonneeGroupe(uint8_t) {
  if (FicheAffichageDonneeGroupe != nullptr && FicheAffichageDonneeGroupe->Affichee) RafraichirListeElevesSelection(true);
}
void RetaillerDonneeGroupe() {
  if (FicheAffichageDonneeGroupe != nullptr) FicheAffichageDonneeGroupe->Retailler();
}
void PermuterVueDonneeGroupe(uint8_t Vue) {
  if (FicheAffichageDonneeGroupe != nullptr && FicheAffichageDonneeGroupe->Affichee) FicheAffichageDonneeGroupe->PermuterVue(Vue);
}
void FermerVuesDonneeGroupe() {
  if (FicheAffichageDonneeGroupe != nullptr && FicheAffichageDonneeGroupe->Affichee)
    FicheAffichageDonneeGroupe->ChangerVue(0, 0);
  VuesDonneeGroupe.Courante = 0;
}
