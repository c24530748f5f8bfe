/*
 * Keeps two sets of elements, counted from 1, and shows each through a one-column list that knows
 * only its row count and its selection. The four transfer buttons end in Transferer and the two
 * arrows in Monter or Descendre; these change the sets first, then the lists, then tell the
 * screen. Actualiser brings row counts and enabled buttons back in line with the sets, and
 * Disposer places everything by the current size. Cell contents and the walk through the elements
 * come from the screen's handlers, relayed with the chooser as Sender.
 */
#include "VCLSelection.h"

#include <QPainter>

#include <vector>

namespace {

constexpr int LargeurBoutons = 60, LargeurDeplacement = 26;

// The elements at the selected rows of a list, in row order.
std::vector<uint32_t> ElementsSelectionnes(const TVekStringList* Liste, const TypeTableauIndices& Elements) {
  // Rows and elements both count from 1; a selected row outside 1 to Nombre has no element and is
  // skipped.
  std::vector<uint32_t> v;
  for (uint32_t i = 1; i <= Liste->NombreLignesSelectionnees(); ++i) {
    const uint32_t Ligne = Liste->LigneSelectionnee(i);
    if (Ligne >= 1 && Ligne <= Elements.Nombre) v.push_back(Elements[Ligne]);
  }
  return v;
}

// Linear search, which also works on the unsorted destination. 0 means absent, and callers test it
// as false because no row has that number.
uint32_t LigneDe(uint32_t Element, const TypeTableauIndices& Elements) {
  for (uint32_t i = 1; i <= Elements.Nombre; ++i)
    if (Elements[i] == Element) return i;
  return 0;
}

}  // namespace

// Two halves of 11 x 11 pixels side by side, black then gray. Line i of an arrow is 2 * i + 1
// pixels wide around x = 5, so it grows from 1 to 9: from y = 2 down to 6 for the up arrow, from y
// = 8 up to 4 for the down arrow.
QImage GlypheFlecheSelection(bool VersLeHaut) {
  QImage Image(22, 11, QImage::Format_RGB32);
  Image.fill(CouleurQt(clOlive));
  QPainter p(&Image);
  for (int g = 0; g < 2; ++g) {
    const QColor Couleur = g == 0 ? QColor(Qt::black) : CouleurQt(clGray);
    for (int i = 0; i < 5; ++i) {
      const int y = VersLeHaut ? 2 + i : 8 - i;
      p.fillRect(QRect(g * 11 + 5 - i, y, 2 * i + 1, 1), Couleur);
    }
  }
  return Image;
}

