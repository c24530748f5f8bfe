// The settings dialog "Paramétres": six tabs, of which the levels and the subject equivalences
// share one list panel, PanelArticles; the pick lists of levels and equivalences open it too.
#pragma once

#include "Longset.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TPageCalendrier;
class TPageCloture;
class TPageEtablissement;
class TPagePeriodes;

enum : uint8_t { OngletNiveaux = 4, OngletEquivalences = 5 };

class TFicheParametre : public QDialog {
 public:
  explicit TFicheParametre(QWidget* Parent = nullptr);
  ~TFicheParametre() override;

  QTabWidget* OngletParametre;
  std::array<QWidget*, 6> Onglets{};
  QPushButton* BtnFermer1;
  QLabel* LabelNomEtablissement;
  QLineEdit* EditNomEtablissement;
  TPageEtablissement* Etablissement;
  TPageCalendrier* Calendrier;
  TPagePeriodes* Periodes;
  TPageCloture* Cloture;

  QWidget* PanelArticles;
  TVekPanel* TitreListeArticles;
  QLabel* LabelArticles;
  QLabel* TitreSelectionListeArticles;
  TVekSortedStringList* ListeArticles;
  QPushButton* ModifierCouleurEquivalences;
  QPushButton* BtnPurgerArticles;
  std::array<QLabel*, 5> Explications{};

  // The record numbers of the rows, in label order (levels: the hidden empty one left out).
  std::vector<uint32_t> Articles;

  void OngletParametreChange();
  // Shows that tab, or the first one the user may see when that one is hidden.
  void AfficherOnglet(uint8_t Onglet);
  void EditNomEtablissementChange();
  // The list and its titles, buttons and counts rebuilt from the table.
  void RafraichirArticles();
  void ListeArticlesSurSelection();
  void BtnPurgerArticlesClick();
  void ModifierCouleurEquivalencesClick();
  // The list's deletion request: the last selected entry alone.
  void SupprimerArticleCourant();
  // The Delete key: the selection, with its questions.
  void SupprimerArticlesSelectionnes();
  void SelectionnerTousArticles();
  // Delete: the selection's deletion; Ctrl+A: every row.
  void ListeArticlesKeyDown(int& Key, TShiftState Shift);
  // Stores an entered label (0: the creation row); a label of blanks only or a duplicate beeps
  // and is refused, each with its own message.
  bool EnregistrerLibelleArticle(uint32_t Enregistrement, const QString& Texte);
  bool Equivalences() const { return FOnglet == OngletEquivalences; }
  // The tabs' controls grown to their texts, the dialog to its tabs.
  void AjusterAuxTextes();

 private:
  void DefinirColonnes();
  void CreerOngletsGeneraux();
  void InstallerOngletGeneral(int Page);
  // The list as wide as its columns with their lines and frame, and a scroll bar when the rows
  // do not fit.
  void DisposerListeArticles();
  uint8_t FOnglet = 0;
};

inline TFicheParametre* FicheParametre = nullptr;

// Refreshes a student's absences panel after the dialog, the calendar having maybe changed.
using TRafraichissementAbsences = void (*)();
extern TRafraichissementAbsences RafraichirAbsencesEleveApresParametres;

// The tab shown last (0 Etablissement ... 5 Matières d'équivalence).
extern uint8_t OngletParametreCourant;
extern TypeTableauIndices ArticlesSelectionnes;

// Opens the dialog modally on that tab; afterwards, when the tab is still the one asked and one
// entry is selected, that entry's position in the label index, else 0.
int32_t AfficherParametres(uint8_t Onglet);

// The entries nothing uses (levels: the hidden one left out) and the purge button's caption.
uint32_t NombreArticlesInutilises(bool Equivalences);
QString LegendePurge(bool Equivalences, uint32_t Nombre);

// The shared pick list of the levels (kind 1) or the equivalences (kind 3), an unused entry in
// red, under the anchor; its extra button edits them in the settings dialog and selects the entry
// left selected there. The chosen record, 0 when cancelled or none.
uint32_t ChoisirArticleSelection(bool Equivalences, const QRect& Ancre);

// The colour dialog, which tests replace; false when cancelled.
using TChoixCouleurArticle = bool (*)(uint32_t& Couleur);
extern TChoixCouleurArticle ChoisirCouleurArticles;
