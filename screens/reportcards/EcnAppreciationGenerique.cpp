/*
 * Shows the categories of one comment kind beside the comments of the selected category, lets the
 * user add, rename and delete in both lists, and records the answer given in the assistant.
 * Control runs one way: RemplirFamilles selects a category, SelectionFamille stores its record
 * number in FamilleSelectionnee, and RemplirAppreciations refills the right-hand list from it. The
 * code reads and changes whatever record the two tables stand on, so each action first seeks its
 * row and painting restores the position afterwards. TypeAppreciationCourant must be set before
 * the lists are filled. The same form either stands as a window or lends its list panel to a host.
 */
#include "EcnAppreciationGenerique.h"

#include "AjustementTexte.h"

#include "EcnInactivite.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalAnnexes.h"
#include "KalAppreciationGenerique.h"
#include "KalFamilleGenerique.h"
#include "KalProfesseur.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

uint8_t TypeAppreciationCourant = 0;
// Starting widths for the columns added in the constructor; FixerLargeurs replaces both as soon as
// the form is laid out.
int32_t LargeurFamilles = 150;
int32_t LargeurAppreciations = 450;
bool SuppressionDemandee = false;
// Written by the form's destructor, so the place outlives the form.
int32_t HautAssistant = 0, GaucheAssistant = 0, HauteurAssistant = 200;
TFicheAppreciation* FicheAppreciation = nullptr;

namespace {

// Used for the grid rows and also for the overflow tests and the place of the hint label, which go
// wrong if the lists get another row height.
constexpr int32_t HauteurRangee = 18;

// By the width class: 14 or 16 pixels at the usual resolution, else 6 or 7 points.
void FixerPolice(QFont& f) {
  // The class is held within 1 to 4 before the choice: class 4 gives 16 pixels and the others 14,
  // or in points class 1 gives 6 and the others 7.
  const int32_t c = std::clamp(ClasseLargeurEcran, 1, 4);
  if (PetitesPolices)
    f.setPixelSize(c == 4 ? 16 : 14);
  else
    f.setPointSize(c == 1 ? 6 : 7);
}

// The data row of a grid row (1 for the first), 0 for a fixed row.
int32_t Donnee(TVekStringList* L, int32_t ARow) { return ARow >= L->FixedRows() ? ARow - L->FixedRows() + 1 : 0; }

// Moves the categories table to the n-th category of the current kind and tells whether it got
// there. Row 0, which Donnee gives for a fixed row, and rows past the count are refused before any
// seek, so the table then keeps its position.
bool AllerFamilleLigne(int32_t n) {
  if (n < 1 || static_cast<uint32_t>(n) > NombreFamillesGeneriquesDuType(TypeAppreciationCourant)) return false;
  AllerFamilleGenerique(static_cast<uint32_t>(n), TypeAppreciationCourant);
  // The kind is compared as well as the status, so a seek that ends on a category of another kind
  // counts as a failure.
  return StatutTable > 0 && TableFamillesGeneriques->Type == TypeAppreciationCourant;
}

// The same seek for the n-th comment of a category; category 0 means none is selected and fails at
// once.
bool AllerAppreciationLigne(uint32_t Famille, int32_t n) {
  if (Famille == 0 || n < 1 || static_cast<uint32_t>(n) > NombreAppreciationsGeneriquesDeLaFamille(Famille)) return false;
  AllerAppreciationGenerique(Famille, static_cast<uint32_t>(n));
  return StatutTable > 0 && TableAppreciationsGeneriques->Famille == Famille;
}

void Ecrire(QPainter* p, const QRect& R, const QString& T, bool Gras, Qt::Alignment A, QColor Encre = Qt::black) {
  QFont f(QStringLiteral("Arial"));
  FixerPolice(f);
  f.setBold(Gras);
  p->setFont(f);
  p->setPen(Encre);
  // Two pixels are kept free on the left and right, so text does not touch the cell's edge.
  EcrireTexteAligne(*p, R.adjusted(2, 0, -2, 0), static_cast<int>(A | Qt::AlignVCenter | Qt::TextSingleLine), T);
}

// Takes a function and not a text, because the caption is asked for at each painting: the
// comments' title follows TypeAppreciationCourant when the kind changes.
TProcedureDessin Titre(std::function<QString()> Texte) {
  return [Texte](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    if (QPainter* p = L->Canvas()) {
      p->fillRect(R, CouleurQt(clBtnFace));
      Ecrire(p, R, Texte(), true, Qt::AlignHCenter);
    }
  };
}

// Unlike Titre, this keeps the text it was given when the column was added.
TProcedureDessin Creation(QString Texte) {
  return [Texte](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    if (QPainter* p = L->Canvas()) {
      p->fillRect(R, Qt::white);
      Ecrire(p, R, Texte, true, Qt::AlignHCenter, QColor(0, 0, 0x80));
    }
  };
}

void Cellule(TVekStringList* L, const QRect& R, TListVekDrawState Etat, const QString& Texte, bool Professeur) {
  QPainter* p = L->Canvas();
  if (p == nullptr) return;
  p->fillRect(R, (Etat & gdSelected) != 0 ? QColor(0xE0, 0xE0, 0xFF) : QColor(Qt::white));
  // A teacher sees the school's entries in bold and his own plain.
  Ecrire(p, R, Texte, ProfesseurCourant != 0 && !Professeur, Qt::AlignLeft);
}

// Builds either list with two fixed rows, the title and the creation row. Donnee counts from
// there: grid row 2 is data row 1, and grid rows 0 and 1 give 0.
TVekSortedStringList* NouvelleListe(QWidget* Parent, const char* Nom) {
  auto* l = new TVekSortedStringList(Parent);
  l->setObjectName(QString::fromLatin1(Nom));
  l->SetNombreTris(0);
  TVekStringList* i = l->Liste();
  i->SetFixedCols(0);
  i->SetFixedRows(2);
  i->SetVekOptions(static_cast<TVekOptions>(AvecCreation | AvecSuppression | AvecModification));
  i->SetScrollBars(ssVertical);
  i->SetDefaultRowHeight(HauteurRangee);
  return l;
}

void Refuser(const QString& Texte) {
  QApplication::beep();
  AfficherMessage(true, Texte, QString(), GenreAlerte, Boutons({BoutonOK}));
}

}  // namespace

