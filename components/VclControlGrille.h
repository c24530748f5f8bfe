// The common frame of the graph controls: a grid of columns and rows over a drawing surface,
// row titles on the left, column titles at the bottom, scrolling by whole columns and rows,
// and the painting of the background and grid lines. The derived graphs steer it through hooks;
// every text and colour is asked through events at each relayout or paint.
#pragma once

#include "VCLEvenements.h"
#include "VCLGraphique.h"
#include "VekPanel.h"

#include <QPointer>
#include <QScrollBar>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Asks a value event: its answer, or Defaut when it is unset or throws (an exception must not
// cross the paint or layout that asked).
template <typename R, typename... Args, typename... Valeurs>
R Interroger(const std::function<R(Args...)>& Evenement, R Defaut, Valeurs&&... v) {
  if (!Evenement) return Defaut;
  try {
    return Evenement(std::forward<Valeurs>(v)...);
  } catch (...) {
    SignalerExceptionEvenement("graph event");
    return Defaut;
  }
}

// --- Layout numbers ---

// The horizontal scroll bar for these column widths in the width available: shown when the
// columns are wider; its maximum is the number of leading columns to scroll past.
struct BarreColonnes {
  bool Visible = false;
  int Maximum = 0;
};
BarreColonnes CalculerBarreColonnes(const std::vector<int>& Largeurs, int Disponible);
// The row height after a relayout: the height shared by the visible rows when it exceeds the minimum.
int CalculerHauteurLigne(int HauteurControle, int MargeBasse, bool BarreHorizontale, int LignesVisibles,
                         int NombreLignes, int HauteurLigne, int MinHauteurLigne);
// The column under X: from the first column shown, or from the right when the bar is at its end.
int ChercherColonneEnX(const std::vector<int>& Largeurs, int PremiereColonne, bool DepuisLaDroite,
                       int LargeurControle, int X);

class TVekControlGrille;

// A title of the graph: background colour, font colour, one line vertically centred.
class TLibelleGraphe : public QWidget {
  Q_OBJECT

 public:
  explicit TLibelleGraphe(QWidget* Parent);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& v);
  TCouleur Color() const { return FColor; }
  void SetColor(TCouleur v);
  TCouleur CouleurPolice() const { return FCouleurPolice; }
  void SetCouleurPolice(TCouleur v);
  int HauteurPolice() const { return FHauteurPolice; }
  void SetPolice(int Hauteur, bool Gras);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  // Centred, or left-justified when the text is wider than the reference width.
  void SetJustificationAuto(int LargeurReference);
  TAlignment AlignementEffectif() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString FCaption;
  TCouleur FColor = clBtnFace, FCouleurPolice = clWindowText;
  int FHauteurPolice = 13;
  bool FGras = false;
  TAlignment FAlignment = taRightJustify;
  int FLargeurReference = -1;
};

// The drawing surface: its paint is the owner's Dessiner.
class TVekControlGraphique : public QWidget {
  Q_OBJECT

 public:
  explicit TVekControlGraphique(TVekControlGrille* Proprietaire, QWidget* Parent);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  TVekControlGrille* FProprietaire;
};

// The client zone: a flat panel whose caption shows while the graph has no column.
class TZoneGraphe : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& v);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString FCaption;
};

struct TObjetColonne {
  TLibelleGraphe* LibelleInf = nullptr;
  int32_t Numero = 0;
  std::vector<TLibelleGraphe*> LibellesSup;
  int32_t Gauche = 0, Largeur = 0;
  ~TObjetColonne();
};

using TEvenementTitreLigne = std::function<QString(QObject* Sender, int Ligne)>;
using TEvenementTitreColonne = std::function<QString(QObject* Sender, int Colonne, int NumeroLabel)>;
using TEvenementCouleurTitre = std::function<TCouleur(QObject* Sender, int Colonne, int NumeroLabel)>;
using TEvenementCouleurColonne = std::function<TCouleur(QObject* Sender, int Colonne)>;
using TEvenementMessage = std::function<QString(QObject* Sender)>;
using TEvenementNotification = std::function<void(QObject* Sender)>;
using TEvenementDblClickObjet = std::function<void(QObject* Sender, int Colonne, int NumeroObjet)>;

class TVekControlGrille : public QWidget {
  Q_OBJECT

 public:
  explicit TVekControlGrille(QWidget* Parent = nullptr);
  ~TVekControlGrille() override;

