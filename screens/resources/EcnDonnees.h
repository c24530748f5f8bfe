// Area 1 (RESSOURCES): the container of the five resource tabs, the empty right-hand panel of
// the teachers tab, the layout rule shared by every area-1 view, and the common frame of the
// resident resource lists (the protocol of their entry in the dispatcher's list table).
#pragma once

#include "EcnOnglets.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QTabWidget;

// ---- The layout rule of area 1 ----

struct DispositionDonnees {
  int32_t LargeurZoneDroite = 0, HauteurZoneDroite = 0, LargeurLibreListe = 0, LargeurMaxColonnes = 0;
  QRect Titre, Liste, Vue;  // the list's title and list panels, the right-hand view
};
// Pure form of the rule for a client size, a view width and the list's total column width.
DispositionDonnees CalculerDispositionDonnees(int32_t LargeurClient, int32_t HauteurUtile, int32_t LargeurVue,
                                              int32_t LargeurDefilement, int32_t LargeurColonnes);
// Steps 1 and 2 on the layout globals, for a right-hand view of that width.
void AppliquerRegleDisposition(int32_t LargeurVue);
// Step 3: the resource list's title and list panels from the globals and its columns' width.
void DisposerListeRessource(QWidget* PanneauTitre, QWidget* PanneauListe, int32_t LargeurColonnes);
// Widens each named column to its title (drawn bold) and its widest value at the list's font,
// margins included; a column never narrows.
struct TexteColonne {
  QString Nom, Titre;
  QStringList Valeurs;
};
void ElargirColonnes(TVekStringList* Liste, const QList<TexteColonne>& Colonnes);
// A list cell's text on the list's canvas, vertically centred, bold or not, after a left margin;
// EnRouge sets the pen to red first.
void EcrireCellule(TVekStringList* L, const QRect& R, const QString& Texte, Qt::Alignment Alignement, bool Gras,
                   int Marge, bool EnRouge = false);
// The right-hand view's place.
void PlacerVueDroite(QWidget* Vue);
// The right-hand part's width for a view at X in Parent: the part's own, or what the parent
// has left of it when its frame makes it narrower than the client area.
int32_t LargeurVueDroite(const QWidget* Parent, int32_t X);


// ---- The area ----

class TFicheDonnees : public QWidget {
 public:
  explicit TFicheDonnees(QWidget* Parent = nullptr);

  QTabWidget* OngletDonnees;
  std::array<TVekPanel*, 5> Panneaux{};  // PanelMatieres ... PanelEleves

  void OngletDonneesChange();

 private:
  int FPageCourante = -1;
};
inline TFicheDonnees* FicheDonnees = nullptr;

class TFicheAffichageDonnee : public QWidget {
 public:
  explicit TFicheAffichageDonnee(QWidget* Parent = nullptr);
  TVekPanel* PanelDonnee;
  bool Affichee = false;
};
inline TFicheAffichageDonnee* FicheAffichageDonnee = nullptr;

void AfficherAffichageDonnee(TVekPanel* Hote);
void MasquerAffichageDonnee();
void RetaillerAffichageDonnee();

void AfficherOngletDonnees(QWidget* Principal, int32_t SousOnglet);
void MasquerOngletDonnees();
void RafraichirOngletDonnees(uint8_t Argument);
void RetaillerOngletDonnees();
// The area as the dispatcher sees it, registered while the caller keeps it (at start-up).
std::unique_ptr<TZoneEcran> InstallerOngletDonnees();

// ---- The frame of a resident resource list ----

class TFicheListeRessource : public QWidget {
 public:
  TFicheListeRessource(uint8_t Genre, const QString& Nom, QWidget* Parent = nullptr);
  ~TFicheListeRessource() override;

  const uint8_t GenreListe;
  TVekPanel* PanelTitre;
  QLabel* TitreSelection;  // number of selected rows
  TVekPanel* TitreListe;
  QLabel* LabelTitre;
  TVekPanel* PanelPeriode;
  TVekPanel* PanelFenetre;
  TVekSortedStringList* Liste;
  // The record number shown on each data row, in list order.
  std::vector<uint32_t> Lignes;

  bool Active() const { return FActive; }
  // The record of a data row (1-based), 0 outside.
  uint32_t EnregistrementLigne(int32_t Ligne) const;
  // The data row (1-based) of a grid row, 0 for fixed rows.
  int32_t LigneDonnee(int32_t ARow) const;
  // The data row of a record, 0 when not listed.
  int32_t LigneEnregistrement(uint32_t Numero) const;

  void Activer(TVekPanel* Hote, uint8_t Argument);
  void Rafraichir();
  void Desactiver();
  void SauverSelection(TypeTableauIndices& Ensemble);
  void RestaurerSelection(const TypeTableauIndices& Ensemble);
  virtual void Retailler();
  // The selection handler: the entry's set from the rows, then the area follows.
  virtual void SurSelection();
  // Registers the list with the dispatcher for as long as the form lives.
  void Inscrire();
  // The column catalogue's screen kind of this list.
  uint8_t GenreCatalogue() const;
  // The catalogue's settings given again to the columns of the shown list.
  void AppliquerColonnes();
  std::unique_ptr<TZoneEcran> ZoneListe;

 protected:
  virtual void DefinirColonnes() = 0;
  virtual void RemplirLignes() = 0;
  // The rows built again, the selection kept through it.
  void RemplirLignesSelectionGardee();
  virtual void LibererTri() {}
  virtual QString TexteTitre() const = 0;
  virtual bool AvecSelecteurPeriode() const { return false; }
  // Whether the list follows the column catalogue in the current area.
  virtual bool AvecCatalogue() const { return true; }
  // Widens the columns to their titles and texts, once the catalogue's widths are applied.
  virtual void AjusterLargeurs() {}
  void MettreAJourTitre();

  bool FActive = false;
  bool FSelecteur = false;
};

// The column catalogue's screen records of a kind given to a list's columns of the same
// names: allowed, shown and editable states, order by rank, widths of the current width class.
void AppliquerColonnesCatalogue(TVekSortedStringList* Liste, uint8_t Genre);
void AppliquerLargeursCatalogue(TVekSortedStringList* Liste, uint8_t Genre);
// The user's moves and sizes of the list's columns go back to the catalogue.
// Actif (when given) says whether the list follows the catalogue at the time.
void BrancherColonnesCatalogue(TVekSortedStringList* Liste, uint8_t Genre, std::function<bool()> Actif = {});

// Drawing helpers of the resource lists.
void DessinerTitreColonne(TVekStringList* L, QRect& R, const QString& Titre);
void DessinerCreationColonne(TVekStringList* L, QRect& R, const QString& Texte);
// A text too wide for the cell is cut as Coupe says (CoupeNom for a student's name).
void DessinerTexteCellule(TVekStringList* L, QRect& R, TListVekDrawState Etat, const QString& Texte,
                          Qt::Alignment Alignement, TCouleur Couleur = 0, int Marge = 5,
                          Qt::TextElideMode Coupe = Qt::ElideRight);
