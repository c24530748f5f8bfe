// The settings dialog's name field and its general tabs: establishment header, calendar,
// notation periods and closing.
#include "EcnParametre.h"

#include "EcnParametreCalendrier.h"
#include "EcnParametreEtablissement.h"
#include "EcnParametrePeriodes.h"
#include "FicheAuxTextes.h"
#include "KalJourFerie.h"
#include "KalProfesseur.h"
#include "Saisies.h"
#include "Traduc.h"

#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

// Stays null until some other module assigns it, so the destructor below tests it before the call.
TRafraichissementAbsences RafraichirAbsencesEleveApresParametres = nullptr;

// Builds the name field, then one page in each of the first four tabs. The label text depends on
// ProfesseurCourant: 0 shows the establishment wording, other values show the teacher wording.
void TFicheParametre::CreerOngletsGeneraux() {
  LabelNomEtablissement = new QLabel(this);
  LabelNomEtablissement->setMinimumWidth(170);
  LabelNomEtablissement->setText(ProfesseurCourant != 0
                                     ? QStringLiteral("Nom de l'enseignant :")
                                     : Traduire("EcnParamNomEtab", QStringLiteral("Nom de l'établissement")));
  EditNomEtablissement = new QLineEdit(this);
  EditNomEtablissement->setMinimumSize(340, 24);
  EditNomEtablissement->setMaxLength(255);
  RefuserCaracteresHorsAnsi(EditNomEtablissement, LabelNomEtablissement->text().remove(u':').trimmed());
  QString nom = NomEtablissement.EnQString();
  // From 2 upwards the field shows the label of that teacher's record in place of the
  // establishment name, and the line that enables the field makes it read-only. With 0 or 1 the
  // establishment name stays and can be edited.
  if (ProfesseurCourant >= 2) LibelleProfesseurParId(ProfesseurCourant, false, false, nom);
  EditNomEtablissement->setText(nom);
  EditNomEtablissement->setEnabled(ProfesseurCourant <= 1);
  connect(EditNomEtablissement, &QLineEdit::textEdited, this, [this] { EditNomEtablissementChange(); });

  Etablissement = new TPageEtablissement(Onglets[0]);
  Etablissement->setGeometry(0, 0, 628, 384);
  Calendrier = new TPageCalendrier(Onglets[1]);
  Calendrier->setGeometry(0, 0, 628, 384);
  Periodes = new TPagePeriodes(Onglets[2]);
  Periodes->setGeometry(0, 0, 628, 384);
  Cloture = new TPageCloture(Onglets[3]);
  Cloture->setGeometry(0, 0, 628, 384);
  // The first day bounds the period pickers, so a change on the calendar page has to refill the
  // periods page for its dates and ranges to follow.
  Calendrier->SurPremierJourChange = [this] { Periodes->Remplir(); };
  if (ProfesseurCourant != 0) {
    // Without the calendar tab the first day and the school year show on the periods tab, under
    // the default notation type that the owner of a teacher base still chooses.
    const int haut = Periodes->LabelTypeNotation->isVisibleTo(Periodes) ? 28 : 0;
    Calendrier->PanelPremierLundi->setParent(Periodes);
    Calendrier->PanelPremierLundi->move(Periodes->GroupeCalendriers->x(), haut);
    // Qt hides a widget when setParent gives it a new parent, so the panel must be shown again.
    Calendrier->PanelPremierLundi->show();
    // The groups start 56 pixels below the top of the moved panel and end at 376. With haut 28
    // they start at 84 and are 292 high; with haut 0 they start at 56 and are 320 high.
    const int groupes = haut + 56, hauteur = 376 - groupes;
    Periodes->GroupeCalendriers->setGeometry(Periodes->GroupeCalendriers->x(), groupes,
                                             Periodes->GroupeCalendriers->width(), hauteur);
    Periodes->GroupePeriodesLibres->setGeometry(Periodes->GroupePeriodesLibres->x(), groupes,
                                                Periodes->GroupePeriodesLibres->width(), hauteur);
    Periodes->ListePeriodes->resize(Periodes->ListePeriodes->width(), hauteur - 28);
  }
}

// Clears the global pointer only when it designates this dialog, then lets the absence display
// refresh itself.
TFicheParametre::~TFicheParametre() {
  // Freed with the pick list that opened it: the next opening makes a new one.
  if (FicheParametre == this) FicheParametre = nullptr;
  // The calendar may have changed: a student's absences count against it.
  if (RafraichirAbsencesEleveApresParametres != nullptr) RafraichirAbsencesEleveApresParametres();
}

void TFicheParametre::AjusterAuxTextes() {
  const std::array<QWidget*, 4> pages = {Etablissement, Calendrier, Periodes, Cloture};
  // The array order must match the tab order, because the same index picks the page and the tab
  // whose minimum size it sets.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    ElargirAuxTextes(pages[i]);
    Onglets[i]->setMinimumSize(pages[i]->size());
  }
  ElargirAuxTextes(PanelArticles);
  const QRect articles = PanelArticles->geometry();
  // The right and bottom margins repeat the left and top ones. A panel at x 8 and 600 wide has
  // right() 607, which gives 607 + 1 + 8 = 616.
  for (std::size_t i : {std::size_t{OngletNiveaux}, std::size_t{OngletEquivalences}})
    Onglets[i]->setMinimumSize(articles.right() + 1 + articles.left(), articles.bottom() + 1 + articles.top());
  // Activating the layout first makes minimumSizeHint count the new tab minimums; expandedTo then
  // lets the dialog grow but not shrink.
  if (QLayout* l = layout()) l->activate();
  resize(size().expandedTo(minimumSizeHint()));
}

// A number above 5 falls back to page 0. If the wanted page is hidden, the loop takes the first
// visible one, and ends on 5 when pages 0 to 4 are all hidden.
void TFicheParametre::AfficherOnglet(uint8_t Onglet) {
  int page = Onglet <= 5 ? Onglet : 0;
  if (!OngletParametre->isTabVisible(page))
    for (page = 0; page < 5 && !OngletParametre->isTabVisible(page); ++page) {
    }
  OngletParametre->setCurrentIndex(page);
}

void TFicheParametre::EditNomEtablissementChange() {
  if (ProfesseurCourant > 1) return;
  ModifierNomEtablissement(EditNomEtablissement->text());
  // The header's first line may follow the name.
  const QString ligne = LireEnTeteDocuments().Lignes[0].EnQString();
  // The text is replaced only when it differs, since setText would also reset the cursor and the
  // undo history.
  if (Etablissement->Lignes[0]->text() != ligne) Etablissement->Lignes[0]->setText(ligne);
}

void TFicheParametre::InstallerOngletGeneral(int Page) {
  switch (Page) {
    case 0:
      Periodes->Remplir();
      break;
    case 1:
      Calendrier->Installer();
      break;
    case 2:
      // Remplir covers the dates and the notation type only; the free periods need their own
      // refresh.
      Periodes->Remplir();
      Periodes->RafraichirPeriodesLibres();
      break;
    case 3:
      Cloture->RafraichirClotures();
      break;
    default:
      break;
  }
}