// The two tables run in parallel and are indexed by the kind, so an entry added to one needs its
// partner in the other. Kind 3 gives the key ending in Assiduite with the default "Assiduité"; 9
// and above give an empty text.
QString LibelleTypeAppreciation(uint8_t Type) {
  static const char* const Cles[9] = {"EcnAppreciationGeneriqueComportement", "EcnAppreciationGeneriqueProgression",
                                      "EcnAppreciationGeneriqueConseil",      "EcnAppreciationGeneriqueAssiduite",
                                      "EcnAppreciationGeneriqueAutonomie",    "EcnAppreciationGeneriqueGlobale",
                                      "EcnAppreciationGeneriqueDemande",      "EcnAppreciationGeneriqueAvis",
                                      "EcnAppreciationGeneriqueDecision"};
  static const char* const Textes[9] = {"Observation A", "Observation B",        "Observation C",
                                        "Assiduité",     "Autonomie",            "Appréciation Globale",
                                        "Orientation A", "Orientation B",        "Orientation C"};
  return Type < 9 ? Traduire(Cles[Type], Textes[Type]) : QString();
}

// The callers number the rubrics in another order than the kinds: code 4 reads index 3 and gives
// kind 6, code 7 gives kind 3. Code 0 or 10 returns Courant unchanged.
uint8_t TypeDuCodeRubrique(int32_t Code, uint8_t Courant) {
  static constexpr uint8_t Types[9] = {0, 1, 2, 6, 7, 8, 3, 4, 5};
  return Code >= 1 && Code <= 9 ? Types[Code - 1] : Courant;
}