TVekSelection::TVekSelection(QWidget* Parent) : TVekPanel(Parent) {
  SetCaption(QString());
  InitialiserEnsemble(ElementsOrigine);
  InitialiserEnsemble(ElementsDestination);
  FPanneauOrigine = NouveauPanneau(alLeft);
  FPanneauOrigine->resize(113, FPanneauOrigine->height());
  FPanneauBoutons = NouveauPanneau(alLeft);
  FPanneauBoutons->resize(LargeurBoutons, FPanneauBoutons->height());
  FPanneauDeplacement = NouveauPanneau(alRight);
  FPanneauDeplacement->resize(LargeurDeplacement, FPanneauDeplacement->height());
  FPanneauDestination = NouveauPanneau(alClient);
  ListeOrigine = NouvelleListe(FPanneauOrigine);
  ListeDestination = NouvelleListe(FPanneauDestination);

  // Sets only the size; Disposer gives the buttons their positions.
  auto Bouton = [this](const QString& Texte, void (TVekSelection::*Action)()) {
    auto* b = new QPushButton(Texte, FPanneauBoutons);
    QFont f = font();
    f.setBold(true);
    b->setFont(f);
    b->resize(58, 25);
    connect(b, &QPushButton::clicked, this, [this, Action] { (this->*Action)(); });
    return b;
  };
  BtnAjouter = Bouton(QStringLiteral(">>"), &TVekSelection::Ajouter);
  BtnEnlever = Bouton(QStringLiteral("<<"), &TVekSelection::Enlever);
  BtnTous = Bouton(QStringLiteral("Tous >"), &TVekSelection::Tous);
  BtnAucun = Bouton(QStringLiteral("< Aucun"), &TVekSelection::Aucun);
  auto Fleche = [this](bool Haut, void (TVekSelection::*Action)()) {
    auto* b = new TVekSpeedButton(FPanneauDeplacement);
    b->SetTransparent(false);
    b->resize(22, 22);
    b->SetGlyph(GlypheFlecheSelection(Haut));
    // Must match the two halves that GlypheFlecheSelection draws.
    b->SetNumGlyphs(2);
    b->SetLayout(blGlyphCenter);
    b->OnClick = [this, Action](TVekSpeedButton*) { (this->*Action)(); };
    return b;
  };
  BtnMonter = Fleche(true, &TVekSelection::Monter);
  BtnDescendre = Fleche(false, &TVekSelection::Descendre);

  // The lists' cursor events, with the chooser as Sender.
  auto Curseur = [this](TCurseurSelection TVekSelection::*Evenement) {
    // The member pointer is followed at each call, not here, so the screen may set or replace its
    // handlers after construction. With no handler the answer is false.
    return [this, Evenement](TVekCustomList*, TListCoord c) {
      const TCurseurSelection& h = this->*Evenement;
      return h ? Demander(h, this, c) : false;
    };
  };
  auto Notification = [this](TNotifySelection TVekSelection::*Evenement) {
    return [this, Evenement](TVekCustomList*) { Declencher(this->*Evenement, this); };
  };
  ListeOrigine->SurAccederAuPremier = Curseur(&TVekSelection::SurAccederAuPremierOrigine);
  ListeOrigine->SurAvancer = Curseur(&TVekSelection::SurAvancerOrigine);
  ListeOrigine->SurSauverPointeurs = Notification(&TVekSelection::SurSauverOrigine);
  ListeOrigine->SurRestaurerPointeurs = Notification(&TVekSelection::SurRestaurerOrigine);
  ListeDestination->SurAccederAuPremier = Curseur(&TVekSelection::SurAccederAuPremierDestination);
  ListeDestination->SurAvancer = Curseur(&TVekSelection::SurAvancerDestination);
  ListeDestination->SurSauverPointeurs = Notification(&TVekSelection::SurSauverDestination);
  ListeDestination->SurRestaurerPointeurs = Notification(&TVekSelection::SurRestaurerDestination);
  // Selecting in one list clears the other's selection.
  ListeOrigine->SurSelection = [this](TVekCustomList*) {
    ListeDestination->ViderSelection();
    ListeDestination->InvaliderListe();
    // The buttons depend on the selection counts: picking an origin row enables >> and, with the
    // destination's selection gone, disables << and both arrows.
    Actualiser();
  };
  ListeDestination->SurSelection = [this](TVekCustomList*) {
    ListeOrigine->ViderSelection();
    ListeOrigine->InvaliderListe();
    Actualiser();
  };
  resize(314, 174);
  Actualiser();
  // Qt holds back the resize event of a widget that is not shown yet, so the first layout is asked
  // for here.
  Disposer();
}

TVekSelection::~TVekSelection() {
  // The lists call back into this object: they go first.
  delete ListeOrigine;
  delete ListeDestination;
  // Disposer tests ListeOrigine, so a layout asked for from here on returns at once.
  ListeOrigine = ListeDestination = nullptr;
  LibererEnsemble(ElementsOrigine);
  LibererEnsemble(ElementsDestination);
}

TVekPanel* TVekSelection::NouveauPanneau(TAlign Align) {
  auto* p = new TVekPanel(this);
  p->SetBevelInner(bvNone);
  p->SetBevelOuter(bvNone);
  p->SetBorderStyle(bsNone);
  p->SetColor(Color());
  FixerAlign(p, Align);
  return p;
}

// The two strips, 10 pixels high, keep a margin above and below the list. The one fixed row is for
// the title; the number of element rows is left to Actualiser.
TVekStringList* TVekSelection::NouvelleListe(TVekPanel* Panneau) {
  for (TAlign a : {alTop, alBottom}) {
    auto* Bande = new TVekPanel(Panneau);
    Bande->SetBevelInner(bvNone);
    Bande->SetBevelOuter(bvNone);
    Bande->SetColor(Color());
    Bande->resize(Bande->width(), 10);
    FixerAlign(Bande, a);
  }
  auto* l = new TVekStringList(Panneau);
  l->SetDefaultRowHeight(16);
  l->SetColCount(1);
  l->SetFixedCols(0);
  l->SetFixedRows(1);
  FixerAlign(l, alClient);
  return l;
}

void TVekSelection::SetPanelUpDownVisible(bool v) {
  FPanelUpDownVisible = v;
  Actualiser();
}

void TVekSelection::resizeEvent(QResizeEvent* e) {
  TVekPanel::resizeEvent(e);
  Disposer();
}

