// The string list: a drawn list whose grid columns show named columns. The screen declares
// each column once (name, width, drawing and edit procedures, hint) and keeps addressing it
// by name or number while the user reorders, hides and resizes the grid columns.
#pragma once

#include "VCLListe.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TVekStringList;

// Draws one cell of a named column (title rows, creation row or data rows).
using TProcedureDessin =
    std::function<void(TVekStringList* List, int32_t ACol, int32_t ARow, QRect& Rect, TListVekDrawState State)>;
// Edits one cell of a walk: Pas and Continuer come in as 1 and true.
using TProcedureEdition =
    std::function<void(TVekStringList* List, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer)>;

// Longest column name; longer names are cut before any use.
constexpr int LongueurNomColonne = 30;

struct DescripteurColonne {
  int32_t Numero = 0;
  int32_t Largeur = 0;
  QString Nom;
  bool Autorisee = true;
  bool Modifiable = true;
  TProcedureDessin SurDessinerTitre, SurDessinerCreation, SurDessinerDonnee;
  TProcedureEdition SurEditer;
  QString Aide;
};

// The pictures of the creation row: left and right indicators, and the plus sign.
const QImage& ImageCreationGauche();
const QImage& ImageCreationDroite();
const QImage& ImageCreationPlus();

class TVekStringList : public TVekDrawList {
 public:
  explicit TVekStringList(QWidget* Parent = nullptr);
  ~TVekStringList() override;

  int32_t HintCursor = 2;

  int32_t AjouterColonne(const QString& Nom, int32_t Largeur, TProcedureDessin Titre, TProcedureDessin Creation,
                         TProcedureDessin Donnee, TProcedureEdition Editer, const QString& Aide);
  void ViderColonnes();
  // Columns added, shown, moved or sized together: the grid keeps its columns until Faire
  // ends, then is rebuilt once.
  void ColonnesEnLot(const std::function<void()>& Faire);
  int32_t NombreColonnes() const { return static_cast<int32_t>(FColonnes.size()); }
  int32_t NumeroColonne(const QString& Nom) const;
  QString NomColonne(int32_t n) const;
  int32_t NumeroColonneAffichee(int32_t p) const;
  QString NomColonneAffichee(int32_t p) const;
  int32_t NumeroColonneEnRang(int32_t r) const;
  int32_t PositionAffichee(int32_t n) const;
  int32_t RangColonne(int32_t n) const;
  int32_t RangColonneNommee(const QString& Nom) const;
  void DeplacerColonne(int32_t n, int32_t r);
  void DeplacerColonneNommee(const QString& Nom, int32_t r);
  int32_t LargeurColonne(int32_t n) const;
  void FixerLargeurColonne(int32_t n, int32_t Largeur);
  int32_t LargeurColonneNommee(const QString& Nom) const;
  void FixerLargeurColonneNommee(const QString& Nom, int32_t Largeur);
  bool ColonneAffichee(int32_t n) const { return PositionAffichee(n) > 0; }
  bool ColonneNommeeAffichee(const QString& Nom) const;
  void AfficherColonne(int32_t n, bool Afficher);
  void AfficherColonneNommee(const QString& Nom, bool Afficher);
  bool ColonneAutorisee(int32_t n) const;
  void AutoriserColonne(int32_t n, bool Autorisee);
  void AutoriserColonneNommee(const QString& Nom, bool Autorisee);
  void RendreColonneModifiable(int32_t n, bool Modifiable);
  void RendreColonneNommeeModifiable(const QString& Nom, bool Modifiable);
  void FixerOrdreSaisie(int32_t n, int32_t r);
  void ReconstruireColonnes();
  int32_t LargeurTotale() const;
  int32_t XColonneNommee(const QString& Nom) const;
  QString ColonneEnX(int32_t x) const;
  bool ColonneAvecAide(int32_t p) const override;

  // The descriptor of column n, null outside 1 .. count.
  const DescripteurColonne* Colonne(int32_t n) const;

 protected:
  void DrawCell(int32_t ACol, int32_t ARow, QRect& ARect, TListVekDrawState AState) override;
  void ColWidthsChanged() override;
  void ColumnMoved(int32_t From, int32_t To) override;
  void RowMoved(int32_t From, int32_t To) override;

  int32_t NombreColonnesNommees() const override { return NombreColonnes(); }
  int32_t ColonneEnRangSaisie(int32_t Rang) const override;
  int32_t PositionColonne(int32_t Numero) const override { return PositionAffichee(Numero); }
  int32_t ColonneEnPosition(int32_t Position) const override { return NumeroColonneAffichee(Position); }
  bool ColonneEditable(int32_t Numero) const override;
  void EditerColonne(int32_t Numero, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) override;
  bool ListeAvecColonnes() const override { return true; }
  QString AideColonne(int32_t Position) const override;

 private:
  DescripteurColonne* ColonneModifiable(int32_t n);
  static QString NomCoupe(const QString& Nom) { return Nom.left(LongueurNomColonne); }

  void FinirLot();

  bool FReconstruction = false;
  int FLots = 0;
  bool FAReconstruire = false;
  std::vector<DescripteurColonne> FColonnes;  // by number - 1
  std::vector<int32_t> FOrdreSaisie;          // column number per rank of the creation walk
  std::vector<int32_t> FListeOrdre;           // every column, in column order
  std::vector<int32_t> FListeAffichage;       // the shown columns, in display order
};

// The width the widest of the texts takes on one line in the font on the device
// (LargeurTexteLigne), plus Marges.
int32_t LargeurNecessaire(const QFont& Police, const QPaintDevice* Support, const QStringList& Textes, int32_t Marges);

// The width a column's texts need, by column name.
struct BesoinColonne {
  QString Nom;
  int32_t Largeur = 0;
};
// Widens the shown columns named in Besoins, in the order given (a name column first), each up
// to the width its texts need while the grid columns' widths and lines add up to at most Place.
// Short of room, the columns named in Cedantes give up width first, the last one first, each
// down to the width given there (its title's); then the column takes what is left and those
// after it keep their widths. A column of Besoins is never narrowed here.
void DonnerLargeursNecessaires(TVekStringList* Liste, const std::vector<BesoinColonne>& Besoins, int32_t Place,
                               const std::vector<BesoinColonne>& Cedantes = {});

// Data-row procedure of a narrow empty last column: the cell, one pixel taller at the
// bottom, in the list's fixed colour.
void DessinerColonneVide(TVekStringList* List, int32_t ACol, int32_t ARow, QRect& Rect, TListVekDrawState State);