// Builds the widgets for both uses and connects them, but loads no rows: that waits for Disposer
// or AfficherBibliothequeAppreciations, once the sizes are known. The lists hang under
// PanelListeGenerique and the buttons under PanelMemo, so the lists can move to a host without the
// buttons.
TFicheAppreciation::TFicheAppreciation(bool EstAssistant, QWidget* Parent) : QWidget(Parent), Assistant(EstAssistant) {
  setObjectName(QStringLiteral("FicheAppreciation"));
  PanelListeGenerique = new TVekPanel(this);
  PanelListeGenerique->setObjectName(QStringLiteral("PanelListeGenerique"));
  PanelListeGenerique->SetBevelOuter(bvNone);
  PanelFamille = new TVekPanel(PanelListeGenerique);
  PanelFamille->setObjectName(QStringLiteral("PanelFamille"));
  ListeFamille = NouvelleListe(PanelFamille, "ListeFamille");
  PanelAppreciation = new TVekPanel(PanelListeGenerique);
  PanelAppreciation->setObjectName(QStringLiteral("PanelAppreciation"));
  ListeAppreciation = NouvelleListe(PanelAppreciation, "ListeAppreciation");
  PanelMemo = new TVekPanel(this);
  PanelMemo->setObjectName(QStringLiteral("PanelMemo"));
  PanelMemo->SetBevelOuter(bvNone);
  BtnValider = new QPushButton(Traduire("EcnAppreciationValider", "Valider la saisie"), PanelMemo);
  BtnValider->setObjectName(QStringLiteral("BtnValider"));
  MarquerBoutonValidation(BtnValider);
  BtnAnnuler = new QPushButton(Traduire("EcnAppreciationPasser", "Passer en saisie"), PanelMemo);
  BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
  BtnFermer = new QPushButton(Traduire("EcnAppreciationFermer", "Fermer"), PanelMemo);
  BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
  CBAffichageAssistant =
      new QCheckBox(Traduire("EcnAppreciationAffichageAssistant", "Ne pas utiliser l'assistant de saisie"), PanelMemo);
  CBAffichageAssistant->setObjectName(QStringLiteral("CBAffichageAssistant"));
  CBAffichageAssistant->setChecked(!AssistantSaisieActif);
  // The signal comes before the box toggles, so isChecked still gives the old state. A box that
  // was checked, assistant off, stores true and turns the assistant on; with a signal sent after
  // the toggle the value would have to be negated.
  QObject::connect(CBAffichageAssistant, &QCheckBox::pressed, this,
                   [this] { AssistantSaisieActif = CBAffichageAssistant->isChecked(); });
  QObject::connect(BtnValider, &QPushButton::clicked, this, [this] { Repondre(ResultatOK); });
  // Despite the button's name this answers ResultatOui, which a caller must tell apart from the
  // ResultatAnnuler of BtnFermer.
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Repondre(ResultatOui); });
  QObject::connect(BtnFermer, &QPushButton::clicked, this, [this] { Repondre(ResultatAnnuler); });
  PanelMemo->setVisible(Assistant);
  LabelAucuneCategorie = new QLabel(PanelAppreciation);
  LabelAucuneCategorie->setObjectName(QStringLiteral("LabelAucuneCategorie"));
  LabelAucuneCategorie->setWordWrap(true);
  LabelAucuneCategorie->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The label lies over the comments list, so mouse clicks have to pass through it to reach the
  // list.
  LabelAucuneCategorie->setAttribute(Qt::WA_TransparentForMouseEvents);
  LabelAucuneCategorie->setText(
      Traduire("EcnAppreciationGeneriqueAucuneCategorie",
               "Aucune catégorie pour cette rubrique. Pour en créer une, cliquez sur « Nouveau » sous « Catégories » "
               "et tapez son nom, puis ajoutez-y vos appréciations sous « Nouveau » à droite.") +
      (Assistant ? QStringLiteral("\n") + Traduire("EcnAppreciationGeneriqueTaperDirectement",
                                                    "Pour taper l'appréciation dans le bulletin, cliquez sur « Passer en saisie ».")
                 : QString()));
  LabelAucuneCategorie->hide();

  ListeFamille->AjouterColonne(QStringLiteral("1"), LargeurFamilles,
                               Titre([] { return Traduire("EcnAffAppreciationGeneriqueFamille", "Catégories"); }),
                               Creation(Traduire("EcnAffAppreciationGeneriqueNouveau", "Nouveau")),
                               [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
                                 // Painting seeks record after record; the guard puts the table
                                 // back on leaving, otherwise a repaint would move the record that
                                 // other code is working on.
                                 GardePosition garde(EmpilerPositionFamillesGeneriques, DepilerPositionFamillesGeneriques);
                                 if (AllerFamilleLigne(Donnee(L, ARow)))
                                   Cellule(L, R, Etat, TableFamillesGeneriques->Nom.EnQString(),
                                           TableFamillesGeneriques->FamilleProfesseur != 0);
                               },
                               [this](TVekStringList*, int32_t ACol, int32_t ARow, int32_t&, bool& Continuer) {
                                 EditerFamille(ACol, ARow, Continuer);
                               },
                               QString());
  ListeAppreciation->AjouterColonne(
      QStringLiteral("1"), LargeurAppreciations, Titre([] { return LibelleTypeAppreciation(TypeAppreciationCourant); }),
      Creation(Traduire("EcnAppreciationGeneriqueNouveau", "Nouveau")),
      [this](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        GardePosition garde(EmpilerPositionAppreciationsGeneriques, DepilerPositionAppreciationsGeneriques);
        if (AllerAppreciationLigne(FamilleSelectionnee, Donnee(L, ARow)))
          Cellule(L, R, Etat, TableAppreciationsGeneriques->Texte.EnQString(), TableAppreciationsGeneriques->AppreciationProfesseur != 0);
      },
      [this](TVekStringList*, int32_t ACol, int32_t ARow, int32_t&, bool& Continuer) { EditerAppreciation(ACol, ARow, Continuer); },
      QString());
  for (TVekSortedStringList* l : {ListeFamille, ListeAppreciation}) {
    l->Liste()->ReconstruireColonnes();
    // Raised when a deletion is requested in either list, and lowered by the deletion handler or
    // by the release of the mouse.
    l->SurRequeteSuppression = [](TVekSortedStringList*, TListCoord) {
      SuppressionDemandee = true;
      return true;
    };
    // A drag dropped back inside deletes nothing: the next click outside closes the assistant again.
    l->OnMouseUp = [](TVekSortedStringList*, TMouseButton, TShiftState, int, int) { SuppressionDemandee = false; };
    // One handler serves both lists, so both table positions are guarded. A fixed row gives data
    // row 0, the seek fails and the text is empty.
    l->SurAccederInfoFantome = [this, l](TVekSortedStringList*, int, int ARow) {
      GardePosition g1(EmpilerPositionFamillesGeneriques, DepilerPositionFamillesGeneriques);
      GardePosition g2(EmpilerPositionAppreciationsGeneriques, DepilerPositionAppreciationsGeneriques);
      const int32_t n = Donnee(l->Liste(), ARow);
      if (l == ListeFamille) return AllerFamilleLigne(n) ? TableFamillesGeneriques->Nom.EnQString() : QString();
      return AllerAppreciationLigne(FamilleSelectionnee, n) ? TableAppreciationsGeneriques->Texte.EnQString() : QString();
    };
  }
  ListeFamille->SurSelection = [this](TVekSortedStringList*) { SelectionFamille(); };
  ListeAppreciation->SurSelection = [this](TVekSortedStringList*) { SelectionAppreciation(); };
  // A comment is stored under a category, so none can be created while no category is selected.
  ListeAppreciation->SurRequeteCreation = [this](TVekSortedStringList*, TListCoord) { return FamilleSelectionnee != 0; };
  // The deletion works on the table's current record, so the selected row is sought first and
  // nothing happens if that fails. A category that still has comments is refused with a message
  // and the lists stay as they are.
  ListeFamille->SurSuppression = [this](TVekSortedStringList* L) {
    SuppressionDemandee = false;
    if (L->NombreLignesSelectionnees() == 0 || !AllerFamilleLigne(static_cast<int32_t>(L->LigneSelectionnee(1)))) return;
    if (!SupprimerFamilleGeneriqueCourante()) {
      Refuser(Traduire("EcnAppreciationGeneriqueSuppressionImpossible",
                 "Suppression impossible !\nCette catégorie contient des appréciations."));
      return;
    }
    // The number belongs to the deleted record; at 0, RemplirFamilles selects the first category
    // instead of looking for it.
    FamilleSelectionnee = 0;
    RemplirFamilles();
  };
  // The category stays selected; refilling its comments also clears the selection and disables
  // BtnValider.
  ListeAppreciation->SurSuppression = [this](TVekSortedStringList* L) {
    SuppressionDemandee = false;
    if (L->NombreLignesSelectionnees() == 0 ||
        !AllerAppreciationLigne(FamilleSelectionnee, static_cast<int32_t>(L->LigneSelectionnee(1))))
      return;
    SupprimerAppreciationGeneriqueCourante();
    RemplirAppreciations();
  };
  ListeAppreciation->OnDblClick = [this](TVekSortedStringList* L) {
    if (L->NombreLignesSelectionnees() > 0) Repondre(ResultatOK);
  };
}