void TVekSelection::Disposer() {
  // The lists do not exist yet early in the constructor, nor any more late in the destructor.
  if (!ListeOrigine) return;
  // Half of what the two button panels leave: at a width of 314, (314 - 60 - 26) / 2 = 114, and
  // the destination panel gets the other 114.
  FPanneauOrigine->resize(std::max(0, (width() - LargeurBoutons - LargeurDeplacement) / 2), FPanneauOrigine->height());
  // From the outside in: the panels must have their sizes before they align their lists, and the
  // column widths below are worked out from the lists' widths.
  Realigner();
  for (TVekPanel* p : {FPanneauOrigine, FPanneauBoutons, FPanneauDeplacement, FPanneauDestination}) p->Realigner();
  if (AvecRetaillage) {
    for (TVekStringList* l : {ListeOrigine, ListeDestination}) {
      l->SetScrollBars(ssVertical);
      l->resize(l->parentWidget()->width(), l->height());
      if (l->ColCount() <= 0) continue;
      // Takes off one pixel per column and 4 for a single border: 114 wide with one column gives
      // 109. The test above keeps the division from meeting zero.
      const int w = (l->width() - l->ColCount() - (l->BorderStyle() == bsSingle ? 4 : 0)) / l->ColCount();
      l->SetDefaultColWidth(w);
      for (int32_t i = 0; i < l->ColCount(); ++i) l->SetColWidths(i, w);
    }
  }
  // The four buttons span 81 + 25 = 106 pixels, so starting 53 above the middle centres them; at a
  // height of 174 they start at 34. The two arrows span 46, hence 23. In a low control both groups
  // start at 0.
  const int a = height() / 2;
  const int t = a > 53 ? a - 53 : 0;
  BtnAjouter->move(2, t);
  BtnEnlever->move(2, t + 27);
  BtnTous->move(2, t + 54);
  BtnAucun->move(2, t + 81);
  const int u = a > 23 ? a - 23 : 0;
  BtnMonter->move(2, u);
  BtnDescendre->move(2, u + 24);
}

// The destination takes the element at its end without looking for a duplicate; the origin takes
// it in sorted place and only once. The other set is not looked at. The leading :: reaches the set
// function that this method's name hides.
void TVekSelection::AjouterElement(uint32_t Element, bool VersDestination) {
  bool Ajoute = true;
  if (VersDestination)
    AjouterElementEnFin(Element, ElementsDestination);
  else
    Ajoute = !ContientElement(Element, ElementsOrigine) && ::AjouterElement(Element, ElementsOrigine);
  if (Ajoute) Actualiser();
}

// To be called after any direct change to the two public sets, since the lists do not watch them.
// The arrows need exactly one selected row; Monter and Descendre check the first and last rows
// themselves.
void TVekSelection::Actualiser() {
  const uint32_t SelDestination = ListeDestination->NombreLignesSelectionnees();
  BtnAjouter->setEnabled(ListeOrigine->NombreLignesSelectionnees() > 0);
  BtnEnlever->setEnabled(SelDestination > 0);
  BtnTous->setEnabled(ElementsOrigine.Nombre > 0);
  BtnAucun->setEnabled(ElementsDestination.Nombre > 0);
  FPanneauDeplacement->setVisible(FPanelUpDownVisible);
  ListeOrigine->FixerNombreLignes(static_cast<int32_t>(ElementsOrigine.Nombre), 0);
  ListeOrigine->MontrerSelection();
  ListeDestination->FixerNombreLignes(static_cast<int32_t>(ElementsDestination.Nombre), 0);
  ListeDestination->MontrerSelection();
  BtnMonter->setEnabled(SelDestination == 1);
  BtnDescendre->setEnabled(SelDestination == 1);
}

