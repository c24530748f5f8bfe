// The shared pick-list popup: one resident stay-on-top window that lists the rows of a small
// work table filled by kind (levels, subjects, teachers, groups, classes, periods, or rows of
// the caller), runs its own loop until the user validates or cancels, and leaves the chosen
// rows selected for the caller to read.
#pragma once

#include "TableInd.h"
#include "VCLListeColonnes.h"

#include <QDialog>
#include <QRect>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QPushButton;
class QRadioButton;

#pragma pack(push, 1)
struct TypeLigneSelection {
  uint8_t Selectionnable;
  uint8_t EstElement;
  uint8_t Visible;
  uint8_t Marque;
  int32_t Numero;  // record number of the element (0 for the "none" row)
  uint8_t Genre;   // 1 level, 2 subject, 5 teacher, 7 group, 8 class, 10 student, 11 service...
  int32_t Cle;     // orders the rows
};
#pragma pack(pop)
static_assert(sizeof(TypeLigneSelection) == 13);

extern TypeLigneSelection* TableSelection;

// Per kind: show "Uniquement les extraits", its state, show the radio buttons, groups chosen,
// show "Tous les professeurs", its state.
struct ReglageSelection {
  uint8_t AfficherExtrait = 0, Extrait = 0, AfficherRadios = 0, Groupes = 0, AfficherTousProfs = 0, TousProfs = 0;
};
extern std::array<ReglageSelection, 13> ReglagesSelection;
void InitialiserReglagesSelection();

using TRegleCorrespondance = std::function<int32_t(const QString& Texte)>;
using TRegleValidation = std::function<bool()>;

// ---- Size and placement, apart from the window ----
struct ParametresTailleSelection {
  QRect Ancre;                  // the asking control, in screen coordinates
  int32_t NombreLignes = 0;
  int32_t HauteurLigne = 17;
  std::vector<int32_t> Largeurs;  // the list's columns
  bool Elargir = false;           // the kind shows the extracted filter or the radio buttons
  int32_t HauteurCoches = 0;      // the check panel, 0 when hidden
  bool Nouveau = false;
  int32_t LargeurEcran = 0, HauteurEcran = 0;
  int32_t CadreLargeur = 0, CadreHauteur = 0, HauteurTitre = 0, LargeurDefilement = 0;
};
struct GeometrieSelection {
  QRect Fenetre;                  // frame included
  std::vector<int32_t> Largeurs;  // the columns, the last one maybe widened
  bool Defilement = false;        // a vertical scroll bar
  int32_t HauteurListe = 0;
};
constexpr int32_t HauteurPanneauBoutons = 32;
constexpr int32_t HauteurNouveau = 17;
GeometrieSelection CalculerGeometrieSelection(const ParametresTailleSelection& P);

class TFicheSelection : public QDialog {
 public:
  explicit TFicheSelection(QWidget* Parent = nullptr);
  ~TFicheSelection() override;

  QWidget* PanelCheckBox;
  QCheckBox* CheckBoxExtrait;
  QRadioButton* RBClasses;
  QRadioButton* RBGroupes;
  QCheckBox* CheckBoxTousLesProfs;
  QWidget* PanelNouveau;
  TVekStringList* ListeSelection;
  QWidget* PanelBoutons;
  QPushButton* BoutonAnnuler;
  QPushButton* BoutonValider;

  uint8_t Genre() const { return FGenre; }
  // The subject whose sub-subjects kind 4 lists.
  uint32_t MatiereCourante = 0;
  // Rows produced by the last fill that are shown.
  int32_t NombreLignesSelection() const;
  // The work table's row at a list row (1-based, index 1 order); false outside.
  bool AllerALigne(int32_t Ligne) const;
  // The element of the n-th selected row, 0 when none.
  int32_t NumeroSelectionne(uint32_t n = 1) const;

  void RemplirSelection(uint8_t Genre, std::function<void()> ActionNouveau, bool AfficherNouveau, bool PremiereLigne);
  int32_t AfficherSelection(const QRect& Ancre, int32_t NombreLignes, bool Force, TRegleCorrespondance Correspondance,
                            TRegleValidation Validation);
  void ListeSelectionSurSelection();
  void BoutonValiderClick();
  void reject() override;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  void ProduireLignes();
  void ProduireEleves();
  // Opens or closes the class heading on list row Ligne; the heading's new row.
  int32_t BasculerEntete(int32_t Ligne);
  void DisposerCoches();
  void CalculTailleFenetre(bool AvecHauteur);
  void Inserer(uint8_t Genre, int32_t Numero, int32_t Cle, bool Element = true, bool Visible = true,
               bool Selectionnable = true, bool Marque = false);

  uint8_t FGenre = 0;
  std::function<void()> FActionNouveau;
  bool FAfficherNouveau = false;
  bool FPremiereLigne = false;
  TRegleCorrespondance FCorrespondance;
  TRegleValidation FValidation;
  QRect FAncre;
  int32_t FNombreLignes = 0;
  bool FEnCours = false;
};

inline TFicheSelection* FicheSelection = nullptr;

// The popup is filled by kind, captioned, given its columns and shown under Controle; true
// when validated. The caller reads FicheSelection->NumeroSelectionne().
bool ChoisirMatiereSelection(QWidget* Controle, bool PremiereLigne);
bool ChoisirProfesseurSelection(QWidget* Controle);
// TitreAnnuler: the cancel button's caption, "Annuler" when empty.
bool ChoisirProfesseurDeLaClasseSelection(QWidget* Controle, const QString& TitreAnnuler = {});
bool ChoisirGroupeOuClasseSelection(QWidget* Controle);
bool ChoisirPeriodeSelection(QWidget* Controle);
// Kind 10, from the class list: students without class, then the other classes as headings
// that open and close; from the group list: the classes, those with students in the group
// first and marked, each with its students not in the group. Several students may be chosen.
bool ChoisirElevesSelection(QWidget* Controle);
// How a row of the caller's list is written; a row without one keeps the popup's font, on the left.
struct StyleLigneChoix {
  bool Gras = false;
  bool Italique = false;
  bool Centre = false;
};
// The answer of ChoisirLignesSelection when the popup was validated with no row selected.
constexpr int32_t ChoixSansLigne = -1;
// Kind 0: the caller's rows (one text per row and column, a colour and a style per row); the
// chosen row from 1, ChoixSansLigne, or 0 when the popup was closed without validation.
int32_t ChoisirLignesSelection(const QRect& Ancre, const QString& Titre, const QString& TitreAnnuler,
                               const std::vector<int32_t>& Largeurs, const std::vector<QStringList>& Lignes,
                               const std::vector<TCouleur>& Couleurs = {},
                               const std::vector<StyleLigneChoix>& Styles = {});

// The control's rectangle on the screen.
QRect RectangleEcran(QWidget* Controle);
// Record numbers of a table in the order of a text of theirs (case-insensitive, then record order).
template <class T, class F>
std::vector<uint32_t> EnregistrementsParNom(T* Table, F Nom) {
  std::vector<std::pair<QString, uint32_t>> v;
  if (Table == nullptr) return {};
  const uint32_t avant = NumeroEnregistrement(Table);
  PremierEnregistrement(Table, 0);
  while (StatutTable > 0) {
    v.emplace_back(Nom(*Table), NumeroEnregistrement(Table));
    EnregistrementSuivant(Table, 0);
  }
  if (avant != 0) AllerAEnregistrement(Table, avant);
  std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  std::vector<uint32_t> r;
  for (const auto& e : v) r.push_back(e.second);
  return r;
}