TFicheAppreciation::~TFicheAppreciation() {
  if (Assistant) {
    // The inside's place, as the next opening sets it.
    HautAssistant = geometry().y();
    GaucheAssistant = geometry().x();
    HauteurAssistant = height();
  } else {
    // Resetting the top is enough, since a top of 0 stands for no remembered place.
    HautAssistant = 0;
  }
}

// The first answer wins. Closing the window after a button was pressed comes here again through
// closeEvent and must not turn that answer into ResultatAnnuler. Attente is null when nobody waits
// or the loop is already gone, and then the answer is just kept in Resultat.
void TFicheAppreciation::Repondre(int32_t Reponse) {
  if (Resultat != ResultatAucun) return;
  Resultat = Reponse;
  if (Attente) Attente->exit(0);
}

void TFicheAppreciation::closeEvent(QCloseEvent* Evenement) {
  // Closed by its frame: "Fermer".
  Repondre(ResultatAnnuler);
  QWidget::closeEvent(Evenement);
}

// The keys handled here return without the base call and so go no further, even when there is
// nothing to answer. BtnValider's state serves as the test that a comment is chosen.
void TFicheAppreciation::keyPressEvent(QKeyEvent* Evenement) {
  // Keys the lists leave: F1 the help, Escape "Fermer", Enter "Valider la saisie" on a chosen comment.
  switch (Evenement->key()) {
    case Qt::Key_F1:
      if (SurAide) SurAide();
      return;
    case Qt::Key_Escape:
      if (Assistant) Repondre(ResultatAnnuler);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (Assistant && BtnValider->isEnabled()) Repondre(ResultatOK);
      return;
    default:
      QWidget::keyPressEvent(Evenement);
  }
}