  int MargeGauche() const { return FMargeGauche; }
  void SetMargeGauche(int v);
  int MargeBasse() const { return FMargeBasse; }
  void SetMargeBasse(int v);
  int NombreColonnes() const { return FNombreColonnes; }
  void SetNombreColonnes(int v);
  int LargeurColonneDefaut() const { return FLargeurColonneDefaut; }
  void SetLargeurColonneDefaut(int v);
  int MinLargeurColonne() const { return FMinLargeurColonne; }
  void SetMinLargeurColonne(int v);
  int MaxColonnesVisibles() const { return FMaxColonnesVisibles; }
  void SetMaxColonnesVisibles(int v);
  int NombreLignes() const { return FNombreLignes; }
  void SetNombreLignes(int v);
  int LignesVisibles() const { return FLignesVisibles; }
  void SetLignesVisibles(int v);
  int MaxLignesVisibles() const { return FMaxLignesVisibles; }
  void SetMaxLignesVisibles(int v);
  int HauteurLigne() const { return FHauteurLigne; }
  void SetHauteurLigne(int v);
  int MinHauteurLigne() const { return FMinHauteurLigne; }
  void SetMinHauteurLigne(int v);
  bool DblLabelColonne() const { return FDblLabelColonne; }
  void SetDblLabelColonne(bool v);
  Qt::CursorShape CurseurZoneCliente() const { return FCurseurZoneCliente; }
  void SetCurseurZoneCliente(Qt::CursorShape v);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  int PremiereColonne() const { return FPremiereColonne; }
  int PremiereLigne() const { return FPremiereLigne; }

  int32_t ValeurMax = 20;
  uint8_t FondDegrade = 1;  // 1: gradient background, otherwise flat silver

  TEvenementTitreLigne SurTitreLigne;
  TEvenementTitreColonne SurTitreColSup, SurTitreColInf;
  TEvenementCouleurTitre SurCouleurTitreSup, SurCouleurTitreInf, SurCouleurFontLabelSup;
  TEvenementCouleurColonne SurCouleurColonne;
  TEvenementMessage SurMessageGrapheVide;
  TEvenementNotification OnDblClick;
  TEvenementDblClickObjet OnDblClickObjet;

  int LargeurColonne(int Index) const;
  int PositionColonne(int Index) const;
  int ColonneEnX(QPoint Point) const;
  void Reorganiser();
  void CreerColonnes();

  // Paints the surface: background, the derived graph's drawing, grid lines.
  virtual void Dessiner(QPainter& p);

  QWidget* Surface() const { return FSurface; }
  TZoneGraphe* ZoneCliente() const { return FZoneCliente; }
  QWidget* BandeBasse() const { return FBandeBasse; }
  QWidget* BandeGauche() const { return FBandeGauche; }
  QScrollBar* BarreHorizontale() const { return FBarreH; }
  QScrollBar* BarreVerticale() const { return FBarreV; }
  const std::vector<TLibelleGraphe*>& TitresLignes() const { return FTitresLignes; }
  const TObjetColonne* Colonne(int Index) const;

 protected:
  // Hooks of the derived graphs; each may be left unset.
  std::function<void(int NouveauNombre)> SurChangementNombreColonnes;
  std::function<void()> SurReorganisation;
  std::function<int(int Colonne)> SurLargeurColonne;
  std::function<void(QPainter& Canvas)> SurDessinGraphe;
  std::function<int()> SurLargeurLibelle;
  std::function<int(int Colonne)> SurNombreLibellesColonne;
  std::function<int(int Colonne)> SurColonneDeGroupe;
  std::function<int(int Colonne, int NumeroLabel)> SurPositionLibelle;

  // The width of the whole grid when the control's border is counted (4 with a single border).
  int Bordure() const { return FBorderStyle == bsSingle ? 4 : 0; }
  int HauteurSurface() const { return FHauteurLigne * FNombreLignes; }
  // The client zone's size, the bound of the row and column settings.
  int LargeurZoneCliente() const;
  int HauteurZoneCliente() const;

  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;

 private:
  friend class TVekControlGraphique;
  void AjouterColonne();
  void RefaireTitresLignes();
  void PlacerBarres();
  void PlacerBandes();
  void PlacerSurface();
  void DisposerTitresColonnes();
  void DisposerTitresLignes();
  void RemplirTitres();
  void DefilerHorizontalement(int Position);
  void DefilerVerticalement(int Position);
  int LargeurSurface() const;
  TLibelleGraphe* CreerLibelleGraphe(QWidget* Parent);

  int FMargeBasse = 30, FMargeGauche = 20;
  int FNombreLignes = 20, FPremiereLigne = 0, FLignesVisibles = 20, FMaxLignesVisibles = 20;
  int FHauteurLigne = 15, FMinHauteurLigne = 15;
  int FNombreColonnes = 20, FMaxColonnesVisibles = 12, FPremiereColonne = 0;
  int FLargeurColonneDefaut = 50, FMinLargeurColonne = 50;
  bool FDblLabelColonne = true;
  Qt::CursorShape FCurseurZoneCliente = Qt::ArrowCursor;
  TBorderStyle FBorderStyle = bsSingle;

  QWidget* FInterieur;  // the client area inside the border
  QWidget* FBandeBasse;
  QWidget* FBandeGauche;
  TZoneGraphe* FZoneCliente;
  TVekControlGraphique* FSurface;
  QScrollBar* FBarreH;
  QScrollBar* FBarreV;
  std::vector<TLibelleGraphe*> FTitresLignes;
  std::vector<std::unique_ptr<TObjetColonne>> FColonnes;
  bool FEnReorganisation = false;
};
