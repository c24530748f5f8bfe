// The sorted list: a string list under a header strip holding up to two sort cursors that the
// user drags onto columns. It tells its screen the sort changed and relays every event of the
// inner list with itself as Sender, so a screen handles it like a string list.
#pragma once

#include "VCLListeColonnes.h"
#include "VekPanel.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>

class TVekSortedStringList;

// The cursors moved since the set was last cleared: bit 0 for cursor 1, bit 1 for cursor 2.
using TypeTrisChanges = uint8_t;
constexpr TypeTrisChanges TriChange(int Numero) { return static_cast<TypeTrisChanges>(1u << (Numero - 1)); }
using TTrisChangesEvent = std::function<void(TVekSortedStringList* Sender, TypeTrisChanges TrisChanges)>;

// The event types of the list with the sorted list as Sender.
template <typename F>
struct EvenementTrie;
template <typename R, typename... A>
struct EvenementTrie<std::function<R(TVekCustomList*, A...)>> {
  using Type = std::function<R(TVekSortedStringList*, A...)>;
};
template <typename F>
using Relais = typename EvenementTrie<F>::Type;

// The 18 x 13 pictures of the two cursors.
const QImage& ImageCurseurTri(int Numero);

// The size of a cursor's title, one plain line in a font at a resolution, as its label takes it;
// measured once. Callable from any thread, so that titles can be measured ahead of their lists.
QSize TailleTitreTri(const QFont& Police, int Dpi, const QString& Titre);
// Its size on a cursor: that box, as wide as its letters advance when that is more.
QSize TailleTitreCurseur(const QFont& Police, int Dpi, const QString& Titre);

class TCurseurTri : public TVekCustomPanel {
  Q_OBJECT

 public:
  TCurseurTri(TVekSortedStringList* Liste, int Numero, QWidget* Parent);

  int Numero() const { return FNumero; }
  int32_t Colonne() const { return FColonne; }
  int32_t ColonneExclue = 0;
  bool Glissement() const { return FGlissement; }
  void FixerTitre(const QString& Titre);
  QString Titre() const { return FTitre->text(); }

  void Positionner();
  void PlacerSurColonneNommee(const QString& Nom);
  void PlacerSurColonne(int32_t n);
  void Disposer();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // The title takes a font its container passes down: measured again in it.
  void changeEvent(QEvent* e) override;

 private:
  TVekSortedStringList* FListe;
  QLabel* FImage;
  QLabel* FTitre;
  int FNumero;
  int32_t FColonne = 0;
  int FLargeurImage = 18, FHauteurImage = 13;
  bool FGlissement = false;
  int FDecalage = 0;
};

class TVekSortedStringList : public QWidget {
  Q_OBJECT

 public:
  explicit TVekSortedStringList(QWidget* Parent = nullptr);
  ~TVekSortedStringList() override;

  // The inner list: its properties (borders, counts, options, colours) are the sorted list's.
  TVekStringList* Liste() const { return FListe; }
  TVekPanel* Entete() const { return FEntete; }
  TCurseurTri* Curseur(int i) const { return i == 1 || i == 2 ? FCurseurs[static_cast<std::size_t>(i - 1)] : nullptr; }

  int32_t NombreTris() const { return FNombreTris; }
  void SetNombreTris(int32_t v);
  TypeTrisChanges TrisChanges() const { return FTrisChanges; }
  void InclureTriChange(int Numero) { FTrisChanges |= TriChange(Numero); }
  void ViderTrisChanges() { FTrisChanges = 0; }

  void FixerTitreTri(int i, const QString& Titre);
  QString ColonneTri(int i) const;
  void PlacerTri(int i, const QString& Nom);

  virtual void CurseurDeplace(TCurseurTri* Curseur, int32_t Ancienne, int32_t Nouvelle);
  void Disposer();
  void Invalidate();
  bool EnDestruction() const { return FDestruction; }

  // Header and list coordinates, which differ by the scrolled width beyond the fixed columns.
  int32_t XEntete(int32_t x) const;
  int32_t XListe(int32_t x) const;