// Places both panels and their lists but just stores the column widths. RemplirFamilles applies
// them to the columns, so it has to be called afterwards, as both callers do. Panels of 120 and
// 480 give columns of 118 and 478, and neither goes below 20.
void TFicheAppreciation::FixerLargeurs(int32_t Familles, int32_t Appreciations, int32_t HauteurListes) {
  LargeurFamilles = std::max(Familles - 2, 20);
  LargeurAppreciations = std::max(Appreciations - 2, 20);
  PanelFamille->setGeometry(0, 0, Familles, HauteurListes);
  PanelAppreciation->setGeometry(Familles, 0, Appreciations, HauteurListes);
  ListeFamille->setGeometry(0, 0, Familles, HauteurListes);
  ListeAppreciation->setGeometry(0, 0, Appreciations, HauteurListes);
  // Below the title and the creation row.
  const int32_t haut = 2 * HauteurRangee + 6;
  // With rows of 18, haut is 42. The label keeps 8 pixels at each side and 4 below, and stays at
  // least 20 wide and high in a very small window.
  LabelAucuneCategorie->setGeometry(8, haut, std::max(Appreciations - 16, 20), std::max(HauteurListes - haut - 4, 20));
}

// Lays out the assistant window at each resize; a docked form is sized by
// AfficherBibliothequeAppreciations instead. A window of 1000 by 400 gets lists 370 high, 200 wide
// for the categories and 800 for the comments, over a bar of 30.
void TFicheAppreciation::Disposer() {
  if (!Assistant) return;
  const int32_t l = width(), h = height();
  PanelListeGenerique->setGeometry(0, 0, l, std::max(0, h - 30));
  PanelMemo->setGeometry(0, std::max(0, h - 30), l, 30);
  // The comments take what the whole-number division leaves: a width of 503 splits into 100 and
  // 403, with no gap.
  FixerLargeurs(l / 5, l - l / 5, std::max(0, h - 30));
  // The bar is 30 high: buttons of 22 keep a margin from every edge of the window.
  int32_t x = 5;
  for (QPushButton* b : {BtnValider, BtnAnnuler, BtnFermer}) {
    // Each width comes from the caption, so a longer translation pushes the next button and the
    // check box to the right.
    b->setGeometry(x, 4, b->sizeHint().width(), 22);
    x += b->width() + 5;
  }
  CBAffichageAssistant->adjustSize();
  CBAffichageAssistant->move(x, (30 - CBAffichageAssistant->height()) / 2);
  // The column widths and the room for the scroll bar depend on the new size, so the lists are
  // refilled. A comment chosen before the resize is no longer selected afterwards.
  RemplirFamilles();
}