// Sorts the requested elements into passed and refused, asks once more for the transfer as a
// whole, then moves the passed ones and rebuilds both selections.
void TVekSelection::Transferer(bool VersDestination, bool TousLesElements) {
  TVekStringList* Source = VersDestination ? ListeOrigine : ListeDestination;
  TVekStringList* Cible = VersDestination ? ListeDestination : ListeOrigine;
  TypeTableauIndices& De = VersDestination ? ElementsOrigine : ElementsDestination;
  TypeTableauIndices& Vers = VersDestination ? ElementsDestination : ElementsOrigine;
  // Removal may be forbidden, except for the whole set.
  const bool Autorise = VersDestination || TousLesElements || BtnEnleverAutorise;

  // Elements are kept rather than rows, because rows shift as soon as elements move.
  std::vector<uint32_t> Demandes;
  if (TousLesElements)
    for (uint32_t i = 1; i <= De.Nombre; ++i) Demandes.push_back(De[i]);
  else
    Demandes = ElementsSelectionnes(Source, De);
  // Both are filled by sorted insertion, so elements taken from the destination as 7, 3 are
  // handled and reported as 3, 7.
  TypeTableauIndices Passes, Refuses;
  InitialiserEnsemble(Passes);
  InitialiserEnsemble(Refuses);
  for (uint32_t e : Demandes) {
    // The screen is asked first, so it hears of each element even when removal is forbidden.
    const bool Passe = Demander(SurRequetePassage, this, e) && Autorise;
    ::AjouterElement(e, Passe ? Passes : Refuses);
  }
  const uint32_t NombreDemandes = TousLesElements ? De.Nombre : Source->NombreLignesSelectionnees();
  // Not asked when removal is forbidden, but asked even when no element passed. A refusal leaves
  // sets and selections as they were.
  if (Autorise && Demander(SurRequeteTransfert, this, NombreDemandes, Passes.Nombre)) {
    // The target's selection, as elements: sorted insertions move the rows.
    std::vector<uint32_t> SelectionCible;
    if (TousLesElements) SelectionCible = ElementsSelectionnes(Cible, Vers);
    for (uint32_t i = 1; i <= Passes.Nombre; ++i) {
      const uint32_t e = Passes[i];
      // The origin is sorted and the destination is not, so each direction needs its own pair of
      // calls; swapping them would break one of the two orders. The loop runs over Passes, so
      // removing from De does not disturb it.
      if (VersDestination) {
        RetirerElement(e, De);
        AjouterElementEnFin(e, Vers);
      } else {
        RetirerElementNonTrie(e, De);
        ::AjouterElement(e, Vers);
      }
      SelectionCible.push_back(e);
    }
    // The row counts come first, so that the new rows exist when they are selected.
    Cible->FixerNombreLignes(static_cast<int32_t>(Vers.Nombre), 0);
    Source->FixerNombreLignes(static_cast<int32_t>(De.Nombre), 0);
    Cible->ViderSelection();
    for (uint32_t e : SelectionCible)
      if (const uint32_t l = LigneDe(e, Vers)) Cible->SelectionnerLigne(l);
    // Passes is freed below: a handler that needs it later must copy it.
    Declencher(VersDestination ? SurPassageVersDestination : SurPassageVersOrigine, this, Passes);
    // Refused elements stay selected at their new rows. With 4, 6, 8 requested and 6 refused, 6
    // goes from row 2 to row 1 and is selected there.
    Source->ViderSelection();
    for (uint32_t i = 1; i <= Refuses.Nombre; ++i)
      if (const uint32_t l = LigneDe(Refuses[i], De)) Source->SelectionnerLigne(l);
    Cible->InvaliderListe();
    Source->InvaliderListe();
  }
  LibererEnsemble(Passes);
  LibererEnsemble(Refuses);
  Actualiser();
  // Runs after a refused transfer too, so it does not prove that the sets changed.
  Declencher(OnListeChange, this);
}

void TVekSelection::Ajouter() { Transferer(true, false); }
void TVekSelection::Enlever() { Transferer(false, false); }

// With an empty origin the screen is neither asked nor told anything.
void TVekSelection::Tous() {
  if (ElementsOrigine.Nombre == 0) return;
  Transferer(true, true);
}

void TVekSelection::Aucun() {
  if (ElementsDestination.Nombre == 0) return;
  Transferer(false, true);
}

void TVekSelection::SelectionnerUnique(TVekStringList* Liste, uint32_t Ligne) {
  // SelectionnerLigne adds to the selection, so the old one is emptied first.
  Liste->ViderSelection();
  Liste->SelectionnerLigne(Ligne);
  Liste->InvaliderListe();
}

void TVekSelection::Monter() {
  if (ListeDestination->NombreLignesSelectionnees() != 1) return;
  const uint32_t r = ListeDestination->LigneSelectionnee(1);
  // The first row cannot go higher. With 5, 8, 3 and row 2 selected, the set becomes 8, 5, 3 and
  // row 1 is selected.
  if (r <= 1 || r > ElementsDestination.Nombre) return;
  std::swap(ElementsDestination[r - 1], ElementsDestination[r]);
  SelectionnerUnique(ListeDestination, r - 1);
  // Read after the swap, in row order: the element that moved up comes first, here 8 then 5.
  Declencher(OnClicUp, this, ElementsDestination[r - 1], ElementsDestination[r]);
  Actualiser();
}

void TVekSelection::Descendre() {
  if (ListeDestination->NombreLignesSelectionnees() != 1) return;
  const uint32_t r = ListeDestination->LigneSelectionnee(1);
  if (r < 1 || r >= ElementsDestination.Nombre) return;
  std::swap(ElementsDestination[r], ElementsDestination[r + 1]);
  SelectionnerUnique(ListeDestination, r + 1);
  // Also in row order after the swap, so here the moved element comes second: moving 5 down in 5,
  // 8, 3 reports 8 then 5.
  Declencher(OnClicDown, this, ElementsDestination[r], ElementsDestination[r + 1]);
  Actualiser();
}