  // Forwarded to the inner list.
  int32_t NumeroColonneAffichee(int32_t p) const { return FListe->NumeroColonneAffichee(p); }
  int32_t RangColonneNommee(const QString& Nom) const { return FListe->RangColonneNommee(Nom); }
  void DeplacerColonneNommee(const QString& Nom, int32_t r) { FListe->DeplacerColonneNommee(Nom, r); }
  int32_t NumeroColonne(const QString& Nom) const { return FListe->NumeroColonne(Nom); }
  int32_t RangColonne(int32_t n) const { return FListe->RangColonne(n); }
  int32_t LargeurColonne(int32_t n) const { return FListe->LargeurColonne(n); }
  void FixerLargeurColonne(int32_t n, int32_t w) { FListe->FixerLargeurColonne(n, w); }
  int32_t LargeurColonneNommee(const QString& Nom) const { return FListe->LargeurColonneNommee(Nom); }
  void FixerLargeurColonneNommee(const QString& Nom, int32_t w) { FListe->FixerLargeurColonneNommee(Nom, w); }
  QString NomColonne(int32_t n) const { return FListe->NomColonne(n); }
  bool ColonneAffichee(int32_t n) const { return FListe->ColonneAffichee(n); }
  bool ColonneNommeeAffichee(const QString& Nom) const { return FListe->ColonneNommeeAffichee(Nom); }
  void AfficherColonneNommee(const QString& Nom, bool v) { FListe->AfficherColonneNommee(Nom, v); }
  void AutoriserColonneNommee(const QString& Nom, bool v) { FListe->AutoriserColonneNommee(Nom, v); }
  void RendreColonneNommeeModifiable(const QString& Nom, bool v) { FListe->RendreColonneNommeeModifiable(Nom, v); }
  int32_t LargeurTotale() const { return FListe->LargeurTotale(); }
  int32_t NombreColonnes() const { return FListe->NombreColonnes(); }
  uint32_t LigneSelectionnee(uint32_t i) const { return FListe->LigneSelectionnee(i); }
  bool SelectionnerLigne(uint32_t d) { return FListe->SelectionnerLigne(d); }
  uint32_t NombreLignesSelectionnees() const { return FListe->NombreLignesSelectionnees(); }
  void MontrerSelection() { FListe->MontrerSelection(); }
  void FixerNombreLignes(int32_t n, int32_t Mode) { FListe->FixerNombreLignes(n, Mode); }
  void ViderSelection() { FListe->ViderSelection(); }
  int32_t AjouterColonne(const QString& Nom, int32_t Largeur, TProcedureDessin Titre, TProcedureDessin Creation,
                         TProcedureDessin Donnee, TProcedureEdition Editer, const QString& Aide) {
    return FListe->AjouterColonne(Nom, Largeur, std::move(Titre), std::move(Creation), std::move(Donnee),
                                  std::move(Editer), Aide);
  }
  void ViderColonnes() { FListe->ViderColonnes(); }
  void FixerOrdreSaisie(int32_t n, int32_t r) { FListe->FixerOrdreSaisie(n, r); }
  void InvaliderColonne(int32_t Col) { FListe->InvaliderColonne(Col); }
  int32_t ColWidths(int32_t i) const { return FListe->ColWidths(i); }
  int32_t RowHeights(int32_t i) const { return FListe->RowHeights(i); }
  void SetRowHeights(int32_t i, int32_t h) { FListe->SetRowHeights(i, h); }
  void SetLeftCol(int32_t v) { FListe->SetLeftCol(v); }
  QPainter* CanvasListe() const { return FListe->Canvas(); }

  TTrisChangesEvent SurTrierColonnes;

  // Relayed events of the inner list.
  Relais<TSelectEvent> OnClick, OnDblClick, OnMouseEnter, OnMouseLeave, OnColWidthsChanged, OnRowHeightsChanged,
      OnRowCountChanged, OnTopLeftChanged, SurAfficherInfos, SurRestaurerPointeurs, SurSauverPointeurs, SurSelection,
      SurSuppression, SurModification;
  Relais<TMovedEvent> OnColumnMoved, OnRowMoved;
  Relais<TSizeEvent> SurTailleColonneChangee;
  Relais<TVekDrawCellEvent> OnDrawCell;
  Relais<THintEvent> OnVekHint;
  Relais<TMouseEvent> OnMouseDown, OnMouseUp;
  Relais<TMouseMoveEvent> OnMouseMove;
  Relais<TTopLeftEvent> OnPreTopLeftChanged;
  Relais<TSelectCellEvent> OnSelectCell;
  Relais<TRequeteEvent> SurAccederAuPremier, SurAvancer, SurRequeteSelection, SurRequeteSuppression,
      SurRequeteDeplacement, SurRequeteModification, SurRequeteCreation;
  Relais<TColorEvent> SurAccederCouleursFantome;
  Relais<TChaineEvent> SurAccederInfoFantome;
  Relais<TCreationEvent> SurCreation;
  Relais<TDeplacementEvent> SurDeplacement;
  Relais<TParseurEvent> SurParseur;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void ReplacerCurseurs();
  void BrancherRelais();

  bool FDestruction = false;
  TypeTrisChanges FTrisChanges = 0;
  int32_t FNombreTris = 2;
  std::array<TCurseurTri*, 2> FCurseurs{};
  TVekPanel* FEntete = nullptr;
  TVekStringList* FListe = nullptr;
};