void TFicheAppreciation::resizeEvent(QResizeEvent* Evenement) {
  QWidget::resizeEvent(Evenement);
  Disposer();
}

// Reloads the categories of the current kind and, through SelectionFamille, the comments too.
// FamilleSelectionnee tells which category to select again, so callers set it before the call.
void TFicheAppreciation::RemplirFamilles() {
  const uint32_t n = NombreFamillesGeneriquesDuType(TypeAppreciationCourant);
  ListeFamille->FixerNombreLignes(static_cast<int32_t>(n), 0);
  // Rows beyond the height: room for the scroll bar.
  const bool deborde = static_cast<int32_t>(n + 2) * HauteurRangee >= ListeFamille->height() - 30;
  // The two fixed rows count in the overflow test. For a list 280 high the limit is 250: 11
  // categories need 13 rows or 234 and fit, 12 need 252 and the column gives up 20 pixels.
  ListeFamille->FixerLargeurColonneNommee(QStringLiteral("1"), LargeurFamilles - (deborde ? 20 : 0));
  ListeFamille->ViderSelection();
  if (n > 0 && FamilleSelectionnee != 0) {
    const uint32_t rang = RangFamilleGenerique(TypeAppreciationCourant, FamilleSelectionnee);
    // Rank 0 means the category is not found under this kind, for instance after a change of kind;
    // the first row is taken then.
    ListeFamille->SelectionnerLigne(rang > 0 ? rang : 1);
    ListeFamille->MontrerSelection();
  } else if (n > 0) {
    ListeFamille->SelectionnerLigne(1);
  }
  ListeFamille->Liste()->InvaliderListe();
  LabelAucuneCategorie->setVisible(n == 0);
  // Called directly so that the comments are emptied even when there is no category to select.
  SelectionFamille();
}

// Zero is set first, so an empty selection or a failed seek leaves no category and an empty
// comments list. The record number is kept and not the row, because a row can shift when
// categories are added, renamed or deleted.
void TFicheAppreciation::SelectionFamille() {
  FamilleSelectionnee = 0;
  if (ListeFamille->NombreLignesSelectionnees() > 0 && AllerFamilleLigne(static_cast<int32_t>(ListeFamille->LigneSelectionnee(1))))
    FamilleSelectionnee = NumeroEnregistrement(TableFamillesGeneriques);
  RemplirAppreciations();
}

// Without a category the count is 0 and the list is emptied. The selection is dropped each time,
// so BtnValider goes off until a comment is chosen again.
void TFicheAppreciation::RemplirAppreciations() {
  const uint32_t n = FamilleSelectionnee != 0 ? NombreAppreciationsGeneriquesDeLaFamille(FamilleSelectionnee) : 0;
  ListeAppreciation->FixerNombreLignes(static_cast<int32_t>(n), 0);
  // The same overflow test as for the categories, on this list's own height and row count.
  const bool deborde = static_cast<int32_t>(n + 2) * HauteurRangee >= ListeAppreciation->height() - 30;
  ListeAppreciation->FixerLargeurColonneNommee(QStringLiteral("1"), LargeurAppreciations - (deborde ? 20 : 0));
  ListeAppreciation->ViderSelection();
  ListeAppreciation->Liste()->InvaliderListe();
  BtnValider->setEnabled(false);
}

// BtnValider follows the seek and not the selection alone. No guard is used here, so after a
// successful seek the comments table stays on the chosen record.
void TFicheAppreciation::SelectionAppreciation() {
  const bool choisie = ListeAppreciation->NombreLignesSelectionnees() > 0 &&
                       AllerAppreciationLigne(FamilleSelectionnee, static_cast<int32_t>(ListeAppreciation->LigneSelectionnee(1)));
  BtnValider->setEnabled(choisie);
}

// Blocks the answers while a cell is being typed in. BtnValider is switched off but not on again
// here, as that takes a chosen comment, which SelectionAppreciation checks.
void TFicheAppreciation::ActiverBoutons(bool Actifs) {
  BtnFermer->setEnabled(Actifs);
  if (!Assistant) return;
  BtnAnnuler->setEnabled(Actifs);
  if (!Actifs) BtnValider->setEnabled(false);
}

// Handles both a new category and a renaming, told apart by the operation under way in the list.
// Each way out leaves Continuer false; after an entry, kept or abandoned, the lists are reloaded
// here.
void TFicheAppreciation::EditerFamille(int32_t ACol, int32_t ARow, bool& Continuer) {
  TVekStringList* L = ListeFamille->Liste();
  const bool creation = L->OperationEnCours() == OperationCreation;
  QString texte;
  if (!creation) {
    if (!AllerFamilleLigne(Donnee(L, ARow))) {
      Continuer = false;
      return;
    }
    texte = TableFamillesGeneriques->Nom.EnQString();
  }
  // The number is taken before the entry and sought again after it, so the renaming does not
  // depend on where the table stands by then.
  const uint32_t famille = creation ? 0 : NumeroEnregistrement(TableFamillesGeneriques);
  ActiverBoutons(false);
  const bool valide = SaisirChampCellule(L, 0, ACol, ARow, 50, !creation, true, texte);
  Continuer = valide;
  if (valide) {
    if (creation) {
      // A successful addition leaves the table on the new record; its number makes RemplirFamilles
      // select the new category. After a refused duplicate the former selection is kept.
      if (AjouterFamilleGeneriqueNommee(TypeAppreciationCourant, texte))
        FamilleSelectionnee = NumeroEnregistrement(TableFamillesGeneriques);
      else
        Refuser(Traduire("EcnAppreciationGenerique", "Cette catégorie existe déjà"));
    } else {
      AllerAEnregistrement(TableFamillesGeneriques, famille);
      RenommerFamilleGeneriqueCourante(texte);
    }
  }
  Continuer = false;
  RemplirFamilles();
  ActiverBoutons(true);
}

// The counterpart of EditerFamille for comments. It needs a selected category, and an existing
// comment can be changed just in the docked form.
void TFicheAppreciation::EditerAppreciation(int32_t ACol, int32_t ARow, bool& Continuer) {
  TVekStringList* L = ListeAppreciation->Liste();
  const bool creation = L->OperationEnCours() == OperationCreation;
  // In the assistant only a new comment is typed.
  if ((Assistant && !creation) || FamilleSelectionnee == 0) {
    Continuer = false;
    return;
  }
  QString texte;
  uint32_t appreciation = 0;
  if (!creation) {
    if (!AllerAppreciationLigne(FamilleSelectionnee, Donnee(L, ARow))) {
      Continuer = false;
      return;
    }
    texte = TableAppreciationsGeneriques->Texte.EnQString();
    appreciation = NumeroEnregistrement(TableAppreciationsGeneriques);
  }
  ActiverBoutons(false);
  const bool valide = SaisirChampCellule(L, 0, ACol, ARow, 255, !creation, true, texte);
  if (valide) {
    if (creation) {
      if (!AjouterAppreciationGeneriqueTexte(FamilleSelectionnee, texte))
        Refuser(Traduire("EcnAppreciationGenerique", "Cette appréciation est déjà dans la liste"));
    } else {
      // Back to the record noted before the entry, as the modification applies to the current one.
      AllerAEnregistrement(TableAppreciationsGeneriques, appreciation);
      ModifierAppreciationGeneriqueCourante(texte);
    }
  }
  Continuer = false;
  // RemplirFamilles goes through SelectionFamille, which sets FamilleSelectionnee to 0 and works
  // it out anew, so the number is held here and put back.
  const uint32_t famille = FamilleSelectionnee;
  RemplirFamilles();
  FamilleSelectionnee = famille;
  ActiverBoutons(true);
}

// Makes a new form for each call. With a host, the list panel alone moves into it and is filled at
// once; without one, the form is returned neither sized nor shown, and its lists fill at the first
// resize. AvecBoutons also decides whether the form counts as the assistant.
TFicheAppreciation* AfficherBibliothequeAppreciations(TVekPanel* Hote, bool AvecBoutons) {
  // Deleting the earlier form here runs its destructor, which writes the remembered place, before
  // the new form exists.
  if (FicheAppreciation != nullptr && AnnulerLiberationFiche(FicheAppreciation)) delete FicheAppreciation;
  FicheAppreciation = new TFicheAppreciation(AvecBoutons);
  TFicheAppreciation* f = FicheAppreciation;
  if (Hote != nullptr) {
    AncrerDansHote(f->PanelListeGenerique, Hote);
    const int32_t l = Hote->width();
    f->PanelListeGenerique->setGeometry(0, 5, l, 280);
    // One pixel stays free at the right: a host 601 wide gives 120 and 480.
    f->FixerLargeurs(l / 5, l - l / 5 - 1, 280);
    f->PanelListeGenerique->show();
    f->RemplirFamilles();
  }
  f->PanelMemo->setVisible(AvecBoutons);
  return f;
}

// Takes the list panel back from its host before the form is released. Left there, it would belong
// to the host, while the form's pointers and the handlers that capture the form still refer to it.
void LibererBibliothequeAppreciations() {
  TFicheAppreciation* f = FicheAppreciation;
  if (f == nullptr) return;
  if (f->PanelListeGenerique->parentWidget() != f) {
    f->PanelListeGenerique->hide();
    f->PanelListeGenerique->setParent(f);
  }
  // The release is deferred, so the destructor, and with it the storing of the window's place, can
  // run after this function has returned.
  LibererFicheDifferee(FicheAppreciation, &FicheAppreciation);
}
